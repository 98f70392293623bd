// Keyboard state (as of the last message read, and as of now) and the
// characters that TranslateMessage makes of keys: a US layout.
#include "platform/user/user_internal.h"

#include <cstring>

namespace tarn::user {

namespace {
// Keeps three views of the keyboard, each following input at a different moment, and derives
// characters from the one that matches the messages read. In a state byte 0x80 means down, and in
// g_sync and g_async 0x01 is a toggle that flips with each new press. Characters and GetKeyState
// use g_sync, so they fit the message in hand even when the user has typed ahead.
BYTE g_sync[256];         // as of the last message read
BYTE g_event[256];        // as of the input event being turned into a message
BYTE g_async[256];        // as of the last event that came in
// Set by a new press and cleared when GetAsyncKeyState reports it, so a short tap between two
// calls is still noticed.
BYTE g_async_pressed[256];
}  // namespace

void reset_keyboard() {
  memset(g_sync, 0, sizeof g_sync);
  memset(g_async, 0, sizeof g_async);
  memset(g_event, 0, sizeof g_event);
  memset(g_async_pressed, 0, sizeof g_async_pressed);
}

void async_key(BYTE vk, bool down) {
  if (down) {
    // Auto-repeat arrives as further downs without an up; the test keeps it from flipping the
    // toggle again.
    if (!(g_async[vk] & 0x80)) {
      g_async[vk] ^= 0x01;
      g_async_pressed[vk] = 1;
    }
    g_async[vk] |= 0x80;
  } else {
    g_async[vk] &= ~0x80;
  }
  // Left and right keys of the same kind share one code here.
}

bool async_down(BYTE vk) { return (g_async[vk] & 0x80) != 0; }

void event_key(BYTE vk, bool down) {
  if (down) g_event[vk] |= 0x80;
  else g_event[vk] &= ~0x80;
}

bool event_down(BYTE vk) { return (g_event[vk] & 0x80) != 0; }

void sync_key(BYTE vk, bool down) {
  if (down) {
    if (!(g_sync[vk] & 0x80)) g_sync[vk] ^= 0x01;
    g_sync[vk] |= 0x80;
  } else {
    g_sync[vk] &= ~0x80;
  }
}

bool sync_down(BYTE vk) { return (g_sync[vk] & 0x80) != 0; }

// Answers -1 when the key makes no character. Ctrl is ignored when alt is set, so such keys give
// their ordinary characters.
int char_for_key(WPARAM vk, bool alt) {
  bool shift = sync_down(VK_SHIFT);
  bool ctrl = sync_down(VK_CONTROL) && !alt;
  bool caps = (g_sync[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 67 - 65 + 1 = 3.
    if (ctrl) return static_cast<int>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other out.
    bool upper = shift != caps;
    return upper ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
  }
  if (ctrl) {
    switch (vk) {
      case VK_RETURN: return 10;
      case VK_BACK: return 127;
      case VK_ESCAPE: return 27;
      case 0xDB: return 27;  // [
      case 0xDC: return 28;  // backslash
      case 0xDD: return 29;  // ]
      case VK_SPACE: return ' ';
      default: return -1;
    }
  }
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    // Indexed by digit: Shift+2 takes entry 2, '@'.
    return shift ? shifted[vk - '0'] : static_cast<int>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return -1;
  }
}

}  // namespace tarn::user

using namespace tarn::user;

int GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE s = g_sync[vk];
  // The cast makes a key that is down negative: down and toggled is 0x8001, or -32767.
  return static_cast<short>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

int GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  int r = ((g_async[vk] & 0x80) ? 0x8000 : 0) | (g_async_pressed[vk] ? 1 : 0);
  g_async_pressed[vk] = 0;
  return static_cast<short>(r);
}

void GetKeyboardState(BYTE* state) {
  if (state) memcpy(state, g_sync, 256);
}

void SetKeyboardState(const BYTE* state) {
  // Replaces the synchronous state alone; the event and asynchronous states keep following the
  // input.
  if (state) memcpy(g_sync, state, 256);
}
