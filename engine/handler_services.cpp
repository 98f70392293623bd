/*
 * Keeps the one service table that RunHandlers gives out, at first the defaults built on window
 * manager calls. Installing swaps a pointer and copies nothing, so a table must outlive its use
 * and fill all its entries itself.
 */
#include "engine/handler_services.h"

#include "platform/user/controls.h"
#include "platform/user/user.h"

BOOL RunKeepFieldMask = FALSE;

namespace {

int GetText(HWND parent, WORD id, LPSTR buffer, int size) {
  // Must precede the write of the terminator, which needs at least one byte.
  if (size <= 0) return 0;
  buffer[0] = 0;
  HWND field = GetDlgItem(parent, id);
  return field ? GetWindowText(field, buffer, size) : 0;
}
int TextLength(HWND parent, WORD id) {
  HWND field = GetDlgItem(parent, id);
  return field ? GetWindowTextLength(field) : 0;
}
BOOL SetText(HWND parent, WORD id, LPCSTR text) {
  HWND field = GetDlgItem(parent, id);
  if (!field) return FALSE;
  SetWindowText(field, text);
  return TRUE;
}
BOOL SetCheck(HWND button, int check) {
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

// The entries are matched by position to the fields of RunHandlerServices.
const RunHandlerServices kDefaults = {
    GetText,
    TextLength,
    SetText,
    SetCheck,
    GetParent,
    []() -> HITEM { return 0; },
    [](WORD, HWND, WORD*) -> BOOL { return FALSE; },
    [](LPCSTR, WORD*, BYTE*) -> BOOL { return FALSE; },
};
const RunHandlerServices* current = &kDefaults;

}  // namespace

void RunSetHandlerServices(const RunHandlerServices* services) { current = services ? services : &kDefaults; }
const RunHandlerServices& RunHandlers() { return *current; }
