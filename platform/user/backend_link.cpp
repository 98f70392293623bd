// The link to the screen: its size, its raw input and waiting for it.
// Input injected by tests enters the same raw queue as the back end's.
#include "platform/display/display.h"
#include "platform/user/raw_input.h"
#include "platform/user/user_internal.h"

#include <cstring>
#include <deque>

namespace tarn::user {

void note_raw_event(const RawEvent& e);

namespace {

// The single queue for back-end and injected events, created on first use so that it is ready
// whenever another file's start-up code calls in.
std::deque<RawEvent>& raw() {
  static std::deque<RawEvent> d;
  return d;
}

RawEvent from_display(const display::InputEvent& in) {
  RawEvent e;
  switch (in.kind) {
    case display::EventKind::KeyDown: e.kind = RawKind::KeyDown; break;
    case display::EventKind::KeyUp: e.kind = RawKind::KeyUp; break;
    case display::EventKind::Char: e.kind = RawKind::Char; break;
    case display::EventKind::MouseMove: e.kind = RawKind::MouseMove; break;
    case display::EventKind::ButtonDown: e.kind = RawKind::ButtonDown; break;
    case display::EventKind::ButtonUp: e.kind = RawKind::ButtonUp; break;
    case display::EventKind::Wheel: e.kind = RawKind::Wheel; break;
    case display::EventKind::Quit: e.kind = RawKind::Quit; break;
  }
  e.vk = in.vk;
  e.scan = in.scan;
  e.extended = in.extended;
  e.repeat = in.repeat;
  e.ch = in.ch;
  // The number is carried over unchanged, so RawButton must keep the same values as the display's
  // button field.
  e.button = static_cast<RawButton>(in.button);
  e.x = in.x;
  e.y = in.y;
  e.wheel = in.wheel;
  e.time = 0;  // the platform clock, which tests can drive, dates every event
  return e;
}

}  // namespace

// The event is noted before it is queued, so note_raw_event sees events in arrival order, ahead of
// any reader of the queue.
void raw_push(const RawEvent& e) {
  note_raw_event(e);
  raw().push_back(e);
}
// Takes the oldest event. On an empty queue it returns false and leaves e as it was.
bool raw_pop(RawEvent& e) {
  if (raw().empty()) return false;
  e = raw().front();
  raw().pop_front();
  return true;
}
// Like raw_pop, but the event stays at the front, so repeated peeks give the same one.
bool raw_peek(RawEvent& e) {
  if (raw().empty()) return false;
  e = raw().front();
  return true;
}
bool raw_empty() { return raw().empty(); }
void raw_clear() { raw().clear(); }

int screen_width() { return display::screen().width(); }
int screen_height() { return display::screen().height(); }

// Drains the display's waiting events into the raw queue until next_event has no more, keeping
// their order.
void pump_backend() {
  display::Screen& s = display::screen();
  display::InputEvent in;
  while (s.next_event(in)) raw_push(from_display(in));
}

void present_screen() {
  // Presenting without an open screen does nothing, and the check keeps this call from reaching
  // for one.
  if (display::screen_is_open()) display::screen().present();
}

void wait_backend(int timeout_ms) {
  display::Screen& s = display::screen();
  // What has been drawn so far is presented before the wait, or it would stay unseen until the
  // next present. Events that arrive during the wait are then moved to the raw queue.
  s.present();
  s.wait_event(timeout_ms);
  pump_backend();
}

void use_headless_screen(int width, int height) {
  // A headless screen already open at the same size is kept as it is. The open check comes first
  // because the later tests ask the screen itself.
  if (display::screen_is_open() && std::strcmp(display::screen().backend().name(), "headless") == 0 &&
      display::screen().width() == width && display::screen().height() == height)
    return;
  display::Config cfg;
  cfg.backend = "headless";
  cfg.width = width;
  cfg.height = height;
  display::open_screen(cfg);
}

}  // namespace tarn::user
