/*
 * Holds a table's rows as two arrays of small entries, an upper and a split pane, each entry
 * carrying a data block handle, flags and a link. An outside index goes through PaneOf to a pane
 * and a place in it, and EntryAt turns that into an address. RowSetSetFlags is the hub: setting or
 * clearing ROW_Fetched there gives or takes a row's block, keeps the counts and links hidden rows.
 * When the budget or memory runs out, RowSetDiscardRows gives up rows and the allocation is tried
 * again. Separate lists of removed rows translate between row numbers and array indices.
 */
#include "table/row_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/mem_heap.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/local_heap_serial.h"
#include "table/tbl_internal.h"

namespace {

// A removed-list record is two 16-bit words, so each step makes room for 25 more records.
constexpr UINT kRemovedGrow = 100;  // bytes
// The most rows one round asks to discard; RowSetDiscardRows may settle for fewer.
constexpr int kDiscardRound = 25;
// The size in bytes up to which a heap's global block may grow in place in RowSetResizeData;
// beyond it the row's block moves to a new allocation.
constexpr UINT kSegmentLimit = 60000;

// Null for a place outside the array, which callers use as their range check. The address holds
// only until GrowArray moves the array, so take it again after anything that may grow the pane.
BYTE* EntryAt(RowSetPane* pane, int index) {
  if (index < 0 || index >= pane->capacity) return nullptr;
  return pane->entries + index * ROWSET_EntrySize;
}
// An entry holds the block handle in bytes 0 to 3, the flags in 4 and 5 and the hidden-list link
// in 6 and 7.
DWORD EntryData(const BYTE* e) { return tarn::get32(e); }
WORD EntryFlags(const BYTE* e) { return tarn::get16(e + 4); }
// A link of 0 ends the hidden list. That is unambiguous because the list ascends, so place 0 can
// be its head but not the successor of another entry.
WORD EntryLink(const BYTE* e) { return tarn::get16(e + 6); }
void SetEntryData(BYTE* e, DWORD d) { tarn::put32(e, d); }
void SetEntryFlags(BYTE* e, WORD f) { tarn::put16(e + 4, f); }
void SetEntryLink(BYTE* e, WORD l) { tarn::put16(e + 6, l); }



// Pane of a biased index and the index within it.
RowSetPane* PaneOf(RowSet* rs, short index, int* local) {
  if (index < 0) {
    // Split rows count up from the bias; other negatives name no entry.
    int at = index - ROWSET_SplitBias;
    *local = at <= ROWSET_MaxEntries ? at : -1;
    return &rs->split;
  }
  *local = index;
  // The upper index is passed on unchecked and may lie past the capacity; EntryAt or EnsureEntry
  // deals with that.
  return &rs->upper;
}
// The inverse of PaneOf: place 5 of the split pane becomes ROWSET_SplitBias + 5, while an upper
// place stays as it is.
short Bias(RowSetPane* pane, RowSet* rs, int local) {
  return static_cast<short>(pane == &rs->split ? local + ROWSET_SplitBias : local);
}

// These three values are markers and not places in an array, so the index translations hand them
// back unchanged.
bool IsSpecial(short n) { return n == TBL_MaxRow || n == TBL_TempRow || n == TBL_MinRow; }

// TRUE does not promise the full wanted size: a request above ROWSET_MaxEntries is cut to it, and
// fails only if the pane already has that many. Added entries are zeroed, which reads as rows
// without flags or data.
BOOL GrowArray(RowSet* rs, RowSetPane* pane, int wanted) {
  if (wanted <= pane->capacity) return TRUE;
  if (wanted > ROWSET_MaxEntries) wanted = ROWSET_MaxEntries;
  if (wanted <= pane->capacity) return FALSE;
  // The array stays locked between calls, so its lock is dropped for the resize and taken anew on
  // both success and failure. pane->entries is refreshed either way because the block may have
  // moved.
  GlobalUnlock(pane->array);
  HGLOBAL grown = 0;
  if (!TblGlobalReAlloc(rs->owner, pane->array, static_cast<DWORD>(wanted) * ROWSET_EntrySize,
                        GMEM_MOVEABLE | GMEM_ZEROINIT, &grown)) {
    pane->entries = static_cast<BYTE*>(GlobalLock(pane->array));
    TblNotifyOwner(rs->owner, TBN_RowSetFull, -1);
    return FALSE;
  }
  pane->array = grown;
  pane->entries = static_cast<BYTE*>(GlobalLock(grown));
  pane->capacity = static_cast<WORD>(wanted);
  return TRUE;
}

// Entry of an index, growing the array for an upper index past the capacity.
BYTE* EnsureEntry(RowSet* rs, short index, RowSetPane** paneOut = nullptr) {
  // With capacity 100, index 100 asks for max(151, 150) = 151 entries; with capacity 1000, index
  // 1000 asks for max(1051, 1500) = 1500.
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  if (paneOut) *paneOut = pane;
  // Half as much again at least: rows fetched one after another would
  // otherwise copy the whole array every 51 rows.
  if (local >= pane->capacity && !GrowArray(rs, pane, std::max(local + 51, pane->capacity + pane->capacity / 2)))
    return nullptr;
  // EntryAt checks again, since a negative place skips the growth and a clamped growth may still
  // fall short of the index.
  return EntryAt(pane, local);
}

// A list that is returned is locked and needs a matching DoneList. Its records are (at, count)
// pairs sorted by at: count numbers are missing just before the row whose present index is at.
BYTE* RemovedList(RowSetPane* pane) {
  return pane->removed ? static_cast<BYTE*>(GlobalLock(pane->removed)) : nullptr;
}
void DoneList(RowSetPane* pane) {
  if (pane->removed) GlobalUnlock(pane->removed);
}

void FreeData(DWORD handle);

// A block's bytes and size as a peek answers them, from the row set's
// memo while no local heap has moved or freed a block since.
BYTE* PeekBlock(RowSet* rs, DWORD handle, UINT* size) {
  // The memo is a table of slot pairs; a handle hashes to one pair and may sit in either half.
  constexpr size_t kSlots = sizeof rs->peeked / sizeof rs->peeked[0] / 2;
  RowSet::PeekedBlock* slot = rs->peeked + 2 * (((LOWORD(handle) >> 2) ^ (HIWORD(handle) >> 3)) % kSlots);
  uint64_t serial = LocalHeapSerial();
  for (int i = 0; i < 2; ++i)
    if (slot[i].handle == handle && slot[i].serial == serial) {
      *size = slot[i].size;
      return slot[i].data;
    }
  auto* data = static_cast<BYTE*>(LocalPeekIn(HIWORD(handle), LOWORD(handle), size));
  if (data) {
    // The newer entry moves to the second half and the oldest drops out. Failed peeks are not
    // remembered.
    slot[1] = slot[0];
    slot[0] = RowSet::PeekedBlock{handle, *size, serial, data};
  }
  return data;
}

// A kept block at least as large as a new row starts, zeroed as an
// allocation would give it; 0 when none is kept.
DWORD TakeSpare(RowSet* rs, UINT size) {
  // Blocks come off the top of the stack, and one that is too small is freed on the way. Asked for
  // 40 bytes with sizes 64 and 30 kept, 30 on top, this frees the 30 and returns the 64. The
  // caller may thus get more than it asked for, all of it zeroed.
  while (rs->spareCount) {
    DWORD block = rs->spare[--rs->spareCount];
    UINT have = 0;
    BYTE* bytes = PeekBlock(rs, block, &have);
    if (bytes && have >= size) {
      std::memset(bytes, 0, have);
      return block;
    }
    FreeData(block);
  }
  return 0;
}

// A row's block that is no longer its own: kept for a later row, or freed.
void ReleaseData(RowSet* rs, DWORD handle) {
  // The counts are the caller's business: a block kept as a spare no longer belongs to a row and
  // is not part of withData.
  if (!handle) return;
  if (rs->spareCount < sizeof rs->spare / sizeof rs->spare[0])
    rs->spare[rs->spareCount++] = handle;
  else
    FreeData(handle);
}

// Memory kept for later rows goes back before an allocation may fail.
void FreeSpares(RowSet* rs) {
  while (rs->spareCount) FreeData(rs->spare[--rs->spareCount]);
}

BOOL AllocData(RowSet* rs, DWORD* handle) {
  // The budget is checked before any memory is touched. With ROWSET_OnlyDiscardable, rows that
  // have keep flags do not count against the limit; otherwise each row with data does. A refusal
  // here is what makes RowSetSetFlags discard rows.
  if (rs->flags & ROWSET_OnlyDiscardable ? rs->discardable >= rs->limit : rs->withData >= rs->limit) return FALSE;
  if (DWORD kept = TakeSpare(rs, std::max(rs->initialDataSize, rs->sizeHint))) {
    *handle = kept;
    // A new block is first counted as discardable; RowSetSetFlags takes that back if the row has
    // keep flags.
    ++rs->withData;
    ++rs->discardable;
    return TRUE;
  }
  // The heaps form a ring searched from the one that last succeeded, so full heaps are not retried
  // first each time. Missing heaps are created when the search reaches them.
  for (int tries = 0; tries < ROWSET_HeapCount; ++tries) {
    int slot = (rs->currentHeap + tries) % ROWSET_HeapCount;
    if (!rs->heaps[slot]) {
      rs->heaps[slot] = MemHeapCreate(16, 4096);
      if (!rs->heaps[slot]) continue;
    }
    FARADDR block =
        MemHeapAlloc(rs->heaps[slot], LMEM_MOVEABLE | LMEM_ZEROINIT, std::max(rs->initialDataSize, rs->sizeHint));
    if (block) {
      rs->currentHeap = static_cast<WORD>(slot);
      *handle = block;
      ++rs->withData;
      ++rs->discardable;
      return TRUE;
    }
  }
  return FALSE;
}

// A data block of a size in the ring, without counting it.
DWORD AllocBlock(RowSet* rs, UINT size) {
  // The same ring search as in AllocData, but without budget or counts: it serves the temporary
  // row, which is not counted, and resized rows, which already are.
  for (int tries = 0; tries < ROWSET_HeapCount; ++tries) {
    int slot = (rs->currentHeap + tries) % ROWSET_HeapCount;
    if (!rs->heaps[slot]) {
      rs->heaps[slot] = MemHeapCreate(16, 4096);
      if (!rs->heaps[slot]) continue;
    }
    FARADDR block = MemHeapAlloc(rs->heaps[slot], LMEM_MOVEABLE | LMEM_ZEROINIT, size);
    if (block) {
      rs->currentHeap = static_cast<WORD>(slot);
      return block;
    }
  }
  return 0;
}

// The high word of a handle names the heap and the low word the block within it.
void FreeData(DWORD handle) {
  if (handle) MemHeapFree(HIWORD(handle), LOWORD(handle));
}

// Keeps the hidden list in ascending order of place, with hiddenHead -1 for an empty list. The
// place must not be in the list yet; RowSetSetFlags ensures this by calling only when ROW_Hidden
// changes.
void HiddenInsert(RowSet* rs, RowSetPane* pane, int local) {
  BYTE* e = EntryAt(pane, local);
  if (pane->hiddenHead < 0 || local < pane->hiddenHead) {
    SetEntryLink(e, pane->hiddenHead < 0 ? 0 : static_cast<WORD>(pane->hiddenHead));
    pane->hiddenHead = static_cast<short>(local);
    return;
  }
  int at = pane->hiddenHead;
  for (;;) {
    BYTE* cur = EntryAt(pane, at);
    int next = EntryLink(cur);
    if (next == 0 || next > local) {
      SetEntryLink(e, static_cast<WORD>(next));
      SetEntryLink(cur, static_cast<WORD>(local));
      return;
    }
    at = next;
  }
  (void)rs;
}

void HiddenRemove(RowSetPane* pane, int local) {
  if (pane->hiddenHead < 0) return;
  BYTE* e = EntryAt(pane, local);
  if (pane->hiddenHead == local) {
    int next = EntryLink(e);
    // A link of 0 means no successor, so it becomes -1 in the head, where 0 would name the first
    // row.
    pane->hiddenHead = next ? static_cast<short>(next) : -1;
    SetEntryLink(e, 0);
    return;
  }
  int at = pane->hiddenHead;
  while (at) {
    BYTE* cur = EntryAt(pane, at);
    int next = EntryLink(cur);
    if (next == local) {
      SetEntryLink(cur, EntryLink(e));
      SetEntryLink(e, 0);
      return;
    }
    at = next;
  }
}

// Adds delta to every hidden index at or above `from` (the list stays sorted).
void HiddenShift(RowSetPane* pane, int from, int delta) {
  // Call this after the entries themselves have moved, since the walk reads each link at its new
  // place. With hidden rows 3 and 7 and an insertion at 5, the head stays 3 and its link goes from
  // 7 to 8.
  if (pane->hiddenHead < 0) return;
  if (pane->hiddenHead >= from) pane->hiddenHead = static_cast<short>(pane->hiddenHead + delta);
  int at = pane->hiddenHead;
  while (at >= 0) {
    BYTE* cur = EntryAt(pane, at);
    if (!cur) break;
    int next = EntryLink(cur);
    if (!next) break;
    if (next >= from) {
      next += delta;
      SetEntryLink(cur, static_cast<WORD>(next));
    }
    at = next;
  }
}

void ClearPaneRemoved(RowSetPane* pane) {
  if (pane->removed) GlobalFree(pane->removed);
  pane->removed = 0;
  pane->removedCount = 0;
}

}  // namespace

