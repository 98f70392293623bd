/*
 * Turns built text into string handles and reads handles back as std::string, relying on
 * string_buffers to create and store them.
 */
#include "builtins/str_result.h"

#include "builtins/string_buffers.h"

LONG LibStrGive(HSTRING* slot, const std::string& text, LONG count) {
  if (!slot) return 0;
  if (text.empty()) {
    LibStrSetText(slot, "", 0);
    return 0;
  }
  return LibStrSetText(slot, text.data(), static_cast<DWORD>(text.size())) ? count : 0;
}

HSTRING LibStrGiveX(const std::string& text) {
  HSTRING h = text.empty() ? 0 : LibStrFromOwnBytes(text.data(), static_cast<DWORD>(text.size()));
  if (h) HstrAddRef(h);
  return h;
}

std::string LibStrBytes(HSTRING h) {
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  // For a stored "abc" n is 4, so three bytes are copied.
  std::string bytes = p && n > 1 ? std::string(p, n - 1) : std::string();
  HstrUnlock(h);
  return bytes;
}
