#include "platform/kernel/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tarn {

std::string DriveRoot(char letter) {
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (up < 'A' || up > 'Z') return "";
  std::string var = "TARN_DRIVE_";
  var += up;
  if (const char* v = std::getenv(var.c_str()); v && *v) return v;
  return up == 'C' ? "/" : "";
}

bool NativePath(const char* path, std::string& out) {
  std::string p = path ? path : "";
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    std::string root = DriveRoot(p[0]);
    if (root.empty()) return false;
    std::string rest = p.substr(2);
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    if (root.back() != '/') root += '/';
    p = root + rest;
  }
  out = p;
  return true;
}

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// The entry of dir matching name without regard to case; the smallest name
// in byte order when several do, so the answer does not depend on the
// directory's order.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = ::readdir(d)) {
    if (SameNoCase(name, e->d_name) && (!any || found > e->d_name)) {
      found = e->d_name;
      any = true;
    }
  }
  ::closedir(d);
  return any;
}

}  // namespace

bool ResolvePath(const char* path, std::string& out) {
  std::string native;
  if (!NativePath(path, native) || native.empty()) return false;
  std::filesystem::path p = std::filesystem::path(native);
  if (p.is_relative()) {
    std::error_code ec;
    p = std::filesystem::current_path(ec) / p;
    if (ec) return false;
  }
  p = p.lexically_normal();
  std::string full = p.string();
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  if (Exists(full)) {
    out = full;
    return true;
  }
  // Walk the components from the root, replacing the ones that exist only
  // under another case.
  std::string cur;
  size_t pos = 1;
  while (pos <= full.size()) {
    size_t end = full.find('/', pos);
    if (end == std::string::npos) end = full.size();
    std::string comp = full.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty()) continue;
    std::string next = cur + "/" + comp;
    if (!Exists(next)) {
      std::string found;
      if (FindNoCase(cur, comp, found)) next = cur + "/" + found;
    }
    cur = next;
  }
  out = cur.empty() ? "/" : cur;
  return true;
}

}  // namespace tarn
