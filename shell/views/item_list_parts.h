// What every owner-drawn list routine shares: the height of an
// entry, its background, text drawn unavailable and the list's own text.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/owner_draw.h"

namespace itemlist {

constexpr int kTextBytes = 256;

bool HasStyle(HWND window, LONG style);
// Icon height + 2, at least the list font's line.
int EntryHeight();
// At least the list font's line.
int AtLeastOneLine(int height);
// A selected entry in the highlight colour; any other cleared with the
// list's current brush.
void FillEntry(HDC dc, const RECT& r, bool selected);
// Tabbed text in the gray of unavailable entries; GrayString where that
// gray would not show against the text or the background.
void DrawUnavailable(HDC dc, int x, int y, LPCSTR text, int n, int tab, int origin, const RECT& r);
// The list's (or combo's) own string of an entry; its length. The owner's
// record says which the control is: the window style alone can take a
// combo box for a list (or a borderless list for a combo box), and a list's
// text messages sent to a combo box empty it.
int ListText(HWND list, const DRAWITEMSTRUCT* d, char* buffer);

}  // namespace itemlist
