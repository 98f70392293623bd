#include "platform/dbclient/yield.h"

#include "platform/dbclient/client.h"

namespace tarn::dbclient {

namespace {
int g_interval_ms = 25;
}

void set_yield_interval(int milliseconds) { g_interval_ms = milliseconds; }

YieldWaiter& yield_waiter() {
  static YieldWaiter w;
  return w;
}

bool YieldWaiter::keep_waiting() {
  // A stop is answered once; the clean-up that follows it (a rollback to a
  // savepoint, the rest of a cancelled answer) runs without yielding.
  if (state_.pending) return true;
  FARPROC proc = Client::get().yield;
  if (!proc || in_yield_) return true;
  auto now = std::chrono::steady_clock::now();
  // The interval counts from the first wait of the call: calls that never
  // wait read no clock.
  if (state_.last == std::chrono::steady_clock::time_point{}) {
    state_.last = now;
    if (g_interval_ms > 0) return true;
  }
  if (now - state_.last < std::chrono::milliseconds(g_interval_ms)) return true;
  in_yield_ = true;
  try {
    proc();
  } catch (...) {
    state_.pending = std::current_exception();
  }
  in_yield_ = false;
  state_.last = std::chrono::steady_clock::now();
  return !state_.pending;
}

EngineCall::EngineCall(Cursor* cursor) : cursor_(cursor) {
  if (cursor_) ++cursor_->busy;
  YieldWaiter::State& s = yield_waiter().state();
  saved_ = std::move(s);
  s = {};
}

EngineCall::~EngineCall() {
  yield_waiter().state() = std::move(saved_);
  if (cursor_) --cursor_->busy;
}

bool EngineCall::stopped() const { return static_cast<bool>(yield_waiter().state().pending); }

void EngineCall::finish() {
  std::exception_ptr p = std::move(yield_waiter().state().pending);
  yield_waiter().state().pending = nullptr;
  if (p) std::rethrow_exception(p);
}

}  // namespace tarn::dbclient
