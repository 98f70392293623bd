// The shell's routines that the include libraries call.
#pragma once

void MaiInstallIncludeServices();
