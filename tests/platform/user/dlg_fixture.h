// Dialog templates built in memory in the compiled layout, and a window
// manager with the standard controls for dialogs to use.
#pragma once

#include "ctl_fixture.h"

#include "platform/kernel/bytes.h"
#include "platform/user/dialogs.h"

#include <string>
#include <vector>

class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const char* caption, const char* face = nullptr,
                  WORD points = 8, const char* cls = "") {
    if (face) style |= DS_SETFONT;
    dword(style);
    b_.push_back(0);  // control count, set as controls are added
    word(x), word(y), word(cx), word(cy);
    str("");  // no menu
    str(cls);
    str(caption);
    if (face) {
      word(points);
      str(face);
    }
  }
  // cls: a predefined class byte (0x80 Button, 0x82 Static ...) or a name.
  TemplateBuilder& item(BYTE cls_byte, const char* text, WORD id, DWORD style, int x, int y, int cx, int cy) {
    head(id, style, x, y, cx, cy);
    b_.push_back(cls_byte);
    str(text);
    b_.push_back(0);
    return *this;
  }
  TemplateBuilder& item(const char* cls, const char* text, WORD id, DWORD style, int x, int y, int cx, int cy) {
    head(id, style, x, y, cx, cy);
    str(cls);
    str(text);
    b_.push_back(0);
    return *this;
  }
  const std::vector<BYTE>& bytes() const { return b_; }
  const BYTE* data() const { return b_.data(); }

 private:
  void head(WORD id, DWORD style, int x, int y, int cx, int cy) {
    b_[4]++;
    word(x), word(y), word(cx), word(cy), word(id);
    dword(style | WS_CHILD | WS_VISIBLE);
  }
  void word(int v) {
    b_.push_back(static_cast<BYTE>(v));
    b_.push_back(static_cast<BYTE>(v >> 8));
  }
  void dword(DWORD v) {
    word(static_cast<int>(v & 0xFFFF));
    word(static_cast<int>(v >> 16));
  }
  void str(const char* s) {
    for (; *s; ++s) b_.push_back(static_cast<BYTE>(*s));
    b_.push_back(0);
  }
  std::vector<BYTE> b_;
};

constexpr BYTE kButton = 0x80, kStatic = 0x82;

class DialogTest : public ControlTest {
 protected:
  // Hands every waiting message to IsDialogMessage first, as a program's
  // loop does for a modeless dialog.
  static void pump_dialog(HWND dlg) {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
      if (!IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  }
  static void press(HWND dlg, UINT vk) {
    tarn::user::inject_key(vk);
    pump_dialog(dlg);
  }
  static void press_with(HWND dlg, UINT modifier, UINT vk) {
    tarn::user::inject_key_down(modifier);
    tarn::user::inject_key(vk);
    tarn::user::inject_key_up(modifier);
    pump_dialog(dlg);
  }
  static int id_of_focus() { return GetDlgCtrlID(GetFocus()); }
  static bool looks_default(HWND dlg, int id) {
    return (GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  }
};
