// A window manager with the standard controls and the controls library,
// and a parent window for them.
#pragma once

#include "platform/ctrls/kctrl.h"
#include "platform/user/test_support.h"

#include <gtest/gtest.h>

class CtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    RegisterControlsLibrary();
    parent_ = CreateWindow("Rec", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    tarn::user::pump_until_idle();
  }
  void TearDown() override { tarn::user::reset_for_tests(); }

  HWND make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, int id = 100) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_, id, 0, nullptr);
    tarn::user::pump_until_idle();
    return h;
  }
  static void click(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    tarn::user::inject_click(p.x, p.y);
    tarn::user::pump_until_idle();
  }
  // WM_COMMAND notification codes the parent got from the control with `id`.
  std::vector<int> notes(int id) const {
    std::vector<int> v;
    for (auto& r : tarn::user::recorded())
      if (r.hwnd == parent_ && r.msg == WM_COMMAND && static_cast<int>(r.wp) == id)
        v.push_back(static_cast<SHORT>(HIWORD(static_cast<DWORD>(r.lp))));
    return v;
  }

  HWND parent_ = 0;
};
