// The system's colour, font, Open and Save As dialogs for the running
// application: its top-level windows are disabled while one runs.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

BOOL TevDlgChooseColor(HWND owner, LONG* colour);
BOOL TevDlgChooseFont(HWND owner, HSTRING* face, LONG* size, LONG* enhancement, LONG* colour);
BOOL TevDlgOpenFile(HWND owner, LPCSTR title, LONG filters, LONG filterCount, LONG* filterIndex, HSTRING* path,
                    HSTRING* name);
BOOL TevDlgSaveFile(HWND owner, LPCSTR title, LONG filters, LONG filterCount, LONG* filterIndex, HSTRING* path,
                    HSTRING* name);