RowSet* RowSetCreate(HWND table, short size, BOOL onlyDiscardable, BOOL discard, WORD initialDataSize) {
  if (size < 0) return nullptr;
  // The row set lives inside its own global block, which stays locked until RowSetDestroy, so the
  // plain pointer remains good.
  HGLOBAL self = TblGlobalAlloc(table, GHND, sizeof(RowSet));
  if (!self) return nullptr;
  RowSet* rs = new (GlobalLock(self)) RowSet{};
  rs->self = self;
  rs->owner = table;
  rs->flags = static_cast<BYTE>((discard ? ROWSET_Discard : 0) | (onlyDiscardable ? ROWSET_OnlyDiscardable : 0));
  rs->sizeAtCreation = static_cast<WORD>(size);
  // The limit serves twice: as the row budget in AllocData and as the first capacity of both
  // arrays. A size of 0 gives 100, and 40000 would be cut to 32000.
  rs->limit = static_cast<WORD>(size == 0 ? 100 : std::min<int>(size, 32000));
  // At least one byte, so that an allocation is not asked for zero bytes.
  rs->initialDataSize = initialDataSize ? initialDataSize : 1;
  rs->upper.hiddenHead = rs->split.hiddenHead = -1;
  rs->current = &rs->upper;
  bool ok = true;
  for (RowSetPane* pane : {&rs->upper, &rs->split}) {
    pane->array = TblGlobalAlloc(table, GHND, static_cast<DWORD>(rs->limit) * ROWSET_EntrySize);
    if (!pane->array) {
      ok = false;
      break;
    }
    pane->entries = static_cast<BYTE*>(GlobalLock(pane->array));
    pane->capacity = rs->limit;
  }
  if (ok) {
    rs->heaps[0] = MemHeapCreate(16, 4096);
    ok = rs->heaps[0] != 0;
    if (!ok) TblNotifyOwner(table, TBN_NoMemory, -1);
  }
  if (ok) {
    // The temporary row owns a block from the start and has no array entry; its handle and flags
    // live in the row set itself.
    rs->tempRow = AllocBlock(rs, rs->initialDataSize);
    rs->tempFlags = 1;
    ok = rs->tempRow != 0;
    if (!ok) TblNotifyOwner(table, TBN_NoMemory, -1);
  }
  // RowSetDestroy copes with a half-built set, because whatever was not made yet is still zero.
  if (!ok) {
    RowSetDestroy(rs);
    return nullptr;
  }
  return rs;
}

