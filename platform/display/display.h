// The screen: one 32-bit framebuffer, the back end that shows it (headless or
// a real SDL2 window) and the queue of raw keyboard and mouse input that the
// window manager reads. Tests inject input through the same queue.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tarn::display {

// Pixels are 0x00RRGGBB in native byte order.
constexpr uint32_t pixel_from_colorref(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_from_pixel(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height, uint32_t fill = 0) { resize(width, height, fill); }
  void resize(int width, int height, uint32_t fill = 0);
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* row(int y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
  const uint32_t* row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }
  uint32_t at(int x, int y) const { return row(y)[x]; }
  uint32_t* data() { return pixels_.get(); }
  const uint32_t* data() const { return pixels_.get(); }

 private:
  struct Release {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  int width_ = 0, height_ = 0;
  // From calloc when black: the pages are the system's zeroed ones until
  // drawn on, costing nothing at start.
  std::unique_ptr<uint32_t[], Release> pixels_;
};

// Writes 32-bit pixels (alpha ignored) as an RGB PNG. False on any I/O error.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int stride_pixels);
bool write_png(const std::string& path, const Framebuffer& fb);

// ---- input --------------------------------------------------------------

enum class EventKind : uint8_t {
  KeyDown,     // vk, scan, extended, repeat
  KeyUp,       // vk, scan, extended
  Char,        // ch: one character in the ANSI code page, from text input
  MouseMove,   // x, y
  ButtonDown,  // button, x, y (raw presses: double clicks are the window manager's)
  ButtonUp,    // button, x, y
  Wheel,       // wheel (+1 away from the user), x, y
  Quit,        // the user closed the window
};

enum class MouseButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3 };

// Modifier and button state at the time of the event.
enum : uint16_t {
  MOD_SHIFT = 0x01, MOD_CONTROL = 0x02, MOD_ALT = 0x04,
  MOD_LBUTTON = 0x10, MOD_RBUTTON = 0x20, MOD_MBUTTON = 0x40,
  MOD_CAPSLOCK = 0x100, MOD_NUMLOCK = 0x200,
};

struct InputEvent {
  EventKind kind = EventKind::MouseMove;
  uint16_t vk = 0;        // Windows virtual-key code (VK_*)
  uint16_t scan = 0;      // PC scan code (set 1), without the extended prefix
  bool extended = false;  // the key has the E0 prefix (right Ctrl, arrows, ...)
  bool repeat = false;    // auto-repeat of a key that is already down
  uint8_t ch = 0;
  MouseButton button = MouseButton::None;
  int x = 0, y = 0;       // screen coordinates
  int wheel = 0;
  uint16_t mods = 0;
  uint32_t time = 0;      // milliseconds from the back end's clock; 0 when injected
};

class InputQueue {
 public:
  void push(const InputEvent& e) { events_.push_back(e); }
  bool pop(InputEvent& e);
  bool peek(InputEvent& e) const;
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }
  void clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
};

// ---- pointer ------------------------------------------------------------

// The mouse pointer's shape: 0xAARRGGBB pixels, alpha 0 transparent. An
// empty image means the platform's default arrow.
struct PointerImage {
  int width = 0, height = 0;
  int hot_x = 0, hot_y = 0;
  std::vector<uint32_t> argb;
};

// ---- back ends ----------------------------------------------------------

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Shows the part `dirty` of the framebuffer.
  virtual void present(const Framebuffer& fb, const RECT& dirty) = 0;
  // Moves pending input from the platform into the queue.
  virtual void pump(InputQueue& q) = 0;
  // Waits at most timeout_ms (negative: without limit) for platform input or
  // a wake_screen(); true when something may be there. The wait blocks: it
  // never returns early with nothing to report.
  virtual bool wait(int timeout_ms) = 0;
  // Shows the pointer with this shape (a real window's own pointer); the
  // headless back end has none to show.
  virtual void set_pointer(const PointerImage& image) { (void)image; }
};

std::unique_ptr<Backend> make_headless_backend();
// Null with `error` set when no window can be opened.
std::unique_ptr<Backend> make_sdl_backend(int width, int height, const std::string& title, std::string& error);

struct Config {
  int width = 1024, height = 768;
  std::string backend;  // "headless", "sdl" or empty: TARN_DISPLAY, else by the environment
  std::string title = "Tarnwick";
};

// Fills a Config from TARN_DISPLAY and TARN_SCREEN_SIZE ("WIDTHxHEIGHT").
Config config_from_environment();

class Screen {
 public:
  Screen(const Config& cfg, std::unique_ptr<Backend> backend);
  Framebuffer& framebuffer() { return fb_; }
  const Framebuffer& framebuffer() const { return fb_; }
  int width() const { return fb_.width(); }
  int height() const { return fb_.height(); }
  InputQueue& input() { return input_; }
  Backend& backend() { return *backend_; }

  // Drawing code marks what it changed; present() shows it.
  void invalidate(const RECT& r);
  void invalidate_all();
  void present();
  // Pumps the back end, then pops one event.
  bool next_event(InputEvent& e);
  // Waits at most timeout_ms (negative: without limit) for input.
  bool wait_event(int timeout_ms);
  // How many times wait_event waited on the back end: tests see by it that
  // an idle program blocked instead of spinning.
  unsigned long waits() const { return waits_; }

  // Where the pointer was last seen (moves, presses and injected events).
  POINT cursor_pos() const { return cursor_; }
  // The pointer's shape, kept for tests and screenshots and handed to the
  // back end.
  void set_pointer(const PointerImage& image);
  const PointerImage& pointer() const { return pointer_; }

 private:
  Config cfg_;
  Framebuffer fb_;
  InputQueue input_;
  std::unique_ptr<Backend> backend_;
  RECT dirty_{0, 0, 0, 0};
  POINT cursor_{0, 0};
  PointerImage pointer_;
  unsigned long waits_ = 0;
};

// The one screen of the process. open_screen replaces any open one; with an
// SDL back end that cannot open, it falls back to headless and says so in
// `error` (which may be null).
Screen& open_screen(const Config& cfg, std::string* error = nullptr);
// The open screen, opened from the environment on first use.
Screen& screen();
bool screen_is_open();
void close_screen();

// ---- waking and ending ----------------------------------------------------

// Ends the back end's current or next wait. Safe from any thread and from a
// signal handler.
void wake_screen();
// The back end's side of waking: a descriptor that becomes readable after
// wake_screen(), and the reading that clears it.
int wake_descriptor();
void clear_wakes();

// Why the program must end with nobody to ask: its display went away, or
// the system told it to end (SIGTERM).
enum class EndReason : uint8_t { DisplayLost, Terminated };
// Runs on the program's own thread when it must end, before it ends: the
// program keeps what it can (a routine that returns is followed by the
// end itself). Without one, the end only says why on stderr.
using EndHandler = void (*)(EndReason why);
void set_end_handler(EndHandler handler);
// Catches SIGTERM: the screen's next pump or wait ends the program through
// the end handler; a second SIGTERM before that ends it at once.
void catch_termination();
// Ends the program now: the end handler, then exit status 1 for a lost
// display, or the default action of SIGTERM. Never returns; never touches
// the display again.
[[noreturn]] void end_program(EndReason why);
// True from the start of end_program: the screen then leaves its back end
// alone (the display may be gone) while the handler keeps what it can.
bool program_ending();
// Runs end_program when a caught SIGTERM is pending.
void end_if_terminated();

}  // namespace tarn::display
