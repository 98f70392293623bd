// List-box and combo-box services for the editor's dialogs: the program's
// combo boxes have no border, its list boxes have one, and one set of
// routines serves both.
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"

namespace {

// Lets dialogs drive list boxes and combo boxes with the same list-box messages, and copies, moves
// and finds entries between lists. The EdcList routines pass through EdcListMessage, which tests
// the window on each call and swaps the message for its combo twin where needed. The others send
// straight to the control: EdcMoveListItems and EdcFindListText need real list boxes,
// EdcAddStringId and EdcFindItemData real combo boxes.
struct MessagePair {
  UINT list, combo;
};

// A message without a pair here is sent unchanged, even to a combo box, so a further list message
// that is to serve both kinds needs its pair added.
const MessagePair kComboMessages[] = {
    {LB_ADDSTRING, CB_ADDSTRING},     {LB_INSERTSTRING, CB_INSERTSTRING}, {LB_DELETESTRING, CB_DELETESTRING},
    {LB_RESETCONTENT, CB_RESETCONTENT}, {LB_SETCURSEL, CB_SETCURSEL},   {LB_GETCURSEL, CB_GETCURSEL},
    {LB_GETTEXT, CB_GETLBTEXT},       {LB_GETCOUNT, CB_GETCOUNT},         {LB_FINDSTRING, CB_FINDSTRING},
    {LB_GETITEMDATA, CB_GETITEMDATA}, {LB_SETITEMDATA, CB_SETITEMDATA},
};

constexpr int kTextBuffer = 200;

LPARAM text_param(LPSTR s) { return reinterpret_cast<LPARAM>(s); }

}  // namespace

// The border style decides, not the window class: a list box created without a border would be
// taken for a combo box.
BOOL EdcIsComboBox(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_BORDER) == 0; }

LRESULT EdcListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (EdcIsComboBox(window))
    for (const MessagePair& m : kComboMessages)
      if (m.list == message) {
        message = m.combo;
        break;
      }
  return SendMessage(window, message, wParam, lParam);
}

int EdcListGetCount(HWND w) { return static_cast<int>(EdcListMessage(w, LB_GETCOUNT, 0, 0)); }
int EdcListResetContent(HWND w) { return static_cast<int>(EdcListMessage(w, LB_RESETCONTENT, 0, 0)); }
int EdcListGetCurSel(HWND w) { return static_cast<int>(EdcListMessage(w, LB_GETCURSEL, 0, 0)); }
int EdcListSetCurSel(HWND w, int index) {
  return static_cast<int>(EdcListMessage(w, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
DWORD EdcListGetItemData(HWND w, int index) {
  return static_cast<DWORD>(EdcListMessage(w, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int EdcListSetItemData(HWND w, int index, DWORD data) {
  return static_cast<int>(EdcListMessage(w, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int EdcListFindData(HWND w, DWORD data) {
  int n = EdcListGetCount(w);
  for (int i = 0; i < n; ++i)
    if (EdcListGetItemData(w, i) == data) return i;
  return -1;
}

// The index is input as well as output. With two different lists the search overwrites it; with
// one list as both, the caller's value stands, and -1 has the entry inserted again at the end.
BOOL EdcMoveListItems(HWND target, HWND source, BOOL move, BOOL all, int* index) {
  int first, count;
  if (all) {
    first = 0;
    count = static_cast<int>(SendMessage(source, LB_GETCOUNT, 0, 0));
  } else {
    first = static_cast<int>(SendMessage(source, LB_GETCURSEL, 0, 0));
    if (first < 0) return FALSE;
    count = 1;
  }
  char text[kTextBuffer];
  int at = first;
  // Here n counts the tries while at is the place in the source: moving three entries works at 0,
  // 0, 0, copying them at 0, 1, 2.
  for (int n = 0; n < count; ++n) {
    text[0] = 0;
    // The length excludes the closing zero, so a text of 199 characters still fits and one of 200
    // does not.
    if (SendMessage(source, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) >= kTextBuffer) {
      ++at;  // a text that the buffer cannot hold is left where it is
      continue;
    }
    SendMessage(source, LB_GETTEXT, static_cast<WPARAM>(at), text_param(text));
    if (target != source) {
      *index = static_cast<int>(SendMessage(target, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_param(text)));
      // When the target already has the text, a copy skips the entry, while a move inserts nothing
      // but still deletes it from the source.
      if (*index >= 0 && !move) {
        ++at;
        continue;
      }
    }
    if (*index == -1) {
      int pos = static_cast<int>(SendMessage(target, LB_INSERTSTRING, static_cast<WPARAM>(-1), text_param(text)));
      // Entries transferred before the failure stay in the target. The current one is still in the
      // source, because its deletion comes last.
      if (pos < 0) return FALSE;
      SendMessage(target, LB_SETITEMDATA, static_cast<WPARAM>(pos), SendMessage(source, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
      *index = pos;
    }
    if (move) SendMessage(source, LB_DELETESTRING, static_cast<WPARAM>(at), 0);  // the next entry takes its place
    else ++at;
  }
  return TRUE;
}

int EdcFindListText(HWND target, HWND source, int index) {
  char text[kTextBuffer];
  // For an invalid index the length is -1, which passes this test; the failing LB_GETTEXT below
  // then catches it.
  if (SendMessage(source, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= kTextBuffer) return -1;
  text[0] = 0;
  if (SendMessage(source, LB_GETTEXT, static_cast<WPARAM>(index), text_param(text)) < 0) return -1;
  LRESULT r = SendMessage(target, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_param(text));
  return r < 0 ? -1 : static_cast<int>(r);
}

int EdcAddStringId(HWND combo, UINT stringId, WORD data) {
  char text[100];
  text[0] = 0;
  LoadString(tarn::ProgramInstance(), stringId, text, sizeof(text));
  LRESULT i = SendMessage(combo, CB_ADDSTRING, 0, text_param(text));
  // A sorted combo box may place the text anywhere, so the data goes to the position that was
  // answered.
  if (i >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data));
  return static_cast<int>(i);
}

// Only the low 16 bits are compared, so a stored 0x10005 is found as 5. The first match wins.
int EdcFindItemData(HWND combo, WORD data) {
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (static_cast<WORD>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) return i;
  return -1;
}