void RowSetDestroy(RowSet* rs) {
  if (!rs) return;
  for (RowSetPane* pane : {&rs->upper, &rs->split}) {
    if (pane->array) {
      GlobalUnlock(pane->array);
      GlobalFree(pane->array);
    }
    ClearPaneRemoved(pane);
  }
  // Destroying the heaps frees every row's data at once.
  for (WORD& heap : rs->heaps)
    if (heap) MemHeapDestroy(heap);
  // The handle is copied out first because rs lies in the very block being freed.
  HGLOBAL self = rs->self;
  GlobalUnlock(self);
  GlobalFree(self);
}

// Calls nest, and each needs a RowSetRelease. Only the outermost one chooses the pane; inner calls
// just translate their index for the pane already chosen. The result is the place within the pane,
// so ROWSET_SplitBias + 3 gives 3.
int RowSetSelectPane(RowSet* rs, int index) {
  if (index == TBL_MinRow) index = 0;
  if (++rs->depth > 1) return index < 0 && rs->splitSelected ? index - ROWSET_SplitBias : std::max(index, 0);
  if (index < 0) {
    rs->splitSelected = 1;
    rs->current = &rs->split;
    return index <= ROWSET_SplitBias ? 0 : index - ROWSET_SplitBias;
  }
  rs->splitSelected = 0;
  rs->current = &rs->upper;
  return index;
}

