// Directory listings in dialogs: the path of a mask made current,
// its file pattern listed, and the selected name read back.
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/dos_path.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"

namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

bool IsDirectory(const std::string& path) {
  std::string native;
  std::error_code ec;
  return tarn::ResolvePath(path.c_str(), native) && fs::is_directory(native, ec);
}

// Makes the directory part current; the pattern is what is left.
bool Enter(const char* mask, std::string* pattern) {
  std::string text = mask ? mask : "";
  std::string dir;
  if (!text.empty() && !IsSeparator(text.back()) && text.find_first_of("*?") == std::string::npos &&
      IsDirectory(text)) {
    dir = text;
    *pattern = "*.*";
  } else {
    size_t cut = text.find_last_of("\\/:");
    if (cut != std::string::npos) {
      dir = text.substr(0, cut + 1);
      if (text[cut] == ':' && dir.size() == 2) dir += '\\';
    }
    *pattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (pattern->empty()) *pattern = "*.*";
  }
  if (dir.empty()) return true;
  std::string native;
  std::error_code ec;
  if (!tarn::ResolvePath(dir.c_str(), native) || !fs::is_directory(native, ec)) return false;
  fs::current_path(native, ec);
  return !ec;
}

int List(HWND dlg, LPSTR mask, int listId, int pathId, UINT attributes, UINT reset, UINT dir) {
  std::string pattern;
  if (!Enter(mask, &pattern)) return 0;
  if (mask) std::memcpy(mask, pattern.c_str(), pattern.size() + 1);
  if (listId) {
    HWND list = GetDlgItem(dlg, listId);
    if (!list) return 0;
    SendMessage(list, reset, 0, 0);
    SendMessage(list, dir, attributes & ~DDL_POSTMSGS, reinterpret_cast<LPARAM>(pattern.c_str()));
  }
  if (pathId) {
    std::error_code ec;
    SetDlgItemText(dlg, pathId, fs::current_path(ec).string().c_str());
  }
  return 1;
}

BOOL Select(HWND dlg, LPSTR out, int size, int listId, UINT cursel, UINT textLength, UINT text) {
  HWND list = GetDlgItem(dlg, listId);
  if (!list || !out || size <= 0) return FALSE;
  LRESULT index = SendMessage(list, cursel, 0, 0);
  if (index < 0) return FALSE;
  LRESULT length = SendMessage(list, textLength, static_cast<WPARAM>(index), 0);
  if (length < 0) return FALSE;
  std::string name(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
  name.resize(std::strlen(name.c_str()));
  BOOL directory = FALSE;
  if (name.size() == 5 && name.compare(0, 2, "[-") == 0 && name.compare(3, 2, "-]") == 0) {
    name = std::string(1, name[2]) + ":";
    directory = TRUE;
  } else if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2) + "\\";
    directory = TRUE;
  }
  size_t n = name.size() < static_cast<size_t>(size) ? name.size() : static_cast<size_t>(size) - 1;
  std::memcpy(out, name.data(), n);
  out[n] = 0;
  return directory;
}

}  // namespace

int DlgDirList(HWND dlg, LPSTR mask, int listId, int pathId, UINT attributes) {
  return List(dlg, mask, listId, pathId, attributes, LB_RESETCONTENT, LB_DIR);
}

int DlgDirListComboBox(HWND dlg, LPSTR mask, int comboId, int pathId, UINT attributes) {
  return List(dlg, mask, comboId, pathId, attributes, CB_RESETCONTENT, CB_DIR);
}

BOOL DlgDirSelectEx(HWND dlg, LPSTR out, int size, int listId) {
  return Select(dlg, out, size, listId, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT);
}

BOOL DlgDirSelectComboBoxEx(HWND dlg, LPSTR out, int size, int comboId) {
  return Select(dlg, out, size, comboId, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}
