// Cut, Copy, Paste, Clear and a one-level Undo of outline items, through
// the shared block of the clipboard's outline format; and the frame's part
// as the clipboard's owner.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// What the last Clear, Cut or Paste did (0: nothing to undo).
constexpr WORD kUndoClear = 610;
constexpr WORD kUndoCut = 612;
constexpr WORD kUndoPaste = 613;
extern WORD undoKind;

// The registered "Tarn:OutlFrame" format (set at start-up).
extern UINT cfOutline;

// The first marked item of the current outline (0 when none).
HITEM FirstMarked();

BOOL OedCanCutOrCopy(HWND hwnd, BOOL cut);
BOOL OedCanPaste(HWND hwnd);
BOOL OedCanUndo(HWND hwnd);

// Each beeps when its enabling test fails; with the line editor open, or
// from a design window while an object's caption is being typed, they go
// to that edit. `hwnd` is the frame, or the design window whose menu chose the
// command: a paste there goes into that window's contents.
void OedCopyOrCut(HWND hwnd, BOOL cut);
void OedClear(HWND hwnd);
void OedPaste(HWND hwnd);
void OedUndo(HWND hwnd);
void OedForgetUndo();
// The designer's Duplicate: copies of the marked objects of the design
// window go after the last of them, `offset` pixels away (signed x in the
// low word, y in the high word). Nothing unless every marked object lies
// in that window.
void OedDuplicateObjects(HWND hwnd, LONG offset);
// Deletes the marked items with their design windows; the item after the
// last of them (else the one before, else their parent) is selected.
void OedDeleteMarked(HWND hwnd);
// Places a shared block next to the selection (or, undoing, where the
// removed items stood; in a design window, into its contents); the pasted
// items come out marked with their design windows. With perform FALSE
// only tries. TRUE when placed (or placeable).
BOOL OedPasteBlock(HWND hwnd, HGLOBAL block, BOOL perform, BOOL undoing);
// The clipboard's items (ours, or outline text converted), or with a
// block that block (an undo); without either, an object of the kinds (1
// embedded, 2 linked) into the current item. A real paste of items sets
// the undo state to Undo Paste.
BOOL OedPasteFromClipboard(HWND hwnd, BOOL perform, HGLOBAL block, WORD kinds);
// The line the line editor just replaced, as it was: Undo stores it back.
void OedRememberLineUndo(HITEM item, WORD type, LPCSTR text, BOOL labelled);
void OedForgetPasteUndo();
// A new frame starts with nothing to undo and nothing offered.
void OedResetEditState();

// The Edit popup's enabling as it opens (nothing while the application
// runs), and the string of the Undo label that fits what Undo would do.
void OedEditMenuEnable(HWND hwnd, HMENU popup);
UINT OedUndoLabelId(HWND hwnd);

// Clipboard owner messages of the frame; TRUE when handled (*result set).
BOOL OedClipboardOwnerMessage(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
