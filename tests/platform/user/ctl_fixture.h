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
  // Types through the keyboard: letters, digits, space, return, tab and
  // backspace as their keys (capitals with Shift); anything else as a
  // character message to the focus window.
  static void type(const char* s) {
    for (; *s; ++s) {
      char c = *s;
      UINT vk = 0;
      bool shift = false;
      if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
      else if (c >= 'A' && c <= 'Z') vk = c, shift = true;
      else if (c >= '0' && c <= '9') vk = c;
      else if (c == ' ') vk = VK_SPACE;
      else if (c == '\r') vk = VK_RETURN;
      else if (c == '\t') vk = VK_TAB;
      else if (c == '\b') vk = VK_BACK;
      if (!vk) {
        PostMessage(GetFocus(), WM_CHAR, static_cast<BYTE>(c), 1);
      } else {
        if (shift) tarn::user::inject_key_down(VK_SHIFT);
        tarn::user::inject_key(vk);
        if (shift) tarn::user::inject_key_up(VK_SHIFT);
      }
      tarn::user::pump_until_idle();
    }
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
