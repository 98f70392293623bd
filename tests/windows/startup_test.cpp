/*
 * Starts the window library and shuts it down again inside one process, checking what exists in
 * between and that nothing remains afterwards. The start-up tests reset the simulated user system
 * and register the controls library before calling WndLibStartup, since the library's classes
 * build on classes that must already exist. Two of them repeat the cycle, so anything left by the
 * first shutdown would disturb the second start. The last test needs no start-up: it calls
 * procedures straight from the class table and records the message boxes they raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/test_support.h"
#include "windows/class_table.h"
#include "windows/colours.h"
#include "windows/fonts.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

namespace {

TEST(WindowLibraryStartup, RunsTwiceInOneProcessAndLeavesNothingBehind) {
  tarn::user::reset_for_tests();
  RegisterControlsLibrary();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // With a zero instance there are no program resources to load from; the bitmap test below
    // passes the program's own instance.
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    EXPECT_TRUE(WndLibStarted());
    char name[40];
    // The result is the length without the terminator: "Tarn:Dialog" has 11 characters.
    EXPECT_EQ(11, WndGetItemClassName(66, FALSE, name));
    EXPECT_STREQ("Tarn:Dialog", name);
    EXPECT_GT(WndGetItemClassName(7, TRUE, name), 0);
    EXPECT_STREQ("Tarn:KPRadio", name);
    // Type 13 is one of the table row types in the last test; it has no class name of its own,
    // which is reported as length 0.
    EXPECT_EQ(0, WndGetItemClassName(2 + 11, FALSE, name));
    WNDCLASS form{}, dialog{};
    ASSERT_TRUE(GetClassInfo(0, "Tarn:Form", &form));
    ASSERT_TRUE(GetClassInfo(0, "Tarn:Dialog", &dialog));
    EXPECT_EQ(form.style | CS_SAVEBITS, dialog.style);
    // The base's class bytes stay in front of the layer's.
    WNDCLASS button{}, push{};
    GetClassInfo(0, "Button", &button);
    GetClassInfo(0, "Tarn:Push", &push);
    // Measured against the base class rather than as fixed sizes, so the check holds however many
    // bytes Button itself reserves: the layer adds 10 class bytes and 2 window bytes.
    EXPECT_EQ(button.cbClsExtra + 10, push.cbClsExtra);
    EXPECT_EQ(button.cbWndExtra + 2, push.cbWndExtra);
    // The type defaults of the top-level types.
    DWORD text, back;
    FrmGetTypeColors(0, 1, &text, &back);
    EXPECT_EQ(WND_COLOR_SYS_WINDOWTEXT, text);
    EXPECT_EQ(WND_COLOR_SYS_WINDOW, back);
    WndCreateParams p{1, WND_CREATE_USER};
    HWND w = CreateWindow("Tarn:Form", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, &p);
    // Colours and a font are set so that the zero cache counts after shutdown are checked after
    // real use.
    FrmSetObjectColors(w, RGB(1, 1, 1), RGB(2, 2, 2), FALSE);
    FrmSetObjectFont(w, "Sans", 10, 0, FALSE, FALSE);
    // The window goes before the shutdown, because a class cannot be unregistered while a window
    // of it exists.
    DestroyWindow(w);
    EXPECT_TRUE(WndLibShutdown(TRUE));
    EXPECT_FALSE(WndLibStarted());
    EXPECT_EQ(0, FrmColorCacheCount());
    EXPECT_EQ(0, FrmFontCacheCount());
    EXPECT_FALSE(GetClassInfo(0, "Tarn:Form", &form));
  }
  tarn::user::reset_for_tests();
}

SIZE BitmapSize(HBITMAP b) {
  BITMAP bm{};
  // A null or already deleted handle gives 0 by 0, so a missing bitmap fails the size comparison
  // instead of reading an unfilled structure.
  if (!b || !GetObject(b, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// With the program's resources the layer takes its patterns and handles from
// them, builds forms over the probe dialog's class, and gives it all back.
TEST(WindowLibraryStartup, LoadsItsBitmapsAndFreesThemAtShutdown) {
  tarn::user::reset_for_tests();
  RegisterControlsLibrary();
  HINSTANCE program = tarn::ProgramInstance();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WndLibStartup(program, 0, 0));
    // Built anew in each round after start-up, because it copies the handles of that moment and
    // shutdown frees them.
    const struct {
      HBITMAP bitmap;
      LONG cx, cy;
    } cases[] = {{wndShared.patternBitmaps[0], 8, 8},  {wndShared.patternBitmaps[1], 8, 8},
                 {wndShared.patternBitmaps[2], 8, 8},  {wndShared.patternBitmaps[3], 8, 8},
                 {wndShared.handleBitmaps[0], 6, 6},   {wndShared.handleBitmaps[1], 6, 6},
                 {wndShared.handleBitmaps[2], 18, 6}};
    for (const auto& c : cases) {
      SIZE size = BitmapSize(c.bitmap);
      EXPECT_EQ(c.cx, size.cx);
      EXPECT_EQ(c.cy, size.cy);
    }
    for (HBRUSH b : wndShared.patternBrushes) EXPECT_NE(0, b);
    WNDCLASS dialogClass{}, form{};
    ASSERT_TRUE(GetClassInfo(0, "#32770", &dialogClass));
    ASSERT_TRUE(GetClassInfo(program, "Tarn:Form", &form));
    EXPECT_EQ(dialogClass.cbWndExtra + 2, form.cbWndExtra);
    EXPECT_EQ(dialogClass.cbClsExtra + 10, form.cbClsExtra);
    // The double-click bit is added first, then bits 11 to 14 are cleared: a base style of 0x0800
    // would come out as CS_DBLCLKS alone.
    EXPECT_EQ(static_cast<UINT>((dialogClass.style | CS_DBLCLKS) & ~0x7800u), form.style);
    // Kept aside because shutdown zeroes the array. Asking for the old handle afterwards tells a
    // deleted bitmap from one that was merely forgotten.
    HBITMAP first = wndShared.patternBitmaps[0];
    EXPECT_TRUE(WndLibShutdown(TRUE));
    for (HBITMAP b : wndShared.patternBitmaps) EXPECT_EQ(0, b);
    for (HBITMAP b : wndShared.handleBitmaps) EXPECT_EQ(0, b);
    for (HBRUSH b : wndShared.patternBrushes) EXPECT_EQ(0, b);
    BITMAP bm{};
    EXPECT_EQ(0, GetObject(first, sizeof bm, &bm));
  }
  tarn::user::reset_for_tests();
}

// Start-up activates its hidden probe owner only when the program has no
// active window: an active window keeps the activation, and none is left
// naming the owner once it is gone.
TEST(WindowLibraryStartup, LeavesTheProgramsActiveWindowAsItWas) {
  for (bool withWindow : {true, false}) {
    SCOPED_TRACE(withWindow);
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    HWND main = withWindow ? CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, 0, 0, 0, nullptr) : 0;
    if (main) SetActiveWindow(main);
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    // Without a window `main` is 0, so the same line then checks that no window is active.
    EXPECT_EQ(main, GetActiveWindow());
    EXPECT_TRUE(WndLibShutdown(TRUE));
    if (main) DestroyWindow(main);
  }
  tarn::user::reset_for_tests();
}

}  // namespace

namespace {

// Tables, child tables and columns take their windows from the table
// window's classes: the procedure their rows carry only reports a fault.
TEST(WindowLibraryStartup, TableRowsCarryAProcedureThatReportsItsCall) {
  std::vector<std::string> boxes;
  // The handler holds a reference to the local `boxes`, so it has to be removed before the test
  // returns.
  tarn::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT type) {
    // The low four bits of the type are its button set; 0 is a lone OK button.
    boxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(type & 0xF));
    return IDOK;
  });
  for (WORD type : {2, 3, 13}) {
    SCOPED_TRACE(type);
    WNDPROC proc = wndClassTable[type].record[0].proc;
    ASSERT_TRUE(proc);
    // Called directly with a null window: even an ordinary WM_PAINT is only reported and answered
    // with 0.
    EXPECT_EQ(0, proc(0, WM_PAINT, 0, 0));
  }
  tarn::SetMessageBoxHandler(nullptr);
  // One identical box for each of the three types, and no others.
  EXPECT_EQ(std::vector<std::string>(3, "hWndProcError called|Tarn|0"), boxes);
}

}  // namespace
