// A library opened from a database row (-D) written back into that row.
#pragma once

#include "platform/kernel/wintypes.h"

// TRUE when a library kept in a database was opened and `path` is its
// private copy.
BOOL OedIsDbLibraryFile(LPCSTR path);
// Stores the private copy of the -D library into its row with the values
// the -D text gave; FALSE after the data layer's box.
BOOL OedStoreInDatabase();