void RowSetRelease(RowSet* rs) {
  // A release without a matching select is ignored. The last one returns to the upper pane, the
  // state in which no selection is held.
  if (rs->depth && --rs->depth == 0) {
    rs->splitSelected = 0;
    rs->current = &rs->upper;
  }
}

short RowSetNumberToIndexIn(RowSet* rs, short number) {
  if (IsSpecial(number)) return number;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, number, &local);
  int b = local;
  if (BYTE* list = RemovedList(pane)) {
    for (int i = 0; i < pane->removedCount; ++i) {
      int at = tarn::get16(list + 4 * i), count = tarn::get16(list + 4 * i + 2);
      if (b < at) break;
      // With the single record (5, 1), number 6 becomes index 5, and the removed number 5 becomes
      // 4, the row before the gap. The min stops a number inside a gap from falling further than
      // that.
      b -= std::min(count, b - at + 1);
    }
    DoneList(pane);
  }
  return Bias(pane, rs, b);
}

short RowSetIndexToNumberIn(RowSet* rs, short index) {
  if (IsSpecial(index)) return index;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  int n = local;
  if (BYTE* list = RemovedList(pane)) {
    for (int i = 0; i < pane->removedCount; ++i) {
      int at = tarn::get16(list + 4 * i), count = tarn::get16(list + 4 * i + 2);
      // The comparison uses the index and not the growing number, because the records are kept in
      // present indices. With records (3, 1) and (4, 1), index 4 passes both and gives number 6.
      if (local < at) break;
      n += count;
    }
    DoneList(pane);
  }
  return Bias(pane, rs, n);
}

BOOL RowSetIsRemovedIn(RowSet* rs, short number) {
  if (IsSpecial(number)) return FALSE;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, number, &local);
  int b = local;
  BOOL removed = FALSE;
  if (BYTE* list = RemovedList(pane)) {
    for (int i = 0; i < pane->removedCount; ++i) {
      int at = tarn::get16(list + 4 * i), count = tarn::get16(list + 4 * i + 2);
      if (b < at) break;
      // The numbers [at, at + count) of the original numbering are gone.
      if (b - at < count) {
        removed = TRUE;
        break;
      }
      // Taking off the earlier gap brings the number into the terms of the next record. With (3,
      // 1) and (4, 1), number 5 becomes 4 after the first record and is then found removed by the
      // second.
      b -= count;
    }
    DoneList(pane);
  }
  return removed;
}

short RowSetVisualToIndex(RowSet* rs, short visual) {
  if (IsSpecial(visual)) return visual;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, visual, &local);
  int result = local;
  // Each hidden row at or before the result pushes it one further, which needs the list in
  // ascending order. With rows 2 and 3 hidden, visual 2 moves to 3 and then to 4.
  for (int at = pane->hiddenHead; at >= 0;) {
    if (at > result) break;
    ++result;
    BYTE* e = EntryAt(pane, at);
    int next = e ? EntryLink(e) : 0;
    if (!next) break;
    at = next;
  }
  return Bias(pane, rs, result);
}

short RowSetIndexToVisualIn(RowSet* rs, short index) {
  // A table whose row set is not made yet hides no rows.
  if (!rs || IsSpecial(index)) return index;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  // The hidden rows below the index are taken off. With rows 2 and 3 hidden, index 4 gives 2; the
  // hidden index 3 also gives 2, the position of the next shown row.
  int below = 0;
  for (int at = pane->hiddenHead; at >= 0 && at < local;) {
    ++below;
    BYTE* e = EntryAt(pane, at);
    int next = e ? EntryLink(e) : 0;
    if (!next) break;
    at = next;
  }
  return Bias(pane, rs, local - below);
}

BOOL RowSetGetFlags(RowSet* rs, short index, WORD* flags) {
  if (index == TBL_TempRow) {
    *flags = rs->tempFlags;
    return TRUE;
  }
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  BYTE* e = EntryAt(pane, local);
  *flags = e ? EntryFlags(e) : 0;
  // A row past the end of the array counts as one without flags and succeeds; only a negative
  // place in the pane fails.
  return e != nullptr || local >= 0;
}

BOOL RowSetChangeFlags(RowSet* rs, short index, WORD flags, BOOL set) {
  WORD old;
  if (!RowSetGetFlags(rs, index, &old)) return FALSE;
  // Goes through RowSetSetFlags and not straight to the entry, so that blocks, counts and the
  // hidden list follow the change.
  return RowSetSetFlags(rs, index, set ? old | flags : old & ~flags);
}

