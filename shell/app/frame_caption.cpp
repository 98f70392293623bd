/*
 * Puts a button on the frame's caption and runs Minimize All when it is clicked. Painting goes
 * through the default handling first and then draws the button on top. Mouse messages go to the
 * pin button tracker, whose record, shared through EdcPinTrack, carries the press from one message
 * to the next and holds the reply.
 */
#include "shell/app/frame_caption.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/app/minimize_all.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/display/display_resources.h"

void OedDrawCaptionButton(HDC dc, HWND frame, BOOL pressed) {
  EdcDrawPinButton(frame, dc, maiDisplay.chevronBitmaps[pressed ? 1 : 0]);
}

namespace {

// Uses the window DC, because the caption lies outside the client area that GetDC covers.
void draw(HWND frame, BOOL pressed) {
  HDC dc = GetWindowDC(frame);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  OedDrawCaptionButton(dc, frame, pressed);
  SelectObject(dc, old);
  ReleaseDC(frame, dc);
}

}  // namespace

BOOL OedFramePaintCaption(LRESULT* result, HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!OedCaptionButtonShown()) return FALSE;
  // While the title is only set again to repaint, the MDI frame's own
  // handling would not run twice.
  *result = message == WM_SETTEXT && edcRefreshingTitle ? DefWindowProc(frame, message, wParam, lParam)
                                                         : DefFrameProc(frame, hwndMdiClient, message, wParam, lParam);
  draw(frame, FALSE);
  return TRUE;
}

BOOL OedFrameCaptionPress(LRESULT* result, HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  LPBYTE track = EdcPinTrack();
  bool tracking = tarn::get16(track + pintrack::Tracking) != 0;
  // A press already under way is still followed when the button is no longer shown, so the tracker
  // can finish it.
  if (!tracking && !OedCaptionButtonShown()) return FALSE;
  switch (EdcTrackPinButton(track, frame, message, wParam, lParam)) {
    case kPinClicked:
      // The button is drawn released before the windows are minimized.
      draw(frame, FALSE);
      OedMinimizeAll();
      break;
    case kPinPressed: draw(frame, TRUE); break;
    case kPinMovedOff:
    case kPinReleasedOff: draw(frame, FALSE); break;
    default: break;
  }
  *result = static_cast<LRESULT>(tarn::get32(track + pintrack::Result));
  // *result is written even when this returns FALSE; it counts only with TRUE.
  return tarn::get16(track + pintrack::Handled) != 0;
}
