// Draws the test scene and writes it as a PNG:
//   tarn_screenshot [out.png] [WIDTHxHEIGHT]
// With --show instead of a file name the scene is shown in a real window
// (the SDL back end) until the window is closed.
#include "test_scene.h"

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool show = argc > 1 && std::strcmp(argv[1], "--show") == 0;
  const char* out = argc > 1 ? argv[1] : "screenshot.png";
  tarn::display::Config cfg;
  cfg.backend = show ? "sdl" : "headless";
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &cfg.width, &cfg.height) != 2) {
    std::fprintf(stderr, "usage: tarn_screenshot [out.png | --show] [WIDTHxHEIGHT]\n");
    return 2;
  }
  std::string err;
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &err);
  if (show && std::strcmp(screen.backend().name(), "sdl") != 0) {
    std::fprintf(stderr, "tarn_screenshot: %s\n", err.c_str());
    return 1;
  }
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  draw_test_scene(dc, screen.width(), screen.height());
  DeleteDC(dc);
  if (show) {
    screen.present();
    tarn::display::InputEvent e;
    for (;;) {
      screen.wait_event(100);
      while (screen.next_event(e))
        if (e.kind == tarn::display::EventKind::Quit) return 0;
    }
  }
  if (!tarn::display::write_png(out, screen.framebuffer())) {
    std::fprintf(stderr, "tarn_screenshot: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s\n", out);
  return 0;
}
