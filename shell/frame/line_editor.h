// The in-place line editor: an Edit control laid over an outline line,
// the commit that types the line from its keyword and stores its value,
// and Insert Line, which opens a new line for typing.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Set after Insert Line opened a new line; Enter on it opens the next one.
extern BOOL newLineFlag;
// The open editor's text may be changed; a read-only editor lets the
// caret move but takes no typing, Delete, Insert, paste or undo.
extern BOOL lineEditWritable;

// Starts editing the item's line in `view` with the characters from
// `start` to `end` selected (0x7FFF: the end); without editing allowed,
// or for an included item or in user mode, only selects it. FALSE when
// nothing could be opened.
BOOL OedEditItemInPlace(HWND view, HITEM item, int start, int end, BOOL allowEdit, BOOL focus);
BOOL OedEditItemWhole(HWND view, HITEM item);

// Inserts an empty line next to `item` (position 0 or 2 after it, 1 as its
// first child; position 0 only where a line may follow) and starts
// editing it. TRUE on success.
BOOL OedInsertLine(HITEM item, int position);
// Whether Insert Line could open a line at that position, or at any.
BOOL OedCanInsertLineAt(HITEM item, int position);
BOOL OedCanInsertLine(HITEM item);

// Commit answers of OedStoreLine.
constexpr int kLineStored = 0;
constexpr int kLineAbandoned = 1;  // nothing stored; the edit ends
constexpr int kLineError = 2;      // the editor stays open
// Parses, checks and stores `text` as the item's line; with `labelled`
// the text begins with the keyword that types it. `interactive` lets the
// boxes ask; otherwise any doubt is an error. A new line typed into an
// object is replaced by a new item: *item follows it.
int OedStoreLine(HITEM* item, LPCSTR text, int lines, BOOL labelled, BOOL interactive);
// Stores a text as if typed, without an editor or prompts (Change).
BOOL OedStoreLineText(HITEM item, LPCSTR text);

// TRUE when the editor shows the line's keyword before its value (a
// typed line, a new line, a comment): positions in the value then lie one
// keyword and a blank further on.
BOOL OedLineShowsKeyword(HITEM item);
// Opens the item's line for editing with the characters from start to end
// of its value selected (end -1: the value's end; a negative start: the
// name that ends at end).
BOOL OedEditItemRange(HWND view, HITEM item, int start, int end);
// The same with the positions taken as they are, not shifted past a
// keyword shown before the value.
BOOL OedEditItemRangeExact(HWND view, HITEM item, int start, int end);
// Opens the attribute box for the item's attribute `type` with the range
// selected and editing allowed.
BOOL OedEditAttributeRange(HWND view, HITEM item, WORD type, int start, int end, BOOL focus);
// Shows a character range of an item's text: in the open editor when it
// edits that item, else by opening one (length -1: to the text's end).
BOOL OedSelectItemTextRange(HITEM item, WORD type, int start, int length);

LRESULT OEDEDITWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Records in the outline header what an edit of the item's `type` (its
// own type, or an attribute) edits: the value kind, the value, and for a
// choice its list and the index of the shown text.
void OedRecordEditValue(HITEM item, WORD type, LPCSTR shown);
// The window that holds the editor's text: the attribute box's Edit while
// an attribute is edited, else the editor itself; 0 when none is open.
HWND OedLineEditorTextWindow();
// Keeps part of the editor's text in sight in its view: 0 the caret (only
// while the text window has the focus), 1 the selection, -1 all of it.
void OedTrackEditorCaret(int mode);
// PgUp (VK_PRIOR) or PgDn pages the editor's view, the editor with it.
void OedPageEditorView(WPARAM key);
// When the edited text takes another number of rows than the item's own
// lines: the item takes that many lines, the views show the lines below
// it moved, and the editor grows or shrinks with them.
void OedLineEditorLinesChanged(HWND edit);

// Comments (TRUE) or uncomments the marked lines, each stored as if typed;
// stops at the first line the typing refuses.
void OedCommentItems(BOOL comment);
