// The least world an application-object test needs: a fresh window
// manager on the headless screen, a temporary folder as the Windows
// directory and the working folder, the sample application copied there,
// message boxes recorded and answered, and every piece of start-up state
// cleared before and after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_access.h"
#include "model/run_state.h"
#include "model/error_box.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/status_box_hooks.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "shell/app/init_chain.h"
#include "shell/app/mai_app.h"
#include "shell/app/neighbours.h"
#include "shell/app/outline_frame.h"
#include "shell/loop/main_loop.h"
#include "shell/app/shutdown.h"
#include "shell/app/start_file.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/loop/loop_state.h"
#include "tests/model/support/item_lookup.h"
#include "tests/support/source_tree.h"

namespace apptest {

// The command ids of a menu and its popups, in menu order.
inline void CollectMenuCommands(HMENU menu, std::vector<UINT>* ids) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectMenuCommands(sub, ids);
      continue;
    }
    UINT id = GetMenuItemID(menu, i);
    if (id && id != 0xFFFF) ids->push_back(id);
  }
}

// The first item of the current outline, in outline order, whose label
// and value are these; 0 when none is.
using modeltest::FindItem;

inline std::string SourcePath(const std::string& rel) {
  return testsupport::SourcePath(rel);
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// broken.apt in the folder: an application that does not compile (its
// function returns "1 +").
inline void WriteBrokenApp(const std::string& dir) {
  WriteFile(dir + "/broken.apt",
            ".head 0 +  Application Description: broken\n.head 1 -  Outline Version - 4.0.22\n"
            ".head 1 +  Global Declarations\n.head 2 +  Internal Functions\n.head 3 +  Function: F\n"
            ".head 4 +  Actions\n.head 5 -  Return 1 +\n");
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text form without the saved view layout, whose rectangles depend on
// the screen the views were shown on.
inline std::string WithoutViewLayout(std::string text) {
  for (const char* tag : {".data VIEWINFO\r\n", ".data VIEWSIZE\r\n"}) {
    size_t at = text.find(tag);
    if (at == std::string::npos) continue;
    size_t end = text.find(".enddata\r\n", at);
    if (end != std::string::npos) text.erase(at, end + 10 - at);
  }
  return text;
}

struct Box {
  std::string text;
  UINT type;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tarn-appXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(name));
    dir = name;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ::setenv("TARN_WINDIR", dir.c_str(), 1);
    ::setenv("TARN_DATADIR", dir.c_str(), 1);
    Reset();
    std::filesystem::copy_file(SourcePath("samples/sample.apt"), dir + "/sample.apt");
    WriteBrokenApp(dir);
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back({text ? text : "", type});
      return answer ? answer : tarn::DefaultMessageBoxAnswer(type);
    });
  }
  void TearDown() override {
    if (started_) MaiTheApp().ExitInstance();
    tarn::SetMessageBoxHandler(nullptr);
    Reset();
    std::filesystem::current_path(old_cwd_);
    ::unsetenv("TARN_WINDIR");
    ::unsetenv("TARN_DATADIR");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static void Reset() {
    tarn::user::reset_for_tests();
    RegisterStandardControls();
    tarn::KernelStopFailingAllocations();
    OutlFreeAll();
    MaiResetSwitches();
    MaiResetStartupState();
    MaiResetLoopState();
    MaiChainFailAt(0);
    MaiChainSetObserver(nullptr);
    MaiShutdownSetObserver(nullptr);
    MaiSetBuildCompiler(nullptr);
    DbSetClientStarter(nullptr);
    MaiNeighbours() = MaiNeighbourDefaults();
    // A past start's status box reaches into windows that are gone.
    ModelSetStatusBox(nullptr);
    RunState = RunStateRecord{};
    errShownFlag = 0;
  }

  // Starts the environment on a command line as the framework does;
  // TRUE when InitInstance succeeded (TearDown then ends it).
  BOOL Start(const std::string& cmdLine) {
    line_.assign(cmdLine.begin(), cmdLine.end());
    line_.push_back(0);
    MaiApp& app = MaiTheApp();
    app.m_hInstance = tarn::ProgramInstance();
    app.m_hPrevInstance = 0;
    app.m_lpCmdLine = line_.data();
    app.m_nCmdShow = SW_SHOWNORMAL;
    app.m_nInitExitCode = 1;
    started_ = app.InitInstance();
    if (started_) tarn::user::pump_until_idle();
    return started_;
  }
  int InitExitCode() const { return MaiTheApp().m_nInitExitCode; }
  // The program's loop as the framework runs it; it ends the program
  // itself, and its answer is the exit status.
  int RunLoop() {
    started_ = FALSE;
    return MaiTheApp().Run();
  }
  void End() {
    if (started_) MaiTheApp().ExitInstance();
    started_ = FALSE;
  }
  bool HasBox(const std::string& text) const {
    for (const Box& b : boxes)
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // The program's own loop steps: accelerators and all.
  static void Pump() {
    for (int i = 0; i < 2000; ++i) {
      MSG m;
      if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (!tarn::user::pump_until_idle()) return;
        continue;
      }
      MaiTranslateMessage(&m);
    }
  }
  // A key pressed and let go, with a modifier held around it when given.
  static void Key(UINT vk, UINT modifier = 0) {
    if (modifier) tarn::user::inject_key_down(modifier);
    tarn::user::inject_key(vk);
    if (modifier) tarn::user::inject_key_up(modifier);
    Pump();
  }
  // Each character as the screen reports it: a key press and the
  // character it makes.
  static void Type(const std::string& text) {
    constexpr UINT kAnyKey = 0xE2;
    for (char c : text) {
      tarn::user::inject_key_down(kAnyKey);
      tarn::user::inject_char(c);
      tarn::user::inject_key_up(kAnyKey);
      Pump();
    }
  }

  std::string dir;
  std::vector<Box> boxes;
  int answer = 0;  // 0: each box takes its default button

 private:
  BOOL started_ = FALSE;
  std::vector<char> line_;
  std::filesystem::path old_cwd_;
};

}  // namespace apptest
