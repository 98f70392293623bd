#include "builtins/lent_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "builtins/strings.h"
#include "engine/argument_strings.h"

LibText::LibText(LPCSTR text) : p_(text ? text : "") {
  DWORD bytes = 0;
  if (text && RunLentText(text, &h_, &bytes, &known_)) {
    lent_ = true;
    bound_ = bytes;
  }
  if (!text) known_ = 0;
}

void LibText::Keep(DWORD known) {
  known_ = known;
  if (lent_) RunKeepLentKnown(p_, known);
}

DWORD LibText::Within(DWORD limit) {
  if (known_ != kHstrUnknownText) return std::min(known_, limit);
  if (limit <= clear_) return limit;
  DWORD cap = std::min(limit, bound_);
  // Most of a lent text is read anyway: all of it, once, for every later
  // question of the call and of the string's next calls.
  if (lent_ && 2 * static_cast<uint64_t>(cap) >= bound_) cap = bound_;
  DWORD n = clear_ + static_cast<DWORD>(strnlen(p_ + clear_, cap - clear_));
  if (n < cap || cap == bound_) Keep(n);
  else clear_ = n;
  return std::min(n, limit);
}

HSTRING LibText::Part(DWORD from, DWORD n) {
  if (n == 0 || n > kLibMaxStringBytes) return 0;
  HSTRING h = 0;
  DWORD known = known_ != kHstrUnknownText && from <= known_ ? std::min(known_ - from, n) : kHstrUnknownText;
  if (lent_ && n + 1 >= kHstrPartShared) {
    h = HstrCreatePart(h_, from, n);
  } else if (lent_) {
    // Too short to share: copied straight from the lent bytes, which stay
    // where they are while the call lasts.
    h = HstrCreateText(p_ + from, n, known);
  } else {
    // The text may lie in the string heap, which making the string can move.
    std::string copy(p_ + from, n);
    h = HstrCreateText(copy.data(), n, known);
  }
  if (h) HstrAddRef(h);
  return h;
}
