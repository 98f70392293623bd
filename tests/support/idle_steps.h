// Steps a test queues for a modal loop it starts: each runs when the loop
// is idle, given the window active then, so a dialog can be driven from
// inside its own loop.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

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

// Runs `open`, which starts a modal loop, with the steps run in turn, each
// when the loop is idle and a window other than `owner` is active (the
// dialog has come up); answers how many steps ran.
inline size_t RunStepsWhile(HWND owner, const std::function<void()>& open,
                            std::vector<std::function<void(HWND)>> steps) {
  size_t next = 0;
  tarn::user::set_idle_hook([&] {
    HWND active = GetActiveWindow();
    if (next >= steps.size() || !active || active == owner) return false;
    steps[next++](active);
    return true;
  });
  open();
  tarn::user::set_idle_hook(nullptr);
  tarn::user::pump_until_idle();
  return next;
}

}  // namespace testsupport
