// Full-screen block transfers and a screen of text on the default 1024 x 768
// screen.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times BitBlt, PatBlt and TextOut against one shared scene: a screen device context and a memory
// context holding a bitmap of the screen's size. The scene is built on the first call of scene()
// and reused, so its set-up stays outside the timed loops. Benchmarks that select a brush or font
// into the shared screen context put a stock object back before deleting their own, which keeps
// the context usable for the next one.
struct Scene {
  HDC screen = 0, mem = 0;
  HBITMAP bmp = 0;
  int w = 0, h = 0;
  Scene() {
    tarn::display::Config cfg;
    cfg.backend = "headless";
    tarn::display::Screen& s = tarn::display::open_screen(cfg);
    w = s.width();
    h = s.height();
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    mem = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, w, h);
    SelectObject(mem, bmp);
    // Bands of 16 rows, whose colour repeats every 256 rows: y = 16 gives RGB(16, 128, 239), and y
    // = 256 the colour of y = 0 again.
    for (int y = 0; y < h; y += 16) {
      HBRUSH b = CreateSolidBrush(RGB(y & 0xFF, 128, 255 - (y & 0xFF)));
      RECT r{0, y, w, y + 16};
      FillRect(mem, &r, b);
      DeleteObject(b);
    }
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_BitBltFullScreen(benchmark::State& state) {
  Scene& s = scene();
  DWORD rop = static_cast<DWORD>(state.range(0));
  // The brush matters just to raster operations with a pattern in them; SRCCOPY and SRCINVERT
  // ignore it.
  HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
  SelectObject(s.screen, brush);
  for (auto _ : state) {
    BitBlt(s.screen, 0, 0, s.w, s.h, s.mem, 0, 0, rop);
    benchmark::ClobberMemory();
  }
  SelectObject(s.screen, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * s.w * s.h);
}
// SRCCOPY, SRCINVERT, a pattern and source mix, and one evaluated from its
// Boolean definition.
BENCHMARK(BM_BitBltFullScreen)->Arg(SRCCOPY)->Arg(SRCINVERT)->Arg(0x00B8074A)->Arg(0x001E0000)->Unit(benchmark::kMillisecond);

// A copy inside one surface, as scrolling a window does: a 600 x 400
// rectangle moved one line (16 pixels) up on the screen.
void BM_OverlappingCopy(benchmark::State& state) {
  Scene& s = scene();
  BitBlt(s.screen, 0, 0, s.w, s.h, s.mem, 0, 0, SRCCOPY);
  for (auto _ : state) {
    // Source rows 116 to 515 go to rows 100 to 499, so 384 rows overlap, and each must be read
    // before it is overwritten.
    BitBlt(s.screen, 100, 100, 600, 400, s.screen, 100, 116, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 600 * 400);
}
BENCHMARK(BM_OverlappingCopy)->Unit(benchmark::kMicrosecond);

void BM_PatBltFullScreen(benchmark::State& state) {
  Scene& s = scene();
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
  SelectObject(s.screen, brush);
  for (auto _ : state) PatBlt(s.screen, 0, 0, s.w, s.h, PATCOPY);
  SelectObject(s.screen, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * s.w * s.h);
}
BENCHMARK(BM_PatBltFullScreen)->Unit(benchmark::kMillisecond);

void BM_ScreenOfText(benchmark::State& state) {
  Scene& s = scene();
  HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  SelectObject(s.screen, font);
  TEXTMETRIC tm;
  GetTextMetrics(s.screen, &tm);
  std::string line;
  // The low word of the extent is the width, so sentences are added until the line spans the
  // screen.
  while (static_cast<int>(LOWORD(GetTextExtent(s.screen, line.c_str(), static_cast<int>(line.size()))) < s.w))
    line += "The quick brown fox jumps over the lazy dog. ";
  int chars = 0;
  for (auto _ : state) {
    // Only lines that fit whole are drawn: a height of 13 on 768 rows gives 59.
    for (int y = 0; y + tm.tmHeight <= s.h; y += tm.tmHeight) {
      TextOut(s.screen, 0, y, line.c_str(), static_cast<int>(line.size()));
      chars += static_cast<int>(line.size());
    }
  }
  SelectObject(s.screen, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  state.SetItemsProcessed(chars);
}
BENCHMARK(BM_ScreenOfText)->Unit(benchmark::kMillisecond);

}  // namespace
