// Names typed into the file dialogs are outside data: whatever is typed,
// a name that is not a native absolute path (a '/' first, no backslash)
// stays on drive C: (".." stops at the drive's root), and the DOS spelling
// the dialog hands back names the same file again.
#include "platform/commdlg/dos_names.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct Disk {
  std::string root, folder;
};
const Disk& Setup() {
  static Disk disk = [] {
    char tmpl[] = "/tmp/tarn-fuzz-commdlg-XXXXXX";
    std::string d = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    std::filesystem::create_directories(d + "/c/Docs/Sub");
    std::filesystem::create_directories(d + "/c/other");
    for (char c = 'A'; c <= 'Z'; ++c) ::unsetenv((std::string("TARN_DRIVE_") + c).c_str());
    ::setenv("TARN_DRIVE_C", (d + "/c").c_str(), 1);
    return Disk{d + "/c", d + "/c/Docs/Sub"};
  }();
  return disk;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Disk& disk = Setup();
  std::string typed(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
  typed = typed.substr(0, typed.find('\0'));
  using namespace tarn::commdlg;
  valid_typed_name(typed);
  name_start(typed);
  std::string native;
  if (!resolve_typed(typed, disk.folder, native)) return 0;
  bool native_path = !typed.empty() && typed[0] == '/' && typed.find('\\') == std::string::npos;
  if (!native_path) {
    bool inside = native == disk.root || native.compare(0, disk.root.size() + 1, disk.root + "/") == 0;
    if (!inside) std::abort();
  }
  std::string again;
  if (!resolve_typed(dos_form(native), disk.folder, again) || again != native) std::abort();
  return 0;
}
