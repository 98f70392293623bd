// The link to the screen: its size, its raw input and waiting for it.
#include "platform/user/raw_input.h"
#include "platform/user/user_internal.h"

#include <chrono>
#include <deque>
#include <thread>

namespace tarn::user {

namespace {
std::deque<RawEvent>& raw() {
  static std::deque<RawEvent> d;
  return d;
}
}  // namespace

void note_raw_event(const RawEvent& e);

void raw_push(const RawEvent& e) {
  note_raw_event(e);
  raw().push_back(e);
}
bool raw_pop(RawEvent& e) {
  if (raw().empty()) return false;
  e = raw().front();
  raw().pop_front();
  return true;
}
bool raw_peek(RawEvent& e) {
  if (raw().empty()) return false;
  e = raw().front();
  return true;
}
bool raw_empty() { return raw().empty(); }
void raw_clear() { raw().clear(); }

int screen_width() { return 1024; }
int screen_height() { return 768; }

void pump_backend() {}

void wait_backend(int timeout_ms) {
  if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
}

}  // namespace tarn::user
