// Long strings, the parts that share their bytes and writes on either
// side, against plain byte strings: every string keeps its own text
// whatever the others do, and what a string knows of its first zero is
// true.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/kernel/msgbox.h"

namespace {

constexpr int kStrings = 4;

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t Next(uint32_t below) {
    uint32_t v = 0;
    for (int i = 0; i < 3 && at < size; ++i) v = v << 8 | data[at++];
    return below ? v % below : 0;
  }
};

std::string Bytes(HSTRING h, DWORD* known) {
  DWORD len = 0;
  LPCSTR p = HstrLockRead(h, &len, known);
  std::string s = p && len ? std::string(p, len - 1) : std::string();
  HstrUnlockRead(h);
  return s;
}

void Check(const HSTRING* h, const std::string* model) {
  for (int i = 0; i < kStrings; ++i) {
    DWORD known = 0;
    std::string s = Bytes(h[i], &known);
    if (s != model[i]) __builtin_trap();
    if (known != kHstrUnknownText && known != strnlen(s.data(), s.size())) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    return true;
  }();
  (void)quiet;
  if (!OutlCreate(0, TRUE, FALSE) || !HstrAttachSegments()) return 0;
  Input in{data, size};
  HSTRING h[kStrings] = {};
  std::string model[kStrings];
  for (int step = 0; step < 64 && in.at < size; ++step) {
    int i = static_cast<int>(in.Next(kStrings)), j = static_cast<int>(in.Next(kStrings));
    switch (in.Next(7)) {
      case 0: {  // a new long text, perhaps with a zero inside
        std::string text(10000 + in.Next(30000), static_cast<char>('a' + in.Next(26)));
        if (in.Next(2)) text[in.Next(static_cast<uint32_t>(text.size()))] = 0;
        HSTRING n = HstrCreateText(text.data(), static_cast<DWORD>(text.size()), kHstrUnknownText);
        if (!n) break;
        HstrAddRef(n);
        HstrRelease(h[i]);
        h[i] = n;
        model[i] = text;
        break;
      }
      case 1: {  // a part of another, often its tail
        uint32_t have = static_cast<uint32_t>(model[j].size());
        uint32_t from = in.Next(have + 1);
        uint32_t n = in.Next(2) ? have - from : in.Next(have - from + 1);
        HSTRING p = HstrCreatePart(h[j], from, n);
        if (!p) break;
        HstrAddRef(p);
        std::string text = model[j].substr(from, n);
        HstrRelease(h[i]);
        h[i] = p;
        model[i] = text;
        break;
      }
      case 2: {  // a byte written through a lock for writing
        if (model[i].empty()) break;
        DWORD len = 0;
        LPSTR p = HstrLock(h[i], &len);
        if (!p) break;
        uint32_t k = in.Next(static_cast<uint32_t>(model[i].size()));
        char c = static_cast<char>(in.Next(3) ? 'A' + in.Next(26) : 0);
        p[k] = c;
        model[i][k] = c;
        HstrUnlock(h[i]);
        break;
      }
      case 3: {  // appended to
        std::string tail(in.Next(40), static_cast<char>('0' + in.Next(10)));
        if (!tail.empty() && in.Next(4) == 0) tail[0] = 0;
        if (h[i] && HstrAppendText(h[i], tail.data(), static_cast<DWORD>(tail.size()))) model[i] += tail;
        break;
      }
      case 4: {  // a new length: the kept bytes stay, the others' bytes never change
        if (!h[i]) break;
        DWORD n = 1 + in.Next(50000);
        if (!HstrSetLength(h[i], n)) break;
        DWORD known = 0;
        std::string now = Bytes(h[i], &known);
        size_t keep = std::min<size_t>(model[i].size(), now.size());
        if (now.compare(0, keep, model[i], 0, keep) != 0) __builtin_trap();
        model[i] = now;
        break;
      }
      case 5: {  // what a reader counted, kept
        DWORD known = 0;
        std::string s = Bytes(h[i], &known);
        HstrKeepKnown(h[i], static_cast<DWORD>(strnlen(s.data(), s.size())));
        break;
      }
      default:
        HstrRelease(h[i]);
        h[i] = 0;
        model[i].clear();
    }
    Check(h, model);
  }
  for (HSTRING s : h) HstrRelease(s);
  OutlFreeAll();
  HstrFreeSegments();
  return 0;
}
