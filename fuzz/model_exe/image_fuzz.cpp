// An outline read from any bytes, written as an image in both layouts and
// read back: the shrinking of damaged item heaps must end with a result,
// never fault or hang, and what it writes must open again.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "model/files/app_load.h"
#include "model/files/exe_writer.h"
#include "model/files/outline_file.h"
#include "model/files/seg_io.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"

namespace {

// Reads the file as the current outline; its index or 0.
WORD Read(HFILE f) {
  AppFileRecord rec;
  rec.hFile = f;
  LONG index = AppFileRead(0, &rec, TRUE, FALSE);
  if (index > 0) return static_cast<WORD>(index);
  if (rec.hFile != HFILE_ERROR) _lclose(rec.hFile);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/tarn_fuzz_image_" + std::to_string(getpid()) + ".run";
  static bool ready = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    AppFileInstallSegReaders();
    return true;
  }();
  (void)ready;
  WORD index = Read(tarn::OpenMemoryFile(data, size));
  if (!index) return 0;
  OutlMakeCurrent(index);
  OutlLoadAllSegments();
  for (BOOL editable : {FALSE, TRUE}) {
    if (!OutlMakeCurrent(index)) break;
    OutlCurrentHeader()[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fLoadedRunOnly);  // shrink it
    HFILE f = _lcreat(path.c_str(), 0);
    BOOL changed = FALSE;
    if (f == HFILE_ERROR || !AppFileWriteExe(f, editable, FALSE, nullptr, &changed)) continue;
    if (WORD image = Read(_lopen(path.c_str(), OF_READ))) {
      OutlMakeCurrent(image);
      OutlLoadAllSegments();
      OutlFree(OutlCurrentHeaderHandle());
    }
  }
  if (OutlMakeCurrent(index)) OutlFree(OutlCurrentHeaderHandle());
  ::unlink(path.c_str());
  return 0;
}
