// A window manager with the standard controls, the loop's state cleared,
// the test's accelerator tables loaded and windows of the program's own
// instance to translate for.
#pragma once

#include "engine/engine.h"
#include "model/run_state.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "platform/user/winhelp.h"
#include "shell/command_line.h"
#include "shell/loop/help.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/modeless_list.h"
#include "shell/loop/thread_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Gives each loop test a cleared state and helpers to create windows, build key messages and read
// back what arrived. Windows made by top and child belong to the recording class that SetUp
// registers, and commands and got search the log shared by them all. That log also holds earlier
// messages, so a test clears it before the action it wants to observe. take_posted looks at the
// message queue instead and consumes what it finds.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    RegisterStandardControls();
    tarn::user::register_recording_class("Rec");
    tarn::user::clear_help_requests();
    boxes_.clear();
    // Answering with the default button for the box type keeps a message box from waiting for a
    // user.
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes_.push_back(text);
      return tarn::DefaultMessageBoxAnswer(type);
    });
  }
  void TearDown() override {
    // The handler captured this fixture's pointer, so it must be gone before the object is
    // destroyed.
    tarn::SetMessageBoxHandler(nullptr);
    ResetAll();
  }
  // Runs before and after each test, because flags such as RunState.running and MaiRunOnlyFlag are
  // globals and would otherwise carry over into the next test.
  static void ResetAll() {
    tarn::user::reset_for_tests();
    MaiResetLoopState();
    MaiRemoveHelpHook();
    MaiFreeModelessList();
    MaiForgetAppThreadMessages();
    RunState = RunStateRecord{};
    MaiRunOnlyFlag = 0;
    dbgDebugDialog = 0;
  }

  static HINSTANCE own() { return tarn::ProgramInstance(); }
  static HWND top(const char* title, HINSTANCE inst = tarn::ProgramInstance(),
                  DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    HWND h = CreateWindow("Rec", title, style, 10, 10, 200, 150, 0, 0, inst, nullptr);
    // Delivers pending messages now, so they don't mix with those the test sends later.
    tarn::user::pump_until_idle();
    return h;
  }
  static HWND child(HWND parent, int id) {
    // For a child window the menu argument of CreateWindow carries the control id.
    HWND h = CreateWindow("Rec", "child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent, id, own(), nullptr);
    tarn::user::pump_until_idle();
    return h;
  }
  // SetUp doesn't call this; a test that needs accelerators does so itself.
  static void LoadTestTables() {
    auto load = [](const char* name) { return LoadAccelerators(own(), name); };
    MaiAccelerators.outline = load("LT_OUTLINE");
    MaiAccelerators.edito = load("LT_EDITO");
    MaiAccelerators.clip = load("LT_CLIP");
    MaiAccelerators.tools = load("LT_TOOLS");
    MaiAccelerators.dlgoutl = load("LT_DLGOUTL");
    MaiAccelerators.dlg = load("LT_DLG");
  }
  // Only builds the message, with a repeat count of 1; nothing is queued.
  static MSG key_down(HWND hwnd, UINT vk) { return MSG{hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1, 0, {0, 0}}; }
  // The accelerator commands a window received, in order.
  static std::vector<WORD> commands(HWND h) {
    std::vector<WORD> v;
    // A high word of 1 in lParam marks an accelerator: 0x00010000 is kept, while a button click,
    // MAKELONG(hwnd, BN_CLICKED), has 0 there and is left out.
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == h && r.msg == WM_COMMAND && HIWORD(static_cast<DWORD>(r.lp)) == 1) v.push_back(r.wp);
    return v;
  }
  static bool got(HWND h, UINT msg) {
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == h && r.msg == msg) return true;
    return false;
  }
  // The first posted message of this number, removed from the queue.
  static bool take_posted(UINT msg, MSG& out) { return PeekMessage(&out, 0, msg, msg, PM_REMOVE | PM_NOYIELD); }

  // Texts of the message boxes in the order shown; their styles aren't kept.
  std::vector<std::string> boxes_;
};
