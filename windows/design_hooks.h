// Design-mode hooks of MDI clients and table windows, and the designer's
// routines they call. The designer installs its routines; until it does,
// each answers as if no design window were open and nothing selected.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

struct WndDesignerRoutines {
  BOOL (*tabOrderMode)();                    // clicks are ignored while TRUE
  BOOL (*endEditing)(HWND window);           // ends an in-place edit; FALSE: do not act
  BOOL (*isSelected)(HWND window);
  void (*selectObject)(HWND window, BOOL add);
  void (*setColumnSelected)(HWND column, BOOL on);
  BOOL (*showsSelectionMark)(HWND window);
  void (*paintSelectionMark)(HWND window);
  void (*invalidateEdgeStrips)(HWND window, const RECT* oldClient, const RECT* newClient);
  void (*invalidateFrameBand)(HWND window);
  BOOL (*tableDesignHook)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL (*tablePaintMark)(HWND table, HDC dc);
  // The designer's hooks of a new table window (FedAttachTableHooks).
  void (*attachTableHooks)(HWND table, BOOL run, BOOL selected, WORD type);
  // The design-mode filter of forms, MDI windows and accessory frames
  // (FedDesignModeFilter): TRUE when it finished the message.
  BOOL (*designModeFilter)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Paints a design window (FedPaintDesignWindow).
  void (*paintDesignWindow)(const RECT* paint, HDC dc, HWND window);
  // Design-mode procedure of controls (FedChildDesignProc).
  LRESULT (*childDesignProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC base, HWND object);
  // Places a design combo box's list under its box; least: where its box put it.
  void (*placeComboList)(HWND combo);
  // Paints a disabled text grayed; least: none, the base class paints it.
  void (*paintGrayText)(HWND window, HDC dc);
  // The class style recorded for an object's type; 0 when none was.
  WORD (*classStyle)(HWND object);
  // A line object between two points in the context's text colour; without
  // keepColour (no colour was set for it) in the window-text colour.
  // Least: drawn plainly in its width.
  void (*drawLine)(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour);
  // A printed line: black, of the style's border width; least: the
  // context's pen.
  void (*drawFrameLine)(HDC dc, POINT end, POINT start, DWORD style);
  // The size bar along a docked form tool bar's inner edge, on its whole
  // window (FedDrawSizeBar); least: its border in the bar brush.
  void (*drawSizeBar)(HWND toolBar, WORD side, BOOL highlighted);
  // The grab handles a design window shows, put back on top of its
  // children after they were restacked; least: no handles.
  void (*raiseGrabHandles)(HWND window);
};

// Installs the designer's routines; null entries (or a null record) keep
// the least answers.
void WndInstallDesignerRoutines(const WndDesignerRoutines* routines);
const WndDesignerRoutines& WndDesigner();

// TRUE when the message is finished, with its answer in result.
BOOL WndMdiClientDesignHook(LRESULT* result, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
void WndInstallTableDesignHooks(HWND table);
LRESULT WndTableDesignNotify(HWND table, WORD notification, int columnId);
BOOL WndTableDesignScroll(HWND table, POINT* delta, RECT* rect);

void WndPlaceComboList(HWND combo);
// Answers WM_PAINT of a disabled text grayed; FALSE (nothing painted) when
// no painter is installed.
BOOL WndPaintGrayText(HWND window);
WORD WndRecordedClassStyle(HWND object);
void WndDrawLineObject(HDC dc, POINT end, POINT start, DWORD style, BOOL keepColour);
void WndDrawFrameLine(HDC dc, POINT end, POINT start, DWORD style);
void WndDrawToolBarSizeBar(HWND toolBar, WORD side, BOOL highlighted);

// What a design window shows without the designer: its palette, the grid
// when its grid flag is on and no tiled child covers it, its drawn objects.
void WndPaintDesignWindowLeast(const RECT* paint, HDC dc, HWND window);
