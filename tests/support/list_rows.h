// The rows a list box shows, as texts.
#pragma once

#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace testsupport {

inline std::vector<std::string> ListBoxRows(HWND list) {
  std::vector<std::string> rows;
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

}  // namespace testsupport
