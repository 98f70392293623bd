// How many entries of a drop-down combo box its list shows whole when
// dropped: the list is dropped, found among the screen's pop-ups and
// measured, and closed again.
#pragma once

#include <cstring>

#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace testsupport {

inline int DroppedRows(HWND combo) {
  int entry = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  if (entry <= 0) return 0;
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  int rows = 0;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassName(h, name, sizeof name);
    if (std::strcmp(name, "ComboLBox") != 0 || !IsWindowVisible(h)) continue;
    RECT client;
    GetClientRect(h, &client);
    rows = (client.bottom - client.top) / entry;
    break;
  }
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  return rows;
}

}  // namespace testsupport
