// Local heap images come from application files. Byte 0 picks the form:
// even: the rest are (offset, value) pairs written over a heap built here,
// so damage lands in real structures; odd: the rest is a segment image as
// it stands. Then every heap call runs on it; none may reach outside.
#include <cstring>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/local_heap.h"

namespace {

std::vector<BYTE> BuiltImage() {
  tarn::KernelMemoryReset();
  HGLOBAL seg = GlobalAlloc(GHND, 40 + 600);
  LocalInit(seg, 40, 0);
  std::vector<HLOCAL> hs;
  for (int i = 0; i < 24; ++i) hs.push_back(LocalAllocIn(seg, i % 3 ? LHND : LPTR, 3 + i * 5));
  LocalFreeIn(seg, hs[4]);
  LocalFreeIn(seg, hs[9]);
  LocalReAllocIn(seg, hs[10], 0, LMEM_MOVEABLE);
  LocalLockIn(seg, hs[11]);
  std::vector<BYTE> img(GlobalSize(seg));
  std::memcpy(img.data(), GlobalLock(seg), img.size());
  tarn::KernelMemoryReset();
  return img;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x10001) return 0;
  static const std::vector<BYTE> built = BuiltImage();
  std::vector<BYTE> img;
  if (data[0] & 1) {
    img.assign(data + 1, data + size);
  } else {
    img = built;
    for (size_t i = 1; i + 2 < size; i += 3) {
      size_t off = (data[i] | (data[i + 1] << 8)) % img.size();
      img[off] = data[i + 2];
    }
  }
  if (img.empty()) return 0;
  tarn::KernelMemoryReset();
  HGLOBAL seg = GlobalAlloc((data[0] & 2) ? GMEM_FIXED : GMEM_MOVEABLE, img.size());
  if (!seg) return 0;
  std::memcpy(GlobalLock(seg), img.data(), img.size());
  GlobalUnlock(seg);
  LocalHeapCheck(seg);
  for (UINT h = 2; h < 400 && h < img.size(); h += 2) {
    if (void* p = LocalLockIn(seg, h)) std::memset(p, 0xAB, LocalSizeIn(seg, h));
    LocalUnlockIn(seg, h);
    LocalFlagsIn(seg, h);
    LocalHandleIn(seg, h);
    if (h % 6 == 0) LocalReAllocIn(seg, h, h, LMEM_MOVEABLE);
  }
  LocalAllocIn(seg, LHND, 100);
  LocalAllocIn(seg, LPTR, 3000);
  LocalCompactIn(seg, 0xFFFF);
  for (UINT h = 2; h < 400; h += 2) LocalFreeIn(seg, h);
  LocalHeapCheck(seg);
  tarn::KernelMemoryReset();
  return 0;
}
