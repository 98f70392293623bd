// The table library's routines that the window layer reaches through its
// table (windows/table_routines.h), installed at start-up.
#pragma once

void TblInstallWindowRoutines();
