// Lines of list boxes and combo boxes: add, insert, delete, read, select.
#include <algorithm>
#include <string>

#include "builtins/list_builtins.h"
#include "builtins/str_result.h"
#include "model/grammar/item_type_codes.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "windows/item_attrs.h"
#include "windows/window_identity.h"

namespace {

// Wider than the list's horizontal extent: the extent grows to the text.
void WidenExtent(HWND list, LPCSTR text) {
  // Only a list box class window goes on; for a combo box the extent stays as it is.
  if (!WndIsListBoxClass(list)) return;
  if (!OutlCall(OutlOfWindow(list), WndAttrYes, ItemOfWindow(list), itype::CustHorizScroll)) return;
  LONG extent = static_cast<LONG>(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0));
  HDC dc = GetDC(list);
  if (!dc) return;
  // WM_GETFONT answers 0 for a list that uses the system font. A fresh DC already has that font
  // selected, so the text is then measured without selecting anything.
  HFONT font = static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  DWORD size = GetTextExtent(dc, text, static_cast<int>(std::char_traits<char>::length(text)));
  // The list's font must be out of the DC before the DC is released.
  if (old) SelectObject(dc, old);
  ReleaseDC(list, dc);
  LONG width = LOWORD(size);
  // The low word of the size is the width in pixels. With an extent of 200, a text 180 wide
  // changes nothing and one 260 wide sets 260, so adding lines never narrows the scroll range.
  if (width > extent) SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

// The line's text, "" with a length of -1 when there is no such line.
LONG LineText(HWND list, LONG index, std::string* text) {
  // The length is asked first because LB_GETTEXT takes no buffer size and writes as much as the
  // line holds. A negative answer leaves the caller's string untouched.
  LONG length = static_cast<LONG>(LibListSend(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
  if (length < 0) return -1;
  // A list without strings answers its 4-byte item data.
  std::string buffer(static_cast<size_t>(std::max<LONG>(length, 4)) + 1, '\0');
  LONG got = static_cast<LONG>(LibListSend(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(buffer.data())));
  if (got < 0) return -1;
  // The copy is bounded by the buffer as well as by the answer: a line of 10 characters gets 11
  // bytes, of which at most 10 are taken. The count is explicit, so zero bytes within item data
  // survive.
  text->assign(buffer.data(), static_cast<size_t>(std::min<LONG>(got, static_cast<LONG>(buffer.size()) - 1)));
  return got;
}

// LB_GETCURSEL and LB_SETCURSEL are meant for single-selection lists, so TevListInsert moves the
// selection only where this holds.
bool SingleSelectionListBox(HWND list) { return WndIsListBoxClass(list) && !WndIsMultiSelList(list); }

}  // namespace

// Answers the index the line landed at, which in a sorted list need not be the last. The extent is
// widened only after the add succeeded, so a refused text leaves no trace.
LONG TevListAdd(HWND list, LPCSTR text) {
  if (!LibIsListWindow(list)) return LB_ERR;
  if (!text) text = "";
  LONG at = static_cast<LONG>(LibListSend(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  if (at != LB_ERR && at != LB_ERRSPACE) WidenExtent(list, text);
  return at;
}

LONG TevListInsert(HWND list, LONG index, LPCSTR text) {
  if (!LibIsListWindow(list)) return LB_ERR;
  // Read before the insertion, because the comparison below needs the index the selected line had
  // in the old numbering.
  LONG selected = SingleSelectionListBox(list) ? static_cast<LONG>(SendMessage(list, LB_GETCURSEL, 0, 0)) : LB_ERR;
  LONG at = static_cast<LONG>(LibListSend(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text ? text : "")));
  // The line that was selected stays selected one further down.
  if (at >= 0 && selected >= 0 && selected >= at) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selected + 1), 0);
  return at;
}

// Answers the number of lines left after the deletion, or LB_ERR for a bad index.
LONG TevListDelete(HWND list, LONG index) {
  if (!LibIsListWindow(list)) return LB_ERR;
  return static_cast<LONG>(LibListSend(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0));
}

BOOL TevListClear(HWND list) {
  if (!LibIsListWindow(list)) return FALSE;
  LibListSend(list, LB_RESETCONTENT, 0, 0);
  return TRUE;
}

LONG TevListQueryCount(HWND list) {
  return LibIsListWindow(list) ? static_cast<LONG>(LibListSend(list, LB_GETCOUNT, 0, 0)) : LB_ERR;
}

// A multiple-selection list is refused because LB_GETCURSEL would answer its focused line there,
// which may not be selected.
LONG TevListQuerySelection(HWND list) {
  if (!LibIsListWindow(list) || WndIsMultiSelList(list)) return LB_ERR;
  return static_cast<LONG>(LibListSend(list, LB_GETCURSEL, 0, 0));
}

LONG TevListQueryTextLength(HWND list, LONG index) {
  if (!LibIsListWindow(list)) return LB_ERR;
  return static_cast<LONG>(LibListSend(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
}

LONG TevListQueryText(HWND list, LONG index, HSTRING* out) {
  if (!LibIsListWindow(list) || !out) return LB_ERR;
  std::string text;
  LONG length = LineText(list, index, &text);
  if (length < 0) return LB_ERR;
  // The length goes along with the text, so the caller's string does not depend on finding a
  // terminating zero.
  LibStrGive(out, text, length);
  return length;
}

HSTRING TevListQueryTextX(HWND list, LONG index) {
  std::string text;
  if (!LibIsListWindow(list) || LineText(list, index, &text) < 0) return 0;
  return LibStrGiveX(text);
}

LONG TevListSelectString(HWND list, LONG start, LPCSTR text) {
  if (!LibIsListWindow(list) || WndIsMultiSelList(list) || start < -1) return LB_ERR;
  return static_cast<LONG>(LibListSend(list, LB_SELECTSTRING, static_cast<WPARAM>(start),
                                       reinterpret_cast<LPARAM>(text ? text : "")));
}

BOOL TevListSetSelect(HWND list, LONG index) {
  if (!LibIsListWindow(list)) return FALSE;
  if (WndIsMultiSelList(list)) {
    // Index -1 in LB_SETSEL addresses every line, so this clears the old selection first;
    // otherwise the new line would merely be added to it. LB_SETSEL takes the state in wParam and
    // the index in lParam.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    SendMessage(list, LB_SETSEL, TRUE, index);
    return TRUE;
  }
  return LibListSend(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0) != LB_ERR;
}

BOOL TevListQueryState(HWND list, LONG index) {
  if (!LibIsListWindow(list)) return FALSE;
  // LB_GETSEL has no entry in the translation table, so for a combo box it goes straight to the
  // combo's own list window. The count can still be asked of the combo, as LB_GETCOUNT is
  // translated.
  HWND own = LibListOwnList(list);
  LONG count = static_cast<LONG>(LibListSend(list, LB_GETCOUNT, 0, 0));
  if (index < 0 || index >= count) return FALSE;
  // LB_ERR is negative, so comparing with 0 turns both an error and an unselected line into FALSE.
  return SendMessage(own, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// Adds or removes one line and leaves the rest of the selection alone, unlike TevListSetSelect,
// which replaces it.
BOOL TevListSetMultiSelect(HWND list, LONG index, BOOL select) {
  if (!LibIsListWindow(list) || !WndIsListBoxClass(list) || !WndIsMultiSelList(list)) return FALSE;
  return SendMessage(list, LB_SETSEL, select ? TRUE : FALSE, index) != LB_ERR;
}

LONG TevListQueryMultiCount(HWND list) {
  // A combo box would read the message as one of its own (CB_SETITEMDATA).
  if (!LibIsListWindow(list) || !WndIsListBoxClass(list)) return LB_ERR;
  return static_cast<LONG>(SendMessage(list, LB_GETSELCOUNT, 0, 0));
}

BOOL TevListRedraw(HWND list, BOOL redraw) {
  if (!LibIsListWindow(list)) return FALSE;
  HWND own = LibListOwnList(list);
  if (redraw) {
    // Lines changed while redrawing was off have not been painted. Redrawing must be on again
    // before the whole window is invalidated, and UpdateWindow then paints it at once.
    SendMessage(own, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(own, nullptr, TRUE);
    UpdateWindow(own);
  } else {
    SendMessage(own, WM_SETREDRAW, FALSE, 0);
  }
  return TRUE;
}
