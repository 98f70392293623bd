// Window lists (snapshots of window handles that stay valid while the
// windows they name change) and the nested batch of deferred positioning.
#pragma once

#include "platform/user/user.h"

struct WndList;

WndList* WndListCreate();
int WndListFill(WndList* list, HWND first);
BOOL WndListAdd(WndList* list, HWND window);
// Code 0 the first entry, 1 the last, 2 the next; 0 at the end.
HWND WndListGet(WndList* list, int code);
int WndListCount(const WndList* list);
void WndListClear(WndList* list);
void WndListFree(WndList* list);

// The designer's selection list, kept by the layer.
BOOL WndMakeSelectionList();
WndList* WndSelectionList();
BOOL WndFreeSelectionList();

void WndBeginDefer();
void WndEndDefer();
BOOL WndSetPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
