/*
 * Checks the pending field before another takes its place or the focus moves on. Both entry points
 * first drop a dead pending field through LivePending, then ask FrmValidatePending unless the
 * field is already validated or on the stack of running validations. That stack keeps a validation
 * that moves the focus from starting itself again.
 */
#include "designer/run_validation.h"

#include "designer/object_flags.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"

namespace {

constexpr WORD kEventFieldEntered = 9;

bool Validated(HWND field) { return (WndGetPropWord(field, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED) != 0; }

// A pending field that is gone, or whose parent is minimised, is forgotten.
HWND LivePending(LONG* extra) {
  HWND pending = WndGetPendingField(extra);
  if (pending && (!IsWindow(pending) || IsIconic(GetParent(pending)))) {
    WndClearPendingField();
    return 0;
  }
  return pending;
}

}  // namespace

// Answers 0 only when the validation refuses, before the new field is stored. The entered event
// goes out ahead of the store, and an already validated field is replaced without it.
int FedRunSetPendingField(HWND field, LONG extra) {
  LONG old = 0;
  HWND pending = LivePending(&old);
  if (pending && Validated(pending)) {
    WndSetPendingField(field, extra);
    return 1;
  }
  if (field && FrmPendingPairStacked(field)) return 1;
  bool same = pending == field && old == extra;
  if (pending && !same && !FrmPendingPairStacked(pending)) {
    if (!FrmValidatePending(field)) return 0;
  }
  if (!pending || !same) {
    // The field entered shows its value for editing.
    if (field && IsWindow(field)) WndCallHost(field, kEventFieldEntered, LOWORD(extra), HIWORD(extra), 0, 0);
  }
  WndSetPendingField(field, extra);
  return 1;
}

int FedRunValidatePendingField(HWND focus, BOOL forget) {
  LONG value = 0;
  HWND pending = LivePending(&value);
  if (!pending) return 1;
  if (FrmPendingPairStacked(pending) || Validated(pending)) {
    // The focus put back on a field that failed keeps it pending.
    if (forget && focus != pending && WndGetPendingField(&value) == pending) WndClearPendingField();
    return 1;
  }
  int ok = FrmValidatePending(focus);
  // Read again because the validation may have set another field pending, which must stay.
  if (ok && forget && WndGetPendingField(&value) == pending) WndClearPendingField();
  return ok;
}

BOOL FedRunIsValidating() { return FrmPendingPairDepth() > 0; }
BOOL FedRunIsOnValidateStack(HWND window) { return FrmPendingPairStacked(window); }
HWND FedRunValidatingWindow() { return FrmPendingPairTop(); }
void FedRunResetValidateStack() { FrmResetPendingPairs(); }
