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

namespace {

bool idle(const YieldWaiter::State& s) { return !s.pending && s.last == std::chrono::steady_clock::time_point{}; }

}  // namespace

// Most calls neither wait nor nest: an idle state is not moved about.
EngineCall::EngineCall(Cursor* cursor) : state_(&yield_waiter().state()), cursor_(cursor) {
  if (cursor_) ++cursor_->busy;
  if (!idle(*state_)) {
    saved_ = std::move(*state_);
    *state_ = {};
  }
}

EngineCall::~EngineCall() {
  if (!idle(*state_) || !idle(saved_)) *state_ = std::move(saved_);
  if (cursor_) --cursor_->busy;
}

bool EngineCall::stopped() const { return static_cast<bool>(state_->pending); }

void EngineCall::finish() {
  if (!state_->pending) return;
  std::exception_ptr p = std::move(state_->pending);
  state_->pending = nullptr;
  std::rethrow_exception(p);
}

}  // namespace tarn::dbclient
