// Running a custom control's design-time editor: the item's control data
// handed over in a global block, the editor called by its kind (the VBX
// property editor or a DLL's "TQ41CustControlEditor"), and the result bits
// that tell the caller what to store and redraw.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"
#include "windows/vbx_prop_editor.h"

// The data block an editor receives: {size, global handle}; an editor
// that changes the data leaves a new block (and its size) in it and frees
// the old one.
using CtlDataBlock = VbxSavedProps;

// A DLL's editor: (owner, data block, the control's window or 0, the
// control data (null when none), the style in and out) → result bits.
typedef int (*CTLEDITORPROC)(HWND owner, CtlDataBlock* block, HWND window, const BYTE* data, DWORD* style);
#define CTL_EDITOR_EXPORT "TQ41CustControlEditor"

// Result bits of an editor.
#define CTL_EDIT_STYLE 1
#define CTL_EDIT_DATA 2
#define CTL_EDIT_REPAINT 4
#define CTL_EDIT_FRAME 8

// The item's control data (CCDATA) copied into a new moveable block when
// allocate is set (no data: size 0 and no block); without allocate only
// the size. FALSE when the block cannot be had.
BOOL CtlGetControlData(WORD outline, HITEM item, CtlDataBlock* out, BOOL allocate);
// Stores control data into the item (size 0 removes it).
BOOL CtlSetControlData(DWORD size, const void* data, HITEM item, WORD outline);
// Calls the editor that CtlGetEditor found for the item; its result bits,
// 0 when it could not be called. The item's text goes to the VBX editor.
int CtlCallEditor(FARPROC editor, HWND owner, CtlDataBlock* block, HWND window, LPCSTR itemText, DWORD* style);
