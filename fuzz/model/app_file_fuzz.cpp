// The binary reader on any bytes: opening, reading every segment image of
// every kind, the string segments' heap check, the blob store's data and
// the text form of what was read (which walks the whole tree) must end
// with a result, never fault, hang or allocate beyond what the file's size
// allows.
#include <cstdint>
#include <cstring>
#include <string>

#include "model/files/app_load.h"
#include "model/files/blob_store.h"
#include "model/files/outline_file.h"
#include "model/files/seg_io.h"
#include "model/files/text_writer.h"
#include "model/heap_layout.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "platform/kernel/msgbox.h"

namespace {

BOOL TakeData(WORD, WORD h, WORD) {
  DWORD n = 0;
  LPVOID copy = BlobGetData(0, h, &n);
  BlobFreeCopy(copy);
  return TRUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    AppFileInstallSegReaders();
    return true;
  }();
  (void)ready;
  AppFileRecord rec;
  rec.hFile = tarn::OpenMemoryFile(data, size);
  LONG index = AppFileRead(0, &rec, TRUE, FALSE);
  if (index > 0) {
    OutlMakeCurrent(static_cast<WORD>(index));
    OutlLoadAllSegments();
    for (int i = 0; i < ohdr::kStringSegmentCount; ++i) {
      WORD d = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
      if (d && OutlSegSelector(d)) StrSegHeapValid(tarn::get16(OutlCurrentHeader() + d + heap::segHandle));
    }
    BlobEnum(0, TakeData);
    std::string text;
    TextFormWrite(&text, TextWriteOptions{});
    OutlFree(OutlCurrentHeaderHandle());
  } else if (rec.hFile != HFILE_ERROR) {
    _lclose(rec.hFile);
  }
  return 0;
}
