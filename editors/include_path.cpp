/*
 * Turns a semicolon-separated setting into directory slots and resolves library names against
 * them. The slots live in one static SearchPath: IncSetSearchPath replaces it once
 * IncCheckSearchPath accepts the text, and a refused text leaves the previous path in force. Slot
 * 0 stays ".\", so IncFindFileOnPath tries the current directory before the configured ones.
 * IncSearchPath and IncSearchSlot return pointers into this state, which the next successful set
 * can invalidate.
 */
#include <cstring>
#include <string>

#include "editors/editors.h"
#include "editors/include_libs.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/file.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kErrPathTooLong = 2708;
constexpr UINT kErrPathBlank = 2711;
constexpr int kMaxPathSemicolons = 20;
constexpr size_t kSharedAreaChars = 321;

struct SearchPath {
  std::string text;  // the setting as given
  std::string slots[kIncPathSlots];
  int directories = 0;  // slots 1.. that the setting filled
};
// Built on first use, so a lookup made before any setting arrives works with the current directory
// alone.
SearchPath& Path() {
  static SearchPath path{"", {".\\"}, 0};
  return path;
}

bool HasDirectoryPart(LPCSTR name) { return std::strpbrk(name, "\\/:") != nullptr; }

// Tests by opening for read without denying others access, then closes at once. A file that exists
// but cannot be opened counts as absent.
bool IsRegularFile(const std::string& path) {
  OFSTRUCT of;
  HFILE f = OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
  if (f == HFILE_ERROR) return false;
  _lclose(f);
  return true;
}

}  // namespace

// Null is treated as an empty setting and passes. Nineteen semicolons, which make twenty elements,
// are accepted and the twentieth is refused; a space anywhere in the text is refused as well.
BOOL IncCheckSearchPath(HWND owner, LPCSTR text) {
  int semicolons = 0;
  bool blank = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    semicolons += *p == ';';
    blank |= *p == ' ';
  }
  if (semicolons >= kMaxPathSemicolons) {
    ErrMessageBox(owner, kErrPathTooLong, MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (blank) {
    ErrMessageBox(owner, kErrPathBlank, MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL IncSetSearchPath(LPCSTR text) {
  if (!IncCheckSearchPath(0, text)) return FALSE;
  SearchPath& path = Path();
  path = SearchPath{text ? text : "", {".\\"}, 0};
  size_t area = 0;
  std::string all = path.text;
  // Testing at against size with <= keeps a last element that has no semicolon after it.
  // "C:\A;;D:\B" gives "C:\A\" in slot 1 and "D:\B\" in slot 2, because the empty element between
  // is skipped without using a slot.
  for (size_t at = 0; at <= all.size() && path.directories < kIncPathSlots - 1;) {
    size_t end = all.find(';', at);
    if (end == std::string::npos) end = all.size();
    std::string element = all.substr(at, end - at);
    at = end + 1;
    size_t first = element.find_first_not_of(" \t");
    size_t last = element.find_last_not_of(" \t");
    if (first == std::string::npos) continue;
    element = element.substr(first, last - first + 1);
    if (element.back() != '\\') element += '\\';
    // The directories share one area; one that does not fit is cut.
    if (area + element.size() + 1 > kSharedAreaChars) element.resize(kSharedAreaChars - area - 1);
    if (element.empty()) break;
    area += element.size() + 1;
    // Counts up before storing, so the first directory lands in slot 1 and slot 0 is never
    // overwritten.
    path.slots[++path.directories] = element;
  }
  return TRUE;
}

LPCSTR IncSearchPath() { return Path().text.c_str(); }

LPCSTR IncSearchSlot(int slot) { return slot >= 0 && slot < kIncPathSlots ? Path().slots[slot].c_str() : ""; }

// TRUE does not promise that the file exists. A name with a directory part is copied unchecked,
// and so is a bare name when nothing was found and no directories are configured; the caller's own
// open decides then.
BOOL IncFindFileOnPath(LPCSTR name, LPSTR result) {
  if (!name || !*name) return FALSE;
  if (HasDirectoryPart(name)) {
    lstrcpyn(result, name, kIncFileNameMax);
    return TRUE;
  }
  const SearchPath& path = Path();
  for (const std::string& dir : path.slots) {
    if (dir.empty()) continue;
    std::string candidate = dir + name;
    // A candidate too long for the result buffer is passed over, since cutting it would name a
    // different file.
    if (candidate.size() < static_cast<size_t>(kIncFileNameMax) && IsRegularFile(candidate)) {
      lstrcpyn(result, candidate.c_str(), kIncFileNameMax);
      return TRUE;
    }
  }
  if (path.directories > 0) return FALSE;
  lstrcpyn(result, name, kIncFileNameMax);
  return TRUE;
}
