// The Open and Save As dialogs: their state between messages.
#pragma once

#include "platform/commdlg/commdlg_internal.h"

#include <string>
#include <utility>
#include <vector>

namespace tarn::commdlg {

class FileDialog : public DialogRun {
 public:
  FileDialog(OPENFILENAME* ofn, bool save) : ofn_(ofn), save_(save) {}
  BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) override;

  // Reads the caller's filters and starting name; false (error set) when
  // the starting name is no valid name.
  bool prepare();
  bool failed() const { return failed_; }

  UINT msg_ok = 0, msg_selchange = 0, msg_share = 0, msg_help = 0;

 private:
  void init(HWND dlg);
  void fill_lists();
  void fill_drives();
  void go_to(const std::string& folder);
  void on_ok();
  void on_file_selected(bool ok_after);
  void on_folder_chosen();
  void on_type_changed();
  // The checks of a typed name; true when the dialog may end with it.
  bool accept(const std::string& typed);
  bool confirm_name(std::string& native);
  bool write_result(const std::string& native);

  OPENFILENAME* ofn_;
  bool save_;
  bool failed_ = false;
  std::vector<std::pair<std::string, std::string>> filters_;  // description, pattern
  int filter_ = 0;
  std::string pattern_ = "*.*";
  std::string folder_;        // native, absolute
  std::string start_name_;
  std::vector<std::string> folder_paths_;  // the folder list's entries
  bool typed_pattern_ = false;  // the pattern in force was typed, not chosen
};

}  // namespace tarn::commdlg
