// Live windows built from outline items, in design mode and in user mode:
// a top-level window with all its controls, or one control on its parent.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

#define WND_STATUSBAR_ID 32753
#define WND_TOOLBAR_ID 32754

// The window, 0 on failure (after its box), or 0xFFFF for an item that
// needs no window (group markers, table columns). Outline 0 with a parent
// means the parent's outline. parameters: the packed values of the
// window's parameters, or null.
HWND WndCreateItemWindow(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters);
// Every top-level window of the application: in user mode those created
// automatically at run time (dialog boxes are opened by the application),
// in design mode those visible at design time. The number made.
int WndCreateTopLevelWindows(WORD outline, BOOL run);

// A table window's column items and column windows made known to each
// other, with the columns' actions.
void WndCreateTableColumns(WORD outline, HITEM table, HWND window);

struct WndCreateItemRef;
// The item reference of a creation record, with a private copy of a custom
// control's data (its CCSIZE bytes of CCDATA; none without CCSIZE, unless
// allocateAnyway asks for an empty block). FALSE when the copy cannot be made.
BOOL WndLoadCustomData(WORD outline, HITEM item, WndCreateItemRef* ref, BOOL allocateAnyway);
void WndFreeCustomData(WndCreateItemRef* ref);

BOOL WndIsRadioLike(WORD outline, HITEM item, WORD type);
BOOL WndIsItemSelected(WORD outline, HITEM item);
// The box of a failed creation; answers 0.
HWND WndCreateFailed(UINT stringId);

// Creation state that the attribute appliers and the language's window
// built-ins read.
BOOL WndIsCreatingWindow();
HWND WndWindowBeingCreated();
void WndKeepCreatedWindowHidden();
WORD WndLastTypeCreated();
// Set around the creation of a design window the developer asked to see.
extern BOOL wndActivateDesignWindow;
// Added to the position of every created top-level window and control.
extern POINT wndCreateOffset;
