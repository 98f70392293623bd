/*
 * Routes questions about the pending field, validation, dragging, cursors and input masks through
 * one table of routines. The table starts with the least answers, and WndInstallRunPieces replaces
 * them slot by slot. The Fed functions call through the table without testing for null, which
 * works because no slot is ever left empty.
 */
#include "windows/run_pieces.h"

#include "windows/control_procs.h"
#include "windows/containers.h"
#include "windows/fed_validating.h"

namespace {

// The least answers: the layer's own pending field and validation stack.
int LeastSetPending(HWND field, LONG extra) {
  LONG old = 0;
  HWND pending = WndGetPendingField(&old);
  // A different pending field, or the same one with another extra, must validate first. If that
  // fails, 0 is returned and the new field is not recorded.
  if (pending && (pending != field || old != extra) && !FrmValidatePending(field)) return 0;
  WndSetPendingField(field, extra);
  return 1;
}

int LeastValidatePending(HWND focus, BOOL forget) {
  LONG value = 0;
  HWND pending = WndGetPendingField(&value);
  int ok = FrmValidatePending(focus);
  // Validation may itself have made another field pending, so the entry is cleared only if it is
  // still the one seen before.
  if (ok && forget && pending && WndGetPendingField(&value) == pending) WndClearPendingField();
  return ok;
}

BOOL LeastIsValidating() { return FrmPendingPairDepth() > 0; }
BOOL LeastOnStack(HWND window) { return FrmPendingPairStacked(window); }
HWND LeastValidatingWindow() { return GetFocus(); }
void LeastReset() {}
BOOL NoDrag(LRESULT*, HWND, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL NoTrack(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return FALSE; }
BOOL NoCursor(HWND) { return FALSE; }
BOOL NoMask(LRESULT*, HWND, HWND, UINT, WPARAM, LPARAM, WORD) { return FALSE; }

// The initialisers go by position and must follow the field order of WndRunPieceRoutines.
const WndRunPieceRoutines kLeast{LeastSetPending, LeastValidatePending, LeastIsValidating, LeastOnStack,
                                 LeastValidatingWindow, LeastReset, NoDrag, NoTrack, NoCursor, NoMask};
WndRunPieceRoutines pieces = kLeast;

template <class F>
void Take(F& slot, F from, F least) {
  slot = from ? from : least;
}

}  // namespace

// A call replaces the whole set: a slot that is null in r goes back to its least answer, even if
// an earlier call had filled it.
void WndInstallRunPieces(const WndRunPieceRoutines* r) {
  if (!r) {
    pieces = kLeast;
    return;
  }
  Take(pieces.setPendingField, r->setPendingField, kLeast.setPendingField);
  Take(pieces.validatePendingField, r->validatePendingField, kLeast.validatePendingField);
  Take(pieces.isValidating, r->isValidating, kLeast.isValidating);
  Take(pieces.isOnValidateStack, r->isOnValidateStack, kLeast.isOnValidateStack);
  Take(pieces.validatingWindow, r->validatingWindow, kLeast.validatingWindow);
  Take(pieces.resetValidateStack, r->resetValidateStack, kLeast.resetValidateStack);
  Take(pieces.dragDetect, r->dragDetect, kLeast.dragDetect);
  Take(pieces.dragTrack, r->dragTrack, kLeast.dragTrack);
  Take(pieces.setItemCursor, r->setItemCursor, kLeast.setItemCursor);
  Take(pieces.inputMaskFormat, r->inputMaskFormat, kLeast.inputMaskFormat);
}

const WndRunPieceRoutines& WndRunPieces() { return pieces; }

BOOL FedIsValidating() { return pieces.isValidating(); }
HWND FedGetValidatingWindow() { return pieces.validatingWindow(); }
BOOL FedIsOnValidateStack(HWND window) { return pieces.isOnValidateStack(window); }
void FedResetValidateStack() { pieces.resetValidateStack(); }
int FedSetPendingField(HWND field, LONG extra) { return pieces.setPendingField(field, extra); }
int FedValidatePendingField(HWND focus, BOOL forget) { return pieces.validatePendingField(focus, forget); }
