// Calls the application's yield procedure while an engine call waits, at
// most once per interval. An exception from the procedure is kept, the
// engine call is broken off, and the exception is thrown again once the
// engine has returned (never through SQLite's or libpq's frames).
#pragma once

#include <chrono>
#include <exception>

#include "platform/dbclient/engine.h"
#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

struct Cursor;

class YieldWaiter final : public Waiter {
 public:
  struct State {
    std::exception_ptr pending;
    std::chrono::steady_clock::time_point last{};
  };
  bool keep_waiting() override;
  bool stopped() const override { return static_cast<bool>(state_.pending); }
  State& state() { return state_; }

 private:
  State state_;
  bool in_yield_ = false;  // calls made from inside the procedure do not yield again
};

YieldWaiter& yield_waiter();

// Milliseconds between two calls of the yield procedure (default 25); tests
// set 0 so that every wait yields.
void set_yield_interval(int milliseconds);

// One engine call of the library. The procedure may run other library calls
// while this one waits, so each call keeps its own state and puts back the
// outer one's when it ends. finish() throws what the procedure threw.
class EngineCall {
 public:
  // The cursor, when given, is busy until the call ends.
  explicit EngineCall(Cursor* cursor = nullptr);
  ~EngineCall();
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
  bool stopped() const;
  void finish();

 private:
  YieldWaiter::State* state_;
  YieldWaiter::State saved_;
  Cursor* cursor_;
};

}  // namespace tarn::dbclient
