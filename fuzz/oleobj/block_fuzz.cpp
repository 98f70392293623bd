// Random bytes as a stored object's block, as an application file brings
// it: the manager must refuse what is not a well-formed block, and what it
// accepts it must draw without reading outside the block and save again as
// the same bytes (no server is registered, so nothing is rebuilt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/oleobj/oleobj.h"

namespace {
int Notify(DWORD, int, DWORD) { return 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DWORD client = [] {
    BYTE record[oleclient::kRecordBytes] = {};
    std::strcpy(reinterpret_cast<char*>(record + oleclient::ModuleName), "FUZZ");
    return KOOMREGISTERCLIENT(record, Notify);
  }();
  if (size > (1u << 20)) return 0;
  DWORD object = KOOMCREATEOBJECT(client, data, static_cast<DWORD>(size), 1);
  if (!object) return 0;
  std::vector<BYTE> out(KOOMGETOBJECTSIZE(object));
  bool block = size >= 4 && std::memcmp(data, "TOLB", 4) == 0;
  if (KOOMGETOBJECTBYTES(object, out.data(), static_cast<DWORD>(out.size())) != out.size() ||
      (block && (out.size() != size || std::memcmp(out.data(), data, size) != 0)))
    std::abort();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bits = CreateCompatibleBitmap(dc, 16, 16);
  HGDIOBJ old = SelectObject(dc, bits);
  RECT r{0, 0, 16, 16};
  KOOMDRAWOBJECTSUBST(object, dc, &r, 0, 0, 0, 0);
  SelectObject(dc, old);
  DeleteObject(bits);
  DeleteDC(dc);
  KOOMDELETEOBJECT(object);
  return 0;
}
