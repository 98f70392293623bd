// Walks over the layer's containers (MDI windows with their client, frames
// with their client child, forms with controls), show and enable that
// respect table columns and MDI children, the designer's state that the
// layer keeps, radio groups and small services.
#pragma once

#include "platform/user/user.h"

HWND WndGetClientChild(HWND window);
HWND WndGetContainerFrame(HWND window);
HWND WndGetActiveMdiChild(HWND mdi);
BOOL WndIsActiveMdiChild(HWND window);
HWND WndGetTabOrderTarget(HWND window);
void WndBringItemToTop(HWND window);
BOOL WndShowItem(HWND window, int show);
BOOL WndEnableItem(HWND window, BOOL enable);
BOOL WndIsItemEnabled(HWND window);
HWND WndFindFirstTabStop(HWND window);
LRESULT WndResendSize(HWND window);

// Design state.
WORD WndGetDesignToolType();
WORD WndGetEffectiveDesignTool();
DWORD WndGetDesignTool();
void WndSetDesignTool(WORD tool, WORD sub, BOOL columnTool, WORD columnSub);
void WndSetGlobalFlags(WORD bits, BOOL set);
BOOL WndTestGlobalFlags(WORD bits);
// The pointer tool with no tool locked and no tab order under way: what a
// starting window layer begins with.
void WndResetDesignState();
BOOL WndIsObjectTool(WORD type);
BOOL WndIsDesignToolSelectable(WORD type);
BOOL WndIsTopLevelDesignWindow(HWND window);
WORD WndGetTabOrderState(HWND window);
WORD WndIsTopLevelEditable(HWND window);
WORD WndIsFormEditable(HWND window);
WORD WndCanDesignForm(HWND window);
HWND WndGetPendingField(LONG* value);
void WndSetPendingField(HWND field, LONG value);
void WndClearPendingField();
HWND WndGetInPlaceEdit();
void WndSetInPlaceEdit(HWND edit, HWND object);
// The object whose text the in-place edit is editing, 0 when none.
HWND WndGetInPlaceObject();
// The designer's selection rectangle (screen coordinates) and its list of
// selected table columns.
void WndClearSelectionRect();
void WndAddToSelectionRect(HWND window);
void WndGetSelectionRect(RECT* out);
// The selection made visible: the last selected column in its table (and a
// child table's form), else the selection rectangle in the window, which
// scrolls to it; TRUE in user mode, FALSE for a window that is no item
// window.
BOOL WndSelectionToHost(HWND window);
BOOL WndGetToolBarBorder(HWND window, POINT* pair);
BOOL WndSetGridSize(HWND form, int width, int height);
void WndGetGridSize(HWND form, POINT* pair);
BOOL WndHasInsetEditRect(HWND window);
BOOL WndHas3dBorder(HWND window, WORD type);

// Small services.
BOOL WndSetRadioCheck(HWND button, int check);
BOOL WndNeedsClickEvent(HWND button);
BOOL WndFlushMessages(HWND window, UINT first, UINT last);
LONG WndCallHost(HWND window, WORD code, WORD a, WORD b, WORD c, WORD d);
LONG WndItemEvent(HWND window, WORD code, WORD word, LONG value);
HLOCAL WndLocalAlloc(UINT flags, UINT size);
HGLOBAL WndGlobalAlloc(UINT flags, DWORD size);
void WndClearLong(HWND window, LONG* value);
