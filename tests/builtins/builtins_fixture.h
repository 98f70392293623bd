// The least world of the built-ins: the headless screen with the standard
// controls and a recording class, an application running, and the real
// main-loop services installed as the shell installs them.
#pragma once

#include "builtins/contract.h"
#include "builtins/services.h"
#include "builtins/tev.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/main_loop.h"
#include "shell/loop/services.h"
#include "shell/loop/thread_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A derived fixture must call this SetUp before adding its own services or hooks, and this
// TearDown after removing them, because Reset clears the idle hook and the window services.
class BuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the installs below, since Reset also empties the shell services and would undo
    // them.
    Reset();
    RegisterStandardControls();
    tarn::user::register_recording_class("Rec");
    LibShellServices shell;
    shell.translateMessage = MaiTranslateMessage;
    shell.peekMessageWait = MaiPeekMessageWait;
    shell.postToAppActions = MaiPostToAppActions;
    shell.disableAppWindows = MaiDisableAppWindows;
    LibSetShellServices(shell);
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back({text ? text : "", type});
      return tarn::DefaultMessageBoxAnswer(type);
    });
    RunState.running = TRUE;
  }
  void TearDown() override {
    // The handler captured this fixture's address, so it has to go before the fixture is
    // destroyed.
    tarn::SetMessageBoxHandler(nullptr);
    Reset();
  }
  static void Reset() {
    tarn::user::set_idle_hook(nullptr);
    tarn::user::reset_for_tests();
    RunState = RunStateRecord{};
    LibResetYieldState();
    LibResetWindowControlState();
    MaiForgetAppThreadMessages();
    LibSetShellServices(LibShellServices{});
    LibSetWindowServices(LibWindowServices{});
    HstrFreeSegments();
  }
  // Pumps the queue before returning, so messages left by the creation are handled before the test
  // goes on.
  static HWND top(const char* title = "top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    HWND h = CreateWindow("Rec", title, style, 10, 10, 200, 150, 0, 0, tarn::ProgramInstance(), nullptr);
    tarn::user::pump_until_idle();
    return h;
  }
  // Counts exact matches of window and message in the recorder's list; the same message to another
  // window does not count.
  static int count(HWND h, UINT msg) {
    int n = 0;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == h && r.msg == msg) ++n;
    return n;
  }

  struct Box {
    std::string text;
    UINT type;
  };
  // Message boxes in the order they were shown; a null text is kept as an empty string.
  std::vector<Box> boxes;
};
