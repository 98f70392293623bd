// The engine's side of the window layer's callback registry: what it
// registers in each slot, the life of a running window's data (its
// variable block, TVM_Destroy, the live-window count), field validation,
// item events, drag and drop, and the messages that the layer's router
// hands back for tables and design windows.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Registry and start-up.
void RunRegisterHostCallbacks();
BOOL RunHostStartup(BOOL flag);
void RunHostShutdown();
// The check-mark bitmaps of table cells (101, 102, 103), 0 when missing.
HBITMAP RunHostCheckBitmap(int which);

// Slot 0.
BOOL RunHostPreFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window data.
BOOL RunHostCreateWindowData(HWND window, LPARAM createParams);
void RunHostWindowDestroyed(HWND window);
// A top-level item window of the run came to life (the layer's creation).
void RunHostTopLevelCreated(HWND window);
BOOL RunInitWindowVariables(HWND window, HITEM item, FARADDR block);
void RunFreeWindowVariables(HITEM item, FARADDR block);
// The window's locked variable block (its parameters among them); 0 when
// it has none.
FARADDR RunWindowInstanceData(HWND window);
// Instances of a container item that are alive now (design and user mode).
int RunItemInstanceCount(HITEM item);
// Forgets every live window and instance (a run's end in tests).
void RunResetLiveWindows();

// Window tests.
BOOL RunIsAppWindow(HWND window);
HWND RunNearestItemWindow(HWND window);
BOOL RunHasSysMenuOrMdiChild(HWND window);
WORD RunOutlineIfNotCurrent(WORD outline);

// Fields and item events (slots 4, 21, 30, 32, 14).
BOOL RunHostValidateField(HWND field, HWND focus, LONG row);
LONG RunHostItemQuery(HWND window, WORD kind);
void RunHostTruncateText(LPSTR text, WORD length);
int RunTruncateTextFor(LPSTR text, WORD limit);
LONG RunHostItemEvent(HWND window, WORD kind, WORD word, LONG value);
LONG RunHostEvent(HWND window, WORD kind, WORD a, WORD b, WORD c, WORD d);
BOOL RunHostDragDrop(WORD kind, HWND source, DWORD point, HWND target);
// The drop-files pair of the WM_DROPFILES being dispatched.
HWND RunDropFilesWindow();
HANDLE RunDropFilesHandle();

// Messages handed back by the layer's router.
BOOL RunHostRunWindowMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunHostDesignWindowMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunHostDesignFormMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunHostDesignControlMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunHostMdiClientFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RunHostDesignPermission(HWND window, WORD kind);
// Slots 16, 27, 34, 40 and 41.
LONG RunHostPrintObject(HWND window, HDC printer, const RECT* rect);
BOOL RunHostRowValidate(HWND table, LONG row);
void RunHostFormShown(HWND window, BOOL shown);
BOOL RunHostInputMask(HWND window, LPSTR buffer, int size);
BOOL RunHostControlMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Design gestures (slots 3, 6, 7, 9, 12, 15, 26) and tools (37, 39).
HWND RunHostCreateObject(HWND parent, WORD type, const RECT* placement);
LONG RunHostObjectChanged(HWND window);
LONG RunHostFormChanged(HWND topLevel);
LONG RunHostColumnShiftClick(HWND column);
BOOL RunHostEditCommitted(HWND window, LPCSTR text, WORD flag);
LONG RunHostGeometryChanged(HWND window);
void RunHostSelectionMoved(HWND container, LONG value);
LONG RunHostTabOrder(HWND window, WORD kind, HWND target, LPBYTE list, WORD count);
BOOL RunHostToolQuery(WORD type, WORD sub, WORD kind, WORD size, void* answer);
// The cursor while the wait cursor is on (slot 25; the mouse message in
// the high word of hit asks for the hourglass), and scroll ranges (28, 33).
BOOL RunHostWaitCursor(HWND window, LPARAM hit);
BOOL RunHostSetCursor(HWND window, WPARAM under, LPARAM hit);
void RunHostScrollExtent(HWND form, WORD* width, WORD* height);
void RunHostScrollRange(HWND bar, int* minimum, int* maximum, int* line, int* page);

// Language messages of the host side.
constexpr UINT TVM_AnyEdit = 0x2004;
constexpr UINT TVM_FieldEdit = 0x2005;
constexpr UINT TVM_Click = 0x2006;
constexpr UINT TVM_DoubleClick = 0x2009;
constexpr UINT TVM_Print = 0x2013;
constexpr UINT TVM_RowValidate = 0x201D;
constexpr UINT TVM_Activate = 0x2041;
constexpr UINT TVM_CustControlCmd = 0x2039;
