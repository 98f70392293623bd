// What the compiler's class tables give the running application: it
// installs these routines in the engine at start-up.
#pragma once

void CmpInstallRunServices();
