/*
 * Shows the framebuffer in an SDL2 window and turns SDL events into the queue's input events. The
 * factory loads SDL, then opens the window, its renderer and one texture; present() copies changed
 * pixels into the texture and draws it whole, scaled to the window. Input arrives through pump(),
 * or through wait(), which has to take an event off SDL's queue to notice it and keeps it for the
 * next pump(). A helper thread turns wake_screen() into an SDL event, so that a blocked wait()
 * ends.
 */
#include "platform/display/display.h"
#include "platform/display/desktop_exchange.h"
#include "platform/display/display_lost.h"
#include "platform/display/sdl_calls.h"
#include "platform/display/sdl_keys.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include "platform/kernel/code_page.h"

namespace tarn::display {

namespace {

// One code point of UTF-8 text to the ANSI code page; 0 for what the code
// page cannot hold.
uint8_t ansi_from_code_point(uint32_t cp) {
  // The 0 falls under the 0x20 limit in push_text, so such a character is dropped, not typed as
  // '?'.
  int b = code_page::UnicodeToAnsi(cp);
  return static_cast<uint8_t>(b < 0 ? 0 : b);
}

// Queues one Char event for each character the code page holds. The closing zero byte also fails
// the continuation test, so a sequence cut short never reads past the end. For example, C3 A9
// starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
void push_text(InputQueue& q, const char* utf8, uint16_t mods, uint32_t time) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t cp;
    int extra;
    if (*s < 0x80) { cp = *s; extra = 0; }
    else if ((*s & 0xE0) == 0xC0) { cp = *s & 0x1F; extra = 1; }
    else if ((*s & 0xF0) == 0xE0) { cp = *s & 0x0F; extra = 2; }
    else if ((*s & 0xF8) == 0xF0) { cp = *s & 0x07; extra = 3; }
    else { ++s; continue; }
    ++s;
    bool bad = false;
    for (int i = 0; i < extra; ++i, ++s) {
      if ((*s & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (*s & 0x3F);
    }
    // s still points at the byte that broke the sequence, which is now read as the start of a
    // character.
    if (bad) continue;
    uint8_t ch = ansi_from_code_point(cp);
    if (ch < 0x20) continue;  // control characters come from keys
    InputEvent e;
    e.kind = EventKind::Char;
    e.ch = ch;
    e.mods = mods;
    e.time = time;
    q.push(e);
  }
}

uint16_t current_mods() {
  SDL_Keymod m = sdl().GetModState();
  uint16_t r = 0;
  if (m & KMOD_SHIFT) r |= MOD_SHIFT;
  if (m & KMOD_CTRL) r |= MOD_CONTROL;
  if (m & KMOD_ALT) r |= MOD_ALT;
  if (m & KMOD_CAPS) r |= MOD_CAPSLOCK;
  if (m & KMOD_NUM) r |= MOD_NUMLOCK;
  Uint32 b = sdl().GetMouseState(nullptr, nullptr);
  if (b & SDL_BUTTON(SDL_BUTTON_LEFT)) r |= MOD_LBUTTON;
  if (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) r |= MOD_RBUTTON;
  if (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) r |= MOD_MBUTTON;
  return r;
}

// Further buttons give None, and translate() drops both their presses and their releases.
MouseButton button_from_sdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

class SdlBackend : public Backend {
 public:
  // Also cleans up after an open() that failed part way, hence the null checks. The waker thread
  // stops first because it pushes events into SDL; the objects then go in reverse order of
  // creation.
  ~SdlBackend() override {
    stop_waker();
    if (cursor_) sdl().FreeCursor(cursor_);
    if (texture_) sdl().DestroyTexture(texture_);
    if (renderer_) sdl().DestroyRenderer(renderer_);
    if (window_) sdl().DestroyWindow(window_);
    // SDL is ours alone in the process: shut it down whole, which also
    // closes the session bus connection it opened.
    sdl().Quit();
  }

  bool open(int width, int height, const std::string& title, std::string& error) {
    // Nothing else in the process uses the session bus that SDL opens.
    sdl().SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    // SIGTERM is the platform's own (catch_termination), never a window
    // closed by the user.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = sdl().GetError();
      return false;
    }
    window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    // The screen is drawn by our own engine: SDL only copies it out, which
    // the software renderer does without loading a GL driver.
    if (window_) renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
      // The window may be resized; the screen keeps its size and is scaled.
      sdl().RenderSetLogicalSize(renderer_, width, height);
      // RGB888 here is 32 bits a pixel, 0x00RRGGBB, the framebuffer's own layout, so present()
      // needs no conversion.
      texture_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    // Each step runs only if the one before it worked, so a missing texture stands for a failure
    // of any of the three.
    if (!texture_) {
      error = sdl().GetError();
      return false;
    }
    width_ = width;
    height_ = height;
    sdl().ShowCursor(SDL_ENABLE);
    sdl().StartTextInput();
    end_when_display_lost(window_);
    // Comes last, so that a failed open() has no thread to stop.
    start_waker();
    return true;
  }

  const char* name() const override { return "sdl"; }

