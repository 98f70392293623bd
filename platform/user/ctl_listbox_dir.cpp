// The names LB_DIR and CB_DIR put in a list: files of a DOS-style pattern,
// directories and drives.
#include "platform/kernel/dos_path.h"
#include "platform/user/controls.h"
#include "platform/user/ctl_listbox.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace tarn::user::ctl {

// Turns a DOS-style pattern into the names a list box shows. The pattern is cut at its last slash,
// backslash or colon into a directory and a mask; the directory is resolved to a native path and
// read once, and sorted files, sorted directories and then drives are joined. A null or empty
// pattern counts as *.*, and a directory that cannot be opened still leaves the drives to be
// listed.
std::vector<std::string> directory_listing(const char* pattern_text, UINT attrs) {
  std::vector<std::string> out;
  std::string pattern = pattern_text && *pattern_text ? pattern_text : "*.*";
  std::string dir = ".", mask = pattern;
  size_t slash = pattern.find_last_of("\\/:");
  if (slash != std::string::npos) {
    dir = pattern.substr(0, slash + 1);
    mask = pattern.substr(slash + 1);
    if (mask.empty()) mask = "*.*";
  }
  // "*.*" in DOS matches names without a dot as well.
  if (mask == "*.*") mask = "*";
  std::string native = dir;
  // A directory that does not resolve ends the listing empty, drives included.
  if (dir != "." && !ResolvePath(dir.c_str(), native)) return out;
  bool exclusive = attrs & DDL_EXCLUSIVE;
  std::vector<std::string> files, dirs;
  if (DIR* d = opendir(native.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == ".") continue;
      struct stat st{};
      if (stat((native + "/" + name).c_str(), &st) != 0) continue;
      bool is_dir = S_ISDIR(st.st_mode);
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (is_dir) {
        // The mask is not applied to directories, so *.txt still offers the way down into [docs]
        // and up through [..].
        if (attrs & DDL_DIRECTORY) dirs.push_back("[" + lower + "]");
        continue;
      }
      if (name[0] == '.' && !(attrs & DDL_HIDDEN)) continue;
      if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
      bool read_only = access((native + "/" + name).c_str(), W_OK) != 0;
      // With DDL_EXCLUSIVE a file passes only if it is read-only and DDL_READONLY is set as well.
      if (exclusive && !((attrs & DDL_READONLY) && read_only)) continue;
      files.push_back(lower);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
  out = files;
  out.insert(out.end(), dirs.begin(), dirs.end());
  if (attrs & DDL_DRIVES) {
    for (char c = 'a'; c <= 'z'; ++c)
      if (!DriveRoot(c).empty()) out.push_back(std::string("[-") + c + "-]");
  }
  return out;
}

}  // namespace tarn::user::ctl
