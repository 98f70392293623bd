// Outline views: MDI children of the outline frame that show the edited
// application's outline one line per item, indented by level, either whole
// or the subtree under one root item.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"
#include "shell/views/view_record.h"

constexpr char kOutlineViewClass[] = "Tarn:OutlChild";

LRESULT OEDCHILDWNDPROC(HWND view, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the view class (one window word of extra bytes).
BOOL OedRegisterViewClass(HINSTANCE instance);
// Creates a view as an MDI child of the client; the first view made on a
// client becomes the main view. 0 when the window cannot be made.
HWND OedCreateViewWindow(HWND mdiClient, LPCSTR title, const OedViewCreateParams& params, int x, int y, int cx,
                         int cy, LONG style);

// Lookups. Walks do nothing unless the current outline is the
// application's.
HITEM OedViewRoot(HWND view);
HITEM OedViewRemembered(HWND view);
BOOL OedIsOutlineView(HWND window, WORD kindMask);
HWND OedNextView(HWND window, UINT relation, WORD kindMask);
int OedCountViews(WORD kindMask);
HWND OedActiveView();
BOOL OedIsActiveView(HWND window);
void OedActivateView(HWND view);
void OedRestoreIconicView(HWND view);
BOOL OedFindViewByRoot(HITEM item, HWND* view, WORD kindMask);
BOOL OedItemUnderRoot(HITEM root, HITEM item);
BOOL OedViewShowsItem(HWND view, HITEM item, HITEM* root);
HWND OedZoomedView();
BOOL OedViewCanBeCurObject(HWND view);
void OedSetCurObjectView(HWND view);
HWND OedCurObjectView();
void OedSetCurWindowItem(HITEM item);
HITEM OedCurWindowItem();

// TRUE when the current outline is the edited application.
BOOL OedIsApplicationCurrent();
// The root item of the current outline.
HITEM OedOutlineRoot();
// TRUE for a view root that stands for the whole outline: the Application
// item, or the outline's own root.
BOOL OedRootIsWholeOutline(HITEM root);
// Makes an item visible in the active view (else the main view) and
// selects it alone: what Find and Change call to show a found line.
BOOL OedShowFoundItem(HITEM item);
