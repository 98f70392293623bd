#include "shell/app/tool_bar_fill.h"

#include <cstring>
#include <vector>

#include "data/db_browser.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "shell/app/frame_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_bar.h"
#include "shell/app/tool_windows.h"
#include "shell/app/toolbar_config.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "windows/button_bar.h"

namespace {

// The step between cells is one pixel more than the picture in both directions, so a separating
// line in the strip is not drawn.
constexpr int kCellWidth = 21, kCellHeight = 18;
constexpr int kPictureWidth = 20, kPictureHeight = 17;
constexpr COLORREF kCaptionColour = RGB(0, 0, 0);
constexpr COLORREF kDisabledCaptionColour = RGB(128, 128, 128);

// The frames' places in bitmap 135: up and down, with and without captions.
struct FramePlaces {
  POINT up, down;
};
FramePlaces frame_places(const OedToolBarMetrics& m) {
  return m.captions ? FramePlaces{{4, 3}, {4, 44}} : FramePlaces{{61, 5}, {61, 33}};
}

void put_rect(BYTE* p, int left, int top, int right, int bottom) {
  tarn::put16(p, static_cast<WORD>(left));
  tarn::put16(p + 2, static_cast<WORD>(top));
  tarn::put16(p + 4, static_cast<WORD>(right));
  tarn::put16(p + 6, static_cast<WORD>(bottom));
}

void put_image(BYTE* p, HBITMAP bitmap, int x, int y) {
  tarn::put16(p, static_cast<WORD>(bitmap));
  tarn::put16(p + 2, static_cast<WORD>(x));
  tarn::put16(p + 4, static_cast<WORD>(y));
}

// A face is an image (bitmap, x, y as three words) followed by its caption colour at byte 6.
void put_face(BYTE* p, HBITMAP bitmap, int x, int y, COLORREF colour) {
  put_image(p, bitmap, x, y);
  tarn::put32(p + 6, colour);
}

struct Placer {
  HWND bar;
  const OedToolBarMetrics& m;
  HBITMAP normal, pressed, disabled, checked;
  BOOL gapsSuppressed;
  int row = 1, column = 0, gaps = 0;

  void button(const BYTE* table, int i) {
    namespace def = BarButtonDef;
    BYTE d[BB_DESCRIPTION_SIZE] = {};
    int left = m.groupGap * gaps + (m.buttonWidth - 1) * column + m.leftMargin;
    int top = m.rowStep * (row - 1) + m.topMargin;
    int right = left + m.buttonWidth, bottom = top + m.buttonHeight;
    tarn::put16(d + def::command, OedToolButtonGet(table, i, tbCommand));
    put_rect(d + def::buttonRect, left, top, right, bottom);
    int px = left + (m.captions ? 13 : 2), py = top + (m.captions ? 4 : 2);
    put_rect(d + def::pictureRect, px, py, px + kPictureWidth, py + kPictureHeight);
    if (UINT caption = OedToolButtonGet(table, i, tbCaption))
      LoadString(maiInstance, caption, reinterpret_cast<LPSTR>(d + def::caption), def::captionBytes);
    int line = maiDisplay.listLineHeight;
    put_rect(d + def::captionRect, left + 2, bottom - 3 - line, right - 2, bottom - 3);
    HBITMAP frames = OedToolBarBitmap(tbmFrames);
    FramePlaces places = frame_places(m);
    put_image(d + def::upFrame, frames, places.up.x, places.up.y);
    put_image(d + def::downFrame, frames, places.down.x, places.down.y);
    int fx = OedToolButtonGet(table, i, tbCell) * kCellWidth, fy = OedToolButtonGet(table, i, tbStrip) * kCellHeight;
    bool hasPressed = OedToolButtonGet(table, i, tbFlags) & kTbPressedPicture;
    put_face(d + def::normalFace, normal, fx, fy, kCaptionColour);
    put_face(d + def::pressedFace, hasPressed ? pressed : 0, fx, fy, kCaptionColour);
    put_face(d + def::disabledFace, disabled, fx, fy, kDisabledCaptionColour);
    put_face(d + def::checkedFace, checked, fx, fy, kCaptionColour);
    SendMessage(bar, BBM_ADDBUTTON, 0, reinterpret_cast<LPARAM>(d));
  }

