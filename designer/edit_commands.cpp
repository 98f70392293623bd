// What the edit built-ins do to the window with the focus: pictures take
// the commands as their own messages, edit fields as the edit control's,
// and each says which commands make sense now.
#include "designer/designer.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "windows/edit_commands.h"
#include "windows/host_callbacks.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kTypeField = 4, kTypeMultiline = 5, kTypePicture = 18, kTypeSpin = 21;

bool IsOleCommand(UINT command) { return command >= FED_CMD_INSERT_OBJECT && command <= FED_CMD_PASTE_SPECIAL; }

// The item window of an edit field that holds the focus (a combo box for
// its edit child), 0 when the focus is no edit field.
HWND EditFieldItem(HWND focus) {
  if (!focus) return 0;
  switch (WndGetItemType(focus)) {
    case kTypeField: case kTypeMultiline: case kTypeSpin: return focus;
    default: break;
  }
  HWND parent = GetParent(focus);
  if (parent && WndIsComboBoxClass(parent) && WndGetComboEditWindow(parent) == focus) return parent;
  return 0;
}

bool HasSelection(HWND edit) {
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  return LOWORD(sel) != HIWORD(sel);
}

bool Editable(HWND item) { return WndItemQuery(item, 2) == 1; }

}  // namespace

LONG FedEditCommand(UINT command) {
  HWND focus = GetFocus();
  if (!focus) return 0;
  if (WndGetItemType(focus) == kTypePicture) return static_cast<LONG>(SendMessage(focus, PIC_DOCOMMAND, command, 0));
  if (IsOleCommand(command)) return 0;
  UINT message = command;
  if (command == WM_UNDO && EditFieldItem(focus)) message = EM_UNDO;
  LRESULT reply = SendMessage(focus, message, 0, 0);
  return static_cast<LONG>(MAKELONG(1, HIWORD(static_cast<DWORD>(reply))));
}

BOOL FedEditCommandState(UINT command) {
  HWND focus = GetFocus();
  if (!focus) return FALSE;
  if (WndGetItemType(focus) == kTypePicture) return SendMessage(focus, PIC_CANDO, command, 0) != 0;
  HWND item = EditFieldItem(focus);
  if (!item) return FALSE;
  switch (command) {
    case WM_CUT:
    case WM_CLEAR: return HasSelection(focus) && Editable(item);
    case WM_COPY: return HasSelection(focus);
    case WM_PASTE: return Editable(item) && IsClipboardFormatAvailable(CF_TEXT);
    case WM_UNDO: return SendMessage(focus, EM_CANUNDO, 0, 0) != 0;
    default: return FALSE;
  }
}
