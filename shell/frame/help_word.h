// Context help: the word at the line editor's selection looked up in the
// help file's key table, else the help file's contents.
#pragma once

#include "platform/kernel/wintypes.h"

// The size of the key-table record handed to the help engine.
constexpr int kMultiKeyRecordBytes = 104;

void OedHelpOnCurrentWord();
// The word that starts at `start` in the text up to `end`, without a
// trailing "(", ":" or ","; at most `size` - 1 characters.
void OedHelpWordAt(LPCSTR text, int start, int end, LPSTR out, int size);
