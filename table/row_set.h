// The row set of a table: one entry per row in the array of its pane (the
// upper pane, and the split pane whose indices carry the -32750 bias), the
// removed ranges that keep row numbers stable across deletes, the hidden
// rows, and the data blocks of fetched rows in a ring of small local heaps.
// Rows get data only when they are needed; under the row limit or when
// memory runs out, fetched rows that hold nothing of their own are
// discarded and fetched again when next needed.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int ROWSET_HeapCount = 40;
constexpr int ROWSET_MaxEntries = 0x7FFF;
constexpr int ROWSET_EntrySize = 8;
constexpr short ROWSET_SplitBias = -32750;

// Header flag bits.
enum : BYTE { ROWSET_Discard = 0x01, ROWSET_OnlyDiscardable = 0x02 };

struct RowSetPane {
  HGLOBAL array;
  BYTE* entries;
  WORD capacity;
  WORD removedCount;
  HGLOBAL removed;
  short hiddenHead;  // first hidden index of the pane, -1 = none
};

struct RowSet {
  HWND owner;
  WORD withData;
  short discardable;
  BYTE flags;
  WORD sizeAtCreation;
  WORD limit;
  WORD initialDataSize;
  WORD currentHeap;
  WORD heaps[ROWSET_HeapCount];
  DWORD tempRow;
  WORD tempFlags;
  RowSetPane upper, split;
  RowSetPane* current;
  WORD depth;
  WORD splitSelected;
  HGLOBAL self;
  // No upper-pane entry below this index carries ROW_Fetched: searches for
  // fetched rows start there, so discarding through a long fill does not
  // walk the rows it discarded before on every round.
  int fetchedFloor;
  // A new row's block starts at the size the last grown row reached (up to
  // ROWSET_SizeHintLimit): the rows of one source are alike, and a block
  // grown on each row's first write costs a reallocation per row.
  WORD sizeHint;
  // Blocks of rows that lost their data, kept for the next rows: a long
  // fill discards a row for each row it fetches, and a kept block zeroed
  // costs less than a free and an allocation.
  DWORD spare[32];
  WORD spareCount;
  // Blocks as last peeked, by handle (two to a slot), with the local
  // heaps' serial of the time: while it holds, a kept block and the row it
  // goes to are not looked up in their heap again (a fill cycles through
  // the same few hundred blocks).
  struct PeekedBlock {
    DWORD handle;
    UINT size;
    uint64_t serial;
    BYTE* data;
  };
  PeekedBlock peeked[256];
};
constexpr WORD ROWSET_SizeHintLimit = 256;
// The size a row written whole grows its block to: a multiple of 16 up
// to the hint limit. The rows after it then start large enough more
// often, and the kept blocks of discarded rows fit them instead of being
// freed each time the hint grows by a few bytes.
inline UINT RowSetGrownSize(UINT size) { return size <= ROWSET_SizeHintLimit ? (size + 15) & ~15u : size; }

// Conversions (special row numbers pass unchanged). An upper row with no
// removed ranges is its own index, and with no hidden rows its own
// position: the common case is answered inline.
short RowSetNumberToIndexIn(RowSet* rs, short number);
short RowSetIndexToNumberIn(RowSet* rs, short index);
BOOL RowSetIsRemovedIn(RowSet* rs, short number);
short RowSetVisualToIndex(RowSet* rs, short visual);
short RowSetIndexToVisualIn(RowSet* rs, short index);
inline short RowSetNumberToIndex(RowSet* rs, short number) {
  return number >= 0 && rs && !rs->upper.removed ? number : RowSetNumberToIndexIn(rs, number);
}
inline short RowSetIndexToNumber(RowSet* rs, short index) {
  return index >= 0 && rs && !rs->upper.removed ? index : RowSetIndexToNumberIn(rs, index);
}
inline BOOL RowSetIsRemoved(RowSet* rs, short number) {
  return number >= 0 && rs && !rs->upper.removed ? FALSE : RowSetIsRemovedIn(rs, number);
}
inline short RowSetIndexToVisual(RowSet* rs, short index) {
  return index >= 0 && rs && rs->upper.hiddenHead < 0 ? index : RowSetIndexToVisualIn(rs, index);
}

RowSet* RowSetCreate(HWND table, short size, BOOL onlyDiscardable, BOOL discard, WORD initialDataSize);
void RowSetDestroy(RowSet* rs);

// Pane selection: every entry access is bracketed by these.
int RowSetSelectPane(RowSet* rs, int index);
void RowSetRelease(RowSet* rs);


BOOL RowSetGetFlags(RowSet* rs, short index, WORD* flags);
BOOL RowSetChangeFlags(RowSet* rs, short index, WORD flags, BOOL set);
BOOL RowSetSetFlags(RowSet* rs, short index, WORD flags);

BOOL RowSetInsert(RowSet* rs, short index, WORD flags);
BOOL RowSetDelete(RowSet* rs, short index, WORD mode);
BOOL RowSetSwap(RowSet* rs, short a, short b);
void RowSetClearRemoved(RowSet* rs);

BOOL RowSetNextRow(RowSet* rs, short* index, WORD on, WORD off);
BOOL RowSetPrevRow(RowSet* rs, short* index, WORD on, WORD off);

BOOL RowSetLockData(RowSet* rs, short index, BYTE** data);
void RowSetUnlockData(RowSet* rs, short index);
// Size of a row's data block, 0 without one.
UINT RowSetDataSize(RowSet* rs, short index);
// The row's data and its size without counting a lock: for a caller that
// neither allocates nor frees in the heap until it is done with the bytes.
BOOL RowSetPeekData(RowSet* rs, short index, BYTE** data, UINT* size);

int RowSetDiscardRows(RowSet* rs, short inProgress, int count);
BOOL RowSetGrowCells(RowSet* rs, WORD bytes);
BOOL RowSetInsertCellSpace(RowSet* rs, short index, UINT offset, UINT gap, UINT newSize);
BOOL RowSetResizeData(RowSet* rs, short index, UINT size);

// Memory the row set holds: arrays, lists and row-data heaps, in bytes.
DWORD RowSetMemoryBytes(RowSet* rs);
