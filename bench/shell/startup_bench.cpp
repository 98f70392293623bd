// Start-up of the environment on the sample application to the first
// painted frame, on the headless screen: the application object's
// InitInstance, then the queue pumped until the frame and its view have
// painted; the end of the program (ExitInstance) is outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/run_state.h"
#include "model/outline.h"
#include "platform/display/display.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "shell/app/mai_app.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/loop/loop_state.h"

namespace {

std::string SamplePath() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("bench/shell/")) + "samples/sample.apt";
}

void Reset() {
  tarn::user::reset_for_tests();
  RegisterStandardControls();
  OutlFreeAll();
  MaiResetSwitches();
  MaiResetStartupState();
  MaiResetLoopState();
  RunState = RunStateRecord{};
}

void BM_StartupToFirstPaintedFrame(benchmark::State& state) {
  char name[] = "/tmp/tarn-benchXXXXXX";
  if (!mkdtemp(name)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string dir = name;
  ::setenv("TARN_WINDIR", dir.c_str(), 1);
  ::setenv("TARN_DATADIR", dir.c_str(), 1);
  tarn::display::Config cfg;
  cfg.backend = "headless";
  tarn::display::open_screen(cfg);
  tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT type) { return tarn::DefaultMessageBoxAnswer(type); });
  std::string line = SamplePath();
  std::vector<char> cmd;
  MaiApp& app = MaiTheApp();
  for (auto _ : state) {
    state.PauseTiming();
    Reset();
    cmd.assign(line.begin(), line.end());
    cmd.push_back(0);
    app.m_hInstance = tarn::ProgramInstance();
    app.m_lpCmdLine = cmd.data();
    app.m_nCmdShow = SW_SHOWNORMAL;
    state.ResumeTiming();
    if (!app.InitInstance()) {
      state.SkipWithError("the start failed");
      break;
    }
    tarn::user::pump_until_idle();
    benchmark::DoNotOptimize(hwndOutlineFrame);
    state.PauseTiming();
    app.ExitInstance();
    state.ResumeTiming();
  }
  Reset();
  tarn::SetMessageBoxHandler(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstPaintedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
