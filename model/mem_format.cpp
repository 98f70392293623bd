#include <cstdio>
#include <cstring>

#include "model/memory.h"

namespace {
constexpr size_t kFormatBuffer = 128;

// The format may lie in constant data of another segment; it is used from a
// local copy of at most 127 characters.
void CopyFormat(char (&local)[kFormatBuffer], LPCSTR format) {
  std::strncpy(local, format ? format : "", kFormatBuffer - 1);
  local[kFormatBuffer - 1] = 0;
}
}  // namespace

int FmtToBufferV(LPSTR dst, int size, LPCSTR format, va_list args) {
  char local[kFormatBuffer];
  CopyFormat(local, format);
  return tarn::wvsprintfn(dst, size > 0 ? static_cast<size_t>(size) : 0, local, args);
}

int FmtToBuffer(LPSTR dst, int size, LPCSTR format, ...) {
  va_list a;
  va_start(a, format);
  int n = FmtToBufferV(dst, size, format, a);
  va_end(a);
  return n;
}

int FmtToStream(std::FILE* stream, LPCSTR format, ...) {
  char local[kFormatBuffer];
  CopyFormat(local, format);
  char out[tarn::kWsprintfLimit];
  va_list a;
  va_start(a, format);
  int n = tarn::wvsprintfn(out, sizeof out, local, a);
  va_end(a);
  return std::fputs(out, stream) < 0 ? -1 : n;
}
