// What a name typed into the Open or Save As dialog must pass before the
// dialog ends with it: the characters, the drive, the folder, the file
// itself by the caller's flags, the hook's word; then the caller's buffers.
#include "platform/commdlg/dos_names.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace tarn::commdlg {

namespace {

void refocus(HWND dlg) {
  if (HWND edit = GetDlgItem(dlg, edt1)) {
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  }
}

// Another open file description holds a lock over the file: the nearest
// thing to a sharing violation that the disk here can tell.
bool in_use(const std::string& native) {
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  bool locked = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  close(fd);
  return locked;
}

}  // namespace

bool FileDialog::accept(const std::string& typed_text) {
  std::string typed = typed_text;
  typed.erase(0, typed.find_first_not_of(' '));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  if (typed.empty()) {
    MessageBeep(0);
    return false;
  }
  if (!valid_typed_name(typed)) {
    box(dlg, typed + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
    refocus(dlg);
    return false;
  }
  size_t ns = name_start(typed);
  if (has_wildcards(typed)) {
    // A pattern lists the files it matches, in the folder it names.
    if (has_wildcards(typed.substr(0, ns))) {
      box(dlg, typed + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
      refocus(dlg);
      return false;
    }
    if (ns > 0) {
      std::string dir;
      if (!resolve_typed(typed.substr(0, ns), folder_, dir) || !is_folder(dir)) {
        box(dlg, typed + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
        refocus(dlg);
        return false;
      }
      folder_ = dir;
    }
    pattern_ = typed.substr(ns);
    typed_pattern_ = true;
    go_to(folder_);
    SetDlgItemText(dlg, edt1, pattern_.c_str());
    refocus(dlg);
    return false;
  }
  std::string native;
  if (!resolve_typed(typed, folder_, native)) {
    box(dlg, typed + "\nThis drive is not available.", MB_OK | MB_ICONEXCLAMATION);
    refocus(dlg);
    return false;
  }
  if (is_folder(native)) {
    go_to(native);
    SetDlgItemText(dlg, edt1, pattern_.c_str());
    refocus(dlg);
    return false;
  }
  if (ns == typed.size()) {  // "name\" that is no folder
    box(dlg, typed + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
    refocus(dlg);
    return false;
  }
  if (!confirm_name(native)) {
    refocus(dlg);
    return false;
  }
  if (!write_result(native)) {
    failed_ = true;
    return true;
  }
  if (hook && msg_ok && call_hook(msg_ok, 0, reinterpret_cast<LPARAM>(ofn_))) return false;
  return true;
}

bool FileDialog::confirm_name(std::string& native) {
  // The default extension goes on a name without one; a name ending in a
  // dot asks for none.
  size_t slash = native.find_last_of('/');
  std::string base = native.substr(slash + 1);
  if (!base.empty() && base.back() == '.') {
    native.pop_back();
  } else if (base.find('.') == std::string::npos && ofn_->lpstrDefExt && *ofn_->lpstrDefExt) {
    std::string with = native + "." + ofn_->lpstrDefExt;
    std::string resolved;
    native = resolve_typed(with, folder_, resolved) ? resolved : with;
  }
  std::string shown = dos_form(native);
  std::string parent = native.substr(0, std::max<size_t>(1, native.find_last_of('/')));
  if (!is_folder(parent)) {
    if (ofn_->Flags & OFN_PATHMUSTEXIST) {
      box(dlg, shown + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    return true;
  }
  if (!is_file(native)) {
    if (ofn_->Flags & OFN_FILEMUSTEXIST) {
      box(dlg, shown + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if ((ofn_->Flags & OFN_CREATEPROMPT) &&
        box(dlg, shown + "\nThis file does not exist.\nCreate the file?", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
    if (save_ && !(ofn_->Flags & OFN_NOTESTFILECREATE)) {
      // The name must be one that can be made here, not only typed.
      int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        box(dlg, shown + "\nThe file cannot be created.\nCheck the path and the access to the folder.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      close(fd);
      unlink(native.c_str());
    }
    return true;
  }
  if (save_ && (ofn_->Flags & OFN_OVERWRITEPROMPT) &&
      box(dlg, shown + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return false;
  if ((ofn_->Flags & OFN_NOREADONLYRETURN) && access(native.c_str(), W_OK) != 0) {
    box(dlg, shown + "\nThis file is read-only.\nUse another file name.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!(ofn_->Flags & OFN_SHAREAWARE) && in_use(native)) {
    UINT answer = OFN_SHAREWARN;
    if (hook && msg_share) answer = call_hook(msg_share, 0, reinterpret_cast<LPARAM>(native.c_str()));
    if (answer == OFN_SHAREWARN)
      box(dlg, shown + "\nThis file is in use by another program.\nUse another file name or close the file.",
          MB_OK | MB_ICONEXCLAMATION);
    if (answer != OFN_SHAREFALLTHROUGH) return false;
  }
  return true;
}

bool FileDialog::write_result(const std::string& native) {
  std::string path = dos_form(native);
  if (path.size() + 1 > ofn_->nMaxFile) {
    // The first word of the buffer tells the size it would need.
    if (ofn_->nMaxFile >= 2) put16(reinterpret_cast<BYTE*>(ofn_->lpstrFile), static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF)));
    set_error(FNERR_BUFFERTOOSMALL);
    return false;
  }
  memcpy(ofn_->lpstrFile, path.c_str(), path.size() + 1);
  size_t offset = name_start(path);
  size_t dot = path.find_last_of('.');
  size_t ext = dot != std::string::npos && dot >= offset ? dot + 1 : path.size();
  ofn_->nFileOffset = static_cast<UINT>(offset);
  ofn_->nFileExtension = static_cast<UINT>(ext);
  if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle > 0) {
    std::string title = path.substr(offset).substr(0, ofn_->nMaxFileTitle - 1);
    memcpy(ofn_->lpstrFileTitle, title.c_str(), title.size() + 1);
  }
  ofn_->Flags &= ~(OFN_EXTENSIONDIFFERENT | OFN_READONLY);
  if (ofn_->lpstrDefExt && lower(path.substr(ext)) != lower(ofn_->lpstrDefExt))
    ofn_->Flags |= OFN_EXTENSIONDIFFERENT;
  if (GetDlgItem(dlg, chx1) && IsDlgButtonChecked(dlg, chx1)) ofn_->Flags |= OFN_READONLY;
  if (filter_ >= 0) ofn_->nFilterIndex = static_cast<DWORD>(filter_) + 1;
  // A pattern the user typed goes into the caller's custom filter, after
  // its description, when it fits.
  if (typed_pattern_ && ofn_->lpstrCustomFilter && ofn_->nMaxCustFilter > 0) {
    std::string desc(ofn_->lpstrCustomFilter, strnlen(ofn_->lpstrCustomFilter, ofn_->nMaxCustFilter));
    std::string pair = desc + '\0' + pattern_ + '\0';
    if (pair.size() + 1 <= ofn_->nMaxCustFilter) memcpy(ofn_->lpstrCustomFilter, pair.c_str(), pair.size() + 1);
  }
  return true;
}

}  // namespace tarn::commdlg
