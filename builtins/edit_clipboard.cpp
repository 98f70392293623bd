// Plain text to and from the clipboard. The clipboard is closed again on
// every path that opened it; a block it did not take is freed.
#include <cstring>
#include <string>

#include "builtins/edit_builtins.h"
#include "builtins/str_result.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"

BOOL TevEditCopyString(LPCSTR text) {
  if (!text) text = "";
  size_t length = std::strlen(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(length + 1));
  if (!block) return FALSE;
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, text, length + 1);
    GlobalUnlock(block);
  } else {
    GlobalFree(block);
    return FALSE;
  }
  if (!OpenClipboard(0)) {
    GlobalFree(block);
    return FALSE;
  }
  BOOL set = EmptyClipboard() && SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  if (!set) GlobalFree(block);
  return set ? TRUE : FALSE;
}

BOOL TevEditPasteString(HSTRING* out) {
  if (!out || !OpenClipboard(0)) return FALSE;
  BOOL found = FALSE;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text.assign(p, strnlen(p, GlobalSize(data)));
      GlobalUnlock(data);
      found = TRUE;
    }
  }
  CloseClipboard();
  if (found) LibStrGive(out, text, 0);
  return found;
}
