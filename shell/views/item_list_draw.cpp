// Drawing and measuring the entries of owner-drawn item lists.
#include <algorithm>
#include <cstring>

#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/icons/item_icons.h"
#include "shell/views/item_list_parts.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_paint.h"
#include "shell/views/outline_view.h"

using itemlist::kTextBytes;
using itemlist::ListText;

namespace {

// Gives the height that EntryHeight computes for all lists here; a null record is ignored.
void Measure(LPARAM structure) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(structure);
  if (m) m->itemHeight = static_cast<UINT>(itemlist::EntryHeight());
}

}  // namespace

LRESULT OedListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return EdcListMessage(list, message, wParam, lParam);
}

// Measuring returns before the record is read as a DRAWITEMSTRUCT, because the two messages pass
// different structures. Drawing then goes background, icons, text, focus rectangle, each over the
// one before. The icon step yields the x where the text begins.
void OedDrawItemLine(HWND list, UINT message, LPARAM structure, LPCSTR text, COLORREF color, BOOL withIcon,
                     POINT cell, BOOL included, int level, WORD flags) {
  if (message == WM_MEASUREITEM) {
    Measure(structure);
    return;
  }
  auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
  if (message != WM_DRAWITEM || !d || !OedIsApplicationCurrent()) return;
  UINT action = d->itemAction;
  // An itemID of -1 means there is no entry to draw, as in an empty list or a combo box with
  // nothing selected.
  if (!(action & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) || d->itemID == static_cast<UINT>(-1)) return;
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  // A combo box's selection field does not start at the left edge.
  bool field = r.left != 0;
  // In a borderless control the focused entry is not filled here, though its text still takes the
  // highlight text colour. A mere focus change on such an entry draws nothing.
  bool focusOnly = !itemlist::HasStyle(list, WS_BORDER) && (d->itemState & ODS_FOCUS);
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  // The indentation moves the rectangle itself, so background, icons, text and tab origin all
  // start after it: level 2 shifts them by two icon cells. A selection field is not indented.
  if (!field && level > 0) r.left += level * iconCellWidth;

  if ((action & (ODA_DRAWENTIRE | ODA_SELECT)) && !focusOnly) itemlist::FillEntry(dc, r, selected);
  if (action & (ODA_DRAWENTIRE | ODA_SELECT)) {
    HFONT font = (flags & kItemListBold) ? maiDisplay.hfontListBold
                 : included              ? maiDisplay.hfontListIncluded
                                         : maiDisplay.hfontList;
    // Only the selection field is clipped, and restoring the saved DC is what removes that clip.
    // List rows save nothing, which is why font, colour and mode are also put back one by one
    // below.
    int saved = field ? SaveDC(dc) : 0;
    if (field) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
    COLORREF oldText = SetTextColor(dc, focusOnly || selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : color);
    int oldMode = SetBkMode(dc, TRANSPARENT);

    int x = OedDrawItemIcons(dc, &r, withIcon, cell, !field, flags);
    int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // A single tab stop makes TabbedTextOut repeat it, so tabs fall at every multiple of 8
    // character widths, counted from the indented left edge.
    int tab = 8 * maiDisplay.outlineCharWidth;
    if (n) {
      if (flags & kItemListBold) itemlist::DrawUnavailable(dc, x, r.top + 2, text, n, tab, r.left, r);
      else TabbedTextOut(dc, x, r.top + 2, text, n, 1, &tab, r.left);
    }
    if (d->itemState & ODS_FOCUS) OedDrawListFocus(list, dc, &r);

    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    if (oldFont) SelectObject(dc, oldFont);
    if (field) RestoreDC(dc, saved);
  } else if ((action & ODA_FOCUS) && !focusOnly) {
    // A focus change alone repaints neither background nor text. ODS_FOCUS is not tested, so a
    // bordered list gets the same call when focus arrives and when it leaves.
    int saved = field ? SaveDC(dc) : 0;
    if (field) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    OedDrawListFocus(list, dc, &r);
    if (field) RestoreDC(dc, saved);
  }
}

// Picks text, colour and icon for the item and leaves the painting to OedDrawItemLine. An entry
// without an item still goes there with no text, so its background and focus are drawn.
void OedItemListOwnerDraw(HWND list, UINT message, LPARAM structure, HITEM item, int level, WORD flags) {
  if (message == WM_MEASUREITEM || !item) {
    OedDrawItemLine(list, message, structure, nullptr, 0, FALSE, POINT{0, 0}, FALSE, 0, flags);
    return;
  }
  char text[kTextBytes];
  COLORREF color;
  if (item == OedOutlineRoot()) {
    // Keeps the text an empty string if the resource cannot be loaded.
    text[0] = 0;
    LoadString(tarn::ProgramInstance(), kGlobalItemsText, text, sizeof text);
    color = GetSysColor(COLOR_WINDOWTEXT);
  } else {
    color = OedItemTextColor(item);
    const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
    if (flags & kItemListOwnText) ListText(list, d, text);
    else OedItemListText(item, text, sizeof text, OedListShowsLabel(item));
  }
  POINT cell{0, 0};
  BOOL withIcon = OedItemIcon(item, &cell);
  OedDrawItemLine(list, message, structure, text, color, withIcon, cell, ItemIsIncluded(item), level, flags);
}