BOOL RowSetSetFlags(RowSet* rs, short index, WORD flags) {
  if (index == TBL_TempRow) {
    // The temporary row keeps its block for life, so it cannot lose ROW_Fetched.
    rs->tempFlags = flags | ROW_Fetched;
    return TRUE;
  }
  RowSetPane* pane;
  BYTE* e = EnsureEntry(rs, index, &pane);
  if (!e) return FALSE;
  int local = 0;
  PaneOf(rs, index, &local);
  WORD old = EntryFlags(e);
  if (old == flags) return TRUE;
  // fetchedFloor is a lower bound for the fetched upper rows; the searches start from it and would
  // miss this row if it stayed higher.
  if (pane == &rs->upper && (flags & ROW_Fetched) && local < rs->fetchedFloor) rs->fetchedFloor = local;
  // The busy mark keeps the discard searches below from choosing the row that is being given its
  // block.
  SetEntryFlags(e, old | ROW_Busy);
  if ((flags & ROW_Fetched) && !(old & ROW_Fetched)) {
    DWORD handle = 0;
    bool ok = AllocData(rs, &handle);
    // Allocation has three tries: as things stand, after a quiet round of discarding, and after
    // telling the owner that the set is full and discarding once more. The entry address is taken
    // again after each round in case the array has moved.
    if (!ok) {
      RowSetDiscardRows(rs, index, kDiscardRound);
      e = EntryAt(pane, local);
      ok = AllocData(rs, &handle);
    }
    if (!ok) {
      TblNotifyOwner(rs->owner, TBN_RowSetFull, -1);
      RowSetDiscardRows(rs, index, kDiscardRound);
      e = EntryAt(pane, local);
      ok = AllocData(rs, &handle);
    }
    if (!ok) {
      // The old flags return and the row's own counts were not touched, so a failed call leaves
      // this row as it was.
      SetEntryFlags(e, old);
      return FALSE;
    }
    SetEntryData(e, handle);
  } else if (!(flags & ROW_Fetched) && (old & ROW_Fetched)) {
    ReleaseData(rs, EntryData(e));
    SetEntryData(e, 0);
    --rs->withData;
    // discardable counts the fetched rows without keep flags, so a row that had some was already
    // left out.
    if (!(old & ROW_KeepFlags)) --rs->discardable;
  }
  // A row that stays fetched changes class only when it goes from no keep flags to some, or back;
  // swapping one keep flag for another leaves the count alone.
  if ((flags & ROW_Fetched) && (old & ROW_Fetched)) {
    bool hadKeep = old & ROW_KeepFlags, hasKeep = flags & ROW_KeepFlags;
    if (!hadKeep && hasKeep) --rs->discardable;
    if (hadKeep && !hasKeep) ++rs->discardable;
  } else if ((flags & ROW_Fetched) && !(old & ROW_Fetched) && (flags & ROW_KeepFlags)) {
    --rs->discardable;  // a new block counted as discardable keeps data of its own
  }
  if ((flags ^ old) & ROW_Hidden) {
    if (flags & ROW_Hidden)
      HiddenInsert(rs, pane, local);
    else
      HiddenRemove(pane, local);
  }
  // Storing the flags also ends the busy mark, even if the caller passed it in.
  SetEntryFlags(e, flags & ~ROW_Busy);
  return TRUE;
}

BOOL RowSetInsert(RowSet* rs, short index, WORD flags) {
  int local;
  RowSetPane* pane = PaneOf(rs, index, &local);
  // The last entry must be free to shift into.
  BYTE* last = EntryAt(pane, pane->capacity - 1);
  bool lastUsed = last && (EntryFlags(last) || EntryData(last));
  // A used last entry would be pushed off the end, so one more is needed. With capacity 100 and
  // that entry used, inserting at 10 needs 101; if the array cannot grow, the insertion fails
  // before anything moves.
  int needed = std::max<int>(local + 1, lastUsed ? pane->capacity + 1 : pane->capacity);
  if (needed > pane->capacity && !GrowArray(rs, pane, std::max(needed, local + 51))) return FALSE;
  int tail = pane->capacity - 1 - local;  // entries that move up by one
  // With capacity 101 and place 10, tail is 90: entries 10 to 99 move to 11 to 100.
  if (tail > 0) std::memmove(EntryAt(pane, local + 1), EntryAt(pane, local), static_cast<size_t>(tail) * ROWSET_EntrySize);
  std::memset(EntryAt(pane, local), 0, ROWSET_EntrySize);
  HiddenShift(pane, local, 1);
  if (!RowSetSetFlags(rs, index, flags | ROW_Fetched)) {
    // Take the gap out again.
    if (pane == &rs->upper && local < rs->fetchedFloor) rs->fetchedFloor = local;
    if (tail > 0) std::memmove(EntryAt(pane, local), EntryAt(pane, local + 1), static_cast<size_t>(tail) * ROWSET_EntrySize);
    std::memset(EntryAt(pane, pane->capacity - 1), 0, ROWSET_EntrySize);
    HiddenShift(pane, local + 1, -1);
    return FALSE;
  }
  return TRUE;
}

namespace {
BOOL AddRemoved(RowSet* rs, RowSetPane* pane, int index) {
  UINT bytes = pane->removed ? static_cast<UINT>(GlobalSize(pane->removed)) : 0;
  if ((pane->removedCount + 1) * 4u > bytes) {
    HGLOBAL grown = 0;
    if (!pane->removed) {
      grown = TblGlobalAlloc(rs->owner, GHND, kRemovedGrow);
      if (!grown) return FALSE;
    } else if (!TblGlobalReAlloc(rs->owner, pane->removed, bytes + kRemovedGrow, GMEM_MOVEABLE | GMEM_ZEROINIT, &grown)) {
      return FALSE;
    }
    pane->removed = grown;
  }
  BYTE* list = static_cast<BYTE*>(GlobalLock(pane->removed));
  int pos = 0;
  while (pos < pane->removedCount && tarn::get16(list + 4 * pos) <= index) ++pos;
  if (pos > 0 && tarn::get16(list + 4 * (pos - 1)) == index) {
    tarn::put16(list + 4 * (pos - 1) + 2, static_cast<WORD>(tarn::get16(list + 4 * (pos - 1) + 2) + 1));
  } else {
    std::memmove(list + 4 * (pos + 1), list + 4 * pos, static_cast<size_t>(pane->removedCount - pos) * 4);
    tarn::put16(list + 4 * pos, static_cast<WORD>(index));
    tarn::put16(list + 4 * pos + 2, 1);
    ++pane->removedCount;
    ++pos;
  }
  // Later records are in present indices, which drop by one with this deletion. Deleting index 5
  // and then index 3 gives (5, 1) and then (3, 1), (4, 1).
  for (int i = pos; i < pane->removedCount; ++i)
    tarn::put16(list + 4 * i, static_cast<WORD>(tarn::get16(list + 4 * i) - 1));
  GlobalUnlock(pane->removed);
  return TRUE;
}
}  // namespace

