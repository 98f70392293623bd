// The edit control's text store for cut, copy and paste.
#include "platform/user/ctl_edit_clipboard.h"

namespace tarn::user::ctl {

namespace {
bool g_has = false;
std::string g_text;
}  // namespace

void clipboard_put_text(const std::string& text) {
  g_text = text;
  g_has = true;
}

bool clipboard_get_text(std::string& text) {
  if (!g_has) return false;
  text = g_text;
  return true;
}

void clipboard_clear_for_tests() {
  g_has = false;
  g_text.clear();
}

}  // namespace tarn::user::ctl
