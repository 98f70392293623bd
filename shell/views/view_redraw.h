// Keeping all views of the edited application in step with changes of its
// display lines: the redraw bracket, invalidation from a line, scroll
// ranges, repainting one item, and the display of the selection.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

extern short viewUpdateDepth;
extern WORD viewPendingLine;   // kNoLine when none
// The pending update range and the view it belongs to, and the scroll
// directions allowed when it is applied.
extern LONG keepVisibleRect[4];
extern HWND keepVisibleView;
extern DWORD keepVisibleScroll;
void OedResetUpdateRange();

void OedBeginViewUpdate();
void OedEndViewUpdate(int which);
void OedInvalidateViews(WORD line);
void OedInvalidateViewsFromLine(WORD line);
void OedInvalidateViewFromLine(HWND view, WORD line);
// The line to repaint from for a change at a shown item: its line, or
// kNoLine − 1 for an item at or past kNoLine (16-bit lines stop there);
// kNoLine for an item that is not shown.
WORD OedChangedLine(HITEM item);
void OedViewLineRange(HWND view, LONG* first, LONG* last, int* hMin);
void OedUpdateScrollRanges(HWND view);
void OedFitScrollRange(HWND view, LONG first, LONG count, int fallback, int bar, int unit);
void OedSetScrollRange(HWND view, int bar, int min, int max, BOOL redraw);
void OedInitViewScroll(HWND view, int hPos, int vPos);
// The clipboard viewer's ranges: 256 columns and the held outline's lines
// (the current outline's; 0x7FFF from 0x8000 lines on).
void OedClipboardScrollRanges(HWND viewer);
void OedScrollBelowItem(HWND view, int delta, HITEM item, int rows);
WORD OedRevealFirstChild(HITEM item);
void OedInvalidateItemViews(HITEM item, BOOL reveal);
void OedRepaintItemLabel(HITEM item);
void OedRepaintEditorArea(BOOL fromLeftEdge);
void OedMapRectToView(HWND view, const RECT* rect, RECT* out);
void OedRepaintAllViews();
void OedUpdateAllViews();

void OedShowItemSelection(HWND view, HITEM item, BOOL invert, BOOL record);
BOOL OedToggleItemMark(WORD outline, HITEM item, int record);
void OedSelectSiblingRange(HWND view, HITEM first, HITEM last, BOOL select);
BOOL OedSelectItem(HITEM item, int selectFlags, HWND revealWindow);
BOOL OedSelectInMainView(HITEM item);
void OedSetViewCaret(HWND view, HITEM item, BOOL record);
void OedSetActiveViewCaret(HITEM item);
void OedShowMarkedItems(BOOL record);
void OedRestoreSelection(HWND view);
void OedApplyUpdateRange();
void OedRefreshActiveView();