BOOL RowSetDelete(RowSet* rs, short index, WORD mode) {
  if (index == TBL_TempRow) return TRUE;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  BYTE* e = EntryAt(pane, local);
  if (!e) return FALSE;
  // Clearing the flags first releases the block and unlinks a hidden row while its entry is still
  // in place; the move below would otherwise overwrite the handle and break the list.
  if (!RowSetSetFlags(rs, index, 0)) return FALSE;
  // Bit 0 of mode records the removal, so that numbers given out before it can still be
  // translated.
  if ((mode & 1) && !AddRemoved(rs, pane, local)) return FALSE;
  e = EntryAt(pane, local);
  // Rows above the gap come down by one, so a floor above it could end up past a fetched row.
  if (pane == &rs->upper && local < rs->fetchedFloor) rs->fetchedFloor = local;
  std::memmove(e, e + ROWSET_EntrySize, static_cast<size_t>(pane->capacity - local - 1) * ROWSET_EntrySize);
  std::memset(EntryAt(pane, pane->capacity - 1), 0, ROWSET_EntrySize);
  HiddenShift(pane, local + 1, -1);
  return TRUE;
}

// From here on numbers and indices are the same again in both panes.
void RowSetClearRemoved(RowSet* rs) {
  ClearPaneRemoved(&rs->upper);
  ClearPaneRemoved(&rs->split);
}

BOOL RowSetSwap(RowSet* rs, short a, short b) {
  BYTE* ea = EnsureEntry(rs, a);
  BYTE* eb = EnsureEntry(rs, b);
  if (!ea || !eb) return FALSE;
  // The links stay: each place keeps its place in the hidden list.
  DWORD da = EntryData(ea), db = EntryData(eb);
  WORD fa = EntryFlags(ea), fb = EntryFlags(eb);
  SetEntryData(ea, db);
  SetEntryData(eb, da);
  SetEntryFlags(ea, fb);
  SetEntryFlags(eb, fa);
  // The swap may have put a fetched row below the floor; 0 is a bound that holds for any
  // arrangement.
  rs->fetchedFloor = 0;
  return TRUE;
}

namespace {
// One matching bit of on is enough, and 0 asks for nothing; a single bit of off rules the row out.
bool Meets(WORD flags, WORD on, WORD off) { return (on == 0 || (flags & on)) && !(flags & off); }
}  // namespace

// Searches strictly after *index, which stays unchanged when nothing is found. TBL_MinRow starts
// before the first row of both panes.
BOOL RowSetNextRow(RowSet* rs, short* index, WORD on, WORD off) {
  int start = *index;
  // Split pane first, then the upper pane.
  int splitFrom, upperFrom;
  if (start == TBL_MinRow) {
    splitFrom = 0;
    upperFrom = 0;
  } else if (start < 0) {
    splitFrom = start - ROWSET_SplitBias + 1;
    upperFrom = 0;
  } else {
    // The split pane comes first in the order, so a start in the upper pane has it already behind.
    splitFrom = rs->split.capacity;
    upperFrom = start + 1;
  }
  for (int i = std::max(splitFrom, 0); i < rs->split.capacity; ++i)
    if (Meets(EntryFlags(EntryAt(&rs->split, i)), on, off)) {
      *index = static_cast<short>(i + ROWSET_SplitBias);
      return TRUE;
    }
  // Fetched rows lie at the floor or above; a search from the floor moves
  // it up to the first fetched entry it meets.
  bool fetchedOnly = (on & ROW_Fetched) != 0;
  bool fromFloor = fetchedOnly && upperFrom <= rs->fetchedFloor;
  if (fromFloor) upperFrom = rs->fetchedFloor;
  for (int i = upperFrom; i < rs->upper.capacity; ++i) {
    WORD flags = EntryFlags(EntryAt(&rs->upper, i));
    if (fromFloor && (flags & ROW_Fetched)) {
      rs->fetchedFloor = i;
      fromFloor = false;
    }
    if (Meets(flags, on, off)) {
      *index = static_cast<short>(i);
      return TRUE;
    }
  }
  // No fetched row was met from the floor up, so the next search can skip the whole array until
  // RowSetSetFlags lowers the floor again.
  if (fromFloor) rs->fetchedFloor = rs->upper.capacity;
  return FALSE;
}

// The mirror of RowSetNextRow: down through the upper pane, then down through the split pane.
// Starting from upper row 0 goes straight to the last split row.
BOOL RowSetPrevRow(RowSet* rs, short* index, WORD on, WORD off) {
  int start = *index;
  int upperFrom, splitFrom;
  if (start == TBL_MaxRow) {
    upperFrom = rs->upper.capacity - 1;
    splitFrom = rs->split.capacity - 1;
  } else if (start >= 0) {
    upperFrom = start - 1;
    splitFrom = rs->split.capacity - 1;
  } else {
    upperFrom = -1;
    splitFrom = start == TBL_MinRow ? -1 : start - ROWSET_SplitBias - 1;
  }
  for (int i = std::min<int>(upperFrom, rs->upper.capacity - 1); i >= 0; --i)
    if (Meets(EntryFlags(EntryAt(&rs->upper, i)), on, off)) {
      *index = static_cast<short>(i);
      return TRUE;
    }
  for (int i = std::min<int>(splitFrom, rs->split.capacity - 1); i >= 0; --i)
    if (Meets(EntryFlags(EntryAt(&rs->split, i)), on, off)) {
      *index = static_cast<short>(i + ROWSET_SplitBias);
      return TRUE;
    }
  return FALSE;
}

