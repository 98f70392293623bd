/*
 * Routes the pending-field, validation, drag, cursor and input-mask services through one
 * replaceable set of routines. The set starts with least answers built on the layer's own pending
 * field and validation stack. The Fed functions look up their routine at each call, so a later
 * installation takes effect at once.
 */
#include "windows/user_mode_services.h"

#include "model/routine_table.h"
#include "windows/control_procs.h"
#include "windows/containers.h"
#include "windows/fed_validating.h"

namespace {

// The least answers: the layer's own pending field and validation stack.
int LeastSetPending(HWND field, LONG extra) {
  LONG old = 0;
  HWND pending = WndGetPendingField(&old);
  // Setting the same field with the same extra again skips validation; another field, or another
  // extra on the same field, must first get the old one validated. A refusal returns 0 before the
  // new field is recorded.
  if (pending && (pending != field || old != extra) && !FrmValidatePending(field)) return 0;
  WndSetPendingField(field, extra);
  return 1;
}

int LeastValidatePending(HWND focus, BOOL forget) {
  LONG value = 0;
  HWND pending = WndGetPendingField(&value);
  int ok = FrmValidatePending(focus);
  // Validation may itself change the pending field, so it is cleared only if the window noted
  // before the call is still pending; a newly set one survives.
  if (ok && forget && pending && WndGetPendingField(&value) == pending) WndClearPendingField();
  return ok;
}

BOOL LeastIsValidating() { return FrmPendingPairDepth() > 0; }
BOOL LeastOnStack(HWND window) { return FrmPendingPairStacked(window); }
// This is the focus window even when no validation is running.
HWND LeastValidatingWindow() { return GetFocus(); }
void LeastReset() {}
// The four No routines answer FALSE and leave the result untouched.
BOOL NoDrag(LRESULT*, HWND, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL NoTrack(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL NoCursor(HWND) { return FALSE; }
BOOL NoMask(LRESULT*, HWND, HWND, UINT, WPARAM, LPARAM, WORD) { return FALSE; }

// The order must follow the structure's fields; LeastOnStack and NoCursor share a signature, so
// swapping them would still compile.
const WndUserModeRoutines kLeast{LeastSetPending, LeastValidatePending, LeastIsValidating, LeastOnStack,
                                 LeastValidatingWindow, LeastReset, NoDrag, NoTrack, NoCursor, NoMask};
WndUserModeRoutines services = kLeast;

}  // namespace

void WndInstallUserModeServices(const WndUserModeRoutines* r) {
  if (!r) {
    services = kLeast;
    return;
  }
  TakeRoutine(services.setPendingField, r->setPendingField, kLeast.setPendingField);
  TakeRoutine(services.validatePendingField, r->validatePendingField, kLeast.validatePendingField);
  TakeRoutine(services.isValidating, r->isValidating, kLeast.isValidating);
  TakeRoutine(services.isOnValidateStack, r->isOnValidateStack, kLeast.isOnValidateStack);
  TakeRoutine(services.validatingWindow, r->validatingWindow, kLeast.validatingWindow);
  TakeRoutine(services.resetValidateStack, r->resetValidateStack, kLeast.resetValidateStack);
  TakeRoutine(services.dragDetect, r->dragDetect, kLeast.dragDetect);
  TakeRoutine(services.dragTrack, r->dragTrack, kLeast.dragTrack);
  TakeRoutine(services.setItemCursor, r->setItemCursor, kLeast.setItemCursor);
  TakeRoutine(services.inputMaskFormat, r->inputMaskFormat, kLeast.inputMaskFormat);
}

const WndUserModeRoutines& WndUserModeServices() { return services; }

BOOL FedIsValidating() { return services.isValidating(); }
HWND FedGetValidatingWindow() { return services.validatingWindow(); }
BOOL FedIsOnValidateStack(HWND window) { return services.isOnValidateStack(window); }
void FedResetValidateStack() { services.resetValidateStack(); }
int FedSetPendingField(HWND field, LONG extra) { return services.setPendingField(field, extra); }
int FedValidatePendingField(HWND focus, BOOL forget) { return services.validatePendingField(focus, forget); }
