// tarn_appfile: opens an application file in any form the model reads and
// writes it in any form, or dumps its tree. A test and maintenance tool.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/files/app_header.h"
#include "model/files/app_info.h"
#include "model/files/app_load.h"
#include "model/files/outline_file.h"
#include "model/files/seg_io.h"
#include "model/files/text_form.h"
#include "model/outline.h"
#include "tools/appfile/appfile_tool.h"

namespace {

// Returns 2 so that callers can write return Usage(). The program thus ends with 0 for success, 1
// for a failed operation and 2 for a wrong command line.
int Usage() {
  std::fprintf(stderr,
               "usage: tarn_appfile [options] dump FILE\n"
               "       tarn_appfile [options] info FILE\n"
               "       tarn_appfile [options] convert IN OUT\n"
               "       tarn_appfile [options] sample OUT ITEMS\n"
               "options: --kind plain|rle|implode   compression of written segments (default rle)\n"
               "         --text                     write the text form\n"
               "         --exe                      execute-only: find the image behind a loader stub\n"
               "         --offset N                 the image starts at file offset N\n"
               "         --bytes N                  data bytes shown per record (default 16)\n");
  return 2;
}

// A result of zero or below counts as failure. On success the opened outline is the current one,
// which is what DumpOutline and OutlCurrentIndex then work on.
bool Open(const char* path) {
  LONG r = AppFileOpenPath(0, path, TRUE, FALSE);
  if (r <= 0) {
    std::fprintf(stderr, "tarn_appfile: cannot open %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool text = false;
  int bytes = 16;
  int i = 1;
  // Options come before the command: the loop ends at the first argument without leading dashes.
  // All switches are therefore set before any file is opened.
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string o = argv[i];
    // An option that needs a value but stands last fails this test and ends in the usage text.
    if (o == "--kind" && i + 1 < argc) {
      std::string k = argv[++i];
      if (k == "plain") AppFileSetCompression(0);
      else if (k == "rle") AppFileSetCompression(1);
      else if (k == "implode") AppFileSetCompression(2);
      else return Usage();
    } else if (o == "--text") {
      text = true;
    } else if (o == "--exe") {
      appFileSwitches.executeOnly = TRUE;
    } else if (o == "--offset" && i + 1 < argc) {
      // Base 0 accepts prefixes: 0x200 is 512, and a leading zero means octal, so 010 is 8.
      appFileSwitches.imageOffset = std::strtol(argv[++i], nullptr, 0);
    } else if (o == "--bytes" && i + 1 < argc) {
      bytes = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  std::string cmd = argv[i++];
  // The argument count must match exactly; a surplus argument falls through to the usage text.
  if (cmd == "dump" && i + 1 == argc) {
    if (!Open(argv[i])) return 1;
    // Whatever could be read is already on standard output when this fails, so a caller must go by
    // the exit code.
    if (DumpOutline(stdout, bytes)) return 0;
    std::fprintf(stderr, "tarn_appfile: %s could not be read whole\n", argv[i]);
    return 1;
  }
  if (cmd == "info" && i + 1 == argc) {
    AppFileInfo info;
    if (!AppFileGetInfo(argv[i], &info)) return 1;
    std::printf("recognised %u binary %u run-only %u embedded %u current %u version %u\n", info.recognised,
                info.binary, info.runOnly, info.embedded, info.current, info.version);
    return 0;
  }
  if (cmd == "convert" && i + 2 == argc) {
    if (!Open(argv[i])) return 1;
    // The negated flag asks for the binary form unless --text was given.
    if (OutlSaveToFile(OutlCurrentIndex(), argv[i + 1], !text, TRUE)) return 0;
    std::fprintf(stderr, "tarn_appfile: cannot write %s\n", argv[i + 1]);
    return 1;
  }
  if (cmd == "sample" && i + 2 == argc) {
    long items = std::atol(argv[i + 1]);
    // With 500 items per segment, 1200 items take three segments: two full ones and one of 200.
    WORD index = BuildSampleOutline(items, 500);
    if (!index) return 1;
    return OutlSaveToFile(index, argv[i], !text, TRUE) ? 0 : 1;
  }
  return Usage();
}
