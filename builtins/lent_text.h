// The text of a String argument as a built-in reads it. A text the engine
// lent (engine/argument_strings.h) comes with its handle, so its length is
// had without walking its bytes and a tail of it can share them; any other
// text is read as a C string.
#pragma once

#include "model/string_handles.h"

class LibText {
 public:
  explicit LibText(LPCSTR text);
  LPCSTR data() const { return p_; }
  // The bytes before the first zero among the first `limit`: none read
  // when the length is known, else at most about twice `limit`.
  DWORD Within(DWORD limit);
  // The bytes before the first zero.
  DWORD Length() { return Within(kAll); }
  // Whether more than n bytes come before the first zero.
  bool Longer(DWORD n) { return bound_ > n && Within(n + 1) > n; }
  // The n bytes from byte `from` (inside the text) as a new string with
  // one reference; 0, the empty string, for none or on failure.
  HSTRING Part(DWORD from, DWORD n);

 private:
  static constexpr DWORD kAll = 0xFFFFFFFE;
  void Keep(DWORD known);

  LPCSTR p_;
  HSTRING h_ = 0;
  bool lent_ = false;
  DWORD bound_ = kAll;  // a zero lies at this byte
  DWORD known_ = kHstrUnknownText;
  DWORD clear_ = 0;  // bytes read and found to be no zero
};
