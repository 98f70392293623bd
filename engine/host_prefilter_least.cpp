// Least form of the engine's host callbacks until they are built: the
// pre-filter hands every message of a running application's item window
// to the dispatcher, and a Return's value answers the message.
#include "engine/engine.h"
#include "engine/run_state.h"
#include "windows/accessory_frames.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {

BOOL RunHostPreFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!RunState.running || message == WM_GETMINMAXINFO || message == WM_NCCREATE || !WndIsRunMode(window)) return FALSE;
  LRESULT r = 0;
  if (RunDispatchMessage(window, message, wParam, lParam, &r)) {
    *result = r;
    return TRUE;
  }
  if (!IsWindow(window)) {
    *result = 0;
    return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL RunWindowLayerStart(HINSTANCE) {
  WndSetHostCallback(0, RunHostPreFilter);
  WndSetHostCallback(38, WndHostFormCreate);
  return TRUE;
}
