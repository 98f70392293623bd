// Single-bit item flags and their accessors. Every setter ignores a null
// item and writes only its one bit.
#pragma once

#include "model/item.h"

// Hidden (item flag 1 0x02) over the item, and its whole subtree when
// recurse is set. ItemIsFlag02 is in item_record.h.
void ItemSetFlag02Tree(HITEM item, BOOL on, BOOL recurse);
// The item's compiled code is current (item flag 2 0x01).
BOOL ItemGetFlag0100(HITEM item);
void ItemSetFlag0100(HITEM item, BOOL on);
BOOL ItemHasBreakpoint(HITEM item);
void ItemSetBreakpoint(HITEM item, BOOL on);
BOOL ItemIsIncluded(HITEM item);
// TRUE while an include library's items are merged into or removed from
// the outline: included items then take edits.
extern BOOL includeMerging;
void ItemSetIncluded(HITEM item, BOOL on);
BOOL ItemHasOneShotBreak(HITEM item);
void ItemSetOneShotBreak(HITEM item, BOOL on);
// A breakpoint or a one-shot break, read at once.
BOOL ItemHasAnyBreak(HITEM item);
// Counts the breakpoints and one-shot breaks set, so that a run can tell
// whether one appeared since it looked.
extern DWORD ItemBreakSerial;
// Any item below (link nodes followed, remarks included) is an executable
// statement.
BOOL ItemSubtreeHasStatement(HITEM item);
// Free outline space of the current outline in percent.
int OutlSpaceFreePercent();
