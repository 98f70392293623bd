// Where the edit control's cut, copy and paste put and take text: the
// clipboard's CF_TEXT.
#pragma once

#include <string>

namespace tarn::user::ctl {

void clipboard_put_text(const std::string& text);
// False when the clipboard holds no text.
bool clipboard_get_text(std::string& text);
void clipboard_clear_for_tests();

}  // namespace tarn::user::ctl
