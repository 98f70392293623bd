// The packed symbol table stored with the application: each non-empty
// bucket's block in a plain data segment of the outline, named by the
// bucket's word in the outline header, so that it is saved and loaded with
// the application.
#pragma once

#include "platform/kernel/wintypes.h"

// Stores the packed blocks of the current compile; FALSE (nothing stored)
// when a segment cannot be made.
BOOL CmpStorePackedSymbols();
// Frees the stored segments and clears the header's words.
void CmpFreeStoredSymbols();
// Loads the packed table from the current outline's stored blocks; FALSE
// when none is stored or a block is not well formed.
BOOL CmpLoadStoredSymbols();
