#include "platform/display/display.h"

#include <poll.h>

namespace tarn::display {

namespace {

// Shows nothing and has no input of its own: tests push events into the queue
// and read the framebuffer back. Its wait sleeps until the time is up or
// wake_screen() is called (a signal, another thread), so that an idle
// program costs nothing.
class HeadlessBackend : public Backend {
 public:
  const char* name() const override { return "headless"; }
  void present(const Framebuffer&, const RECT&) override {}
  void pump(InputQueue&) override {}
  bool wait(int timeout_ms) override {
    pollfd p{wake_descriptor(), POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
    clear_wakes();
    return r > 0;
  }
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace tarn::display
