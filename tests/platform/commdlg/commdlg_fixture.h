// A scratch disk as drive C:, a window manager with the module registered,
// an owner window, and a script of steps that the idle hook plays into the
// dialog that is open: keys, characters, clicks and checks.
#pragma once

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/support/idle_steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CommDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    old_cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
    ::setenv("TARN_DRIVE_C", (dir / "c").c_str(), 1);
    dir.write("c/docs/notes.txt", "n");
    dir.write("c/docs/Report.TXT", "r");
    dir.write("c/docs/data.app", "a");
    dir.write("c/docs/sub/inner.txt", "i");
    dir.write("c/top.txt", "t");
    ASSERT_EQ(chdir((dir / "c").c_str()), 0);
    tarn::user::reset_for_tests();
    tarn::user::register_recording_class("Rec");
    RegisterCommonDialogs();
    owner_ = CreateWindow("Rec", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    tarn::user::pump_until_idle();
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text);
      if (box_answers.empty()) return tarn::DefaultMessageBoxAnswer(type);
      int a = box_answers.front();
      box_answers.pop_front();
      return a;
    });
    steps_.Install();
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    tarn::SetMessageBoxHandler(nullptr);
    tarn::user::reset_for_tests();
    ::unsetenv("TARN_DRIVE_C");
    if (chdir(old_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_cwd_;
  }

  // ---- the script ------------------------------------------------------------
  void then(std::function<void(HWND)> step) { steps_.Then(std::move(step)); }
  // Typed on the keyboard, each character by its key (with Shift where the
  // key needs it), so the translation of keys makes the characters.
  void type(const std::string& text) {
    then([text](HWND) {
      for (char c : text) type_key(c);
    });
  }
  static void type_key(char c) {
    struct Key {
      char ch;
      UINT vk;
      bool shift;
    };
    static const Key keys[] = {{'.', 0xBE, false}, {'\\', 0xDC, false}, {':', 0xBA, true}, {'*', VK_MULTIPLY, false},
                               {'|', 0xDC, true},  {'<', 0xBC, true},    {'>', 0xBE, true}, {'_', 0xBD, true},
                               {'-', 0xBD, false}, {' ', VK_SPACE, false}, {'?', 0xBF, true}, {'/', 0xBF, false}};
    UINT vk = 0;
    bool shift = false;
    if (c >= 'a' && c <= 'z') vk = static_cast<UINT>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') vk = static_cast<UINT>(c), shift = true;
    else if (c >= '0' && c <= '9') vk = static_cast<UINT>(c);
    for (const Key& k : keys)
      if (k.ch == c) vk = k.vk, shift = k.shift;
    ASSERT_NE(vk, 0u) << "no key for " << c;
    if (shift) tarn::user::inject_key_down(VK_SHIFT);
    tarn::user::inject_key(vk);
    if (shift) tarn::user::inject_key_up(VK_SHIFT);
  }
  void key(UINT vk) {
    then([vk](HWND) { tarn::user::inject_key(vk); });
  }
  // Empties the focused edit control, then types the text and presses Enter.
  void enter(const std::string& text) {
    then([](HWND) { SendMessage(GetFocus(), EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF)); });
    key(VK_DELETE);
    type(text);
    key(VK_RETURN);
  }
  // Replaces the text of a control of the dialog as typed by the user.
  void fill(int id, const std::string& text) {
    then([id](HWND dlg) {
      SetFocus(GetDlgItem(dlg, id));
      SendMessage(GetFocus(), EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    });
    key(VK_DELETE);
    type(text);
  }
  // A click at a point in dialog client coordinates.
  void click_at(int x, int y) {
    then([x, y](HWND dlg) {
      POINT p{x, y};
      ClientToScreen(dlg, &p);
      tarn::user::inject_click(p.x, p.y);
    });
  }
  // A click in the middle of a control of the dialog.
  void click(int id) {
    then([id](HWND dlg) {
      RECT r;
      GetWindowRect(GetDlgItem(dlg, id), &r);
      tarn::user::inject_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
  }
  void check(std::function<void(HWND)> f) { then(std::move(f)); }

  static std::string text_of(HWND dlg, int id) {
    char buf[512] = "";
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
  }
  static std::vector<std::string> list_items(HWND dlg, int id, bool combo = false) {
    std::vector<std::string> out;
    HWND h = GetDlgItem(dlg, id);
    int n = static_cast<int>(SendMessage(h, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[260] = "";
      SendMessage(h, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  }
  static std::string cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
  }

  tarn_test::ScratchDir dir;
  HWND owner_ = 0;
  std::vector<std::string> boxes;
  std::deque<int> box_answers;

 private:
  testsupport::IdleSteps steps_;
  std::string old_cwd_;
};