void OedTypeListOwnerDraw(HWND list, UINT message, LPARAM structure, WORD type, int level, BOOL included,
                          WORD flags) {
  char text[kTextBytes] = "";
  POINT cell{0, 0};
  BOOL withIcon = FALSE;
  // Only a draw message carries a DRAWITEMSTRUCT. For a measure the text stays empty and the
  // record is passed on unread.
  if (message == WM_DRAWITEM) {
    const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
    ListText(list, d, text);
    withIcon = OedItemIconCell(type, &cell);
  }
  COLORREF color = included ? maiDisplay.includedColor : GetSysColor(COLOR_WINDOWTEXT);
  OedDrawItemLine(list, message, structure, text, color, withIcon, cell, included, level, flags);
}

void OedOptionsListOwnerDraw(HWND list, UINT message, LPARAM structure, BOOL enabled) {
  if (message == WM_MEASUREITEM) {
    Measure(structure);
    return;
  }
  auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
  if (message != WM_DRAWITEM || !d || d->itemID == static_cast<UINT>(-1)) return;
  UINT action = d->itemAction;
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  // The Options Box docked as the frame's bar: a child window with its
  // property.
  HWND box = GetParent(list);
  while (box && !GetProp(box, "TQ:OptionsBox")) box = GetParent(box);
  // The climb ends at the window holding the property or at 0. An Options Box that is not a child
  // window counts as floating, so its entries take the window colours.
  bool bar = box && itemlist::HasStyle(box, WS_CHILD);
  if (action & (ODA_DRAWENTIRE | ODA_SELECT)) {
    COLORREF textColor;
    if (selected) {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &r, b);
      DeleteObject(b);
      textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (bar) {
      // A stock brush is shared and needs no deletion, unlike the solid brushes created in the
      // other two branches.
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      textColor = RGB(0, 0, 0);
    } else {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
      FillRect(dc, &r, b);
      DeleteObject(b);
      textColor = GetSysColor(COLOR_WINDOWTEXT);
    }
    char text[kTextBytes];
    int n = ListText(list, d, text);
    HGDIOBJ oldFont = maiDisplay.hfontList ? SelectObject(dc, maiDisplay.hfontList) : 0;
    COLORREF oldText = SetTextColor(dc, textColor);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (n) {
      if (enabled) TextOut(dc, r.left, r.top + 2, text, n);
      else itemlist::DrawUnavailable(dc, r.left, r.top + 2, text, n, 8 * maiDisplay.outlineCharWidth, r.left, r);
    }
    if (d->itemState & ODS_FOCUS) OedDrawListFocus(list, dc, &r);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    if (oldFont) SelectObject(dc, oldFont);
  } else if (action & ODA_FOCUS) {
    OedDrawListFocus(list, dc, &r);
  }
}

BOOL OedListShowsLabel(HITEM item) {
  if (!item) return FALSE;
  return ItemGetType(item) == itype::FormToolBar || ItemGetType(ItemParent(item)) == itype::WindowDefs;
}

// Builds the entry within size bytes, the last kept for the zero. With size 6, label "ab" and text
// "cdef", the label and blank take 3 bytes, "cd" fills up to 5, and the answer is 5 for "ab cd".
int OedItemListText(HITEM item, LPSTR buffer, int size, BOOL withLabel) {
  if (!buffer || size <= 0) return 0;
  int n = 0;
  buffer[0] = 0;
  // Copies up to a line end, a zero, len characters or a full buffer, whichever comes first. The
  // callers ignore the answer, so a label cut at a line end is still followed by the display text.
  auto append = [&](LPCSTR text, int len) {
    for (int i = 0; i < len && n < size - 1; ++i) {
      if (text[i] == '\r' || text[i] == '\n' || !text[i]) return false;
      buffer[n++] = text[i];
    }
    return true;
  };
  if (withLabel) {
    int len = 0;
    LPCSTR label = ItemGetLabelText(item, &len, nullptr, nullptr);
    if (label) append(label, len);
    // The blank is added even when the item has no label text.
    if (n < size - 1) buffer[n++] = ' ';
  }
  int len = 0;
  LPCSTR text = ItemDisplayText(item, kOwnTypeProperty, FALSE, &len, nullptr);
  if (text) append(text, len);
  buffer[n] = 0;
  return n;
}

// The selection field counts with its insets (the closed box's height):
// its text height alone would leave the last entry cut off.
void OedSizeComboDropDown(HWND combo) {
  int item = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  if (item < 0 || count < 0) return;
  RECT r;
  GetWindowRect(combo, &r);
  int field = r.bottom - r.top;
  // For a combo box this height covers the opened list as well as the field. Entries of 18, five
  // of them and a closed box of 24 give 6 + 90 + 24 = 120, the 6 being a third of an entry to
  // spare.
  SetWindowPos(combo, 0, 0, 0, r.right - r.left, item / 3 + item * count + field,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Uses at most 199 characters of the typed text. The search starts at the top and ignores case; no
// match, or a match that is already selected, leaves the selection alone and answers FALSE.
BOOL OedComboSelectText(HWND edit, HWND list) {
  char text[200] = "";
  GetWindowText(edit, text, sizeof text);
  if (!text[0]) return FALSE;
  LRESULT at = OedListMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (at < 0 || at == OedListMessage(list, LB_GETCURSEL, 0, 0)) return FALSE;
  OedListMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  return TRUE;
}
