// The built-ins' routines that the table built-ins reach through their
// table (table/builtin_routines.h), installed at start-up.
#pragma once

void LibInstallTableRoutines();
