// What the edit built-ins do to the window with the focus: pictures take
// the clipboard commands as their own message; edit fields take them as
// edit controls do, and say which of them make sense now.
#include "designer/designer.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPicture = 18;
constexpr UINT kPictureCommand = 1589;
constexpr UINT kPictureCommandState = 1586;
constexpr LONG kEditableYes = 1;

bool IsClipboardCommand(UINT command) {
  return command == WM_CUT || command == WM_COPY || command == WM_PASTE || command == WM_CLEAR ||
         command == WM_UNDO || command == WM_RENDERFORMAT;
}

// The field whose attributes decide: the combo box of its edit child.
HWND FieldOf(HWND focus) {
  WORD type = WndGetItemType(focus);
  if (type == 4 || type == 5 || type == 15 || type == 21) return focus;
  HWND parent = GetParent(focus);
  return parent && WndGetItemType(parent) == 15 ? parent : 0;
}

}  // namespace

LONG FedEditCommand(UINT command) {
  HWND focus = GetFocus();
  if (!focus) return 0;
  if (WndGetItemType(focus) == kPicture)
    return IsClipboardCommand(command) ? static_cast<LONG>(SendMessage(focus, kPictureCommand, command, 0)) : 0;
  UINT sent = command == WM_UNDO && FieldOf(focus) ? EM_UNDO : command;
  LRESULT reply = SendMessage(focus, sent, 0, 0);
  return MAKELONG(1, HIWORD(static_cast<DWORD>(reply)));
}

BOOL FedEditCommandState(UINT command) {
  HWND focus = GetFocus();
  if (!focus) return FALSE;
  if (WndGetItemType(focus) == kPicture) return SendMessage(focus, kPictureCommandState, command, 0) != 0;
  HWND field = FieldOf(focus);
  if (!field) return FALSE;
  DWORD sel = static_cast<DWORD>(SendMessage(focus, EM_GETSEL, 0, 0));
  bool selection = HIWORD(sel) > LOWORD(sel);
  bool editable = WndItemQuery(field, 2) == kEditableYes;
  switch (command) {
    case WM_CUT:
    case WM_CLEAR: return selection && editable;
    case WM_COPY: return selection;
    case WM_PASTE: return editable && IsClipboardFormatAvailable(CF_TEXT);
    case WM_UNDO: return SendMessage(focus, EM_CANUNDO, 0, 0) != 0;
    default: return FALSE;
  }
}
