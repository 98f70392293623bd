// Painting a full outline view and scrolling through an application of
// 100,000 lines: ten form windows of 10,000 statements each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app_record.h"
#include "model/display_lines.h"
#include "model/outline.h"
#include "model/selection.h"
#include "platform/user/mdi.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "tests/model/support/tree_builder.h"

namespace {

constexpr int kWindows = 10;
constexpr int kPerWindow = 9999;

HWND g_client = 0;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CREATE) {
    CLIENTCREATESTRUCT ccs{0, 100};
    g_client = CreateWindow(MDICLIENT_CLASS, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd, 1,
                            0, &ccs);
    return g_client ? 0 : -1;
  }
  return DefFrameProc(hwnd, g_client, msg, wp, lp);
}

// The screen, the display resources and one maximised-size view on the
// application; made once for every benchmark.
struct World {
  HWND view = 0;
  World() {
    std::string dir = (std::filesystem::temp_directory_path() / "tarn-views-bench").string();
    std::filesystem::create_directories(dir);
    ::setenv("TARN_WINDIR", dir.c_str(), 1);
    tarn::user::reset_for_tests();
    RunAllocAppRecord();
    MaiPrefsLoad(nullptr);
    MaiCreateOutlineFonts(FALSE);
    MaiCreateCustomFonts();
    MaiCreateEnhancementFonts(FALSE);
    MaiCreateBrushes();
    MaiDrawBitmaps(FALSE);
    static const OutlSelectionServices services{nullptr, nullptr, OedToggleItemMark, nullptr};
    OutlSetSelectionServices(&services);

    OutlCreate(0, TRUE, FALSE);
    OutlSetApplicationOutline(OutlCurrentIndex());
    HITEM app = modeltest::AppendChild(modeltest::Root(), itype::Application);
    for (int w = 0; w < kWindows; ++w) {
      HITEM window = modeltest::AppendInOwnSegment(app, itype::FormWindow);
      HITEM prev = 0;
      for (int i = 0; i < kPerWindow; ++i) prev = modeltest::AppendAfter(window, prev, itype::SetStmt);
    }
    ItemRecountLines(modeltest::Root(), kLinesExpandAll);

    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "BenchFrame";
    RegisterClass(&wc);
    OedRegisterViewClass(0);
    CreateWindow("BenchFrame", "Tarnwick", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1024, 768, 0, 0,
                 0, nullptr);
    OedViewCreateParams p{0, itype::Application, -1, app, 0, 0};
    view = OedCreateViewWindow(g_client, "bench", p, 0, 0, 1000, 700, WS_VISIBLE);
    tarn::user::pump_until_idle();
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
  SendMessage(view, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(static_cast<WORD>(state.range(0)), 0));
  for (auto _ : state) {
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
  }
  state.SetLabel("from line " + std::to_string(GetScrollPos(view, SB_VERT) + 1));
}
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

// Line by line or page by page from the top to the end of the range; one
// iteration is one step.
void BM_Scroll(benchmark::State& state) {
  HWND view = TheWorld().view;
  WPARAM code = state.range(0) ? SB_PAGEDOWN : SB_LINEDOWN;
  int lo = 0, hi = 0;
  GetScrollRange(view, SB_VERT, &lo, &hi);
  Top(view);
  for (auto _ : state) {
    if (GetScrollPos(view, SB_VERT) >= hi) {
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
