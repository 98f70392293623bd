// Texts and Numbers for the string, number and date built-in tests.
#pragma once

#include <string>

#include "model/string_handles.h"
#include "platform/numlib/number.h"

#include <gtest/gtest.h>

namespace strtest {

// The bytes of a string, its terminator not counted.
inline std::string Bytes(HSTRING h) {
  DWORD n = 0;
  LPSTR p = HstrLock(h, &n);
  std::string s = p && n ? std::string(p, n - 1) : std::string();
  HstrUnlock(h);
  return s;
}

// A string holding exactly these bytes (the terminator among them).
inline HSTRING Make(const std::string& bytes) {
  HSTRING h = HstrCreate(static_cast<DWORD>(bytes.size()));
  HstrAddRef(h);
  HstrAssign(h, bytes.data(), static_cast<DWORD>(bytes.size()));
  return h;
}

inline NUMBER Num(const char* text) {
  NUMBER n;
  if (!text) NumSetNull(&n);
  else EXPECT_EQ(NUM_OK, NumFromText(&n, text)) << text;
  return n;
}

inline NUMBER At(const BYTE* bytes) {
  NUMBER n;
  for (int i = 0; i < NUMBER_SIZE; ++i) n.b[i] = bytes[i];
  return n;
}

// Plain text of a Number result, "NULL" for NULL.
inline std::string Text(const BYTE* bytes) {
  NUMBER n = At(bytes);
  if (NumIsNull(&n)) return "NULL";
  char buf[64];
  NumToText(&n, buf, sizeof buf);
  return buf;
}

}  // namespace strtest
