/*
 * Keeps one table of routines for the table built-ins, filled at first with fallbacks that do
 * little. Installing passes each given entry through TakeRoutine with its fallback; a null record
 * stands for the fallbacks themselves. TblBuiltins returns a reference to the live table, so a
 * later installation shows through it.
 */
#include "table/builtin_routines.h"

#include "model/routine_table.h"
#include "platform/numlib/number.h"

namespace {
BOOL NoString(HSTRING*, LPCSTR, DWORD) { return FALSE; }
BOOL NoCopy(LPCSTR) { return FALSE; }
BOOL NoField(HWND, LPCSTR, BOOL) { return FALSE; }
BOOL Repaint(HWND window) {
  if (!IsWindow(window)) return FALSE;
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}
// The buffer is the caller's and must have room for a NUMBER; the text is ignored.
BYTE* NullNumber(LPCSTR, BYTE* result) {
  NumSetNull(reinterpret_cast<NUMBER*>(result));
  return result;
}

constexpr TblBuiltinRoutines kLeast{NoString, NoCopy, NoField, Repaint, NullNumber};
TblBuiltinRoutines installed = kLeast;
}  // namespace

void TblInstallBuiltinRoutines(const TblBuiltinRoutines* r) {
  const TblBuiltinRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.strSetText, from.strSetText, kLeast.strSetText);
  TakeRoutine(installed.editCopyString, from.editCopyString, kLeast.editCopyString);
  TakeRoutine(installed.fmtStrToField, from.fmtStrToField, kLeast.fmtStrToField);
  TakeRoutine(installed.invalidateWindow, from.invalidateWindow, kLeast.invalidateWindow);
  TakeRoutine(installed.strToNumber, from.strToNumber, kLeast.strToNumber);
}

const TblBuiltinRoutines& TblBuiltins() { return installed; }
