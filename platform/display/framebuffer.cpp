/*
 * Allocates the screen's pixel memory and hands out queued input events in arrival order, by copy.
 */
#include "platform/display/display.h"

#include <algorithm>
#include <new>

namespace tarn::display {

void Framebuffer::resize(int width, int height, uint32_t fill) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  size_t n = static_cast<size_t>(width_) * height_;
  // An empty size still allocates one pixel, since a request for zero bytes may return null and
  // pass for lack of memory.
  pixels_.reset(static_cast<uint32_t*>(fill == 0 ? std::calloc(n ? n : 1, sizeof(uint32_t))
                                                 : std::malloc((n ? n : 1) * sizeof(uint32_t))));
  if (!pixels_) throw std::bad_alloc();
  if (fill != 0) std::fill_n(pixels_.get(), n, fill);
}

bool InputQueue::pop(InputEvent& e) {
  if (events_.empty()) return false;
  e = events_.front();
  events_.pop_front();
  return true;
}

bool InputQueue::peek(InputEvent& e) const {
  if (events_.empty()) return false;
  e = events_.front();
  return true;
}

}  // namespace tarn::display
