/*
 * Checks the built-ins for window texts, labels, child windows, scroll bars, profile entries,
 * program starts and expression evaluation. The first test gathers the refusals, using output
 * variables with known start values to show that a failed call writes nothing. The other two
 * follow a scroll bar and a receive string through several calls, where each step builds on the
 * range or the string handle left by the one before.
 */
#include "builtins_fixture.h"

#include "builtins/evaluate.h"
#include "builtins/menus.h"
#include "builtins/window_family.h"
#include "platform/user/controls.h"

namespace {

using WindowFamilyTest = BuiltinsTest;

constexpr HWND kNoWindow = 0x7777;

// Handles that are no window, texts that are empty or missing and windows
// of the wrong kind get the failure answer and change nothing.
TEST_F(WindowFamilyTest, ErrorAnswers) {
  struct Case {
    WORD number;
    const char* name;
  };
  const Case oneWindow[] = {
      {393, "TevShowWindowAndLabel"}, {254, "TevHideWindowAndLabel"}, {139, "TevEnableWindowAndLabel"},
      {119, "TevDisableWindowAndLabel"}, {210, "TevGetWindowLabel"},   {19, "TevCenterWindow"},
      {191, "TevGetDefButton"},          {380, "TevSetDefButton"},
  };
  for (HWND bad : {kNoWindow, HWND(0)}) {
    // Called by number with a LONG result, so a handle answer and a FALSE can both be compared
    // with 0.
    for (const auto& c : oneWindow) EXPECT_EQ((LibCallBuiltin<LONG, HWND>(c.number, bad)), 0) << c.name;
    HSTRING s = 0;
    // A start value that no call here would produce by clearing its output, so a 0 written on
    // failure is noticed too.
    LONG l = 5;
    EXPECT_EQ(TevGetWindowText(bad, &s, 10), 0);
    EXPECT_EQ(TevGetWindowLabelText(bad, &s, 10), 0);
    EXPECT_FALSE(TevSetWindowText(bad, "x"));
    EXPECT_FALSE(TevSetWindowLabelText(bad, "x"));
    EXPECT_FALSE(TevSendMsgToChildren(bad, WM_USER, 0, 0));
    EXPECT_FALSE(TevDrawMenuBar(bad));
    EXPECT_FALSE(TevTrackPopupMenu(bad, "pm", 0, 0, 0));
    EXPECT_EQ(TevGetFirstChild(bad, 0x7FFFFFFF), 0);
    EXPECT_EQ(TevGetNextChild(bad, 0x7FFFFFFF), 0);
    EXPECT_FALSE(TevScrollGetPos(bad, &l));
    EXPECT_FALSE(TevScrollSetPos(bad, 1));
    EXPECT_FALSE(TevScrollGetRange(bad, &l, &l, &l, &l));
    EXPECT_FALSE(TevScrollSetRange(bad, 0, 10, 1, 2));
    EXPECT_EQ(l, 5) << "nothing written";
    EXPECT_EQ(s, 0u);
  }

  HWND form = top();
  HWND button = CreateWindow("Button", "ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20, form, 5,
                             tarn::ProgramInstance(), nullptr);
  // A check box shares the "Button" class with the push button and differs in style, so the
  // refusal below has to look at the style and not at the class name.
  HWND check = CreateWindow("Button", "c", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 0, 30, 40, 20, form, 6,
                            tarn::ProgramInstance(), nullptr);
  EXPECT_FALSE(TevSetDefButton(check)) << "only push buttons";
  EXPECT_EQ(TevGetDefButton(form), 0) << "not a form-class window";
  EXPECT_EQ(TevGetFirstChild(form, 0x7FFFFFFF), 0) << "not a container of the window layer";
  EXPECT_FALSE(TevSetWindowText(button, nullptr));
  HSTRING s = 0;
  EXPECT_EQ(TevGetWindowText(button, &s, 0), 0) << "no room asked for";
  EXPECT_EQ(TevGetWindowText(button, &s, -3), 0);
  EXPECT_EQ(TevGetWindowLabel(button), 0) << "no background text before it";
  EXPECT_TRUE(TevDrawMenuBar(form)) << "no menu bar: nothing to draw";
  EXPECT_FALSE(TevTrackPopupMenu(form, "pm", 0, 0, 0)) << "no item window, no named popups";
  EXPECT_FALSE(TevTrackPopupMenu(form, "", 0, 0, 0));

  // Texts.
  EXPECT_FALSE(TevLoadApp("", "x"));
  EXPECT_FALSE(TevLoadApp(nullptr, nullptr));
  // 200 characters, one space and 54 more make 255, which is already too long.
  std::string program(200, 'p'), params(54, 'q');
  EXPECT_FALSE(TevLoadApp(program.c_str(), params.c_str())) << "255 with the space";
  HSTRING out = 0;
  // The file does not exist, so the defaults come back: an empty text of length 0 here, and 42 for
  // the number below.
  EXPECT_EQ(TevGetProfileString("s", "k", "", &out, "/no/such/dir/x.ini"), 0);
  EXPECT_EQ(TevGetProfileInt("s", "k", 42, "/no/such/dir/x.ini"), 42);

  // Evaluation with a context that was never handed out, or none.
  LONG error = 1, position = 1;
  BYTE number[13] = {}, date[13] = {};
  HWND window = 0;
  // The expression itself is valid, so the 0 is due to the context alone. The error variable
  // starts at 1 and must still be 1 after all four calls.
  for (const char* context : {"", "TQ:Context:0000BEEF00000000000000000000", "garbage", static_cast<const char*>(nullptr)})
    EXPECT_EQ(TevCompileAndEvaluate("1", &error, &position, number, &out, date, &window, TRUE, context), 0);
  EXPECT_EQ(error, 1) << "nothing filled without a context";
  EXPECT_EQ(TevCompileAndEvaluate(nullptr, &error, &position, number, &out, date, &window, TRUE, ""), 0);
}

TEST_F(WindowFamilyTest, ScrollBarsKeepTheirRangeAndRefusePositionsOutsideIt) {
  HWND form = top();
  HWND bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16, form, 9,
                          tarn::ProgramInstance(), nullptr);
  // Tried before any valid range is set, so the checks below see the range of 0 to 50 and nothing
  // from this call.
  EXPECT_FALSE(TevScrollSetRange(bar, 10, 5, 1, 1)) << "max below min";
  ASSERT_TRUE(TevScrollSetRange(bar, 0, 50, 2, 10));
  LONG min = -1, max = -1, line = -1, page = -1;
  EXPECT_TRUE(TevScrollGetRange(bar, &min, &max, &line, &page));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 50);
  // Both ends belong to the range: 50 is accepted, while 51 and -1, each one step outside, are
  // refused.
  EXPECT_FALSE(TevScrollSetPos(bar, 51));
  EXPECT_FALSE(TevScrollSetPos(bar, -1));
  EXPECT_TRUE(TevScrollSetPos(bar, 50));
  LONG pos = 0;
  EXPECT_TRUE(TevScrollGetPos(bar, &pos));
  EXPECT_EQ(pos, 50);
}

