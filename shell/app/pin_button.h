// The caption button of design windows: its place at the right end of the
// free part of the caption, its faces, and the tracking of a press on it
// that pins or unpins the window to the outline frame.
#pragma once

#include "platform/kernel/wintypes.h"

// Offsets of the tracking record (28 bytes).
namespace pintrack {
constexpr int Tracking = 0;
constexpr int ScreenRect = 2;
constexpr int WindowRect = 10;
constexpr int Inside = 18;
constexpr int Handled = 20;
constexpr int Result = 22;
constexpr int Event = 26;
constexpr int kBytes = 28;
}  // namespace pintrack

// Events of a tracked message.
enum : int { kPinNone = 0, kPinClicked = 1, kPinPressed = 2, kPinMovedOff = 3, kPinReleasedOff = 4 };

// The free part of the caption, in window coordinates.
void EdcCaptionRect(HWND window, RECT* rect);
void EdcCaptionButtonSize(SIZE* size);
void EdcPinButtonRect(HWND window, RECT* rect);
// Draws a caption button face into the window's whole-window context.
void EdcDrawPinButton(HWND window, HDC dc, HBITMAP face);
void EdcPaintPinButton(HDC dc, HWND window, BOOL pinned, BOOL pressed);
void MaiPaintPinButton(HWND window, BOOL pressed);
int EdcTrackPinButton(LPBYTE track, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The pin button's mouse handling (WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK,
// WM_MOUSEMOVE, WM_LBUTTONUP in design mode); TRUE when the message was
// taken, with *result its answer.
BOOL MaiPinHitTest(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The process's one tracking record.
LPBYTE EdcPinTrack();
// Sets the title again so that the caption and its buttons repaint.
void EdcRefreshTitle(HWND window);
extern BOOL edcRefreshingTitle;
