// The designer's hooks of table windows: tables are a control of their
// own that the window layer does not subclass, so their messages and
// their columns' reach the host and the designer through the table's hook
// slots instead.
#pragma once

#include "platform/user/user.h"

// Installs the hooks of a new item table (run: it runs in user mode).
void FedAttachTableHooks(HWND table, BOOL run, BOOL selected, WORD type);
// The message pre-hooks (user and design mode): TRUE when the message is
// finished, with its answer in result.
BOOL FedTablePreHook(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FedTableDesignHook(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the table takes this mouse event itself (a column border, a
// title to move or select): never while a designer gesture runs.
BOOL FedTableClaimsMouse(HWND table, POINT point);
// A user-mode table notification as the language's messages to the
// column concerned and then to the table.
void FedTableNotify(HWND table, WORD notification, int columnId);
// Cell-focus hook: whether the focus may move to the new cell.
int FedTableFocusHook(HWND table, WORD oldColumn, short oldRow, WORD newColumn, short newRow);
