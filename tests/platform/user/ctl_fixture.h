// A window manager with the standard controls, a parent window for them,
// and the notifications the parent received.
#pragma once

#include "user_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

#include <utility>

class ControlTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterStandardControls();
    parent_ = top(0, 0, 600, 400);
  }

  HWND make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, int id = 100) {
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_, id, 0, nullptr);
    tarn::user::pump_until_idle();
    return h;
  }

  // Notification codes the parent got through WM_COMMAND from `ctl` (all
  // controls when 0).
  std::vector<int> notes(HWND ctl = 0) const {
    std::vector<int> v;
    for (auto& r : tarn::user::recorded())
      if (r.hwnd == parent_ && r.msg == WM_COMMAND && (!ctl || LOWORD(static_cast<DWORD>(r.lp)) == ctl))
        v.push_back(static_cast<SHORT>(HIWORD(static_cast<DWORD>(r.lp))));
    return v;
  }

  // Screen point of a point in the control's client area.
  static POINT screen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
  }
  static void click(HWND h, int x, int y) {
    POINT p = screen(h, x, y);
    tarn::user::inject_click(p.x, p.y);
    tarn::user::pump_until_idle();
  }
  static void key(UINT vk) {
    tarn::user::inject_key(vk);
    tarn::user::pump_until_idle();
  }
  static void type(const char* s) {
    for (; *s; ++s) tarn::user::inject_char(*s);
    tarn::user::pump_until_idle();
  }
  // A key with Shift or Control held.
  static void key_with(UINT modifier, UINT vk) {
    tarn::user::inject_key_down(modifier);
    tarn::user::inject_key(vk);
    tarn::user::inject_key_up(modifier);
    tarn::user::pump_until_idle();
  }

  HWND parent_ = 0;
};
