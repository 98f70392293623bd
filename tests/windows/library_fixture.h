// The window layer started on the headless screen, with a form and
// controls made from the registered item classes.
#pragma once

#include <gtest/gtest.h>

#include "platform/ctrls/kctrl.h"
#include "platform/user/test_support.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

// Starts the window layer afresh for each test on a reset platform and makes windows with the
// create parameters that the item classes take. Form and Control both go through Make, and Control
// reads the run or design state from the form, so a child matches the form it is put in.
class WindowLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    WndClearHostCallbacks();
    WndResetDesignWindowsExist();
    ASSERT_TRUE(WndLibStartup(kInstance, 0, 0));
  }
  void TearDown() override {
    tarn::user::reset_for_tests();
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
  }

  static constexpr HINSTANCE kInstance = 0;

  HWND Make(LPCSTR cls, WORD type, DWORD style, HWND parent, int id = 0, WORD flags = WND_CREATE_USER,
            int x = 0, int y = 0, int cx = 100, int cy = 30) {
    // The parameters live on the stack and are valid only until CreateWindow returns.
    WndCreateParams p{type, flags};
    return CreateWindow(cls, "", style, x, y, cx, cy, parent, static_cast<HMENU>(id), kInstance, &p);
  }
  HWND Form(WORD flags = WND_CREATE_USER, DWORD style = WS_OVERLAPPED | WS_VISIBLE) {
    return Make("Tarn:Form", 1, style, 0, 0, flags, 10, 10, 400, 300);
  }
  HWND Control(HWND form, LPCSTR cls, WORD type, DWORD style = WS_CHILD | WS_VISIBLE, int id = 100) {
    return Make(cls, type, style, form, id, WndIsRunModeFlag(form));
  }
  static WORD WndIsRunModeFlag(HWND form) {
    // Bit 0 of property word 2 marks a running form.
    return (WndGetPropWord(form, 2) & 1) ? WND_CREATE_USER : 0;
  }
};
