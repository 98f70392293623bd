// Host slot 0: every message of an item window meets the engine first.
// At creation the window gets its data; in user mode the message goes to
// the application's actions, whose Return answers it.
#include "engine/upper_routines.h"
#include "platform/kernel/global_memory.h"
#include "engine/engine.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "model/run_state.h"
#include "model/class_model.h"
#include "model/type_info.h"
#include "platform/user/shell_drop.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kFocusPost = 0x3007;
constexpr UINT kDeferredFocusPost = 0x300E;
constexpr UINT kTableOwnMessage = 0x2040;
constexpr WORD kPropEditSegment = 26;

// Both are non-zero only while the actions of a WM_DROPFILES run; at other times the two accessors
// below answer 0.
HWND dropWindow = 0;
HANDLE dropHandle = 0;

bool YieldHoldsAll() { return RunBuiltins().yieldIsActive() && RunBuiltins().yieldWindow() == static_cast<HWND>(-1); }

// The window whose actions see the message: an accessory frame stands for
// its client child.
HWND Target(HWND window, UINT message) {
  // WM_PARENTNOTIFY stays with the frame itself, and a frame without a client child stands for
  // itself too.
  if (WndGetItemType(window) != itype::AccFrame || message == WM_PARENTNOTIFY) return window;
  HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID);
  return inner ? inner : window;
}

BOOL RunModeMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFocusPost) {
    RunBuiltins().setFocus(static_cast<HWND>(wParam));
    *result = 0;
    return TRUE;
  }
  if (message == kDeferredFocusPost) {
    RunShell().deferredFocusCell(static_cast<HWND>(wParam), lParam);
    *result = 0;
    return TRUE;
  }
  HWND target = Target(window, message);
  bool drop = message == WM_DROPFILES;
  if (drop) {
    dropWindow = target;
    dropHandle = static_cast<HANDLE>(wParam);
  }
  LRESULT r = 0;
  BOOL handled = RunState.running && RunDispatchMessage(target, message, wParam, lParam, &r);
  if (drop) {
    if (!IsWindow(target) || WndGetItemType(target) != itype::Pict) DragFinish(dropHandle);
    dropWindow = 0;
    dropHandle = 0;
  }
  if (handled) {
    *result = r;
    return TRUE;
  }
  if (!IsWindow(window)) {
    *result = 0;
    return TRUE;
  }
  if (message == WM_ENDSESSION && wParam) {
    RunShell().endSession();
    *result = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL DesignModeMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const RunShellServices& shell = RunShell();
  switch (message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      if (!RunState.running && WndIsTopLevelItem(window) && shell.pinHitTest &&
          shell.pinHitTest(result, window, message, wParam, lParam))
        return TRUE;
      break;
    case WM_LBUTTONDOWN:
      // A click on a form's control must first end the outline's line edit. It is swallowed when
      // the edit cannot end, or when a message box or the loss of the window came between.
      if (WndIsFormChildControl(window)) {
        BOOL boxShown = FALSE;
        if (!RunShell().endLineEdit(&boxShown) || boxShown || !IsWindow(window)) {
          *result = 0;
          return TRUE;
        }
      }
      break;
    case WM_CLOSE:
    case WM_DESTROY:
      if (RunState.running && (WndIsTopLevelItem(window) || WndIsMdiChildItem(window)) && shell.notifyDesignOwner) {
        // Only WM_CLOSE can be refused, by an answer of 0; for WM_DESTROY the answer is ignored.
        // The default service answers 1, so the close goes on.
        LONG answer = shell.notifyDesignOwner(window, message == WM_CLOSE ? 0x2025 : 0x2022, 0);
        if (message == WM_CLOSE && answer == 0) {
          *result = 0;
          return TRUE;
        }
      }
      break;
    default: break;
  }
  (void)lParam;
  return FALSE;
}

}  // namespace

HWND RunDropFilesWindow() { return dropWindow; }
HANDLE RunDropFilesHandle() { return dropHandle; }

BOOL RunHostPreFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (YieldHoldsAll() || message == WM_GETMINMAXINFO) return FALSE;
  if (message == WM_NCCREATE && WndGetItemType(window) != itype::TableColumn) {
    if (!RunHostCreateWindowData(window, lParam)) {
      *result = 0;
      return TRUE;
    }
    return FALSE;
  }
  // The window query is a table's own; other windows' messages of that
  // number go on as any other.
  if (message == kTableOwnMessage && RunShell().tableOwnMessage && WndIsTableClass(window)) {
    *result = RunShell().tableOwnMessage(window, message, wParam, lParam);
    return TRUE;
  }
  BOOL handled = WndIsRunMode(window) ? RunModeMessage(result, window, message, wParam, lParam)
                                      : DesignModeMessage(result, window, message, wParam, lParam);
  // The class message table kept for a window is keyed by its handle alone,
  // which a later window may be given: the window's last message forgets it.
  if (message == WM_NCDESTROY) ClsFlushMessageCache();
  if (handled) return TRUE;
  if (message == WM_NCDESTROY && IsWindow(window)) {
    WORD type = WndGetItemType(window);
    if (type == itype::FormWindow || type == itype::DialogBox || type == itype::FormToolBar)
      if (HGLOBAL segment = WndGetPropWordAt(window, kPropEditSegment)) {
        GlobalFree(segment);
        WndSetPropWordAt(window, kPropEditSegment, 0);
      }
  }
  return FALSE;
}
