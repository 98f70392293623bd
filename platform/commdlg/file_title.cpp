// GetFileTitle: the name part of a path.
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/dos_names.h"

#include <cstring>

// Copies the name part of path into title and returns 0, or -1 for a path it refuses, or the bytes
// needed with the terminator when title is null or too small.
int WINAPI GetFileTitle(LPCSTR path, LPSTR title, WORD size) {
  using namespace tarn::commdlg;
  if (!path) return -1;
  std::string p = path;
  if (p.empty() || !valid_typed_name(p) || has_wildcards(p)) return -1;
  std::string name = p.substr(name_start(p));
  if (name.empty()) return -1;
  if (!title || name.size() + 1 > size) return static_cast<int>(name.size() + 1);
  memcpy(title, name.c_str(), name.size() + 1);
  return 0;
}
