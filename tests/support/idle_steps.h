// Steps a test queues for a modal loop it starts: each runs when the loop
// is idle, given the window active then, so a dialog can be driven from
// inside its own loop.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/user/test_support.h"
#include "platform/user/user.h"

namespace testsupport {

class IdleSteps {
 public:
  void Install() {
    tarn::user::set_idle_hook([this] {
      if (steps_.empty()) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(GetActiveWindow());
      return true;
    });
  }
  void Then(std::function<void(HWND)> step) { steps_.push_back(std::move(step)); }

 private:
  std::deque<std::function<void(HWND)>> steps_;
};

}  // namespace testsupport
