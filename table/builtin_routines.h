// What the table built-ins use of the other built-ins: string results,
// the clipboard copy, a field's text through its format, a window's
// repaint and a text's Number. The built-in library installs these
// routines at start-up; until it does no string result is set, nothing is
// copied or formatted, a repaint is asked of the window itself and a text
// gives the null Number.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

struct TblBuiltinRoutines {
  BOOL (*strSetText)(HSTRING* slot, LPCSTR text, DWORD length);  // LibStrSetText
  BOOL (*editCopyString)(LPCSTR text);                         // TevEditCopyString
  BOOL (*fmtStrToField)(HWND window, LPCSTR text, BOOL formatted);  // TevFmtStrToField
  BOOL (*invalidateWindow)(HWND window);                       // TevInvalidateWindow
  BYTE* (*strToNumber)(LPCSTR text, BYTE* result);             // TevStrToNumber
};

// Installs the routines; null entries (or a null record) keep the least answers.
void TblInstallBuiltinRoutines(const TblBuiltinRoutines* routines);
const TblBuiltinRoutines& TblBuiltins();
