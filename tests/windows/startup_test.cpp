#include <gtest/gtest.h>

#include "platform/ctrls/kctrl.h"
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
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    EXPECT_TRUE(WndLibStarted());
    char name[40];
    EXPECT_EQ(11, WndGetItemClassName(66, FALSE, name));
    EXPECT_STREQ("Tarn:Dialog", name);
    EXPECT_GT(WndGetItemClassName(7, TRUE, name), 0);
    EXPECT_STREQ("Tarn:KPRadio", name);
    EXPECT_EQ(0, WndGetItemClassName(2 + 11, FALSE, name));
    WNDCLASS form{}, dialog{};
    ASSERT_TRUE(GetClassInfo(0, "Tarn:Form", &form));
    ASSERT_TRUE(GetClassInfo(0, "Tarn:Dialog", &dialog));
    EXPECT_EQ(form.style | CS_SAVEBITS, dialog.style);
    // The base's class bytes stay in front of the layer's.
    WNDCLASS button{}, push{};
    GetClassInfo(0, "Button", &button);
    GetClassInfo(0, "Tarn:Push", &push);
    EXPECT_EQ(button.cbClsExtra + 10, push.cbClsExtra);
    EXPECT_EQ(button.cbWndExtra + 2, push.cbWndExtra);
    // The type defaults of the top-level types.
    DWORD text, back;
    FrmGetTypeColors(0, 1, &text, &back);
    EXPECT_EQ(WND_COLOR_SYS_WINDOWTEXT, text);
    EXPECT_EQ(WND_COLOR_SYS_WINDOW, back);
    WndCreateParams p{1, WND_CREATE_USER};
    HWND w = CreateWindow("Tarn:Form", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, &p);
    FrmSetObjectColors(w, RGB(1, 1, 1), RGB(2, 2, 2), FALSE);
    FrmSetObjectFont(w, "Sans", 10, 0, FALSE, FALSE);
    DestroyWindow(w);
    EXPECT_TRUE(WndLibShutdown(TRUE));
    EXPECT_FALSE(WndLibStarted());
    EXPECT_EQ(0, FrmColorCacheCount());
    EXPECT_EQ(0, FrmFontCacheCount());
    EXPECT_FALSE(GetClassInfo(0, "Tarn:Form", &form));
  }
  tarn::user::reset_for_tests();
}

}  // namespace
