/*
 * Sizes the pixel store and hands out queued input events oldest first, leaving the caller's event
 * untouched when none waits.
 */
#include "platform/display/display.h"

namespace tarn::display {

void Framebuffer::resize(int width, int height, uint32_t fill) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  // Old pixels are not kept, even at an unchanged size.
  pixels_.assign(static_cast<size_t>(width_) * height_, fill);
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