namespace {
// Gives 0 for a row without an entry or without data, which the callers below turn into a null
// pointer or a size of 0.
DWORD DataHandle(RowSet* rs, short index) {
  if (index == TBL_TempRow) return rs->tempRow;
  int local = 0;
  RowSetPane* pane = PaneOf(rs, index, &local);
  BYTE* e = EntryAt(pane, local);
  return e ? EntryData(e) : 0;
}
}  // namespace

// A successful lock must be matched by RowSetUnlockData on the same index.
BOOL RowSetLockData(RowSet* rs, short index, BYTE** data) {
  DWORD h = DataHandle(rs, index);
  *data = h ? static_cast<BYTE*>(MemHeapLock(HIWORD(h), LOWORD(h))) : nullptr;
  return *data != nullptr;
}

void RowSetUnlockData(RowSet* rs, short index) {
  DWORD h = DataHandle(rs, index);
  if (h) MemHeapUnlock(HIWORD(h), LOWORD(h));
}

UINT RowSetDataSize(RowSet* rs, short index) {
  DWORD h = DataHandle(rs, index);
  return h ? MemHeapSize(HIWORD(h), LOWORD(h)) : 0;
}

// Takes no lock, so there is nothing to release, but the pointer is good only until a local heap
// moves or frees the block.
BOOL RowSetPeekData(RowSet* rs, short index, BYTE** data, UINT* size) {
  DWORD h = DataHandle(rs, index);
  *size = 0;
  *data = h ? PeekBlock(rs, h, size) : nullptr;
  return *data != nullptr;
}

namespace {
// The next fetched row that holds nothing of its own, as RowSetNextRow
// finds it, without its general set-up: a long fill discards a row for
// every row it fetches.
bool Discardable(WORD flags) { return (flags & ROW_Fetched) && !(flags & (ROW_KeepFlags | ROW_Busy)); }

BOOL NextDiscardable(RowSet* rs, short* index) {
  int start = *index;
  int from = start + 1;
  if (start < 0) {
    // Split pane first, then the upper pane.
    int splitFrom = start == TBL_MinRow ? 0 : start - ROWSET_SplitBias + 1;
    for (int i = std::max(splitFrom, 0); i < rs->split.capacity; ++i)
      if (Discardable(EntryFlags(rs->split.entries + i * ROWSET_EntrySize))) {
        *index = static_cast<short>(i + ROWSET_SplitBias);
        return TRUE;
      }
    from = 0;
  }
  // The floor is used and raised here by the same rule as in RowSetNextRow.
  bool fromFloor = from <= rs->fetchedFloor;
  if (fromFloor) from = rs->fetchedFloor;
  for (int i = from; i < rs->upper.capacity; ++i) {
    WORD flags = EntryFlags(rs->upper.entries + i * ROWSET_EntrySize);
    if (fromFloor && (flags & ROW_Fetched)) {
      rs->fetchedFloor = i;
      fromFloor = false;
    }
    if (Discardable(flags)) {
      *index = static_cast<short>(i);
      return TRUE;
    }
  }
  if (fromFloor) rs->fetchedFloor = rs->upper.capacity;
  return FALSE;
}
}  // namespace

int RowSetDiscardRows(RowSet* rs, short inProgress, int count) {
  if (!(rs->flags & ROWSET_Discard) || rs->discardable <= 0 || count <= 0) return 0;
  // At most a third of the rows with data go in one round: of 30 rows a request for 25 drops 10,
  // and with fewer than 3 none go.
  count = std::min(count, rs->withData / 3);
  if (count <= 0) return 0;
  // Which side of the row in progress holds more of the discardable rows.
  auto order = [](short i) { return i < 0 ? i - ROWSET_SplitBias : i + 0x8000; };
  // order ranks rows as the forward search meets them: split rows count from 0 and upper row 0 is
  // 32768. For the temporary row nothing counts as before it, so discarding then starts at the
  // end.
  int before = 0;
  for (short i = TBL_MinRow; NextDiscardable(rs, &i);) {
    if (inProgress == TBL_TempRow || order(i) >= order(inProgress)) break;
    // More than half before decides it: the rest need not be counted.
    if (++before * 2 > rs->discardable) break;
  }
  // Discarding starts at the end of the table on the fuller side, so rows far from the one in
  // progress go first. With 40 discardable rows, 21 before it mean starting from the front.
  bool forwards = before * 2 > rs->discardable;
  int done = 0;
  short at = forwards ? TBL_MinRow : TBL_MaxRow;
  while (done < count) {
    bool found = forwards ? NextDiscardable(rs, &at)
                          : RowSetPrevRow(rs, &at, ROW_Fetched, ROW_KeepFlags | ROW_Busy);
    if (!found) break;
    if (at == inProgress) continue;  // never the row being served
    WORD flags;
    RowSetGetFlags(rs, at, &flags);
    // The owner is told while the row still has its data; the next call takes the block away.
    TblNotifyOwner(rs->owner, TBN_RowDiscarded, at);
    RowSetSetFlags(rs, at, flags & ~ROW_Fetched);
    ++done;
  }
  return done;
}

