// What the rest of the system calls of the table window directly: class
// registration, the class test, the clearing of tables and a fill's row
// write. Everything
// else goes through the table's messages (table/tbl_messages.h).
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"
#include "windows/table_class.h"


// A view's set-up (table, old view kind, the instance's record field) and
// release routines, handed over by the view's class registration
// (instance, skip flag, class-name prefix, out set-up, out release).
typedef BOOL (*TblViewSetupProc)(HWND table, WORD oldKind, void** record);
typedef void (*TblViewReleaseProc)(HWND table, void* record);
typedef BOOL (*TblViewRegisterProc)(HINSTANCE instance, int skip, LPCSTR prefix, TblViewSetupProc* setup,
                                    TblViewReleaseProc* release);

BOOL TblRegisterClasses(HINSTANCE instance, int mode, LPCSTR className, int classExtra, int windowExtra,
                        int columnClassExtra, int columnWindowExtra, TblViewRegisterProc listView,
                        TblViewRegisterProc formView);
// Both table classes, as the window layer's class set-up registers them.
BOOL TblRegisterTableClasses(HINSTANCE instance);
BOOL TblListViewRegister(HINSTANCE instance, int skip, LPCSTR prefix, TblViewSetupProc* setup,
                         TblViewReleaseProc* release);
BOOL TblFormViewRegister(HINSTANCE instance, int skip, LPCSTR prefix, TblViewSetupProc* setup,
                         TblViewReleaseProc* release);


// Clears a table window (high word; not a window: every table window among
// the program's top-level windows), with sample values when the low word
// is TRUE: the table's last answer.
LONG TblClearWindow(DWORD fillAndWindow);

// Writes the texts of the context row's first count cells at once, as
// TBL_SetCellText for each would (a fill's fetched row).
BOOL TblSetRowTexts(HWND table, const LPCSTR* texts, int count);

// Message TBL_FetchRow for a row as sending it would answer: called
// straight when only the table's own procedure would see the message.
LRESULT TblFetchRowMessage(HWND table, short row);
