// Profile files are outside data: any bytes must read without harm, and a
// write into them must read back.
#include "platform/kernel/profile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// The lambda runs once per process, so later inputs reuse one folder; if mkdtemp fails, plain /tmp
// serves.
std::string Setup() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/tarn-fuzz-profile-XXXXXX";
    std::string d = ::mkdtemp(tmpl) ? tmpl : "/tmp";
    ::setenv("TARN_WINDIR", d.c_str(), 1);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = Setup() + "/fuzz.ini";
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // calls below read it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

  char buf[512];
  GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, "fuzz.ini");
  GetPrivateProfileString(buf, nullptr, "", buf, sizeof buf, "fuzz.ini");
  GetPrivateProfileString("S", "K", "dflt", buf, 7, "fuzz.ini");
  GetPrivateProfileInt("S", "N", 5, "fuzz.ini");

  if (!WritePrivateProfileString("S", "K", "v1", "fuzz.ini")) std::abort();
  // The empty default keeps a missing key from passing as v1.
  GetPrivateProfileString("S", "K", "", buf, sizeof buf, "fuzz.ini");
  if (std::strcmp(buf, "v1") != 0) std::abort();
  // A null value deletes the key, then a null key deletes the whole section.
  WritePrivateProfileString("S", "K", nullptr, "fuzz.ini");
  WritePrivateProfileString("S", nullptr, nullptr, "fuzz.ini");
  return 0;
}