  // An empty cell advances the column without adding a button; a gap widens the space before what
  // follows.
  void place(const BYTE* table, int i) {
    switch (OedToolButtonGet(table, i, tbKind)) {
      case kTbButton: button(table, i), ++column; break;
      case kTbGap: if (!gapsSuppressed) ++gaps; break;
      case kTbNewRow: ++row, column = 0, gaps = 0; break;
      case kTbEmptyCell: ++column; break;
      default: break;
    }
  }
};

// The index is tested first, so a table without an end mark is not read past kOedToolButtons
// records.
bool at_end(const BYTE* table, int i) { return i >= kOedToolButtons || OedToolButtonGet(table, i, tbKind) == kTbEnd; }

HWND outline_bar() {
  HWND frame = hwndOutlineFrame;
  return frame && frame != HWND(-1) ? GetDlgItem(frame, kOedToolBarId) : 0;
}

}  // namespace

void OedToolBarFill(HWND bar, const BYTE* groupList, const BYTE* buttons, HBITMAP normal, HBITMAP pressed,
                    HBITMAP disabled, HBITMAP checked, BOOL gapsSuppressed) {
  if (!bar || !buttons) return;
  const OedToolBarMetrics& m = oedToolBarMetrics ? *oedToolBarMetrics : kOedMetricsPlain;
  SendMessage(bar, BBM_RESET, 0, 0);
  Placer p{bar, m, normal, pressed, disabled, checked, gapsSuppressed};
  if (groupList) {
    // A row change waits until another button is really placed. Groups that place nothing, or a
    // new-row flag on the last group, therefore add no blank row to the count.
    bool newRowPending = false, placedAnything = false;
    for (int g = 0; g < kOedToolGroups; ++g) {
      WORD mask = OedGroupMask(groupList, g), flags = OedGroupFlags(groupList, g);
      if (flags & kTgIncluded) {
        bool placed = false;
        for (int i = 0; !at_end(buttons, i); ++i) {
          if (OedToolButtonGet(buttons, i, tbGroup) != mask || !(OedToolButtonGet(buttons, i, tbFlags) & kTbIncluded))
            continue;
          if (newRowPending) ++p.row, p.column = 0, p.gaps = 0, newRowPending = false;
          p.place(buttons, i);
          placed = placedAnything = true;
        }
        if (placed && !(flags & kTgNewRow)) ++p.gaps;
      }
      // The flag counts for an excluded group too, provided some button has been placed before it.
      if (placedAnything && (flags & kTgNewRow)) newRowPending = true;
    }
  } else {
    for (int i = 0; !at_end(buttons, i); ++i) p.place(buttons, i);
  }
  // The count starts at 1, so a filled bar reports one row even when no button was placed.
  SendMessage(bar, BBM_SETOWNERVALUE, static_cast<WPARAM>(p.row), 0);
  SendMessage(bar, BBM_SETFLAGS, m.captions, BB_FLAG_LABELS);
}

void OedToolBarFillOutline(HWND bar, const BYTE* groupList) {
  OedToolBarFill(bar, groupList, oedToolButtons, OedToolBarBitmap(tbmFaces), 0, OedToolBarBitmap(tbmDisabled),
                 OedToolBarBitmap(tbmChecked), FALSE);
}

int OedToolBarHeight(HWND bar) {
  if (!bar) return 0;
  const OedToolBarMetrics& m = oedToolBarMetrics ? *oedToolBarMetrics : kOedMetricsPlain;
  int rows = static_cast<int>(SendMessage(bar, BBM_GETOWNERVALUE, 0, 0));
  return rows * m.rowStep + (rows >= 1 ? 1 : 0);
}

void OedToolBarRebuild() {
  HWND bar = outline_bar();
  // The old height has to be taken before the metrics change, as OedToolBarHeight multiplies the
  // stored rows by the current row step.
  int before = OedToolBarHeight(bar);
  oedToolBarMetrics = MaiPrefGetInt(kPrefShowTextInToolBars) ? &kOedMetricsWithCaptions : &kOedMetricsPlain;
  OedBrowserBarRebuild();
  if (bar) {
    OedToolBarFillOutline(bar, oedToolGroupList);
    // The frame is laid out again just when the height differs and the bar can be seen.
    HWND frame = hwndOutlineFrame;
    if (OedToolBarHeight(bar) != before && IsWindowVisible(bar) && !IsIconic(frame)) OedRelayoutFrame();
  }
  OedToolBarRefresh(3);
}

void OedBrowserBarRebuild() {
  HWND bar = DbBrowserToolBar();
  if (!bar) return;
  // With captions the browser's buttons stand without gaps.
  BOOL captions = oedToolBarMetrics && oedToolBarMetrics->captions;
  OedToolBarFill(bar, nullptr, OedToolBarConfig + tbcBrowserButtons, OedToolBarBitmap(tbmBrowser),
                 OedToolBarBitmap(tbmBrowserPressed), 0, 0, captions);
  DbBrowserLayout();
  InvalidateRect(bar, nullptr, TRUE);
}
