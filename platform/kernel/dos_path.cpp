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

// An absolute path in one spelling: runs of separators are one, "." goes,
// ".." takes away the component before it and stops at the root, no slash
// ends it (but the root's own).
std::string NormalAbsolute(const std::string& abs) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= abs.size()) {
    size_t end = abs.find('/', pos);
    if (end == std::string::npos) end = abs.size();
    std::string comp = abs.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(comp));
  }
  std::string full;
  for (const std::string& c : parts) full += "/" + c;
  return full.empty() ? "/" : full;
}

}  // namespace

bool ResolvePath(const char* path, std::string& out) {
  std::string native;
  if (!NativePath(path, native) || native.empty()) return false;
  const char* p = path;
  if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    // ".." stops at the drive's root, as on a DOS disk: a name on a drive
    // stays on it.
    std::string rest = p + 2;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    native = DriveRoot(p[0]) + NormalAbsolute("/" + rest);
  }
  if (native[0] != '/') {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    if (ec) return false;
    native = cwd + "/" + native;
  }
  std::string full = NormalAbsolute(native);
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
