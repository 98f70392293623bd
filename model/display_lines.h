// Display lines of an outline: how many lines each item takes itself and
// how many visible lines lie below it, kept up through every change so
// that a view maps line numbers to items without walking the whole tree.
#pragma once

#include "model/item.h"

// The line rule: no Version, DefaultClasses or SpinFieldDefs item, no child
// of DefaultClasses, and no hidden item is a line.
BOOL ItemIsLine(HITEM h);
// TRUE for the root and for items whose parent is expanded.
BOOL ItemIsShown(HITEM h);

int ItemOwnLines(HITEM h);
// Stores n (0..255) as the item's own lines. Only the ancestors whose
// counts actually include the item's lines change: the walk up stops at the
// first item that is not a line or whose parent is collapsed.
BOOL ItemSetOwnLines(HITEM h, int n);

// The visible count below h, 32-bit: the root and the Application item keep
// counts of 28767 and more in the outline header.
LONG ItemSubtreeLines(HITEM h);
LONG ItemTotalLines(HITEM h);
void ItemAddSubtreeLines(HITEM h, LONG delta);
// Before h leaves the tree: its total lines come off the ancestors that
// count them (none when h is hidden or inside a collapsed section).
void ItemTakeLinesOut(HITEM h);
// Adds delta to every ancestor of h, not to h.
void ItemAddLinesUp(HITEM h, LONG delta);

// Recount modes.
constexpr int kLinesCollapse = 0;    // h and every level below
constexpr int kLinesExpandOne = 1;   // h by one level, its children collapsed
constexpr int kLinesExpandAll = 2;   // every level
// Recounts h's subtree and returns the change of h's count, which is also
// handed to the ancestors that include h's lines.
LONG ItemRecountLines(HITEM h, int mode);
// The sum of ItemRecountLines over the marked items.
LONG OutlRecountMarked(int mode);
// Expands the ancestors of a line item that is not shown, from the top
// down; TRUE when anything was expanded. ItemDisplayChangedAt() is then the
// first item on the way up that was already shown or is not a line.
BOOL ItemMakeVisible(HITEM h);
HITEM ItemDisplayChangedAt();

// The item showing a 1-based line and the line's offset inside the item's
// own lines; 0 for lines below 1 or past the end.
HITEM ItemAtLine(LONG line, int* offset);

constexpr WORD kNoLine = 0x7FFF;
// The display line of a shown item; kNoLine for a null or unshown item.
WORD ItemLineNumber(HITEM h);
LONG ItemLineNumberLong(HITEM h);
// Makes the item shown and computes its line; firstShownLine gets the line
// of the item where the expansion started, or kNoLine when nothing had to
// be expanded. TRUE when anything was expanded.
BOOL ItemLineNumberCalc(HITEM h, WORD* line, WORD* firstShownLine);

// Expands the whole tree; for mode 0 or 1 then recounts the root's first
// child with that mode and toggles its mark.
void OutlResetDisplay(int mode);
