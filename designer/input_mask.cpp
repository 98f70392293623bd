#include "designer/input_mask.h"

#include <cstring>
#include <string>

#include "engine/tools_library.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr int kMaskBytes = 66;
constexpr WORD kColumnType = 13;

// Writing the result back sends the edit its own WM_SETTEXT: that one is
// the mask's already.
bool writing = false;

std::string ClipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data)))) {
      text = p;
      GlobalUnlock(static_cast<HGLOBAL>(data));
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

namespace {
BOOL MaskOf(HWND window, char* mask) {
  if (!window || !WndIsRunMode(window)) return FALSE;
  auto host = reinterpret_cast<HostInputMaskProc>(WndGetHostCallback(40));
  if (!host || !host(window, mask, kMaskBytes) || !mask[0]) return FALSE;
  return Tools().maskEdit != nullptr;
}
}  // namespace

BOOL FedHasInputMask(HWND window) {
  char mask[kMaskBytes] = {};
  return MaskOf(window, mask);
}

BOOL FedInputMaskFormat(LRESULT* result, HWND window, HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                        WORD objectType) {
  if (writing || message == WM_GETMINMAXINFO || !edit) return FALSE;
  char mask[kMaskBytes] = {};
  if (!MaskOf(window, mask)) return FALSE;
  MASKEDIT me{};
  me.hwndEdit = edit;
  me.mask = mask;
  me.column = objectType == kColumnType;
  me.message = message;
  me.wParam = wParam;
  me.lParam = lParam;
  std::string pasted;
  if (message == WM_PASTE) {
    pasted = ClipboardText(edit);
    me.lParam = reinterpret_cast<LPARAM>(pasted.c_str());
  }
  GetWindowText(edit, me.text, sizeof me.text);
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  me.selStart = LOWORD(sel);
  me.selEnd = HIWORD(sel);
  if (!Tools().maskEdit(&me) || !me.handled) return FALSE;
  if (me.changed) {
    writing = true;
    SetWindowText(edit, me.text);
    writing = false;
  }
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(me.selStart, me.selEnd));
  if (me.beep) MessageBeep(0);
  *result = me.result;
  return TRUE;
}
