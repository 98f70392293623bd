// The window manager: classes, windows, messages, input, timers, hooks,
// painting, system metrics and colours, with the Windows 3.x calls and
// behaviour. One task, one message queue.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/messages.h"
#include "platform/kernel/module.h"  // MAKEINTRESOURCE
#include "platform/user/user_constants.h"
#include "platform/user/window_styles.h"

typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
typedef BOOL (*PROPENUMPROC)(HWND, LPCSTR, HANDLE);
// Receives the window, the message, the timer's id and a tick count. The pointer travels in the
// lParam of the timer message, so a zero lParam there means the timer has no callback.
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef LRESULT (*HOOKPROC)(int, WPARAM, LPARAM);
typedef BOOL (*GRAYSTRINGPROC)(HDC, LPARAM, int);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Either a brush handle or a system colour index plus one. The added one keeps colour 0 apart
  // from a null brush, so COLOR_WINDOW, which is 5, is given as 6.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

// A timer, for example, fills it with its window (0 if it has none), WM_TIMER, its id in wParam,
// its callback in lParam, the tick count at the moment of the read and the cursor position.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

// The fields run in exactly the reverse order of CreateWindowEx's arguments, from param down to
// exstyle, so cy comes before cx and y before x. Filling the record by position in the order of
// the call would swap them.
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

// For WM_NCCALCSIZE with a true wParam, rgrc[0] arrives as the proposed window rectangle and
// leaves as the client rectangle, while rgrc[1] and rgrc[2] bring the old window and client
// rectangles. With a false wParam, lParam points at a single RECT instead.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};

// ---- classes -------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buf, int size);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);
// Class and window procedures are native pointers: GWL_WNDPROC and
// GCL_WNDPROC read and write them through these (the LONG forms hold only
// a token that these calls understand).
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
WNDPROC GetClassProc(HWND hwnd);
WNDPROC SetClassProc(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- windows -------------------------------------------------------------
HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                  HINSTANCE inst, void* param);
HWND CreateWindowEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE inst, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT cmd);
HWND GetLastActivePopup(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buf, int size);
int GetWindowTextLength(HWND hwnd);
HWND FindWindow(LPCSTR cls, LPCSTR name);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp);
BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lp);
HINSTANCE GetWindowInstance(HWND hwnd);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HWND SetSysModalWindow(HWND hwnd);
HWND GetSysModalWindow();
BOOL FlashWindow(HWND hwnd, BOOL invert);

// Position and size
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
HDWP BeginDeferWindowPos(int count);
// Go on with the handle this answers rather than the one passed in, since the set may move as it
// grows; 0 means that it failed and there is nothing to hand to EndDeferWindowPos.
HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP dwp);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
void GetWindowRect(HWND hwnd, RECT* r);
void GetClientRect(HWND hwnd, RECT* r);
void AdjustWindowRect(RECT* r, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD exstyle);
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
BOOL OpenIcon(HWND hwnd);
void CloseWindow(HWND hwnd);
UINT ArrangeIconicWindows(HWND parent);

// Window scroll bars (SB_HORZ, SB_VERT, SB_BOTH)
int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int which);
void SetScrollRange(HWND hwnd, int which, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int which, int* min, int* max);
void ShowScrollBar(HWND hwnd, int which, BOOL show);

// Properties
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);
int EnumProps(HWND hwnd, PROPENUMPROC proc);

// ---- messages ------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Queues the message and returns before it is handled, so an lParam that points at the caller's
// locals would be dead by the time the message is read.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wp, LPARAM lp);
void PostQuitMessage(int code);
// FALSE ends the message loop: WM_QUIT came, or the queue is empty and nothing can come, as on the
// manual clock without an idle hook or when the hook answers false.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// A timer message read without removal leaves its timer due, so the next read can yield it again.
// Removal counts the new period from the time of the read, and missed periods are not made up: a
// 100 ms timer due at 1100 and removed at 1350 is next due at 1450, with nothing for 1200 or 1300.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
// Call it before DispatchMessage. The character made from a key press becomes a message of its
// own, and the key message is left unchanged for the dispatch.
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
LONG GetMessageTime();
DWORD GetMessagePos();
LONG GetMessageExtraInfo();
BOOL InSendMessage();
void ReplyMessage(LRESULT result);
BOOL SetMessageQueue(int size);
void WaitMessage();
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();
HTASK GetCurrentTask();
HTASK GetWindowTask(HWND hwnd);
UINT RegisterWindowMessage(LPCSTR name);

// Timers
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
// Window and id must both match. A timer set without a window is killed with 0 and the id that
// SetTimer answered, because the id passed there is replaced. The caret's blink timer is kept
// apart and is not removed here, even under the same window and id. No generated WM_TIMER is left
// over, since these are made from the timer table when the queue is read.
BOOL KillTimer(HWND hwnd, UINT id);

// ---- input ---------------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int vk);
int GetAsyncKeyState(int vk);
void GetKeyboardState(BYTE* state);
void SetKeyboardState(const BYTE* state);
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);
BOOL SwapMouseButton(BOOL swap);

// Cursors
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name);
HICON LoadIcon(HINSTANCE inst, LPCSTR name);
// A bitmap of the module's resources: a black-and-white one is monochrome,
// any other compatible with the screen. 0 when there is none.
HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name);
// Answers the cursor it replaces. WaitCursor keeps that answer and sets it again when its scope
// ends, so nested scopes unwind in order.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
void SetCursorPos(int x, int y);
void GetCursorPos(POINT* pt);
void ClipCursor(const RECT* r);
void GetClipCursor(RECT* r);

// Carets
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
void ShowCaret(HWND hwnd);
// Hides add up in the caret's hide count, so two calls need two of ShowCaret before the caret is
// drawn again.
void HideCaret(HWND hwnd);
void SetCaretPos(int x, int y);
void GetCaretPos(POINT* pt);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// ---- hooks ---------------------------------------------------------------
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE inst, HTASK task);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp);
BOOL CallMsgFilter(MSG* msg, int code);
// The old calls: the hook chain handle is the HOOKPROC itself.
HOOKPROC SetWindowsHook(int kind, HOOKPROC proc);
BOOL UnhookWindowsHook(int kind, HOOKPROC proc);
// next points at the variable holding what SetWindowsHook answered, because the old chain is
// linked through the HOOKPROC itself and has no separate handle.
LRESULT DefHookProc(int code, WPARAM wp, LPARAM lp, HOOKPROC* next);

// ---- system metrics and colours ------------------------------------------
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
void SetSysColors(int count, const int* indexes, const COLORREF* colors);

// ---- painting -------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
void UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
// Pairs with GetDC, GetWindowDC and GetDCEx; a DC that came from BeginPaint is given back by
// EndPaint instead.
int ReleaseDC(HWND hwnd, HDC dc);
BOOL LockWindowUpdate(HWND hwnd);
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update_rgn, RECT* update);
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// A count of -1 takes str up to its terminating zero. With DT_CALCRECT nothing is drawn, and r is
// changed to the size the text needs.
int DrawText(HDC dc, LPCSTR str, int count, RECT* r, UINT flags);
BOOL GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int cx, int cy);
void MessageBeep(UINT type);

// ---- session -------------------------------------------------------------
BOOL ExitWindows(DWORD reserved, UINT code);
