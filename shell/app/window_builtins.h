// The window layer's services the built-ins create windows through.
#pragma once

void MaiInstallWindowBuiltinServices();
