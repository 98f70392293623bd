// What the built-ins need of the shell, the compiler and the window layer,
// installed by the shell at start-up. The built-ins sit below those layers,
// so they reach them only through these routines; with nothing installed
// each answers as a program with no shell, no compiler and no item windows
// does, which is what the built-ins' own tests start from.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

struct LibShellServices {
  // The main loop's processing of one message (MaiTranslateMessage).
  LRESULT (*translateMessage)(MSG* msg) = nullptr;
  // MaiPeekMessageWait: with wait set, returns once a message is queued.
  BOOL (*peekMessageWait)(BOOL wait) = nullptr;
  // MaiPostToAppActions: the mark for the application's own windowless posts.
  BOOL (*postToAppActions)(UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // MaiDisableAppWindows: mode 0 disables (answers the list), 1 re-enables.
  HLOCAL (*disableAppWindows)(HWND except, int mode, HLOCAL list) = nullptr;
  // The outline frame (0xFFFF until it is made), its MDI client and its
  // "outline" accelerators.
  HWND (*outlineFrame)() = nullptr;
  HWND (*mdiClient)() = nullptr;
  HACCEL (*outlineAccelerators)() = nullptr;
  BOOL (*slowAnimate)() = nullptr;  // the frame's Slow Animate mode
  BOOL (*quietStart)() = nullptr;   // started with -T
};
void LibSetShellServices(const LibShellServices& services);

// What a window template is, as the window layer reads its item.
enum LibTemplateKind : int {
  kTemplateNone = 0,       // not a window template
  kTemplateTopLevel = 1,   // form, table window, MDI window, query table window
  kTemplateMdiChild = 2,   // a window defined as an MDI child
  kTemplateDialog = 3,     // a dialog box
};
struct LibTemplateInfo {
  int kind = kTemplateNone;
  int dialogType = 0;            // dialog boxes: 0 Modal, 1 Modeless, 2 System Modal
  BOOL hasParameters = FALSE;    // it has Window Parameters
  BOOL singleInstance = FALSE;   // the outline forbids a second window of it
  WORD instances = 0;            // live run-time windows of it
};

struct LibWindowServices {
  // The window layer's creation from the outline item (run mode), with the
  // trailing window parameters; 0 on failure.
  HWND (*createWindow)(HITEM tmpl, HWND parent, const void* params) = nullptr;
  BOOL (*templateInfo)(HITEM tmpl, LibTemplateInfo* info) = nullptr;
  BOOL (*isMdiWindow)(HWND window) = nullptr;
  // An item window of the running application (WndIsOwnWindow).
  BOOL (*isItemWindow)(HWND window) = nullptr;
  // Looks a name up in the scope of the running statement (the compiler's
  // CmpLookupAtCurrentItem): the template it names, 0 when none.
  HITEM (*lookupTemplate)(LPCSTR name) = nullptr;
  // A table window's focus cell (the table built-ins' TevTblQueryFocus).
  BOOL (*tableFocus)(HWND table, LONG* row, HWND* column) = nullptr;
  // Whether a table has a row with the flags on and off (TevTblAnyRows).
  BOOL (*tableAnyRows)(HWND table, LONG on, LONG off) = nullptr;
};
void LibSetWindowServices(const LibWindowServices& services);

// The installed routines, or their least forms.
LRESULT LibTranslateMessage(MSG* msg);
BOOL LibPeekMessageWait(BOOL wait);
BOOL LibPostToAppActions(UINT message, WPARAM wParam, LPARAM lParam);
HLOCAL LibDisableAppWindows(HWND except, int mode, HLOCAL list);
HWND LibOutlineFrame();
HWND LibMdiClient();
HACCEL LibOutlineAccelerators();
BOOL LibSlowAnimate();
BOOL LibQuietStart();
HWND LibCreateItemWindow(HITEM tmpl, HWND parent, const void* params);
BOOL LibGetTemplateInfo(HITEM tmpl, LibTemplateInfo* info);
BOOL LibIsMdiWindow(HWND window);
BOOL LibIsItemWindow(HWND window);
HITEM LibLookupTemplate(LPCSTR name);
BOOL LibTableFocus(HWND table, LONG* row, HWND* column);
BOOL LibTableAnyRows(HWND table, LONG on, LONG off);
