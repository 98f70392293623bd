// Paths are outside data: whatever the spelling, a resolved path is absolute
// and in one form (no empty, "." or ".." components, no slash at the end
// but the root's), resolving it again gives it back, and a name on drive D:
// stays under that drive's folder.
#include "platform/kernel/dos_path.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool one_form(const std::string& p) {
  if (p.empty() || p[0] != '/') return false;
  if (p == "/") return true;
  if (p.back() == '/') return false;
  size_t pos = 1;
  while (pos <= p.size()) {
    size_t end = p.find('/', pos);
    if (end == std::string::npos) end = p.size();
    std::string comp = p.substr(pos, end - pos);
    if (comp.empty() || comp == "." || comp == "..") return false;
    pos = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    ::setenv("TARN_DRIVE_D", "/nonexistent-tarn-drive//d/", 1);
    return true;
  }();
  (void)once;
  std::string path(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
  path = path.substr(0, path.find('\0'));
  std::string out, again;
  if (!tarn::ResolvePath(path.c_str(), out)) return 0;
  if (!one_form(out)) std::abort();
  if (!tarn::ResolvePath(out.c_str(), again) || again != out) std::abort();
  bool on_d = path.size() >= 2 && (path[0] == 'd' || path[0] == 'D') && path[1] == ':';
  const std::string root = "/nonexistent-tarn-drive/d";
  if (on_d && out != root && out.compare(0, root.size() + 1, root + "/") != 0) std::abort();
  return 0;
}
