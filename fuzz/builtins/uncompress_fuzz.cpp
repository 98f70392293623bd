// Random bytes as a compressed string: the reader must refuse what is no
// whole compressed form, never read or write outside the string, and what
// it accepts must compress again to bytes that read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "builtins/str_compress.h"
#include "model/string_handles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    HstrFreeSegments();
    return true;
  }();
  (void)ready;
  if (size > 65536) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::string out;
  if (LibStrUnpack(bytes, size, &out)) {
    std::string again, back;
    if (!LibStrPack(out.data(), out.size(), &again) || !LibStrUnpack(again.data(), again.size(), &back) ||
        back != out)
      std::abort();
  }
  // The same through a string handle, as the built-in gets it.
  HSTRING h = HstrCreate(static_cast<DWORD>(size ? size : 1));
  if (!h) return 0;
  HstrAddRef(h);
  if (size) HstrAssign(h, bytes, static_cast<DWORD>(size));
  TevStrUncompress(&h);
  HstrRelease(h);
  return 0;
}
