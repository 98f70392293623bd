#include "platform/display/display.h"

namespace tarn::display {

namespace {

// Shows nothing and has no input of its own: tests push events into the queue
// and read the framebuffer back.
class HeadlessBackend : public Backend {
 public:
  const char* name() const override { return "headless"; }
  void present(const Framebuffer&, const RECT&) override {}
  void pump(InputQueue&) override {}
  bool wait(int) override { return false; }
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace tarn::display