TEST_F(WindowFamilyTest, WindowTextComesBackInAReceiveString) {
  HWND form = top("Orders");
  HWND button = CreateWindow("Button", "Save all", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20, form, 5,
                             tarn::ProgramInstance(), nullptr);
  // Starts as no string. The first call supplies one, later calls reuse the same handle, and it is
  // released once after the last of them.
  HSTRING s = 0;
  // "Save all" has 8 characters and the limit is 4. The answer is the length stored, not the full
  // length.
  EXPECT_EQ(TevGetWindowText(button, &s, 4), 4) << "cut to the maximum";
  DWORD n = 0;
  // Each lock is paired with an unlock before the handle goes into the next call, which may change
  // the text behind the pointer.
  EXPECT_STREQ(HstrLock(s, &n), "Save");
  HstrUnlock(s);
  EXPECT_EQ(TevGetWindowText(form, &s, 100), 6);
  EXPECT_STREQ(HstrLock(s, &n), "Orders");
  HstrUnlock(s);
  EXPECT_TRUE(TevSetWindowText(button, "Go"));
  EXPECT_EQ(TevGetWindowText(button, &s, 100), 2);
  HstrRelease(s);
  // ID 0 stands for the form itself and not for a child.
  EXPECT_EQ(LibGetChildById(form, 0), form);
  EXPECT_EQ(LibGetChildById(form, 5), button);
  char text[8];
  // The length is 2 because the text was changed to "Go" above, and 8 bytes leave room for it and
  // its terminator.
  EXPECT_EQ(LibGetItemText(form, 5, text, sizeof text), 2);
  EXPECT_EQ(LibGetItemTextLength(form, 5), 2);
}

}  // namespace
