// Strings of the language: 4-byte string handles, 0 the empty string. A
// variable holds one reference to its handle and so does a computed
// temporary; the operation that consumes a temporary releases it, while
// constants in code blocks are never released.
#pragma once

#include "model/string_handles.h"

// A new handle with the default 10-byte room.
HSTRING RunHstrNew();
// Adds a reference to h, releases the handle the slot held and stores h.
HSTRING RunHstrAssign(BYTE* slot, HSTRING h);
// A new handle with a copy of h's text.
HSTRING RunCopyString(HSTRING h);
// Releases a computed node's string temporary and leaves 0 in its slot
// (constants stay).
void RunClearTemp(const BYTE* node);

// A string locked for reading; a handle that cannot be read is the fatal
// error 3627, and then reads as the empty text.
class RunLockedString {
 public:
  explicit RunLockedString(HSTRING h);
  ~RunLockedString() { unlock(); }
  RunLockedString(const RunLockedString&) = delete;
  RunLockedString& operator=(const RunLockedString&) = delete;
  bool ok() const { return ok_; }
  const char* text() const { return text_; }
  DWORD length() const { return length_; }  // characters, the terminator not counted
  void unlock();

 private:
  HSTRING h_;
  const char* text_ = "";
  DWORD length_ = 0;
  bool ok_ = false;
  bool locked_ = false;
};
