// Native paths in the DOS style of the kernel's drive mapping.
#include "platform/commdlg/dos_names.h"
#include "platform/kernel/dos_path.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

namespace tarn::commdlg {

namespace {

// A root without its trailing slashes ("/" stays "/").
std::string trimmed_root(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

bool holds(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

std::vector<char> mapped_drives() {
  std::vector<char> out;
  for (char c = 'a'; c <= 'z'; ++c)
    if (!DriveRoot(c).empty()) out.push_back(c);
  return out;
}

char drive_of(const std::string& native) {
  char best = 0;
  size_t best_len = 0;
  for (char c : mapped_drives()) {
    std::string root = trimmed_root(DriveRoot(c));
    if (holds(root, native) && (best == 0 || root.size() > best_len)) {
      best = c;
      best_len = root.size();
    }
  }
  if (best && native.find('\\') != std::string::npos) return 0;
  return best;
}

std::string dos_form(const std::string& native) {
  char d = drive_of(native);
  if (!d) return native;
  std::string root = trimmed_root(DriveRoot(d));
  std::string rest = root == "/" ? native.substr(1) : native.substr(std::min(native.size(), root.size() + 1));
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return std::string(1, d) + ":\\" + rest;
}

bool resolve_typed(const std::string& typed, const std::string& folder, std::string& native) {
  if (!typed.empty() && typed[0] == '/' && typed.find('\\') == std::string::npos)
    return ResolvePath(typed.c_str(), native);
  // DOS names, and relative ones, are taken apart here: ".." stops at the
  // drive's root, as it did on a DOS disk, so a typed name stays on its
  // drive. '/' separates as '\\' does.
  bool has_drive = typed.size() >= 2 && typed[1] == ':' && std::isalpha(static_cast<unsigned char>(typed[0]));
  std::string rest = has_drive ? typed.substr(2) : typed;
  char d = has_drive ? static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0]))) : drive_of(folder);
  std::string root;
  std::vector<std::string> parts;
  auto split_into = [&parts](const std::string& text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find_first_of("\\/", pos);
      if (end == std::string::npos) end = text.size();
      std::string part = text.substr(pos, end - pos);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      pos = end + 1;
    }
  };
  bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (d) {
    root = trimmed_root(DriveRoot(d));
    if (root.empty()) return false;
    // A name relative to the folder starts from the folder's place on the
    // drive ("X:name" on another drive starts at that drive's root).
    if (!rooted && drive_of(folder) == d) {
      std::string in_drive = dos_form(folder).substr(3);
      split_into(in_drive);
    }
  } else {
    // The folder lies on no drive: relative names start from it natively.
    root = "/";
    if (!rooted) split_into(folder.substr(1));
  }
  split_into(rest);
  std::string path = root;
  for (const auto& part : parts) path += (path == "/" ? "" : "/") + part;
  return ResolvePath(path.c_str(), native);
}

bool valid_name_chars(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20) return false;
    if (std::string_view("\"<>|+,;=[]").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  return true;
}

bool valid_typed_name(const std::string& text) {
  size_t colon = text.find(':');
  return valid_name_chars(text) && (colon == std::string::npos || (colon == 1 && text.find(':', 2) == std::string::npos));
}

bool has_wildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

size_t name_start(const std::string& path) {
  size_t p = path.find_last_of("\\/");
  size_t start = p == std::string::npos ? 0 : p + 1;
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  return start;
}

std::string current_folder() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return {};
  return buf;
}

bool is_folder(const std::string& native) {
  struct stat st{};
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only plain files count: a pipe or a device under a file's name is
// nothing a program opens as a document (and opening a pipe waits).
bool is_file(const std::string& native) {
  struct stat st{};
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

namespace {

// One DOS pattern against a name: "*.*" takes names without a dot too, and
// a pattern ending in "." takes names without an extension.
bool dos_match(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.size() > 1 && pattern.back() == '.')
    return name.find('.') == std::string::npos &&
           fnmatch(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

template <class Keep>
std::vector<std::string> listing(const std::string& folder, Keep keep) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name[0] == '.' || name.find('\\') != std::string::npos) continue;
      struct stat st{};
      if (stat((folder + "/" + name).c_str(), &st) != 0) continue;
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      if (keep(name, S_ISDIR(st.st_mode))) out.push_back(name);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
  });
  return out;
}

}  // namespace

std::vector<std::string> matching_files(const std::string& folder, const std::string& patterns) {
  std::vector<std::string> list;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string p = patterns.substr(start, end - start);
    p.erase(0, p.find_first_not_of(' '));
    while (!p.empty() && p.back() == ' ') p.pop_back();
    if (!p.empty()) list.push_back(p);
    start = end + 1;
  }
  if (list.empty()) list.push_back("*.*");
  return listing(folder, [&](const std::string& name, bool dir) {
    if (dir) return false;
    for (const auto& p : list)
      if (dos_match(p, name)) return true;
    return false;
  });
}

std::vector<std::string> sub_folders(const std::string& folder) {
  return listing(folder, [](const std::string&, bool dir) { return dir; });
}

}  // namespace tarn::commdlg