BOOL RowSetResizeData(RowSet* rs, short index, UINT size) {
  int local = 0;
  BYTE* e = nullptr;
  RowSetPane* pane = nullptr;
  if (index != TBL_TempRow) {
    pane = PaneOf(rs, index, &local);
    e = EntryAt(pane, local);
    if (!e) return FALSE;
  }
  DWORD h = index == TBL_TempRow ? rs->tempRow : EntryData(e);
  if (!h) return FALSE;
  WORD sel = HIWORD(h);
  UINT old = MemHeapSize(sel, LOWORD(h));
  // Blocks only grow; a smaller size is already satisfied.
  if (size <= old) return TRUE;
  // New rows start at this size, which spares them the same growth later. The temporary row does
  // not set it.
  if (e && size <= ROWSET_SizeHintLimit) rs->sizeHint = static_cast<WORD>(size);
  // With the heap's block at 59000 bytes, growing a row from 200 to 1500 would reach 60300, so the
  // row moves instead.
  if (GlobalSize(LOWORD(GlobalHandle(sel))) + (size - old) <= kSegmentLimit &&
      MemHeapReAlloc(sel, LOWORD(h), size, LMEM_MOVEABLE | LMEM_ZEROINIT))
    return TRUE;
  WORD oldFlags = e ? EntryFlags(e) : 0;
  // The old block is still needed for the copy, so the row must not be discarded while room is
  // made.
  if (e) SetEntryFlags(e, oldFlags | ROW_Busy);
  DWORD grown = AllocBlock(rs, size);
  if (!grown) {
    FreeSpares(rs);
    grown = AllocBlock(rs, size);
  }
  // Discarded blocks may land among the spares, so the spares must be freed after the round for
  // their memory to be usable.
  if (!grown) {
    RowSetDiscardRows(rs, index, kDiscardRound);
    FreeSpares(rs);
    grown = AllocBlock(rs, size);
  }
  if (!grown) {
    TblNotifyOwner(rs->owner, TBN_RowSetFull, -1);
    RowSetDiscardRows(rs, index, kDiscardRound);
    FreeSpares(rs);
    grown = AllocBlock(rs, size);
  }
  if (pane) e = EntryAt(pane, local);
  if (e) SetEntryFlags(e, oldFlags);
  // On failure the old block and flags are still in place and the data is intact.
  if (!grown) return FALSE;
  void* to = MemHeapLock(HIWORD(grown), LOWORD(grown));
  void* from = MemHeapLock(sel, LOWORD(h));
  // Only the old bytes are copied; the rest is already zero from the allocation.
  std::memcpy(to, from, old);
  MemHeapUnlock(sel, LOWORD(h));
  MemHeapUnlock(HIWORD(grown), LOWORD(grown));
  FreeData(h);
  if (e)
    SetEntryData(e, grown);
  else
    rs->tempRow = grown;
  return TRUE;
}

BOOL RowSetInsertCellSpace(RowSet* rs, short index, UINT offset, UINT gap, UINT newSize) {
  UINT old = RowSetDataSize(rs, index);
  if (newSize > old && !RowSetResizeData(rs, index, newSize)) return FALSE;
  BYTE* data;
  if (!RowSetLockData(rs, index, &data)) return FALSE;
  UINT size = RowSetDataSize(rs, index);
  // If the gap does not fit in the block, nothing is moved and the call still succeeds.
  if (offset + gap <= size) {
    // With old 20, offset 8, gap 4 and a block of 24, min(20, 20) - 8 = 12 bytes move from 8 to
    // 12. An offset at the old end moves nothing and only clears the gap.
    std::memmove(data + offset + gap, data + offset, std::min<UINT>(old, size - gap) - std::min(offset, old));
    std::memset(data + offset, 0, gap);
  }
  RowSetUnlockData(rs, index);
  return TRUE;
}

BOOL RowSetGrowCells(RowSet* rs, WORD bytes) {
  for (short i = TBL_MinRow; RowSetNextRow(rs, &i, ROW_Fetched, 0);) {
    WORD flags;
    RowSetGetFlags(rs, i, &flags);
    // A row that may be discarded is dropped rather than enlarged; when fetched again it gets a
    // block of the new size.
    if ((rs->flags & ROWSET_Discard) && !(flags & ROW_KeepFlags)) {
      TblNotifyOwner(rs->owner, TBN_RowDiscarded, i);
      RowSetSetFlags(rs, i, flags & ~ROW_Fetched);
      continue;
    }
    UINT size = RowSetDataSize(rs, i);
    if (!RowSetInsertCellSpace(rs, i, size, bytes, size + bytes)) return FALSE;
  }
  UINT temp = RowSetDataSize(rs, TBL_TempRow);
  if (!RowSetInsertCellSpace(rs, TBL_TempRow, temp, bytes, temp + bytes)) return FALSE;
  // Raised last, so that rows fetched later start with the added bytes; spares that are now too
  // small are weeded out by TakeSpare.
  rs->initialDataSize = static_cast<WORD>(rs->initialDataSize + bytes);
  return TRUE;
}

DWORD RowSetMemoryBytes(RowSet* rs) {
  DWORD total = sizeof(RowSet);
  for (RowSetPane* pane : {&rs->upper, &rs->split}) {
    if (pane->array) total += GlobalSize(pane->array);
    if (pane->removed) total += GlobalSize(pane->removed);
  }
  // Row blocks and spares lie inside these heaps, so they are counted here along with the heaps'
  // free space.
  for (WORD heap : rs->heaps)
    if (heap) total += GlobalSize(LOWORD(GlobalHandle(heap)));
  return total;
}