  // The rectangle is cut to the texture: on a 1024 wide screen, left 1000 and right 1100 give x =
  // 1000 and a width of 100 cut to 24. With nothing to copy, or a framebuffer of another size, the
  // texture's earlier contents are shown again.
  void present(const Framebuffer& fb, const RECT& dirty) override {
    SDL_Rect r{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
    r.x = std::clamp(r.x, 0, width_);
    r.y = std::clamp(r.y, 0, height_);
    r.w = std::clamp(r.w, 0, width_ - r.x);
    r.h = std::clamp(r.h, 0, height_ - r.y);
    if (r.w > 0 && r.h > 0 && fb.width() == width_ && fb.height() == height_)
      sdl().UpdateTexture(texture_, &r, fb.row(r.y) + r.x, fb.width() * 4);
    sdl().RenderClear(renderer_);
    sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl().RenderPresent(renderer_);
  }

  void set_pointer(const PointerImage& image) override {
    SDL_Cursor* next = nullptr;
    if (image.width > 0 && image.height > 0 &&
        image.argb.size() >= static_cast<size_t>(image.width) * image.height) {
      // The surface uses these pixels in place and wants them writable, so the copy has to outlive
      // it.
      std::vector<uint32_t> px = image.argb;
      SDL_Surface* surf = sdl().CreateRGBSurfaceWithFormatFrom(px.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surf) {
        next = sdl().CreateColorCursor(surf, image.hot_x, image.hot_y);
        sdl().FreeSurface(surf);
      }
    }
    // The new pointer is set before the old one is freed, so the one in use is never destroyed.
    // For the default arrow cursor_ becomes null, as that cursor is SDL's to free.
    sdl().SetCursor(next ? next : sdl().GetDefaultCursor());
    if (cursor_) sdl().FreeCursor(cursor_);
    cursor_ = next;
  }

  void pump(InputQueue& q) override {
    // Events that wait() took off SDL's queue are older than those still in it, so they go first.
    for (const SDL_Event& e : pending_) translate(e, q);
    pending_.clear();
    SDL_Event ev;
    while (sdl().PollEvent(&ev)) translate(ev, q);
  }

  bool wait(int timeout_ms) override {
    SDL_Event ev;
    if (!sdl().WaitEventTimeout(&ev, timeout_ms < 0 ? -1 : timeout_ms)) return false;
    // A wake carries no input: it only makes wait() return true.
    if (ev.type != wake_event_) pending_.push_back(ev);
    return true;
  }

 private:
  // SDL's wait cannot watch the wake descriptor: a thread of its own does
  // and turns each wake into an event, which SDL lets any thread push.
  void start_waker() {
    wake_event_ = sdl().RegisterEvents(1);
    // This value means that SDL had no event number left; no thread starts, and stop_waker() then
    // finds nothing to join.
    if (wake_event_ == static_cast<Uint32>(-1)) return;
    waker_ = std::thread([this] {
      pollfd p{wake_descriptor(), POLLIN, 0};
      while (!stopping_) {
        if (::poll(&p, 1, -1) <= 0) continue;
        // Cleared before the push: a later wake makes the descriptor readable again and gets an
        // event of its own, while several earlier ones merge into one.
        clear_wakes();
        if (stopping_) break;
        SDL_Event ev{};
        ev.type = wake_event_;
        sdl().PushEvent(&ev);
      }
    });
  }

  void stop_waker() {
    if (!waker_.joinable()) return;
    // The flag has to be set before the wake, or the thread could find it still false and go back
    // to an endless poll, and join() would never return.
    stopping_ = true;
    wake_screen();
    waker_.join();
  }

  // Adds at most one event to the queue, except for text, which may add one per character. Types
  // without a case, the wake event among them, add nothing.
  void translate(const SDL_Event& ev, InputQueue& q) {
    InputEvent e;
    e.time = ev.common.timestamp;
    switch (ev.type) {
      case SDL_WINDOWEVENT:
        // The texture still holds the last frame: show it again.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          sdl().RenderClear(renderer_);
          sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
          sdl().RenderPresent(renderer_);
        }
        break;
      case SDL_QUIT:
        e.kind = EventKind::Quit;
        q.push(e);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCodes k = key_codes_for_sdl_scancode(ev.key.keysym.scancode, (ev.key.keysym.mod & KMOD_NUM) != 0);
        // Keys without a virtual-key code are left out.
        if (!k.vk) break;
        e.kind = ev.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        e.vk = k.vk;
        e.scan = k.scan;
        e.extended = k.extended;
        e.repeat = ev.key.repeat != 0;
        e.mods = current_mods();
        q.push(e);
        break;
      }
      case SDL_TEXTINPUT:
        push_text(q, ev.text.text, current_mods(), e.time);
        break;
      case SDL_MOUSEMOTION:
        e.kind = EventKind::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        e.mods = current_mods();
        q.push(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.button = button_from_sdl(ev.button.button);
        if (e.button == MouseButton::None) break;
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.mods = current_mods();
        q.push(e);
        break;
      case SDL_MOUSEWHEEL: {
        e.kind = EventKind::Wheel;
        // A flipped wheel reports the opposite sign, so -1 becomes +1, away from the user. Purely
        // sideways scrolling leaves 0 and is not queued.
        e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        int x = 0, y = 0;
        sdl().GetMouseState(&x, &y);
        e.x = x;
        e.y = y;
        e.mods = current_mods();
        if (e.wheel) q.push(e);
        break;
      }
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        sdl().free(ev.drop.file);  // the desktop exchange copied it already
        break;
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<SDL_Event> pending_;
  Uint32 wake_event_ = static_cast<Uint32>(-1);
  std::thread waker_;
  std::atomic<bool> stopping_{false};
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(int width, int height, const std::string& title, std::string& error) {
  if (!open_sdl()) {
    error = "SDL2 (libSDL2-2.0.so.0) is not installed";
    return nullptr;
  }
  // Has an effect only once SDL is loaded and a drop sink is set; set_drop_sink() calls it again
  // for a sink that comes later.
  watch_desktop_drops();
  auto be = std::make_unique<SdlBackend>();
  if (!be->open(width, height, title, error)) return nullptr;
  return be;
}

}  // namespace tarn::display
