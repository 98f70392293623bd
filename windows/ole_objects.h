// OLE objects in item windows: picture windows and query tables hold an
// embedded or linked object of the object manager; design-time commands
// store it in the marked item so that it is saved with the application,
// run-time edit commands and dropped files put objects into pictures, and
// the manager's reports complete new objects and keep windows up to date.
#pragma once

#include "model/item.h"
#include "platform/user/shell_drop.h"
#include "platform/user/user.h"
#include "windows/pic_content.h"

// User values kept with each object.
#define OLE_LONG_WINDOW 0
#define OLE_LONG_STATE 4
#define OLE_LONG_ITEM 8
#define OLE_LONG_OUTLINE 12
// State bits.
#define OLE_STATE_PENDING 2
#define OLE_STATE_ITEM 4

// The outline's object verb commands start here; the object menu's at 0x7000.
#define OLE_ITEM_VERB_BASE 825
#define OLE_MENU_VERB_BASE 0x7000
#define OLE_MENU_VERB_LAST 0x70FF

// --- picture contents of kind 32 (called by the picture messages) ---
// Makes the content's object from the new content's source: 1 a file, 2 a
// block in memory, 0x800 an existing object's handle. FALSE when there is
// no client, no object, or its bounds are empty.
BOOL OlePicSetObject(HWND window, PicContent& content, const PicNewContent& source);
// The picture messages of an object content (verb, bounds, data, palette,
// description); handled is false for the others.
LRESULT OlePicMessage(HWND window, PicContent& content, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
void OlePicDraw(HWND window, const PicContent& content, HDC dc, HBRUSH brush, const RECT* picture);

// --- design time, on the single marked item of the outline ---
BOOL OleItemCanHoldObject(WORD outline);
HITEM OleMarkedItem(WORD outline);
DWORD OleItemObject(WORD outline);
BOOL OleItemHasObject(WORD outline);
BOOL OleCanPaste(WORD flags);
BOOL OleCanPasteInto(WORD outline, WORD flags);
BOOL OleCanPasteSpecialInto(WORD outline);
BOOL OleCopyToClipboard(WORD outline, HWND owner, BOOL empty);
BOOL OleInsertObject(WORD outline, HWND owner, LPCSTR server);
BOOL OlePasteObject(WORD outline, WORD flags);
BOOL OlePasteSpecial(WORD outline, HWND owner);
BOOL OlePasteFrom(WORD outline, HWND owner);
BOOL OleStoreInItem(WORD outline, DWORD object, BOOL* stored);
BOOL OleDeleteItemObject(WORD outline);
BOOL OleDoItemVerb(WORD outline, UINT command, UINT base);
BOOL OleLinkProperties(HWND owner, DWORD client);
BOOL OleHasLinkedObjects(DWORD client);
BOOL OleDeletePendingOfItem(WORD outline, HITEM item);
DWORD OleFindPendingOfItem(WORD outline, HITEM item);
BOOL OleDeleteBoundObject(DWORD object);
// An item being deleted takes its pending object along.
void OleReleaseItemObject(WORD outline, HITEM item);
void OleCloseAppObjects();
void OleUpdateObjects();
void OleSetItemLongs(WORD outline, DWORD object, HITEM item);
void OleBindItemObject(WORD outline, DWORD object, HITEM item);
// The object's data as the item's stored picture; box 2748 when there is no
// memory for it.
BOOL WndStoreOleObject(WORD outline, HITEM item, DWORD object);

// --- run time ---
BOOL OleAnyActive(HWND window, DWORD client);
BOOL OleUpdateActive(HWND window, DWORD client);
BOOL OleServerInsert(HWND window, DWORD client, LPCSTR server);
BOOL OleDeleteWindowPending(HWND window);
DWORD OleFindWindowObject(HWND window, DWORD stateBit);
void OleRefreshWindow(HWND window);
// The client of the window (through its form for a form's control).
DWORD OleClientOf(HWND window);
// Edit commands 768-778 and dropped files of an editable picture while a
// client exists.
BOOL OleCanDoCommand(HWND window, WORD content, WPARAM command);
BOOL OleDoCommand(HWND window, WORD content, WPARAM command);
BOOL OleDropFiles(HWND window, WORD content, HDROP drop);
// The object menu.
int OleObjectMenuText(HWND window, LPSTR buffer, int size);
BOOL OleSetObjectMenuState(HMENU menu, int position, UINT first, UINT last);
BOOL OleMenuVerb(UINT command, UINT base);

// The manager's reports: run-time objects and objects of outline items.
int WndOleNotify(DWORD client, int code, DWORD object);
int WndOleDesignNotify(DWORD client, int code, DWORD object);
