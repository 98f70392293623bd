#include "designer/input_mask.h"

#include <cstring>
#include <string>

#include "engine/tools_library.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

constexpr int kMaskBytes = 66;
constexpr WORD kColumnType = 13;

// The object whose text the mask is writing back: what that sends on the
// way (the edit's own WM_SETTEXT, a cell's text and the text of its
// editor) carries the mask's text already.
HWND writingFor = 0;
struct Writing {
  HWND was;
  explicit Writing(HWND w) : was(writingFor) { writingFor = w; }
  ~Writing() { writingFor = was; }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;
};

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
  if (message == WM_GETMINMAXINFO || !edit || (writingFor && (window == writingFor || edit == writingFor)))
    return FALSE;
  // A cell's text is the column's to mask, and only a text column's: the
  // column window itself holds no text but its title.
  bool cell = message == TBL_SetCellText;
  if (cell && (objectType != kColumnType || !lParam)) return FALSE;
  char mask[kMaskBytes] = {};
  if (!MaskOf(window, mask)) return FALSE;
  if (cell && SendMessage(window, TBL_GetDataType, 0, 0) != COL_DataText) return FALSE;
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
  if (!cell) {
    GetWindowText(edit, me.text, sizeof me.text);
    DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    me.selStart = LOWORD(sel);
    me.selEnd = HIWORD(sel);
  }
  if (!Tools().maskEdit(&me) || !me.handled) return FALSE;
  if (cell) {
    // Into the context row's cell, as the message would have put the text.
    Writing own(window);
    *result = SendMessage(window, TBL_SetCellText, wParam, reinterpret_cast<LPARAM>(me.text));
    return TRUE;
  }
  if (me.changed) {
    Writing own(window);
    SetWindowText(edit, me.text);
  }
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(me.selStart, me.selEnd));
  if (me.beep) MessageBeep(0);
  *result = me.result;
  return TRUE;
}
