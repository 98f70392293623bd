// What the host side asks of the environment around a run (the outline
// frame, the designer, the built-ins' handlers of posted messages). The
// shell installs these at start-up; without them each answers as an
// environment with nothing open does.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// The design events that reach the outline frame: a gesture's bracket
// (begin, end), a click on a selected object, a message the designer does
// not handle on a design object (the message in the third word; Enter
// comes as its own kind, whose menu opens at the object's centre) and a
// tool change (10).
constexpr WORD kDesignEventBegin = 1;
constexpr WORD kDesignEventEnd = 2;
constexpr WORD kDesignEventClicked = 4;
constexpr WORD kDesignEventObjectMessage = 8;
constexpr WORD kDesignEventToolChanged = 10;
constexpr WORD kDesignEventObjectKey = 4098;

struct RunShellServices {
  // Ends the outline's in-place line edit; FALSE when it cannot end.
  // boxShown tells whether a message box ran meanwhile.
  BOOL (*endLineEdit)(BOOL* boxShown);
  // The frame's pin hit test on a top-level design window.
  BOOL (*pinHitTest)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Tells the owner of a design window opened by the application.
  LONG (*notifyDesignOwner)(HWND window, WORD code, LPARAM value);
  // The end-of-Windows handling of the outline frame: the program's
  // shutdown clean-up.
  void (*endSession)();
  // A table's focus change that a field validation deferred, posted to its
  // top-level window as 0x300E (wParam the table, lParam what names it).
  void (*deferredFocusCell)(HWND table, LPARAM deferred);
  // A table window's own handler of message 0x2040 (the window query).
  LRESULT (*tableOwnMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The shell's design-window procedure, and its system commands for a
  // running table (as containers pass theirs to that procedure).
  BOOL (*designWindowProc)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*frameSysCommand)(LRESULT* result, HWND window, WPARAM wParam, LPARAM lParam);
  // A modeless dialog of the main loop registered (TRUE) or removed.
  void (*registerModeless)(HWND window, BOOL on);
  // The program's help at its contents (0x83FF on a design container).
  void (*helpContents)();
  // A design event of the layer for the outline frame (kinds below).
  LONG (*designEvent)(HWND window, WORD kind, WORD a, WORD b, WORD c, WORD d);
  // The built-ins' DDE window procedure.
  BOOL (*ddeWindowProc)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A window of the class editor (its dialog or its sample).
  BOOL (*isClassEditorWindow)(HWND window);
  // Shows the item's line in the outline's active view.
  void (*showItem)(HITEM item);
  // An item of the outline changed from a design window: the views redraw
  // its line, or all of it when its line count changed.
  void (*itemChanged)(WORD outline, HITEM item, BOOL linesChanged);
  // The designer moved the selection of a container (a value it keeps).
  void (*selectionMoved)(HWND container, LONG value);
  // A new custom control chooses its library file; FALSE drops it.
  BOOL (*chooseControlLibrary)(HITEM item);
  // The tab-order mode ended: the Tools box and the frame come back.
  void (*tabOrderEnded)(BOOL toolsWereHidden);
  // A running table's WM_CUT, WM_COPY, WM_PASTE or WM_CLEAR on its selected
  // rows (the table built-ins); FALSE when nothing handled it.
  BOOL (*tableEdit)(HWND table, UINT message);
  // A design-mode item window is being destroyed (its WM_DESTROY).
  void (*designWindowDestroyed)(HWND window);
  // A design window was activated (TRUE) or deactivated.
  void (*designWindowActivated)(HWND window, BOOL active);
  // A menu of a design window opens: the outline's commands show their state.
  void (*designMenuInitPopup)(HWND window, HMENU popup, BOOL systemMenu);
  // A design MDI child became active: a tool that follows another window closes.
  void (*designMdiChildActivated)(HWND window);
};

// The table is copied; empty routines keep their defaults.
void RunSetShellServices(const RunShellServices& services);
const RunShellServices& RunShell();
