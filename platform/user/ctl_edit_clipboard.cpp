// The edit control's cut, copy and paste go through the clipboard as
// CF_TEXT, so that text moves between controls, programs and the desktop.
#include "platform/user/ctl_edit_clipboard.h"

#include "platform/user/clipboard.h"

namespace tarn::user::ctl {

void clipboard_put_text(const std::string& text) { set_clipboard_text(0, text); }

bool clipboard_get_text(std::string& text) { return clipboard_text(text); }

void clipboard_clear_for_tests() { reset_clipboard(); }

}  // namespace tarn::user::ctl
