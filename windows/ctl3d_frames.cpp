/*
 * Forwards a window's paint, hide and position messages to drawing routines in the KCTRL21 module,
 * and passes colours to its controls. Each call looks its routine up afresh by ordinal through
 * Entry, and a null result skips the call, so the module may be absent.
 */
#include "windows/ctl3d_frames.h"

#include "platform/kernel/module.h"

namespace {

constexpr int kSetTextColor = 14;
constexpr int kSetBrush = 16;
constexpr int kDrawFrame = 48;
constexpr int kEraseFrame = 49;
constexpr int kDrawComboFrame = 50;
constexpr int kEraseComboFrame = 51;

void* Entry(int ordinal) {
  // GetModuleHandle finds the module only if it is already loaded and adds no reference, so
  // nothing has to be freed.
  HMODULE module = GetModuleHandle("KCTRL21");
  FARPROC p = module ? GetProcAddress(module, MAKEINTRESOURCE(ordinal)) : nullptr;
  return reinterpret_cast<void*>(p);
}

// A hide, or a move or size that changes something, takes the old frame away.
bool FrameGoes(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SHOWWINDOW) return !wParam;
  if (message != WM_WINDOWPOSCHANGING) return false;
  auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  // One clear bit among the low four is enough: flags 0x3 returns true, while 0x1F masks to 0xF
  // and returns false.
  return pos && (pos->flags & 0xF) != 0xF;
}

}  // namespace

void FedCtl3dFrameMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCPAINT) {
    if (auto f = reinterpret_cast<void(WINAPI*)(HWND)>(Entry(kDrawFrame))) f(window);
  } else if (FrameGoes(message, wParam, lParam)) {
    if (auto f = reinterpret_cast<void(WINAPI*)(HWND)>(Entry(kEraseFrame))) f(window);
  }
}

BOOL WndComboCtl3dFrameMsg(HWND combo, HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCPAINT) {
    if (auto f = reinterpret_cast<void(WINAPI*)(HWND, HWND)>(Entry(kDrawComboFrame))) f(combo, list);
    // Answered even when the library is absent; the erase below returns FALSE, so the message
    // still goes on.
    return TRUE;
  }
  if (FrameGoes(message, wParam, lParam))
    if (auto f = reinterpret_cast<void(WINAPI*)(HWND, HWND)>(Entry(kEraseComboFrame))) f(combo, list);
  return FALSE;
}

void WndKctrlSetColors(HWND control, COLORREF text, HBRUSH brush) {
  if (auto f = reinterpret_cast<COLORREF(WINAPI*)(HWND, int, COLORREF)>(Entry(kSetTextColor))) f(control, -1, text);
  if (auto f = reinterpret_cast<HBRUSH(WINAPI*)(HWND, HBRUSH)>(Entry(kSetBrush))) f(control, brush);
}
