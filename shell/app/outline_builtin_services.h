// Installs what the outline built-ins need of the designer, the outline
// editing tools and the outline editor.
#pragma once

void MaiInstallOutlineBuiltinServices();
