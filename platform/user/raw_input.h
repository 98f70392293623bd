// Raw keyboard and mouse events as the display's back end delivers them, and
// the queue that holds them until the window manager turns them into
// messages.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstdint>

namespace tarn::user {

enum class RawKind : uint8_t { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, Wheel, Quit };
enum class RawButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3 };

struct RawEvent {
  RawKind kind = RawKind::MouseMove;
  uint16_t vk = 0;
  uint16_t scan = 0;
  bool extended = false;
  bool repeat = false;
  uint8_t ch = 0;
  RawButton button = RawButton::None;
  int x = 0, y = 0;
  int wheel = 0;
  uint32_t time = 0;  // 0: the platform clock at the time it is read
};

void raw_push(const RawEvent& e);
bool raw_pop(RawEvent& e);
bool raw_peek(RawEvent& e);
bool raw_empty();
void raw_clear();

}  // namespace tarn::user
