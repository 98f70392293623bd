// The caret: one per system, owned by a window, shown when its hide count
// reaches zero, blinking by a system timer of its owner.
#include "platform/user/test_support.h"
#include "platform/user/user_internal.h"

namespace tarn::user {

void draw_caret(const CaretState& c);

namespace {

constexpr UINT kCaretTimer = 0xFFFE;
CaretState g_caret;
UINT g_blink = 500;

// Both showing and erasing go through here, and on records which of the two came last. With no
// owner or a nonzero hide count nothing happens, so callers must erase before they change either.
void toggle_drawn() {
  if (!g_caret.owner || g_caret.hide_count > 0) return;
  draw_caret(g_caret);
  g_caret.on = !g_caret.on;
}

void set_off() {
  if (g_caret.on) toggle_drawn();
}

}  // namespace

const CaretState& caret_state() { return g_caret; }

// Only the caret's own timer on the owning window blinks it; other timer ids and windows are
// ignored.
void caret_blink(HWND hwnd, UINT id) {
  if (id != kCaretTimer || hwnd != g_caret.owner) return;
  toggle_drawn();
}

void reset_caret() { g_caret = CaretState{}; g_blink = 500; }

}  // namespace tarn::user

using namespace tarn::user;

void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) return;
  DestroyCaret();
  g_caret.owner = hwnd;
  g_caret.bitmap = bitmap;
  g_caret.width = width ? width : GetSystemMetrics(SM_CXBORDER);
  g_caret.height = height ? height : GetSystemMetrics(SM_CYBORDER);
  // A new caret starts hidden with a count of 1, so a single ShowCaret makes it appear.
  g_caret.hide_count = 1;
  g_caret.on = false;
  g_caret.pos = POINT{0, 0};
}

void DestroyCaret() {
  if (!g_caret.owner) return;
  // Erasing and stopping the timer both need the owner, so they come before the state is cleared.
  set_off();
  kill_timer(g_caret.owner, kCaretTimer, true);
  g_caret = CaretState{};
}

void ShowCaret(HWND hwnd) {
  // A null hwnd stands for whichever window owns the caret. Calls at count 0 are ignored, so extra
  // shows are not saved up against later hides.
  if (!g_caret.owner || (hwnd && hwnd != g_caret.owner) || g_caret.hide_count == 0) return;
  if (--g_caret.hide_count == 0) {
    toggle_drawn();
    set_timer(g_caret.owner, kCaretTimer, g_blink, nullptr, true);
  }
}

void HideCaret(HWND hwnd) {
  if (!g_caret.owner || (hwnd && hwnd != g_caret.owner)) return;
  // The caret must be erased while the count is still 0, because toggle_drawn refuses once it
  // rises. Only the step from 0 to 1 stops the timer; after three hides, three shows are needed.
  set_off();
  if (g_caret.hide_count++ == 0) kill_timer(g_caret.owner, kCaretTimer, true);
}

void SetCaretPos(int x, int y) {
  if (!g_caret.owner) return;
  // Erases at the old position and redraws at the new one, but only if the caret was drawn; in the
  // off phase of a blink it stays off.
  bool was_on = g_caret.on;
  set_off();
  g_caret.pos = POINT{x, y};
  if (was_on) toggle_drawn();
}

void GetCaretPos(POINT* pt) {
  if (pt) *pt = g_caret.pos;
}

void SetCaretBlinkTime(UINT ms) {
  g_blink = ms ? ms : 500;
  // A visible caret has its timer set again at once; a hidden one picks up the new interval at its
  // next ShowCaret.
  if (g_caret.owner && g_caret.hide_count == 0) set_timer(g_caret.owner, kCaretTimer, g_blink, nullptr, true);
}

UINT GetCaretBlinkTime() { return g_blink; }
