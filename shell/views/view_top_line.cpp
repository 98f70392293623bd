/*
 * Keeps a view's top line as a 32-bit number in the view's record and treats the scroll bar as a
 * picture derived from it. The range of top lines is worked out afresh from the root item, turned
 * into a bar scale, and used both to clamp a requested line and to place the thumb. A scroll
 * stores the new top line and syncs the bar first, then moves or invalidates the pixels.
 */
#include "shell/views/view_top_line.h"

#include <algorithm>
#include <cstdlib>

#include "model/display_lines.h"
#include "model/item_nav.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"

namespace {

constexpr LONG kBarLimit = 0x7FFF;

// Rounds a / b for a >= 0, b > 0.
LONG Round(long long a, long long b) { return static_cast<LONG>((2 * a + b) / (2 * b)); }

void StoreTop(BYTE* rec, LONG line) { tarn::put32(rec + vrec::lTopLine, static_cast<DWORD>(line)); }

// Puts the bar's range and thumb where the scale and top line say.
void SyncBar(HWND view, const OedBarScale& scale, LONG top, BOOL redraw) {
  // Range and position are set only where they differ, so a bar that already stands right is not
  // redrawn.
  int lo = 0, hi = 0;
  GetScrollRange(view, SB_VERT, &lo, &hi);
  if (lo != scale.barMin || hi != scale.barMax) OedSetScrollRange(view, SB_VERT, scale.barMin, scale.barMax, redraw);
  int bar = OedBarFromLine(scale, top);
  if (GetScrollPos(view, SB_VERT) != bar) SetScrollPos(view, SB_VERT, bar, redraw);
}

}  // namespace

OedBarScale OedBarScaleFor(LONG first, LONG last) {
  OedBarScale s;
  s.first = first;
  s.last = std::max(last, first);
  if (s.last <= kBarLimit) {
    // One bar position per line, as the lines stand.
    s.barMin = static_cast<int>(first);
    s.barMax = static_cast<int>(s.last);
  } else {
    s.barMin = 0;
    s.barMax = static_cast<int>(std::min(s.last - first, kBarLimit));
  }
  return s;
}

int OedBarFromLine(const OedBarScale& s, LONG line) {
  LONG span = s.last - s.first, bars = s.barMax - s.barMin;
  line = std::clamp(line, s.first, s.last);
  if (span <= 0) return s.barMin;
  return s.barMin + static_cast<int>(Round(static_cast<long long>(line - s.first) * bars, span));
}

LONG OedLineFromBar(const OedBarScale& s, int bar) {
  LONG span = s.last - s.first, bars = s.barMax - s.barMin;
  bar = std::clamp(bar, s.barMin, s.barMax);
  if (bars <= 0) return s.first;
  return s.first + Round(static_cast<long long>(bar - s.barMin) * span, bars);
}

void OedViewTopRange(HWND view, LONG* first, LONG* last) {
  *first = *last = 0;
  HITEM root = OedViewRoot(view);
  if (!root) return;
  if (OedRootIsWholeOutline(root)) {
    *last = ItemSubtreeLines(OedOutlineRoot()) - 1;
  } else if (ItemIsShown(root) && ItemIsLine(root)) {
    LONG line = ItemLineNumberLong(root);
    if (line <= 0) return;
    *first = line - 1;
    *last = *first + ItemTotalLines(root) - 1;
  }
  // A root that counts no lines would leave last one below first.
  if (*last < *first) *last = *first;
}

OedBarScale OedViewBarScale(HWND view) {
  LONG first = 0, last = 0;
  OedViewTopRange(view, &first, &last);
  return OedBarScaleFor(first, last);
}

LONG OedViewTopLine(HWND window) {
  BYTE* rec = OedViewRecordOf(window);
  return rec ? static_cast<LONG>(tarn::get32(rec + vrec::lTopLine)) : GetScrollPos(window, SB_VERT);
}

BOOL OedSetViewTopLine(HWND view, LONG line, BOOL redraw) {
  BYTE* rec = OedViewRecordOf(view);
  if (!rec) return FALSE;
  OedBarScale scale = OedViewBarScale(view);
  LONG old = static_cast<LONG>(tarn::get32(rec + vrec::lTopLine));
  LONG top = std::clamp(line, scale.first, scale.last);
  StoreTop(rec, top);
  SyncBar(view, scale, top, redraw);
  return top != old;
}

int OedViewPageLines(HWND view) {
  RECT client;
  GetClientRect(view, &client);
  int lh = maiDisplay.outlineLineHeight;
  return lh > 0 ? std::max(1, static_cast<int>(client.bottom - client.top) / lh) : 1;
}

LONG OedScrollViewTo(HWND view, LONG line) {
  int lh = maiDisplay.outlineLineHeight;
  if (!OedViewRecordOf(view) || lh <= 0) return 0;
  OedBarScale scale = OedViewBarScale(view);
  if (scale.first >= scale.last) return 0;
  LONG old = OedViewTopLine(view);
  LONG delta = std::clamp(line, scale.first, scale.last) - old;
  if (!delta) return 0;
  // Pending painting is finished while the old top line still holds, so the pixels about to be
  // moved match it.
  UpdateWindow(view);
  OedSetViewTopLine(view, old + delta, TRUE);
  // Going down the outline moves the contents up: 3 lines of 16 pixels scroll by -48.
  RECT client;
  GetClientRect(view, &client);
  // A move by the whole height or more leaves nothing to keep.
  if (static_cast<long long>(std::abs(delta)) * lh >= client.bottom - client.top) InvalidateRect(view, nullptr, FALSE);
  else ScrollWindow(view, 0, static_cast<int>(-delta * lh), nullptr, nullptr);
  UpdateWindow(view);
  return delta;
}
