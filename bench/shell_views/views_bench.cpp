// Painting a full outline view and scrolling through an application of
// 100,000 lines: ten form windows of 10,000 statements each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "model/app_record.h"
#include "model/selection.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_top_line.h"
#include "tests/support/view_screen.h"

namespace {

constexpr int kWindows = 10;
constexpr int kPerWindow = 9999;

// The screen, the display resources and one maximised-size view on the
// application; made once for every benchmark.
struct World {
  HWND view = 0;
  World() {
    std::string dir = (std::filesystem::temp_directory_path() / "tarn-views-bench").string();
    std::filesystem::create_directories(dir);
    RunAllocAppRecord();
    testsupport::ResetViewScreen(dir);
    static const OutlSelectionServices services{nullptr, nullptr, OedToggleItemMark, nullptr};
    OutlSetSelectionServices(&services);
    HITEM app = testsupport::BuildLongApplication(kWindows, kPerWindow);
    testsupport::OpenViewFrame();
    view = testsupport::OpenView(app, 0, 0, 1000, 700, "bench");
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void Top(HWND view) {
  SendMessage(view, WM_VSCROLL, SB_TOP, 0);
  tarn::user::pump_until_idle();
}

void BM_PaintFullView(benchmark::State& state) {
  HWND view = TheWorld().view;
  Top(view);
  OedScrollViewTo(view, state.range(0));
  for (auto _ : state) {
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
  }
  state.SetLabel("from line " + std::to_string(OedViewTopLine(view) + 1));
}
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Line by line or page by page from the top to the end of the range; one
// iteration is one step.
void BM_Scroll(benchmark::State& state) {
  HWND view = TheWorld().view;
  WPARAM code = state.range(0) ? SB_PAGEDOWN : SB_LINEDOWN;
  LONG first = 0, last = 0;
  OedViewTopRange(view, &first, &last);
  Top(view);
  for (auto _ : state) {
    if (OedViewTopLine(view) >= last) {
      state.PauseTiming();
      Top(view);
      state.ResumeTiming();
    }
    SendMessage(view, WM_VSCROLL, code, 0);
  }
  state.SetLabel(state.range(0) ? "by pages" : "by lines");
}
BENCHMARK(BM_Scroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
