/*
 * Keeps the program's one screen: a framebuffer, the bounding box of what has changed in it, and
 * an input queue, joined to a backend that shows the pixels and fills the queue. Drawing code
 * grows the box with invalidate; present hands it to the backend and empties it. Both event calls
 * pump the backend into the same queue before they answer. open_screen chooses the backend and
 * falls back to the headless one, while screen() opens from the environment on first use.
 */
#include "platform/display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarn::display {

Config config_from_environment() {
  Config cfg;
  if (const char* b = std::getenv("TARN_DISPLAY")) cfg.backend = b;
  if (const char* s = std::getenv("TARN_SCREEN_SIZE")) {
    int w = 0, h = 0;
    // Both sides must pass or neither is taken: "800x600" sets the size, "800x32" leaves the
    // defaults.
    if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
      cfg.width = w;
      cfg.height = h;
    }
  }
  return cfg;
}

Screen::Screen(const Config& cfg, std::unique_ptr<Backend> backend)
    : cfg_(cfg), fb_(cfg.width, cfg.height), backend_(std::move(backend)) {}

void Screen::invalidate(const RECT& r) {
  RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width()), std::min(r.bottom, height())};
  if (c.left >= c.right || c.top >= c.bottom) return;
  // An empty box is replaced, not merged, as its zeros would stretch the union to the top left
  // corner. Otherwise {10,10,20,20} and {50,5,60,15} give {10,5,60,20}.
  if (dirty_.left >= dirty_.right || dirty_.top >= dirty_.bottom) {
    dirty_ = c;
    return;
  }
  dirty_.left = std::min(dirty_.left, c.left);
  dirty_.top = std::min(dirty_.top, c.top);
  dirty_.right = std::max(dirty_.right, c.right);
  dirty_.bottom = std::max(dirty_.bottom, c.bottom);
}

void Screen::set_pointer(const PointerImage& image) {
  pointer_ = image;
  if (!program_ending()) backend_->set_pointer(image);
}

void Screen::invalidate_all() { invalidate(RECT{0, 0, width(), height()}); }

void Screen::present() {
  if (program_ending()) return;
  if (dirty_.left >= dirty_.right || dirty_.top >= dirty_.bottom) return;
  backend_->present(fb_, dirty_);
  dirty_ = RECT{0, 0, 0, 0};
}

bool Screen::next_event(InputEvent& e) {
  end_if_terminated();
  if (!program_ending()) backend_->pump(input_);
  if (!input_.pop(e)) return false;
  switch (e.kind) {
    case EventKind::MouseMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
      // The position follows events as they are taken, not as they arrive, so it agrees with the
      // one being handled.
      cursor_ = POINT{e.x, e.y};
      break;
    default:
      break;
  }
  return true;
}

bool Screen::wait_event(int timeout_ms) {
  end_if_terminated();
  if (!input_.empty() || program_ending()) return !input_.empty();
  // Input that is already there must not cost a wait, nor be counted as one.
  backend_->pump(input_);
  if (!input_.empty()) return true;
  ++waits_;
  backend_->wait(timeout_ms);
  end_if_terminated();
  backend_->pump(input_);
  return !input_.empty();
}

namespace {
std::unique_ptr<Screen> g_screen;

bool has_window_system() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}
}  // namespace

Screen& open_screen(const Config& cfg, std::string* error) {
  // The old backend has to go before the new one is made: the SDL backend's destructor shuts down
  // SDL whole and would take a new window with it. References from earlier calls end here.
  g_screen.reset();
  std::string kind = cfg.backend;
  if (kind.empty()) kind = has_window_system() ? "sdl" : "headless";
  std::unique_ptr<Backend> be;
  if (kind == "sdl") {
    std::string err;
    be = make_sdl_backend(cfg.width, cfg.height, cfg.title, err);
    if (!be && error) *error = "SDL2 display unavailable (" + err + "); using headless";
  } else if (kind != "headless" && error) {
    *error = "unknown TARN_DISPLAY '" + kind + "'; using headless";
  }
  if (!be) be = make_headless_backend();
  g_screen = std::make_unique<Screen>(cfg, std::move(be));
  return *g_screen;
}

Screen& screen() {
  if (!g_screen) {
    std::string err;
    open_screen(config_from_environment(), &err);
    if (!err.empty()) std::fprintf(stderr, "tarnwick: %s\n", err.c_str());
  }
  return *g_screen;
}

bool screen_is_open() { return g_screen != nullptr; }

void close_screen() { g_screen.reset(); }

}  // namespace tarn::display
