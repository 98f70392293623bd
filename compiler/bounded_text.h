// Message texts built from string-table entries into fixed buffers: the
// result is cut at the buffer's end, never written past it.
#pragma once

#include <initializer_list>

#include "platform/kernel/wintypes.h"

// Entry id formatted with up to four text values into buf (size bytes);
// the length written. A missing entry gives the empty text.
int CmpFormatBounded(LPSTR buf, int size, UINT id, std::initializer_list<LPCSTR> values);
// The same, appended to the text already in buf.
int CmpAppendBounded(LPSTR buf, int size, UINT id, std::initializer_list<LPCSTR> values);
// One error box of the program with the stop icon (task-modal).
void CmpShowStopBox(LPCSTR text);
