// Cursors: the system cursors, the current one and its show count.
#include "platform/user/user_internal.h"

namespace tarn::user {

namespace {

// Keeps the current cursor and its show count, and hands out handles for the system cursors. Such
// a handle is kSystemCursorBase plus the id's index in this table, so 32514 is 0x7F02;
// system_cursor_id reverses this, and the arrow must stay first because the base itself is used as
// the arrow. SetCursor and ShowCursor call show_pointer when the cursor or its visibility changes.
constexpr WORD kSystemCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645};
constexpr int kSystemCursors = sizeof(kSystemCursorIds) / sizeof(kSystemCursorIds[0]);
constexpr HCURSOR kSystemCursorBase = 0x7F00;
constexpr HICON kSystemIconBase = 0x7E00;

HCURSOR g_cursor = kSystemCursorBase;  // the arrow
int g_show = 0;

}  // namespace

HCURSOR system_cursor(WORD id) {
  for (int i = 0; i < kSystemCursors; ++i)
    if (kSystemCursorIds[i] == id) return static_cast<HCURSOR>(kSystemCursorBase + i);
  return 0;
}

// The IDC_ id of a system cursor handle, 0 for any other.
WORD system_cursor_id(HCURSOR c) {
  if (c >= kSystemCursorBase && c < kSystemCursorBase + kSystemCursors) return kSystemCursorIds[c - kSystemCursorBase];
  return 0;
}

HCURSOR cursor_for_hit(int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return system_cursor(32644);
    case HTTOP: case HTBOTTOM: return system_cursor(32645);
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: return system_cursor(32642);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return system_cursor(32643);
    default: return system_cursor(32512);
  }
}

void reset_cursor() {
  g_cursor = kSystemCursorBase;
  g_show = 0;
}

int cursor_show_count() { return g_show; }

void show_pointer(HCURSOR c, bool visible);

}  // namespace tarn::user

using namespace tarn::user;

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  // A name up to 0xFFFF is a number, not a pointer to text. A system id wins even when a program
  // instance is given; other numbers are then looked up in that program's resources.
  if (v <= 0xFFFF && (inst == 0 || system_cursor(static_cast<WORD>(v)))) return system_cursor(static_cast<WORD>(v));
  return inst ? load_resource_icon(inst, name, true) : 0;
}

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  if (inst == 0 && v >= 32512 && v <= 32516) return static_cast<HICON>(kSystemIconBase + (v - 32512));
  return inst ? load_resource_icon(inst, name, false) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  if (old != cursor) show_pointer(cursor, g_show >= 0);
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) {
  bool was = g_show >= 0;
  g_show += show ? 1 : -1;
  // The count may go below -1, and only the step between -1 and 0 reaches the screen: two hides
  // need two shows before the pointer is back.
  if (was != (g_show >= 0)) show_pointer(g_cursor, g_show >= 0);
  return g_show;
}
