// Draws the test scene on a headless screen and writes it as a PNG:
//   tarn_screenshot [out.png] [WIDTHxHEIGHT]
#include "test_scene.h"

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"

#include <cstdio>

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "screenshot.png";
  tarn::display::Config cfg;
  cfg.backend = "headless";
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &cfg.width, &cfg.height) != 2) {
    std::fprintf(stderr, "usage: tarn_screenshot [out.png] [WIDTHxHEIGHT]\n");
    return 2;
  }
  tarn::display::Screen& screen = tarn::display::open_screen(cfg);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  draw_test_scene(dc, screen.width(), screen.height());
  DeleteDC(dc);
  if (!tarn::display::write_png(out, screen.framebuffer())) {
    std::fprintf(stderr, "tarn_screenshot: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s\n", out);
  return 0;
}
