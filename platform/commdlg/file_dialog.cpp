// The Open and Save As dialogs: the lists of files, folders, drives and
// file types, and the calls that run them.
#include "platform/commdlg/file_dialog.h"
#include "platform/commdlg/dos_names.h"
#include "platform/kernel/dos_path.h"
#include "platform/user/controls.h"

#include <unistd.h>

#include <cstring>

namespace tarn::commdlg {

namespace {

// Runs the Open and Save As dialogs over one caller structure. run_file_dialog checks that
// structure, lets prepare work out the filter, folder and starting name while no window exists
// yet, and then runs the dialog. From there handle routes control notifications to the on_
// methods, which change folder_ or pattern_ and have fill_lists rebuild the lists from them. on_ok
// gives the typed text to accept, which decides whether the dialog ends. The process's current
// folder moves along with folder_, so it is shared state too.
void set_item(HWND dlg, int id, const std::string& text) {
  if (GetDlgItem(dlg, id)) SetDlgItemText(dlg, id, text.c_str());
}

}  // namespace

bool FileDialog::prepare() {
  // Filters come in pairs; a description without a pattern ends the list.
  if (const char* f = ofn_->lpstrFilter) {
    while (*f) {
      std::string desc = f;
      // Steps over the text and its terminator: in "Text\0*.txt\0\0" f moves 5 chars to the
      // pattern, then 6 to the empty string that ends the list.
      f += desc.size() + 1;
      if (!*f) break;
      std::string pat = f;
      f += pat.size() + 1;
      filters_.emplace_back(desc, pat);
    }
  }
  // -1 stands for no entry of the filter list; init then selects no type and write_result leaves
  // nFilterIndex alone.
  filter_ = -1;
  if (ofn_->nFilterIndex == 0 && ofn_->lpstrCustomFilter && ofn_->nMaxCustFilter > 0 && *ofn_->lpstrCustomFilter) {
    // The custom filter is read within its buffer: description, pattern.
    const char* custom = ofn_->lpstrCustomFilter;
    size_t desc = strnlen(custom, ofn_->nMaxCustFilter);
    // A pattern needs at least one char after the description's terminator. For "My\0*.c" in a
    // buffer of 8, desc is 2 and at most 5 chars are read from offset 3.
    if (desc + 1 < ofn_->nMaxCustFilter) {
      std::string pat(custom + desc + 1, strnlen(custom + desc + 1, ofn_->nMaxCustFilter - desc - 1));
      if (!pat.empty()) pattern_ = pat;
    }
  } else if (!filters_.empty()) {
    // The caller counts from 1 and filter_ from 0: with three filters, index 2 gives 1, while 0 or
    // 9 falls back to the first entry.
    filter_ = ofn_->nFilterIndex >= 1 && ofn_->nFilterIndex <= filters_.size() ? static_cast<int>(ofn_->nFilterIndex) - 1
                                                                            : 0;
    pattern_ = filters_[static_cast<size_t>(filter_)].second;
  }

  folder_ = current_folder();
  if (ofn_->lpstrInitialDir && *ofn_->lpstrInitialDir) {
    std::string dir;
    if (resolve_typed(ofn_->lpstrInitialDir, folder_, dir) && is_folder(dir)) folder_ = dir;
  }

  // The buffer may lack a terminator, so the read stops at nMaxFile.
  std::string start(ofn_->lpstrFile, strnlen(ofn_->lpstrFile, ofn_->nMaxFile));
  // For a name of spaces alone the search gives npos, and the erase empties the string.
  start.erase(0, start.find_first_not_of(' '));
  while (!start.empty() && start.back() == ' ') start.pop_back();
  if (start.empty()) return true;
  if (!valid_typed_name(start)) {
    set_error(FNERR_INVALIDFILENAME);
    return false;
  }
  // For "c:\docs\a.txt" ns is 8, so "c:\docs\" is resolved as the folder and "a.txt" stays as the
  // name.
  size_t ns = name_start(start);
  if (ns > 0) {
    std::string dir;
    if (!resolve_typed(start.substr(0, ns), folder_, dir)) {
      set_error(FNERR_INVALIDFILENAME);
      return false;
    }
    // A folder that does not exist is no error here: the dialog opens in the folder found so far
    // and keeps the name.
    if (is_folder(dir)) folder_ = dir;
  }
  start_name_ = start.substr(ns);
  // A starting name such as "*.c" replaces the filter's pattern, and the flag lets write_result
  // store it in the caller's custom filter.
  if (has_wildcards(start_name_)) {
    pattern_ = start_name_;
    typed_pattern_ = true;
  }
  return true;
}

void FileDialog::init(HWND dlg) {
  SetWindowText(dlg, ofn_->lpstrTitle ? ofn_->lpstrTitle : save_ ? "Save As" : "Open");
  if (HWND ro = GetDlgItem(dlg, chx1)) {
    if (ofn_->Flags & OFN_HIDEREADONLY) {
      ShowWindow(ro, SW_HIDE);
      EnableWindow(ro, FALSE);
    }
    // Set even when the box is hidden, because write_result reads the box to decide on
    // OFN_READONLY.
    CheckDlgButton(dlg, chx1, (ofn_->Flags & OFN_READONLY) ? 1 : 0);
  }
  if (HWND help = GetDlgItem(dlg, pshHelp)) {
    if (!(ofn_->Flags & OFN_SHOWHELP)) {
      ShowWindow(help, SW_HIDE);
      EnableWindow(help, FALSE);
    }
  }
  // Entries carry their filter's number as item data, so that a caller's
  // template may sort its lists.
  if (HWND types = GetDlgItem(dlg, cmb1)) {
    for (size_t i = 0; i < filters_.size(); ++i) {
      // The position returned is used, not i, since a sorted list may insert the entry elsewhere.
      LRESULT at = SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filters_[i].first.c_str()));
      SendMessage(types, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
      if (static_cast<int>(i) == filter_) SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
  }
  // The drives must be listed before go_to, whose fill_lists selects the current one among them.
  fill_drives();
  go_to(folder_);
  set_item(dlg, edt1, start_name_.empty() ? pattern_ : start_name_);
  SendDlgItemMessage(dlg, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void FileDialog::fill_drives() {
  HWND drives = GetDlgItem(dlg, cmb2);
  if (!drives) return;
  SendMessage(drives, CB_RESETCONTENT, 0, 0);
  for (char d : mapped_drives()) {
    std::string text = std::string(1, d) + ":";
    int at = static_cast<int>(SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    SendMessage(drives, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(d));
  }
}

// When the folder cannot be entered, the dialog stays where it is. A call with folder_ itself goes
// on regardless, so that the lists are still filled.
void FileDialog::go_to(const std::string& folder) {
  // The dialog works in the folder, as the program will after it; with
  // OFN_NOCHANGEDIR the caller's folder comes back at the end.
  if (chdir(folder.c_str()) != 0 && folder != folder_) return;
  // The argument may be an element of folder_paths_, which fill_lists clears, so it is copied
  // first and must not be used after that call.
  folder_ = folder;
  fill_lists();
}

void FileDialog::fill_lists() {
  if (HWND files = GetDlgItem(dlg, lst1)) {
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    for (const auto& name : matching_files(folder_, pattern_))
      SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lower(name).c_str()));
  }
  set_item(dlg, stc1, lower(dos_form(folder_)));

  // The folder list: the drive's root, each folder down to this one, then
  // this folder's sub-folders, indented by depth.
  folder_paths_.clear();
  std::vector<std::string> shown;
  char d = drive_of(folder_);
  std::string root = d ? DriveRoot(d) : "/";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // folder_paths_ and shown grow in step: the same index gives an entry's native path and its
  // text.
  folder_paths_.push_back(root);
  shown.push_back(d ? std::string(1, d) + ":\\" : "/");
  // With root "/home/x" and folder "/home/x/docs/a" rest is "docs/a"; the loop adds "/home/x/docs"
  // indented by 2 and "/home/x/docs/a" indented by 4.
  std::string rest = folder_.size() > root.size() ? folder_.substr(root == "/" ? 1 : root.size() + 1) : "";
  std::string path = root;
  int depth = 1;
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t slash = rest.find('/', pos);
    if (slash == std::string::npos) slash = rest.size();
    std::string part = rest.substr(pos, slash - pos);
    path += (path == "/" ? "" : "/") + part;
    folder_paths_.push_back(path);
    shown.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + lower(part));
    ++depth;
    pos = slash + 1;
  }
  // Taken before the sub-folders are added, while the last entry is still the open folder.
  size_t current = folder_paths_.size() - 1;
  for (const auto& sub : sub_folders(folder_)) {
    folder_paths_.push_back(folder_ + (folder_ == "/" ? "" : "/") + sub);
    shown.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + lower(sub));
  }
  if (HWND folders = GetDlgItem(dlg, lst2)) {
    SendMessage(folders, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < shown.size(); ++i) {
      LRESULT at = SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown[i].c_str()));
      SendMessage(folders, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    // Selection waits for a second pass, because in a sorted list later insertions can shift the
    // positions returned earlier.
    int n = static_cast<int>(SendMessage(folders, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (static_cast<size_t>(SendMessage(folders, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == current)
        SendMessage(folders, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  if (HWND drives = GetDlgItem(dlg, cmb2)) {
    int n = static_cast<int>(SendMessage(drives, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (static_cast<char>(SendMessage(drives, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == d)
        SendMessage(drives, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  if (hook && msg_selchange && GetDlgItem(dlg, lst1) &&
      SendDlgItemMessage(dlg, lst1, LB_GETCOUNT, 0, 0) == 0)
    call_hook(msg_selchange, lst1, MAKELPARAM(0xFFFF, CD_LBSELNOITEMS));
}

void FileDialog::on_file_selected(bool ok_after) {
  HWND files = GetDlgItem(dlg, lst1);
  int sel = static_cast<int>(SendMessage(files, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  LRESULT len = SendMessage(files, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
  if (len < 0) return;
  // LB_GETTEXT writes a terminator too, so the buffer has one char more than the length and is cut
  // at the terminator afterwards.
  std::string name(static_cast<size_t>(len) + 1, '\0');
  SendMessage(files, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name.data()));
  name.resize(strlen(name.c_str()));
  set_item(dlg, edt1, name);
  // The hook is told after the edit field holds the new name and before a double click goes on to
  // on_ok.
  if (hook && msg_selchange) call_hook(msg_selchange, lst1, MAKELPARAM(sel, CD_LBSELCHANGE));
  if (ok_after) on_ok();
}

void FileDialog::on_folder_chosen() {
  int sel = static_cast<int>(SendDlgItemMessage(dlg, lst2, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  size_t entry = static_cast<size_t>(SendDlgItemMessage(dlg, lst2, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
  // Item data that is no index into folder_paths_ is ignored.
  if (entry >= folder_paths_.size()) return;
  go_to(folder_paths_[entry]);
  set_item(dlg, edt1, pattern_);
}

void FileDialog::on_type_changed() {
  int sel = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  size_t entry = static_cast<size_t>(SendDlgItemMessage(dlg, cmb1, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
  if (entry >= filters_.size()) return;
  filter_ = static_cast<int>(entry);
  pattern_ = filters_[entry].second;
  typed_pattern_ = false;
  std::string typed = item_text(dlg, edt1);
  // A real name such as "a.txt" survives a change of type; an empty field or a pattern such as
  // "*.c" is replaced.
  if (typed.empty() || has_wildcards(typed)) set_item(dlg, edt1, pattern_);
  fill_lists();
}

void FileDialog::on_ok() {
  HWND focus = GetFocus();
  // OK with the focus in the folder list opens the selected folder and leaves the dialog up. The
  // null test keeps a missing list from matching a missing focus.
  if (focus && focus == GetDlgItem(dlg, lst2)) {
    on_folder_chosen();
    return;
  }
  // accept also returns true when write_result failed: the dialog must close then, but as
  // cancelled, with the error kept.
  if (accept(item_text(dlg, edt1))) EndDialog(dlg, failed_ ? IDCANCEL : IDOK);
}

BOOL FileDialog::handle(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      init(d);
      return TRUE;
    case WM_COMMAND: {
      // The control's id comes in wp and the notification code in the high word of lp.
      int code = HIWORD(static_cast<DWORD>(lp));
      switch (wp) {
        case IDOK:
          on_ok();
          return TRUE;
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
          return TRUE;
        case lst1:
          if (code == LBN_SELCHANGE) on_file_selected(false);
          if (code == LBN_DBLCLK) on_file_selected(true);
          return TRUE;
        case lst2:
          if (code == LBN_DBLCLK) on_folder_chosen();
          return TRUE;
        case cmb1:
          if (code == CBN_SELCHANGE) on_type_changed();
          return TRUE;
        case cmb2:
          if (code == CBN_SELCHANGE) {
            int sel = static_cast<int>(SendDlgItemMessage(d, cmb2, CB_GETCURSEL, 0, 0));
            if (sel >= 0) {
              char letter = static_cast<char>(SendDlgItemMessage(d, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
              std::string root;
              if (ResolvePath((std::string(1, letter) + ":\\").c_str(), root) && is_folder(root)) go_to(root);
            }
          }
          return TRUE;
        case pshHelp:
          if (code == BN_CLICKED && msg_help)
            SendMessage(ofn_->hwndOwner, msg_help, d, reinterpret_cast<LPARAM>(ofn_));
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

namespace {

BOOL run_file_dialog(OPENFILENAME* ofn, bool save) {
  // Clears what an earlier call left, so that a plain cancel reads as no error.
  set_error(0);
  if (!ofn) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Checked before other fields are read, since a different size means a different layout.
  if (ofn->lStructSize != sizeof(OPENFILENAME)) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  TemplateSource source;
  if (!check_template_and_hook(ofn->Flags & OFN_ENABLETEMPLATE, ofn->Flags & OFN_ENABLETEMPLATEHANDLE,
                               ofn->hInstance, ofn->lpTemplateName, ofn->Flags & OFN_ENABLEHOOK, ofn->lpfnHook,
                               source, FILEOPENORD))
    return FALSE;
  FileDialog dlg(ofn, save);
  // lpfnHook is ignored unless its flag is set; the hook gets the caller's structure as lp of
  // WM_INITDIALOG.
  if (ofn->Flags & OFN_ENABLEHOOK) {
    dlg.hook = ofn->lpfnHook;
    dlg.hook_init = reinterpret_cast<LPARAM>(ofn);
  }
  if (!(dlg.msg_ok = registered(FILEOKSTRING)) || !(dlg.msg_selchange = registered(LBSELCHSTRING)) ||
      !(dlg.msg_share = registered(SHAREVISTRING)) || !(dlg.msg_help = registered(HELPMSGSTRING)))
    return FALSE;
  // Must be read before the dialog runs, because go_to changes the process's folder.
  std::string caller_folder = current_folder();
  if (!dlg.prepare()) return FALSE;
  int r = dlg.run(ofn->hwndOwner, source);
  // A dialog a hook opened meanwhile leaves no error of its own behind.
  if (r != -1 && !dlg.failed()) set_error(0);
  // Without the flag the process stays in the folder the dialog entered last.
  if ((ofn->Flags & OFN_NOCHANGEDIR) && !caller_folder.empty() && chdir(caller_folder.c_str()) != 0) {
    // The folder went away while the dialog ran; nothing to go back to.
  }
  return r == IDOK && !dlg.failed();
}

}  // namespace

}  // namespace tarn::commdlg

BOOL WINAPI GetOpenFileName(OPENFILENAME* ofn) { return tarn::commdlg::run_file_dialog(ofn, false); }
BOOL WINAPI GetSaveFileName(OPENFILENAME* ofn) { return tarn::commdlg::run_file_dialog(ofn, true); }
