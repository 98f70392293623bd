// The shared block: a tiny shareable global block naming a scratch outline
// that holds copies of marked subtrees and a paste list of where each one
// stood. Cut, Copy, Paste and the Move commands pass items through it; the
// clipboard carries it in its private format.
#pragma once

#include "model/item.h"

// Paste modes (the ids of the commands that use them).
constexpr WORD kPasteAfter = 516;
constexpr WORD kPasteMoveLeft = 580;
constexpr WORD kPasteMoveRight = 581;
constexpr WORD kPasteMoveDown = 582;
constexpr WORD kPasteMoveUp = 583;
constexpr WORD kPasteInPlace = 614;

// Paste-list entry of a subtree that was its parent's first child.
constexpr DWORD kPasteFirstChild = 0xFFFF0000;

// Copies of the marked subtrees of the current outline; 0 when nothing is
// marked or anything fails (nothing is left behind).
HGLOBAL OutlCopySelection();
// The same, collected for a move from the first marked window item; the
// caller deletes the marked items afterwards, and only after a paste of
// the block answered 1.
HGLOBAL OutlCutSelection();
HGLOBAL OutlCopySelectionIn(WORD index);
HGLOBAL OutlOfSharedBlock(HGLOBAL block);
// The scratch outline, then the block; the platform's result.
HGLOBAL OutlFreeSharedBlock(HGLOBAL block);
void OutlFreeScratchOutline(HGLOBAL block);
// 1 when every subtree was pasted into the current outline (or, with
// perform FALSE, could be); 0 when any of them cannot be. A paste that
// fails part of the way takes back what it pasted, so that a 0 always
// leaves the target as it was and a cut's originals are kept.
int OutlPasteSubtrees(HGLOBAL block, WORD mode, HITEM parent, HITEM after, BOOL perform);
int OutlPasteSubtreesIn(WORD index, HGLOBAL block, WORD mode, HITEM parent, HITEM after, BOOL perform);

// The paste list of a block: the number of copied subtrees, and entry i
// (0 the parent, then one per subtree).
int OutlPasteListCount(HGLOBAL block);
DWORD OutlPasteListEntry(HGLOBAL block, int i);
