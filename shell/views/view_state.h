// The frame-wide state of the outline views: one value each for the
// process, read and written by the views, the frame and the line editor.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

extern HWND hwndMDIClient;        // the client the views live in
extern HWND hwndActiveView;       // 0 while no view is active
extern HWND hwndMainView;         // never closes
extern HWND hwndCurObjectView;    // the view that shows the current object
extern HITEM hItemCurWindow;      // the window item of the current object
extern HWND inPlaceEdit;          // the open line editor (0: none)
extern HWND hwndEditView;         // the view that holds it
extern BOOL inViewPaint;
extern int hScrollRepeat;         // held horizontal arrow steps
extern BOOL destroyingLineEditor;
extern BOOL loadingApplication;
// Set while a section-view switch runs: activation then leaves the
// current-object view alone.
extern BOOL sectionViewSwitching;
// The item whose attribute menu is open, and the item whose attribute is
// being edited in an attribute box (with the view that holds the box).
extern HITEM hItemAttrMenu;
extern HITEM hItemAttrBox;
extern HWND hwndAttrBoxView;

// Starts the in-place edit of an item's whole line (the line editor's;
// null until it is connected): Tab on a line with a value.
extern BOOL (*oedEditItemWhole)(HWND view, HITEM item);

// The pointer handling of the views (the frame's; null until connected):
// mouse messages of the active view, its cursor over the client area, and
// the tick of a drag's timer.
extern LRESULT (*oedViewMouse)(HWND view, UINT message, WPARAM wParam, LPARAM lParam);
extern BOOL (*oedViewSetCursor)(HWND view);
extern void (*oedViewDragTick)(HWND view);

// What the frame shows of the current item after the active view changed
// its selection: the status bar's path, the tool bar and the section views
// that follow (the frame's; null until connected).
extern void (*oedRefreshFrameParts)();
// A line's marks changed in a view (the frame's; null until connected):
// an Undo of a paste no longer knows the pasted items.
extern void (*oedMarksToggled)();

// Resets every value above (program start, tests).
void OedResetViewState();
