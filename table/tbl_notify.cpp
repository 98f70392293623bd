// Owner notifications, hook slots, table flags and the focus frame.
#include "table/tbl_internal.h"

// Works out an id for the event, then hands it to the notify hook if there is one, or else to the
// parent as WM_COMMAND. A table marked TBF5_Quiet reports nothing. A window without an instance
// can still notify its parent.
void TblNotifyOwner(HWND table, WORD code, LONG windowOrRow) {
  TblInstance* inst = TblGetInstance(table);
  if (inst && (inst->flags5 & TBF5_Quiet)) return;
  // The id is read as a signed short, so column windows give negative values: the first column,
  // 0x8000, arrives as -32768. Zero, a negative value or a dead window gives -1.
  int id = code == TBN_RowDiscarded ? static_cast<int>(windowOrRow)
           : windowOrRow > 0 && IsWindow(static_cast<HWND>(windowOrRow))
               ? static_cast<short>(GetWindowWord(static_cast<HWND>(windowOrRow), GWW_ID))
               : -1;
  if (auto hook = inst ? inst->hook<TblNotifyHook>(TBL_HookNotify) : nullptr) {
    hook(table, code, id);
    return;
  }
  if (HWND parent = GetParent(table))
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(table, code));
}

// Answers FALSE for a window without an instance, for the two slots that don't exist and for
// numbers outside 0 to 29.
BOOL TblSetHook(HWND table, int slot, FARPROC proc) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || slot < 0 || slot >= TBL_HookSlotCount || slot == 13 || slot == 14) return FALSE;
  inst->hooks[slot].set(proc);
  return TRUE;
}

FARPROC TblGetHook(HWND table, int slot) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || slot < 0 || slot >= TBL_HookSlotCount || slot == 13 || slot == 14) return nullptr;
  return inst->hooks[slot].get();
}

namespace {
struct FlagPlace {
  WORD flag;
  int byte;  // 1..4
  BYTE bit;
};
// A flag without a row here is ignored by TblSetTableFlags and TblQueryTableFlags alike.
constexpr FlagPlace kFlagPlaces[] = {
    {TBL_Flag_SizableCols, 1, TBF1_SizableCols},
    {TBL_Flag_MovableCols, 1, TBF1_MovableCols},
    {TBL_Flag_ShowVScroll, 2, TBF2_ShowVScroll},
    {TBL_Flag_EditRightButton, 2, TBF2_EditRightButton},
    {TBL_Flag_EditInsertKey, 2, TBF2_EditInsertKey},
    {TBL_Flag_AdjustableSplit, 3, TBF3_AdjustableSplit},
    {TBL_Flag_EditKeepSelection, 3, TBF3_EditKeepSelection},
    {TBL_Flag_SelectableCols, 1, TBF1_SelectableCols},
    {TBL_Flag_HScrollByCols, 3, TBF3_HScrollByCols},
    {TBL_Flag_GrayedHeaders, 3, TBF3_GrayedHeaders},
    {TBL_Flag_ShowWaitCursor, 4, TBF4_ShowWaitCursor},
    {TBL_Flag_SuppressRowLines, 4, TBF4_SuppressRowLines},
    {TBL_Flag_SingleSelection, 4, TBF4_SingleSelection},
    {TBL_Flag_SuppressLastColLine, 4, TBF4_SuppressLastColLine},
    {TBL_Flag_EditLeftJustify, 2, TBF2_EditLeftJustify},
};
BYTE& FlagByte(TblInstance* inst, int n) {
  return n == 1 ? inst->flags1 : n == 2 ? inst->flags2 : n == 3 ? inst->flags3 : inst->flags4;
}
}  // namespace

// Changes just the flags whose state differs from the request. FALSE means the edit couldn't be
// ended and nothing was changed.
BOOL TblSetTableFlags(HWND table, WORD flags, BOOL on) {
  if ((flags & (TBL_Flag_ShowVScroll | TBL_Flag_EditKeepSelection | TBL_Flag_HScrollByCols)) && !TblEndEdit(table))
    return FALSE;
  TblInstance* inst = TblGetInstance(table);
  for (const FlagPlace& p : kFlagPlaces) {
    if (!(flags & p.flag)) continue;
    BYTE& b = FlagByte(inst, p.byte);
    bool now = b & p.bit;
    if (now == static_cast<bool>(on)) continue;
    // The old selection is cleared while the old mode still holds, before the bit flips. The
    // instance is then fetched again, and the byte reference after it, as the earlier ones may be
    // out of date.
    if (p.flag == TBL_Flag_SingleSelection && inst->live()) {
      TblClearSelection(table, 0);
      inst = TblGetInstance(table);
    }
    BYTE& again = FlagByte(inst, p.byte);
    again = static_cast<BYTE>(on ? again | p.bit : again & ~p.bit);
    // Single selection starts with the focus row selected. The flag is set in the row set and the
    // highlight inverted to match it on screen.
    if (p.flag == TBL_Flag_SingleSelection && on && inst->live()) {
      RowSetChangeFlags(inst->rows(), inst->focusRow, ROW_Selected, TRUE);
      TblInvertRowHighlight(table, 0, inst->focusRow);
      inst = TblGetInstance(table);
    }
  }
  // The view gets the whole requested mask, even if every flag already had the wanted state.
  if (auto m = inst->method<TblViewFlagsChanged>(TVM_FlagsChanged)) m(table, flags, on);
  return TRUE;
}

// TRUE if at least one of the given flags is set, not all: asking for 0x0003 with only
// TBL_Flag_MovableCols on gives TRUE.
BOOL TblQueryTableFlags(HWND table, WORD flags) {
  TblInstance* inst = TblGetInstance(table);
  for (const FlagPlace& p : kFlagPlaces)
    if ((flags & p.flag) && (FlagByte(inst, p.byte) & p.bit)) return TRUE;
  return FALSE;
}

// Mode 1 shows the frame, 0 hides it and -1 draws it again during a paint. The view method
// receives no mode, so one call serves all three, and requests that match the present state must
// stop early.
void TblFocusFrame(HWND table, HDC dc, int mode) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst) return;
  bool shown = inst->flags1 & TBF1_FocusShown;
  if ((mode == 1 && shown) || (mode == 0 && !shown) || (mode == -1 && !shown)) return;
  // The state is recorded before the visibility test below, so it stays right even when a hidden
  // row or window means nothing is drawn.
  if (mode == 1) inst->flags1 |= TBF1_FocusShown;
  if (mode == 0) inst->flags1 &= ~TBF1_FocusShown;
  WORD flags = 0;
  if (RowSet* rs = inst->rows()) RowSetGetFlags(rs, inst->focusRow, &flags);
  if ((flags & ROW_Hidden) || !IsWindowVisible(table)) return;
  if (auto m = inst->method<TblViewFocusFrame>(TVM_FocusFrame)) m(table, dc);
}

int TblCellChangeAllowed(HWND table, WORD oldColumn, short oldRow, WORD newColumn, short newRow) {
  TblInstance* inst = TblGetInstance(table);
  auto hook = inst ? inst->hook<TblValidateHook>(TBL_HookValidate) : nullptr;
  int answer = hook ? hook(table, oldColumn, oldRow, newColumn, newRow) : 1;
  // The hook may have destroyed the table, so the instance is looked up again before the answer is
  // stored.
  if ((inst = TblGetInstance(table))) inst->lastValidation = static_cast<short>(answer);
  return answer;
}

BOOL TblRowChangeAllowed(HWND table, short oldRow, short newRow) {
  return TblCellChangeAllowed(table, 0, oldRow, 0, newRow) != 0;
}
