/*
 * Runs modal message boxes under an idle hook and checks their buttons, focus, answers and effect
 * on other windows. MessageBox returns only once the box is answered, so whatever holds while it
 * is up has to be observed from the hook, which is set before the call and cleared after it. The
 * shared run() notes the box's state before the first key, then injects one key per idle call. A
 * hook that returns false has nothing more to offer, and the box then ends with its default
 * answer.
 */
#include "dlg_fixture.h"

using namespace tarn::user;

namespace {

class MessageBoxTest : public DialogTest {
 protected:
  // Answers the box by keys typed once it waits; records what it showed.
  int run(HWND owner, UINT type, std::vector<UINT> keys, const char* text = "Save the changes?") {
    size_t step = 0;
    shown_ = 0;
    buttons_.clear();
    focus_id_ = 0;
    owner_enabled_ = true;
    // The keys are copied, but step is a local taken by reference, so the hook has to be cleared
    // before run() returns.
    set_idle_hook([&, keys] {
      if (step == 0) {
        shown_ = GetActiveWindow();
        focus_id_ = GetDlgCtrlID(GetFocus());
        owner_enabled_ = owner ? IsWindowEnabled(owner) : true;
        for (HWND h = GetWindow(shown_, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
          char buf[32];
          GetWindowText(h, buf, sizeof buf);
          // Children with the id 0xFFFF are left out; the rest are listed in z-order, which the
          // expected lists rely on.
          if (GetDlgCtrlID(h) != 0xFFFF) buttons_.push_back(buf);
        }
      }
      if (step >= keys.size()) return false;
      inject_key(keys[step++]);
      return true;
    });
    int r = MessageBox(owner, text, "Tarnwick", type);
    set_idle_hook(nullptr);
    return r;
  }
  HWND shown_ = 0;
  std::vector<std::string> buttons_;
  int focus_id_ = 0;
  bool owner_enabled_ = true;
};

TEST_F(MessageBoxTest, EveryTypeShowsItsButtonsWithTheDefaultFocused) {
  struct Case {
    UINT type;
    std::vector<std::string> buttons;
    int focused;  // and the answer to Enter
  };
  const Case cases[] = {
      {MB_OK, {"OK"}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONHAND, {"&Abort", "&Retry", "&Ignore"}, IDIGNORE},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"&Yes", "&No", "Cancel"}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, {"&Yes", "&No"}, IDNO},
      {MB_RETRYCANCEL | MB_DEFBUTTON3 | MB_ICONASTERISK, {"&Retry", "Cancel"}, IDRETRY},  // past the last: first
  };
  for (const Case& c : cases) {
    // run() has to come first: the checks below read the fields it fills.
    EXPECT_EQ(run(parent_, c.type, {VK_RETURN}), c.focused) << c.type;
    EXPECT_EQ(buttons_, c.buttons) << c.type;
    EXPECT_EQ(focus_id_, c.focused) << c.type;
    EXPECT_FALSE(owner_enabled_) << "the owner is disabled while the box is up";
    EXPECT_TRUE(IsWindowEnabled(parent_));
    EXPECT_FALSE(IsWindow(shown_));
  }
}

TEST_F(MessageBoxTest, KeysPickTheAnswer) {
  struct Case {
    UINT type;
    std::vector<UINT> keys;
    int answer;
  };
  // In the MB_YESNO row Escape leaves the box up, Tab moves from Yes to No and Enter answers IDNO.
  const Case cases[] = {
      {MB_YESNOCANCEL, {'N'}, IDNO},                 // a mnemonic
      {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OK, {VK_ESCAPE}, IDOK},                    // Escape closes a lone OK
      {MB_YESNO, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDNO},  // no Cancel: Escape does nothing
      {MB_ABORTRETRYIGNORE, {VK_RIGHT, VK_SPACE}, IDRETRY},
      {MB_OKCANCEL, {}, IDOK},                       // nothing ever comes: the default
  };
  for (const Case& c : cases) EXPECT_EQ(run(parent_, c.type, c.keys), c.answer) << c.type;
}

TEST_F(MessageBoxTest, TaskAndSystemModalBoxes) {
  HWND other = top(300, 300, 100, 100);
  // Task-modal without an owner: every window of the program is disabled.
  bool other_enabled = true;
  set_idle_hook([&] {
    // Once both windows were seen disabled the result stays false, whatever later idle calls would
    // find.
    if (!other_enabled) return false;
    other_enabled = IsWindowEnabled(other) || IsWindowEnabled(parent_);
    return false;
  });
  other_enabled = true;
  EXPECT_EQ(MessageBox(0, "x", "t", MB_OK | MB_TASKMODAL), IDOK);
  set_idle_hook(nullptr);
  EXPECT_FALSE(other_enabled);
  EXPECT_TRUE(IsWindowEnabled(other));
  EXPECT_TRUE(IsWindowEnabled(parent_));

  HWND sysmodal = 0;
  set_idle_hook([&] {
    // Read while the box is up, because the system-modal window is 0 again once it closes.
    sysmodal = GetSysModalWindow();
    return false;
  });
  MessageBox(parent_, "x", "t", MB_OK | MB_SYSTEMMODAL);
  set_idle_hook(nullptr);
  EXPECT_NE(sysmodal, 0);
  EXPECT_EQ(GetSysModalWindow(), 0);
}

TEST_F(MessageBoxTest, AnAnswerHookStillAnswersFirst) {
  // Any other text gets IDNO, which differs from the default Yes of the MB_YESNO box below, so
  // that answer can only come from this handler.
  auto old = tarn::SetMessageBoxHandler([](HWND, const char* text, const char*, UINT) {
    return std::string(text) == "Retry?" ? IDRETRY : IDNO;
  });
  bool opened = false;
  set_idle_hook([&] {
    opened = true;
    return false;
  });
  EXPECT_EQ(MessageBox(parent_, "Retry?", "t", MB_RETRYCANCEL), IDRETRY);
  set_idle_hook(nullptr);
  EXPECT_FALSE(opened) << "no window was made";
  // Installing the window's box again keeps the test's hook.
  install_window_message_box();
  EXPECT_EQ(MessageBox(parent_, "other", "t", MB_YESNO), IDNO);
  tarn::SetMessageBoxHandler(old);
}

}  // namespace
