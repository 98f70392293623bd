// Compile errors: reported once at the item being compiled, with a 1-based
// position in its text, then thrown as the string id to the nearest guard.
// While the engine's quiet evaluation is on (an evaluation that asks for
// no error boxes) only the throw happens.
#pragma once

#include "model/item.h"

// At the tokenizer's current position.
[[noreturn]] void CmpError(UINT id);
[[noreturn]] void CmpErrorText(UINT id, LPCSTR text);
[[noreturn]] void CmpErrorChar(UINT id, int ch);
// At a parse-tree node's position; outside user mode they also select the
// item's text from there to its end in the outline.
[[noreturn]] void CmpErrorAt(int position, UINT id);
[[noreturn]] void CmpErrorAtInt(int position, UINT id, int value);
[[noreturn]] void CmpErrorAtLong(int position, UINT id, LPARAM value);
[[noreturn]] void CmpErrorAtLong2(int position, UINT id, LPARAM first, LPARAM second);

// The 1-based position of the last error thrown (0 after the clear), read
// by an evaluation that reports where its text failed.
int CmpLastErrorPosition();
void CmpClearLastErrorPosition();

// What an error needs of the outline views, installed by the shell; with
// nothing installed the outline is not touched.
struct CmpErrorServices {
  // OedSelectItemTextRange: the item's text from start to end (-1 = its end).
  void (*selectItemTextRange)(HITEM item, WORD itemType, int end, int start);
  // Gives the focus to the outline's line editor when one is open.
  void (*focusLineEditor)();
};
void CmpSetErrorServices(const CmpErrorServices* services);
