// The window manager's fixture with the menus brought back to their start.
#pragma once

#include "platform/user/menus.h"
#include "user_fixture.h"

#include <vector>

class MenuTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    tarn::user::reset_menus();
  }
  void TearDown() override {
    UserTest::TearDown();
    tarn::user::reset_menus();
  }
  // The WM_COMMAND / WM_SYSCOMMAND ids that `h` received, in order.
  static std::vector<UINT> commands(HWND h, UINT which = WM_COMMAND) {
    std::vector<UINT> ids;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == h && r.msg == which) ids.push_back(r.wp);
    return ids;
  }
};
