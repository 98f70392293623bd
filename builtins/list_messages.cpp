// Which windows are lists, and list box messages as a combo box takes them.
#include "builtins/list_builtins.h"

#include <utility>

#include "platform/user/controls.h"
#include "windows/window_identity.h"

namespace {

// One list box message and the combo box message that does the same with the same parameters.
struct Translation {
  UINT listBox, comboBox;
};

// A message not listed here, such as LB_SETSEL or LB_GETSEL, passes through
// LibListTranslateMessage unchanged, so callers must not send it to a combo box through
// LibListSend.
const Translation kComboMessages[] = {
    {LB_ADDSTRING, CB_ADDSTRING},       {LB_INSERTSTRING, CB_INSERTSTRING}, {LB_DELETESTRING, CB_DELETESTRING},
    {LB_RESETCONTENT, CB_RESETCONTENT}, {LB_SETCURSEL, CB_SETCURSEL},       {LB_GETCURSEL, CB_GETCURSEL},
    {LB_GETTEXT, CB_GETLBTEXT},         {LB_GETTEXTLEN, CB_GETLBTEXTLEN},   {LB_GETCOUNT, CB_GETCOUNT},
    {LB_SELECTSTRING, CB_SELECTSTRING}, {LB_FINDSTRING, CB_FINDSTRING},
};

}  // namespace

BOOL LibIsListWindow(HWND window) {
  return window && IsWindow(window) && (WndIsListBoxClass(window) || WndIsComboBoxClass(window));
}

UINT LibListTranslateMessage(HWND list, UINT message) {
  if (!WndIsComboBoxClass(list)) return message;
  for (const Translation& t : kComboMessages)
    if (t.listBox == message) return t.comboBox;
  return message;
}

LRESULT LibListSend(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(list, LibListTranslateMessage(list, message), wParam, lParam);
}

// Sorts ascending in place, passing over the words until a pass exchanges nothing: 3, 1, 2 becomes
// 1, 2, 3 in one pass and a second confirms it. The comparison must stay strict, or equal
// neighbours would be exchanged forever.
void LibSortWords(WORD* words, int count) {
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (words[i] > words[i + 1]) {
        std::swap(words[i], words[i + 1]);
        exchanged = true;
      }
    }
  }
}

HWND LibListOwnList(HWND list) {
  if (!WndIsComboBoxClass(list)) return list;
  HWND own = WndGetLinkedWindow(list);
  return own && IsWindow(own) ? own : list;
}
