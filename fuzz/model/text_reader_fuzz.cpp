// The text reader on any bytes, as a file (every line box answered OK, so
// every recovery path runs), as a lenient file read and as pasted text;
// what it reads is written back, and reading that again must give the
// same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/files/blob_store.h"
#include "model/outline.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "platform/kernel/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
    ItemPicturesInstall();
    return true;
  }();
  (void)ready;
  for (int pass = 0; pass < 3; ++pass) {
    TextReadOptions o;
    o.memory = pass == 1;
    o.acceptOldVersion = pass == 2;
    TextReadResult r = TextFormRead(reinterpret_cast<const char*>(data), static_cast<DWORD>(size), o);
    if (!r.outline) continue;
    std::string first;
    TextWriteOptions w;
    w.indented = r.indented;
    TextFormWrite(&first, w);
    OutlFree(OutlHeaderHandle(r.outline));
    TextReadResult again = TextFormRead(first.data(), static_cast<DWORD>(first.size()), TextReadOptions{});
    if (!again.outline) continue;  // a paste need not make a file
    std::string second;
    TextFormWrite(&second, w);
    OutlFree(OutlHeaderHandle(again.outline));
    if (second != first) std::abort();
  }
  OutlMakeCurrent(0);
  return 0;
}
