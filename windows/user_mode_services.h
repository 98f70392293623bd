// The user-mode services of the window layer that live with the designer:
// validation of the field losing the focus, drag and drop between the
// application's windows with automatic drag start, object cursors and
// input masks. The designer installs them at start-up; until it does the
// layer validates through its own pending field and nothing is dragged,
// no cursor is set and no mask is applied.
#pragma once

#include "platform/user/user.h"

struct WndUserModeRoutines {
  int (*setPendingField)(HWND field, LONG extra);
  int (*validatePendingField)(HWND focus, BOOL forget);
  BOOL (*isValidating)();
  BOOL (*isOnValidateStack)(HWND window);
  HWND (*validatingWindow)();
  void (*resetValidateStack)();
  // Drag detection of an object's window: TRUE when it swallowed the
  // message (result holds the answer).
  BOOL (*dragDetect)(LRESULT* result, HWND object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Tracking for the capture holder while a drag runs: TRUE when consumed.
  BOOL (*dragTrack)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Sets the object's cursor; TRUE when it set one.
  BOOL (*setItemCursor)(HWND window);
  // An edit message through the field's input mask: TRUE when handled.
  BOOL (*inputMaskFormat)(LRESULT* result, HWND window, HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                          WORD type);
};

// Installs the routines; null entries (or a null record) keep the least answers.
void WndInstallUserModeServices(const WndUserModeRoutines* routines);
const WndUserModeRoutines& WndUserModeServices();
