// Hands the designer's run-time drag to the drag and drop built-ins.
#pragma once

void MaiInstallDragBuiltinServices();
