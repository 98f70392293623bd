// What the field, window-register and check opcodes need of the built-ins,
// the window layer, data access and the compiler's symbol table. Installed
// by them at start-up; with nothing installed the window manager's own
// calls answer, no SQL runs and no symbol is found.
#pragma once

#include "model/item.h"

struct RunHandlerServices {
  // LibGetItemText / LibGetItemTextLength: a field's text by its parent and
  // control id (a table cell for negative ids). The text is ended by a zero
  // within size; answers its length.
  int (*getItemText)(HWND parent, WORD id, LPSTR buffer, int size);
  int (*getItemTextLength)(HWND parent, WORD id);
  // LibSetWindowText: clipped to the field's maximum data length.
  BOOL (*setItemText)(HWND parent, WORD id, LPCSTR text);
  // WndSetRadioCheck: sets a check box or radio button (unchecking the
  // other radio buttons of its group).
  BOOL (*setRadioCheck)(HWND button, int check);
  // TevParentWindow: the parent, following the owner of top-level windows.
  HWND (*parentWindow)(HWND window);
  // DbGetYieldContext: the item whose code runs SQL now.
  HITEM (*sqlYieldContext)();
  // The control id or variable offset that a symbol (its symbol value) has
  // inside the window: FALSE when it has none there.
  BOOL (*symbolInWindow)(WORD symbol, HWND window, WORD* out);
  // A global variable of the compiled symbol table by name: its offset in
  // the globals and its value kind; FALSE when there is none.
  BOOL (*globalByName)(LPCSTR name, WORD* offset, BYTE* kind);
};
void RunSetHandlerServices(const RunHandlerServices* services);  // null: the defaults
const RunHandlerServices& RunHandlers();

// Set by TevFmtKeepMask, cleared when a run stops: GETFSTR keeps the input
// mask's literal characters.
extern BOOL RunKeepFieldMask;
