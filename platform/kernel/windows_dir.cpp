/*
 * Works out the platform's directories from the environment on each call and copies them into
 * caller buffers. Nothing is cached, and finding a path does not create it; that takes
 * MakeDirectories.
 */
#include "platform/kernel/windows_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tarn {

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : "";
}
// Keeps a lone "/", which would otherwise become an empty path.
std::string Trim(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

std::string WindowsDirectory() {
  if (std::string w = Env("TARN_WINDIR"); !w.empty()) return Trim(w);
  if (std::string x = Env("XDG_CONFIG_HOME"); !x.empty()) return Trim(x) + "/tarnwick";
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  return Trim(home) + "/.config/tarnwick";
}

std::string TempDirectory() {
  if (std::string t = Env("TMPDIR"); !t.empty()) return Trim(t);
  return WindowsDirectory() + "/temp";
}

bool MakeDirectories(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Tests the outcome, since create_directories also answers false when the directory already
  // existed.
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace tarn

namespace {
UINT CopyOut(const std::string& s, LPSTR buf, UINT size) {
  // For a 4-character path, size 5 copies and answers 4, while size 4 or a null buf answers 5. A
  // result below size therefore means it was copied.
  if (s.size() + 1 > size || !buf) return static_cast<UINT>(s.size() + 1);
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return static_cast<UINT>(s.size());
}
}  // namespace

UINT GetWindowsDirectory(LPSTR buf, UINT size) { return CopyOut(tarn::WindowsDirectory(), buf, size); }
// There is no separate system directory on this platform.
UINT GetSystemDirectory(LPSTR buf, UINT size) { return CopyOut(tarn::WindowsDirectory(), buf, size); }
