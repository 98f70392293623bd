// The text of an owner-drawn list entry, drawn from its draw-item record.
#include "platform/ctrls/kctrl_internal.h"

#include <vector>

using namespace tarn::ctrls;

// Fetches the entry's text from its list box or combo box by message, then paints background, text
// and focus rectangle into the record's DC. A null record or DC, an item ID of 0xFFFF or another
// control type draws nothing.
void WINAPI KpDrawItemText(const DRAWITEMSTRUCT* item, int indent) {
  if (!item || !item->hDC || item->itemID == 0xFFFF) return;
  if (item->CtlType != ODT_LISTBOX && item->CtlType != ODT_COMBOBOX) return;
  bool list = item->CtlType == ODT_LISTBOX;
  LRESULT len = SendMessage(item->hwndItem, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, item->itemID, 0);
  // The extra byte holds the terminator. An empty entry or an error length leaves a single zero
  // byte, so the background is still painted.
  std::vector<char> text(len > 0 ? static_cast<size_t>(len) + 1 : 1, '\0');
  if (len > 0)
    SendMessage(item->hwndItem, list ? LB_GETTEXT : CB_GETLBTEXT, item->itemID,
                reinterpret_cast<LPARAM>(text.data()));
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  RECT r = item->rcItem;
  // The fill and the focus rectangle start after the indent as well, so the strip to its left
  // stays as the caller painted it.
  r.left += indent;
  HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(item->hDC, &r, back);
  DeleteObject(back);
  COLORREF old_text = SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  int old_mode = SetBkMode(item->hDC, TRANSPARENT);
  RECT tr = r;
  tr.left += 2;
  DrawText(item->hDC, text.data(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(item->hDC, old_mode);
  SetTextColor(item->hDC, old_text);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &r);
}
