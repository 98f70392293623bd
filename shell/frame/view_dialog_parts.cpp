// The description box, name box and selection of the item dialogs.
#include <string>

#include "model/item_find.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/owner_draw.h"
#include "shell/frame/view_dialog_parts.h"

namespace {

// One saved procedure serves every subclassed box, so the boxes must all have had the same
// procedure before.
WNDPROC descriptionProc = nullptr;

// Insert and Delete are stopped at WM_KEYDOWN because they can change the text without a WM_CHAR.
// Other keys, such as the arrows, still reach the original procedure, so the text can be scrolled
// and selected.
LRESULT DescriptionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) return 0;
  if (message == WM_KEYDOWN && (wParam == VK_INSERT || wParam == VK_DELETE)) return 0;
  return CallWindowProc(descriptionProc, hwnd, message, wParam, lParam);
}

}  // namespace

void OedSubclassDescription(HWND edit) {
  if (!edit) return;
  WNDPROC old = SetWindowProc(edit, DescriptionProc);
  // Subclassing the same box twice returns DescriptionProc as the old procedure. Saving that would
  // make it call itself without end.
  if (old != DescriptionProc) descriptionProc = old;
}

HITEM OedSelectedItem(HWND dialog, int listId) {
  HWND list = GetDlgItem(dialog, listId);
  LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected.
  if (at < 0) return 0;
  return static_cast<HITEM>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void OedShowItemDescription(HWND dialog, int listId, int descriptionId) {
  HITEM item = OedSelectedItem(dialog, listId);
  HITEM d = item ? ItemFindChildOfType(item, itype::Description, FALSE) : 0;
  int n = 0;
  LPCSTR text = d && ItemGetType(d) == itype::Description
                    ? ItemGetValueText(d, kOwnTypeProperty, FALSE, &n, nullptr)
                    : nullptr;
  // The text is taken by its length n, and the copy supplies the terminator that SetDlgItemText
  // needs.
  std::string copy = text && n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
  SetDlgItemText(dialog, descriptionId, copy.c_str());
}

void OedCopyEntryToName(HWND list, int index, HWND name) {
  std::string text;
  LRESULT n = index >= 0 ? SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : -1;
  if (n >= 0) {
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes. A name of 5 characters gets
    // 6 bytes here and is cut back to 5 afterwards.
    text.assign(static_cast<size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
  }
  SetWindowText(name, text.c_str());
}

HITEM OedDrawnItem(UINT message, LPARAM structure) {
  if (message != WM_DRAWITEM) return 0;
  const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
  // An item id of -1 comes with an empty list, where there is no entry whose data could be read.
  if (!d || d->itemID == static_cast<UINT>(-1)) return 0;
  return static_cast<HITEM>(d->itemData);
}
