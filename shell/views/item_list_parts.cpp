// The steps of entry drawing that the item, type, options and picture
// lists share, and the icons and focus rectangle of an entry.
#include "shell/views/item_list_parts.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/icons/item_icons.h"
#include "shell/views/item_lists.h"

namespace itemlist {
namespace {

// Carries the tab settings through GrayString to DrawGray. It can live on the stack because the
// callback runs before GrayString returns.
struct GrayText {
  LPCSTR text;
  int tab;
  int origin;
};

// GrayString has this draw into a bitmap of its own, hence the position 0, 0; answering FALSE
// would make it fail.
BOOL DrawGray(HDC dc, LPARAM data, int count) {
  const auto* g = reinterpret_cast<const GrayText*>(data);
  TabbedTextOut(dc, 0, 0, g->text, count, 1, &g->tab, g->origin);
  return TRUE;
}

}  // namespace

bool HasStyle(HWND window, LONG style) { return (GetWindowLong(window, GWL_STYLE) & style) != 0; }

int AtLeastOneLine(int height) { return std::max(height, maiDisplay.listLineHeight); }

// Icons 16 high need 18, but a list line of 20 makes the entry 20.
int EntryHeight() { return AtLeastOneLine(iconCellHeight + 2); }

void FillEntry(HDC dc, const RECT& r, bool selected) {
  if (selected) {
    HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &r, b);
    DeleteObject(b);
  } else {
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
  }
}

void DrawUnavailable(HDC dc, int x, int y, LPCSTR text, int n, int tab, int origin, const RECT& r) {
  COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  // GetSysColor answers 0 for this colour on displays without a solid gray.
  if (gray && gray != GetTextColor(dc) && gray != GetBkColor(dc)) {
    COLORREF old = SetTextColor(dc, gray);
    TabbedTextOut(dc, x, y, text, n, 1, &tab, origin);
    SetTextColor(dc, old);
    return;
  }
  // The bitmap starts at x, so the origin moves left by as much. With x 24, origin 0 and tab 64
  // the stop falls at 40 in the bitmap, which is 64 on the screen. n must not be 0, or GrayString
  // would take the structure for a string.
  GrayText g{text, tab, origin - x};
  GrayString(dc, 0, DrawGray, reinterpret_cast<LPARAM>(&g), n, x, y, r.right - x, r.bottom - y);
}

// buffer must hold kTextBytes.
int ListText(HWND list, const DRAWITEMSTRUCT* d, char* buffer) {
  buffer[0] = 0;
  if (!d || d->itemID == static_cast<UINT>(-1)) return 0;
  UINT index = d->itemID;
  bool combo = d->CtlType == ODT_COMBOBOX;
  LRESULT n = SendMessage(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
  // The text messages take no buffer size, so the length is checked first; 256 characters or more
  // give an empty text.
  if (n < 0 || n >= kTextBytes) return 0;
  SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
  return static_cast<int>(std::strlen(buffer));
}

}  // namespace itemlist

void OedDrawListFocus(HWND list, HDC dc, const RECT* entry) {
  if (!entry) return;
  RECT r = *entry;
  // In a list that scrolls sideways the right edge is moved far out, so it does not cut through a
  // wide entry.
  if (itemlist::HasStyle(list, WS_HSCROLL)) r.right = 30000;
  DrawFocusRect(dc, &r);
}

// Answers the x where the text starts. With cells 16 wide and left 0, an item icon is drawn at 4
// and the text starts at 24; a fixed cell after it takes 24 and moves the text to 44.
int OedDrawItemIcons(HDC dc, const RECT* entry, BOOL withIcon, POINT cell, BOOL listRow, WORD flags) {
  if (!entry) return 0;
  int left = entry->left;
  // Centres the cell in the outline's line height; max keeps a cell taller than the line from
  // starting above the entry.
  int top = entry->top + std::max(0, (maiDisplay.outlineLineHeight - iconCellHeight - 2) / 2) + 1;
  int x = left;
  // Without the strip the icons are left out; the text keeps its place.
  HDC strip = OedItemIconContext();
  if (withIcon) {
    if (strip)
      OedDrawIconCell(dc, left + iconCellWidth / 4, top, iconCellWidth, iconCellHeight, strip, cell.x, cell.y,
                      iconTransparentColor);
    x = left + iconCellWidth * 3 / 2;
  }
  // A combo box's selection field passes listRow as FALSE and so never shows the fixed cell.
  if ((flags & kItemListFixedCell) && listRow) {
    if (strip)
      OedDrawIconCell(dc, x, top, iconCellWidth, iconCellHeight, strip, iconFixedCell.x, iconFixedCell.y,
                      iconTransparentColor);
    x += withIcon ? iconCellWidth * 5 / 4 : iconCellWidth * 3 / 2;
  }
  return x;
}
