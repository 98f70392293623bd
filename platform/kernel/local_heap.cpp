// The local heap of a segment. Every field lives in the segment's bytes (see
// docs/local-heap.md), so a heap image copied into another block works as it
// stands. Every read and write goes through checked accessors: a damaged
// image makes calls fail, never reach outside the segment.
#include "platform/kernel/local_heap.h"
#include "platform/kernel/local_heap_serial.h"

#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/memory_internal.h"

namespace tarn::kmem {
namespace {

// Segment word that holds the heap header's offset.
constexpr DWORD kHeapPtr = 6;
// The segment's first 16 bytes stay outside the heap: init() raises a lower start to 16 and open()
// refuses one. Otherwise the header or a block could overwrite the word at offset 6.
constexpr DWORD kReserve = 16;

// Heap header, at the heap's start.
constexpr WORD kSignature = 0x484C;  // "LH"
constexpr WORD kVersion = 1;
// The eight header words fill these 16 bytes exactly, and the first block follows at once. open()
// insists on that distance, so a larger header would make it refuse existing heap images.
constexpr DWORD kHdrSize = 16;
constexpr DWORD kHdrSig = 0, kHdrVersion = 2, kHdrFirst = 4, kHdrEnd = 6, kHdrFree = 8,
                kHdrTables = 10, kHdrFreeEntry = 12, kHdrDelta = 14;
constexpr WORD kDefaultDelta = 8;
constexpr DWORD kMaxTable = 256;

// Arena block header.
constexpr DWORD kBlkHdr = 8;
// Length and next link share offset 4: a used block keeps its data length there, a free one the
// offset of the next free block. Test kUsed before reading that word. The size counts the header,
// the length does not.
constexpr DWORD kBlkSize = 0, kBlkFlags = 2, kBlkLen = 4, kBlkNext = 4, kBlkHandle = 6;
// kTable marks a block that holds handle entries. Such a block is never moved or released, because
// the entries' offsets are the handles that callers hold.
constexpr WORD kUsed = 0x0001, kMoveable = 0x0002, kTable = 0x0004;

// Handle-table entry.
constexpr BYTE kEntryFree = 0xFF, kEntryDiscardable = 0x0F, kEntryDiscarded = 0x40;

// Ends are stored in 16-bit words and are multiples of 4, so this is the highest possible one;
// 0x10000 would be stored as 0.
constexpr DWORD kMaxEnd = 0xFFFC;
constexpr DWORD kMinSplit = 16;  // smallest remainder worth its own free block
// Growing can move the segment, so small requests are met with a larger step instead of one growth
// each.
constexpr DWORD kMinGrow = 512;

// Header plus data, rounded up to a multiple of 4: 5 data bytes give 16, 10 give 20. Block offsets
// therefore stay multiples of 4, which is how a fixed handle is told from a table entry.
DWORD BlockBytes(DWORD data) { return (kBlkHdr + data + 3) & ~DWORD{3}; }

// A short-lived view of one segment's heap: each call makes one, opens it and runs one operation,
// and only the last handle look-up outlives it. Blocks lie end to end from first_ to end_, each
// reached through the size of the one before, and the free ones are also chained in address order.
// A fixed block's handle is its data offset, a moveable block's is the offset of its table entry.
// take() hands blocks out and release() takes them back, both keeping free memory zeroed.
class Heap {
 public:
  // Must succeed before any other member is used, since it loads the bounds they rely on. The
  // header is plain segment data, so each value is tested first; afterwards the range from first_
  // to end_ is known to lie inside the segment.
  bool open(UINT seg) {
    seg_ = seg;
    if (!SegmentGet(seg, s_) || !s_.mem) return false;
    start_ = get(kHeapPtr);
    if (start_ < kReserve || start_ % 4 || start_ + kHdrSize > s_.size) return false;
    if (hget(kHdrSig) != kSignature || hget(kHdrVersion) != kVersion) return false;
    first_ = hget(kHdrFirst);
    end_ = hget(kHdrEnd);
    if (first_ != start_ + kHdrSize || end_ < first_ || end_ % 4 || end_ > s_.size || end_ > kMaxEnd)
      return false;
    return true;
  }

  // Formats [start, end) of the segment as an empty heap.
  static bool init(UINT seg, UINT start_arg, UINT end_arg) {
    Segment s;
    if (!SegmentGet(seg, s) || !s.mem) return false;
    peek_memo() = PeekMemo{};  // a new heap's bytes may copy the old one's
    LocalBlocksMayMove();
    DWORD start = start_arg < kReserve ? kReserve : start_arg;
    start = (start + 3) & ~DWORD{3};
    // An end of 0 or past the segment means all the rest of it. For a 4096-byte segment and start
    // 16, the header takes bytes 16 to 31 and one free block of 4064 bytes runs from 32 to the
    // end.
    bool to_end = end_arg == 0 || end_arg >= s.size;
    DWORD end = to_end ? s.size : end_arg;
    if (end > kMaxEnd) end = kMaxEnd;
    end &= ~DWORD{3};
    if (end < start + kHdrSize + kMinSplit) return false;
    if (to_end && s.moveable && s.size < 0x10000) {
      SegmentReserveHeapRoom(seg);
      // The segment is looked up again because memory and size read before the reservation cannot
      // be relied on after it.
      if (!SegmentGet(seg, s) || !s.mem) return false;
    }
    uint8_t* m = s.mem;
    // This also sets the table list, the free-entry chain and the first block's flags and next
    // link to 0, which is why none of them is written below.
    std::memset(m + start, 0, end - start);
    put16(m + kHeapPtr, static_cast<WORD>(start));
    put16(m + start + kHdrSig, kSignature);
    put16(m + start + kHdrVersion, kVersion);
    put16(m + start + kHdrFirst, static_cast<WORD>(start + kHdrSize));
    put16(m + start + kHdrEnd, static_cast<WORD>(end));
    put16(m + start + kHdrFree, static_cast<WORD>(start + kHdrSize));
    put16(m + start + kHdrDelta, kDefaultDelta);
    DWORD b = start + kHdrSize;
    put16(m + b + kBlkSize, static_cast<WORD>(end - b));
    return true;
  }

  WORD selector() const { return s_.sel; }
  uint8_t* mem() const { return s_.mem; }
  DWORD seg_size() const { return s_.size; }

  // --- handles -------------------------------------------------------------

  // The block of a handle; 0 when the handle names none. For a moveable
  // handle, entry receives its offset (a discarded block answers 0).
  DWORD block_of(WORD h, DWORD& entry) {
    entry = 0;
    if (h & 1) return 0;
    // A multiple of 4 can only be a fixed block's data offset. The data offset of a moveable block
    // or a handle table is refused, so neither can be freed or locked behind its entry's back.
    if ((h & 3) == 0) {
      DWORD a = h - kBlkHdr;
      if (h < first_ + kBlkHdr || !is_block(a)) return 0;
      WORD f = get(a + kBlkFlags);
      return (f & kUsed) && !(f & (kMoveable | kTable)) ? a : 0;
    }
    if (!is_entry(h) || getb(h + 2) == kEntryFree) return 0;
    entry = h;
    WORD d = get(h);
    if (d == 0) return 0;
    DWORD a = d - kBlkHdr;
    if (d < first_ + kBlkHdr || !is_block(a)) return 0;
    WORD f = get(a + kBlkFlags);
    // Entry and block must name each other, so a damaged entry cannot give access to a block that
    // belongs to another handle.
    if ((f & (kUsed | kMoveable | kTable)) != (kUsed | kMoveable) || get(a + kBlkHandle) != h) return 0;
    return a;
  }

  bool valid_handle(WORD h) {
    DWORD entry;
    return block_of(h, entry) || entry;
  }

  // --- allocation ----------------------------------------------------------

  WORD alloc(UINT flags, UINT bytes) {
    bool moveable = flags & LMEM_MOVEABLE;
    // A fixed handle is a data offset, so without data there is nothing to name. A moveable
    // request of 0 bytes gets an entry marked discarded.
    if (bytes == 0 && !moveable) return 0;
    if (BlockBytes(bytes) > kMaxEnd) return 0;
    if (!AllocAllowed(AllocKind::LocalAlloc, bytes)) return 0;
    if (!moveable) {
      DWORD a = take(BlockBytes(bytes), !(flags & LMEM_NOCOMPACT));
      if (!a) return 0;
      put(a + kBlkFlags, kUsed);
      put(a + kBlkLen, static_cast<WORD>(bytes));
      return static_cast<WORD>(a + kBlkHdr);
    }
    // The entry comes first, as it may itself need a block for a new table. Tables stay in place,
    // so h is still good after take() has compacted the heap; if no block is found, the entry goes
    // back.
    WORD h = new_entry();
    if (!h) return 0;
    BYTE eflags = (flags & LMEM_DISCARDABLE) ? kEntryDiscardable : 0;
    if (bytes == 0) {
      set_entry(h, 0, eflags | kEntryDiscarded, 0);
      return h;
    }
    DWORD a = take(BlockBytes(bytes), !(flags & LMEM_NOCOMPACT));
    if (!a) {
      free_entry(h);
      return 0;
    }
    make_moveable(a, h, bytes);
    set_entry(h, static_cast<WORD>(a + kBlkHdr), eflags, 0);
    return h;
  }

  // Tries resizing in place first, then growth at the heap's end for a block that may not move, or
  // a new block and a copy for one that may. A moved fixed block gets a new handle, so callers
  // must use the returned value. On 0 the old handle and its data remain.
  WORD realloc(WORD h, UINT bytes, UINT flags) {
    DWORD entry;
    DWORD a = block_of(h, entry);
    if (!a && !entry) return 0;
    if (flags & LMEM_MODIFY) {
      if (entry) {
        // Only the discarded bit is carried over, so a call without LMEM_DISCARDABLE makes the
        // block non-discardable again. A fixed block has no entry, and its flags are ignored.
        BYTE f = getb(entry + 2) & kEntryDiscarded;
        if (flags & LMEM_DISCARDABLE) f |= kEntryDiscardable;
        putb(entry + 2, f);
      }
      return h;
    }
    LocalBlocksMayMove();
    if (bytes == 0) {
      // Discarding needs a moveable, unlocked block and LMEM_MOVEABLE; anything else of size 0
      // fails and changes nothing.
      if (!entry || !(flags & LMEM_MOVEABLE) || getb(entry + 3)) return 0;
      discard(entry);
      return h;
    }
    DWORD need = BlockBytes(bytes);
    if (need > kMaxEnd) return 0;
    if (!a) {  // a discarded block comes back
      if (!AllocAllowed(AllocKind::LocalGrow, bytes)) return 0;
      a = take(need, !(flags & LMEM_NOCOMPACT));
      if (!a) return 0;
      make_moveable(a, h, bytes);
      set_entry(h, static_cast<WORD>(a + kBlkHdr), getb(entry + 2) & ~kEntryDiscarded, 0);
      return h;
    }
    DWORD old_len = data_len(a);
    if (bytes > old_len && !AllocAllowed(AllocKind::LocalGrow, bytes)) return 0;
    // A block can be larger than was asked, as remainders under 16 bytes stay with it. When
    // grow_in_place() answers false it has changed nothing, so the other ways can still be tried.
    if (need <= get(a + kBlkSize) || grow_in_place(a, need)) {
      // Growing takes the whole free neighbour, and the excess goes back here: a 24-byte block
      // before 40 free bytes that needs 32 becomes 64, then 32 with 32 free.
      shrink_to(a, need);
      set_length(a, bytes);
      return h;
    }
    bool locked = entry && getb(entry + 3);
    // A lock holds a moveable block even when LMEM_MOVEABLE is passed; for a fixed block that flag
    // is the permission to move.
    bool may_move = entry ? !locked : (flags & LMEM_MOVEABLE);
    if (!may_move) {
      // A block that cannot move grows only when it ends the heap.
      if (!ends_heap(a) || !grow_heap(need - get(a + kBlkSize)) || !grow_in_place(a, need)) return 0;
      shrink_to(a, need);
      set_length(a, bytes);
      return h;
    }
    DWORD n = take(need, !(flags & LMEM_NOCOMPACT));
    if (!n) return 0;
    a = entry ? block_of(h, entry) : a;  // compaction may have moved it
    if (!a) return 0;
    DWORD copy = old_len < bytes ? old_len : bytes;
    // mem() is read only now because take() may have grown the segment and so changed its address.
    std::memmove(mem() + n + kBlkHdr, mem() + a + kBlkHdr, copy);
    if (entry) {
      make_moveable(n, h, bytes);
      put(entry, static_cast<WORD>(n + kBlkHdr));
    } else {
      put(n + kBlkFlags, kUsed);
      put(n + kBlkLen, static_cast<WORD>(bytes));
    }
    // This comes after the copy because release() clears the old bytes. The entry already points
    // to the new block, so the handle never names freed space.
    release(a);
    set_length(n, bytes);
    return entry ? h : static_cast<WORD>(n + kBlkHdr);
  }

  // Answers 0 when freed and the handle itself when it is bad or locked. For a discarded block
  // only the entry is given back.
  WORD free(WORD h) {
    DWORD entry;
    DWORD a = block_of(h, entry);
    if (!a && !entry) return h;
    LocalBlocksMayMove();
    if (entry) {
      if (getb(entry + 3)) return h;
      if (a) release(a);
      free_entry(static_cast<WORD>(entry));
      return 0;
    }
    release(a);
    return 0;
  }

  void* lock(WORD h) {
    DWORD entry;
    DWORD a = remembered_block(h, entry);
    if (!a) return nullptr;
    if (entry) {
      BYTE n = getb(entry + 3);
      // The count stops at 255. Wrapping to 0 would let compaction move a block that is still
      // locked.
      if (n < 0xFF) putb(entry + 3, static_cast<BYTE>(n + 1));
    }
    return mem() + a + kBlkHdr;
  }

  BOOL unlock(WORD h) {
    DWORD entry;
    // The block offset is not needed: entry is set for a discarded block too. A fixed block has no
    // entry, hence no count, and answers FALSE.
    remembered_block(h, entry);
    if (!entry) return FALSE;
    BYTE n = getb(entry + 3);
    if (n) putb(entry + 3, --n);
    return n > 0;
  }

  UINT size(WORD h) {
    DWORD entry;
    DWORD a = remembered_block(h, entry);
    return a ? static_cast<UINT>(data_len(a)) : 0;
  }

  void* peek(WORD h, UINT* size) {
    DWORD entry;
    DWORD a = remembered_block(h, entry);
    *size = a ? static_cast<UINT>(data_len(a)) : 0;
    return a ? mem() + a + kBlkHdr : nullptr;
  }

  // block_of() through the memo of the last handle looked up: a row's
  // lock, size and unlock name one block, so only the first walks the
  // handle tables.
  DWORD remembered_block(WORD h, DWORD& entry) {
    PeekMemo& m = peek_memo();
    // An empty memo never matches, as its start is 0 and open() demands at least 16. A match must
    // also pass still_as_peeked(), since the block may have been freed or moved since.
    if (m.h == h && m.seg == seg_ && m.start == start_ && m.first == first_ && m.end == end_ && still_as_peeked(m)) {
      entry = (h & 3) ? h : 0;
      return m.block;
    }
    DWORD a = block_of(h, entry);
    // A discarded block has no header to compare later, so it is not remembered.
    if (!a) return 0;
    m = PeekMemo{seg_, h, start_, first_, end_, a, 0, 0};
    std::memcpy(&m.block_header, mem() + a, kBlkHdr);
    // The lock count, the entry's fourth byte, is left out, so locking and unlocking do not spoil
    // the memo.
    if (entry) m.entry_word = get(h) | static_cast<DWORD>(getb(h + 2)) << 16;
    return a;
  }

  UINT flags(WORD h) {
    DWORD entry;
    DWORD a = block_of(h, entry);
    if (!a && !entry) return LMEM_INVALID_HANDLE;
    // Fixed blocks keep neither flags nor a lock count, so a valid one answers 0.
    if (!entry) return 0;
    BYTE f = getb(entry + 2);
    UINT r = getb(entry + 3);
    if (f & kEntryDiscardable) r |= LMEM_DISCARDABLE;
    if (f & kEntryDiscarded) r |= LMEM_DISCARDED;
    return r;
  }

  WORD handle_at(DWORD offset) {
    // Only the exact start of a block's data is accepted; an offset further inside it answers 0.
    if (offset % 4 || offset < first_ + kBlkHdr) return 0;
    DWORD a = offset - kBlkHdr;
    if (!is_block(a)) return 0;
    WORD f = get(a + kBlkFlags);
    if (!(f & kUsed) || (f & kTable)) return 0;
    if (!(f & kMoveable)) return static_cast<WORD>(offset);
    WORD h = get(a + kBlkHandle);
    DWORD entry;
    return block_of(h, entry) == a ? h : 0;
  }

  // Slides unlocked moveable blocks down over free space, then discards
  // discardable blocks when that was not enough. Answers the largest free
  // block's data bytes.
  UINT compact(UINT min_free) {
    slide();
    UINT largest = largest_free();
    if (largest >= min_free) return largest;
    bool any = false;
    // Every unlocked discardable block goes, not just enough of them to reach min_free. Their
    // handles stay valid but their contents are lost, and the result may still be below min_free.
    // No table changes place during the walk.
    for_each_entry([&](WORD e) {
      BYTE f = getb(e + 2);
      if ((f & kEntryDiscardable) && !(f & kEntryDiscarded) && getb(e + 3) == 0 && get(e)) {
        discard(e);
        any = true;
      }
    });
    if (any) slide();
    return largest_free();
  }

  // Checks every structure of the heap against the others.
  bool check() {
    // One flag for each 4 bytes, set where the walk finds a block. Offsets from the lists are then
    // tested against real block starts, not merely for a plausible range.
    std::vector<bool> starts(end_ / 4 + 1, false);
    DWORD free_blocks = 0;
    DWORD a = first_;
    for (DWORD steps = 0; a < end_; ++steps) {
      if (steps > end_ / 4 || !is_block(a)) return false;
      starts[a / 4] = true;
      WORD f = get(a + kBlkFlags);
      WORD sz = get(a + kBlkSize);
      if (f & ~(kUsed | kMoveable | kTable)) return false;
      if (!(f & kUsed)) {
        if (f) return false;
        ++free_blocks;
      } else if (f & kTable) {
        if (f & kMoveable) return false;
        DWORD n = get(a + kBlkHdr);
        // A table holds a count word, n entries of 4 bytes and a link word: 8 entries need 2 + 32
        // + 2 = 36 bytes.
        if (4 * n + 4 != get(a + kBlkLen)) return false;
      }
      if ((f & kUsed) && BlockBytes(get(a + kBlkLen)) > sz) return false;
      if ((f & (kUsed | kMoveable)) == (kUsed | kMoveable)) {
        WORD h = get(a + kBlkHandle);
        if (!is_entry(h) || getb(h + 2) == kEntryFree || get(h) != a + kBlkHdr) return false;
      }
      a += sz;
    }
    if (a != end_) return false;
    DWORD listed = 0;
    DWORD prev = 0;
    for (DWORD f = get(hdr(kHdrFree)); f; f = get(f + kBlkNext)) {
      // Offsets must rise strictly, which rules out loops; the count compared below finds free
      // blocks that are missing from the list.
      if (f <= prev || f >= end_ || f % 4 || !starts[f / 4] || (get(f + kBlkFlags) & kUsed)) return false;
      if (++listed > free_blocks) return false;
      prev = f;
    }
    if (listed != free_blocks) return false;
    DWORD free_entries = 0;
    DWORD tables = 0;
    for (DWORD t = get(hdr(kHdrTables)); t; t = table_next(t)) {
      DWORD ta = t - kBlkHdr;
      if (t % 4 || t < first_ + kBlkHdr || ta / 4 >= starts.size() || !starts[ta / 4] ||
          !(get(ta + kBlkFlags) & kTable) || ++tables > end_ / 4)
        return false;
      DWORD n = get(t);
      for (DWORD i = 0; i < n; ++i) {
        WORD e = static_cast<WORD>(t + 2 + 4 * i);
        BYTE fl = getb(e + 2);
        if (fl == kEntryFree) {
          ++free_entries;
          continue;
        }
        if (fl & ~(kEntryDiscardable | kEntryDiscarded)) return false;
        DWORD d = get(e);
        if (!d) {
          if (!(fl & kEntryDiscarded)) return false;
          continue;
        }
        DWORD ea;
        if (fl & kEntryDiscarded || block_of(e, ea) != d - kBlkHdr) return false;
      }
    }
    DWORD chained = 0;
    // The chain follows no address order, so the number of free entries seen in the tables is what
    // stops a loop.
    for (DWORD e = get(hdr(kHdrFreeEntry)); e; e = get(e)) {
      if (!is_entry(static_cast<WORD>(e)) || getb(e + 2) != kEntryFree || ++chained > free_entries)
        return false;
    }
    return !bad_ && chained == free_entries;
  }

 private:
  // --- checked access ------------------------------------------------------

  WORD get(DWORD off) {
    // An out-of-range read answers 0, which ends the list walks, and sets bad_. Only check() reads
    // bad_; other operations simply go on with the 0.
    if (off + 2 > s_.size) {
      bad_ = true;
      return 0;
    }
    return get16(s_.mem + off);
  }
  void put(DWORD off, WORD v) {
    if (off + 2 > s_.size) {
      bad_ = true;
      return;
    }
    put16(s_.mem + off, v);
  }
  BYTE getb(DWORD off) {
    if (off >= s_.size) {
      bad_ = true;
      return 0;
    }
    return s_.mem[off];
  }
  void putb(DWORD off, BYTE v) {
    if (off >= s_.size) {
      bad_ = true;
      return;
    }
    s_.mem[off] = v;
  }
  void zero(DWORD off, DWORD n) {
    // Compared by subtraction because off + n could overflow and seem to fit.
    if (off > s_.size || n > s_.size - off) {
      bad_ = true;
      return;
    }
    std::memset(s_.mem + off, 0, n);
  }
  DWORD hdr(DWORD field) const { return start_ + field; }
  WORD hget(DWORD field) { return get(hdr(field)); }

  bool is_block(DWORD a) {
    if (a < first_ || a >= end_ || a % 4) return false;
    WORD sz = get(a + kBlkSize);
    // A size of at least 8 makes a walk from block to block advance with every step, even over
    // damaged data.
    return sz >= kBlkHdr && sz % 4 == 0 && a + sz <= end_;
  }

  // An entry offset inside one of the handle tables.
  bool is_entry(WORD h) {
    // Tables start at multiples of 4 and their entries 2 bytes later, so every entry offset leaves
    // 2 when divided by 4.
    if ((h & 3) != 2) return false;
    DWORD steps = 0;
    for (DWORD t = hget(kHdrTables); t; t = table_next(t)) {
      if (++steps > end_ / 4 || t % 4 || t < first_ + kBlkHdr || !is_block(t - kBlkHdr)) return false;
      DWORD n = get(t);
      // For a table at 40 with 8 entries, handles run from 42 to 70; the link word at 74 is
      // excluded.
      if (h > t && h < t + 2 + 4 * n && DWORD(h) + 4 <= end_) return true;
    }
    return false;
  }
  // The link to the next table follows the last entry, so the count has to be read to find it.
  DWORD table_next(DWORD t) { return get(t + 2 + 4 * DWORD(get(t))); }

  template <class F>
  void for_each_entry(F&& f) {
    DWORD steps = 0;
    for (DWORD t = hget(kHdrTables); t && steps++ <= end_ / 4; t = table_next(t)) {
      if (t % 4 || t < first_ + kBlkHdr || !is_block(t - kBlkHdr)) return;
      DWORD n = get(t);
      for (DWORD i = 0; i < n && t + 6 + 4 * i <= end_; ++i) {
        WORD e = static_cast<WORD>(t + 2 + 4 * i);
        if (getb(e + 2) != kEntryFree) f(e);
      }
    }
  }

  // --- entries -------------------------------------------------------------

  void set_entry(WORD h, WORD data, BYTE flags, BYTE locks) {
    put(h, data);
    putb(h + 2, flags);
    putb(h + 3, locks);
  }

  // The entry returned is no longer free but has no data yet. The caller must fill it with
  // set_entry() or give it back with free_entry().
  WORD new_entry() {
    WORD h = hget(kHdrFreeEntry);
    if (!h) {
      if (!add_table()) return 0;
      h = hget(kHdrFreeEntry);
      if (!h) return 0;
    }
    put(hdr(kHdrFreeEntry), get(h));
    set_entry(h, 0, 0, 0);
    return h;
  }

  void free_entry(WORD h) {
    // A free entry's data word links to the next free one, and the entry freed last is the first
    // to be reused.
    set_entry(h, hget(kHdrFreeEntry), kEntryFree, 0);
    put(hdr(kHdrFreeEntry), h);
  }

  bool add_table() {
    // Tables double the entries so far (from the delta up to 256 a table),
    // so that finding a handle's table stays a short walk.
    DWORD n = hget(kHdrDelta);
    // A damaged or absurd count falls back to 8. From 8 the tables grow as 8, 8, 16, 32 and so on,
    // up to 256 entries.
    if (n == 0 || n > kMaxTable) n = kDefaultDelta;
    DWORD existing = 0, steps = 0;
    for (DWORD t = hget(kHdrTables); t && steps++ <= end_ / 4; t = table_next(t)) existing += get(t);
    if (existing > n) n = existing > kMaxTable ? kMaxTable : existing;
    DWORD len = 4 * DWORD(n) + 4;
    DWORD a = take(BlockBytes(len), true);
    if (!a) return false;
    DWORD t = a + kBlkHdr;
    put(a + kBlkFlags, kUsed | kTable);
    put(a + kBlkLen, static_cast<WORD>(len));
    put(t, static_cast<WORD>(n));
    // Entries chain in ascending order in front of any free ones left.
    WORD next_free = hget(kHdrFreeEntry);
    // Running backwards leaves the lowest entry at the head of the chain and the highest one
    // linked to the old chain.
    for (DWORD i = n; i-- > 0;) {
      WORD e = static_cast<WORD>(t + 2 + 4 * i);
      set_entry(e, next_free, kEntryFree, 0);
      next_free = e;
    }
    put(hdr(kHdrFreeEntry), next_free);
    // The new table goes to the front of the list, so look-ups walk the newest table first.
    put(t + 2 + 4 * n, hget(kHdrTables));
    put(hdr(kHdrTables), static_cast<WORD>(t));
    return true;
  }

  void discard(DWORD entry) {
    WORD d = get(entry);
    DWORD e;
    // The lock count is not tested here; callers must have done so. The entry survives with data
    // 0, so the handle can get memory again through realloc().
    if (d && block_of(static_cast<WORD>(entry), e)) release(d - kBlkHdr);
    put(entry, 0);
    putb(entry + 2, getb(entry + 2) | kEntryDiscarded);
  }

  // --- blocks --------------------------------------------------------------

  void make_moveable(DWORD a, WORD h, UINT bytes) {
    put(a + kBlkFlags, kUsed | kMoveable);
    put(a + kBlkLen, static_cast<WORD>(bytes));
    // The block's link back to its entry: block_of() and movable() compare the two, and slide()
    // uses it to find the entry to update.
    put(a + kBlkHandle, h);
  }

  // The data length, never more than the block holds.
  DWORD data_len(DWORD a) {
    DWORD len = get(a + kBlkLen);
    // A damaged length could exceed the block, so the block's own capacity limits what callers
    // copy or are told.
    DWORD cap = get(a + kBlkSize) - kBlkHdr;
    return len < cap ? len : cap;
  }

  // Sets the data length and keeps the bytes past it zero.
  void set_length(DWORD a, UINT bytes) {
    put(a + kBlkLen, static_cast<WORD>(bytes));
    DWORD cap = get(a + kBlkSize) - kBlkHdr;
    if (bytes < cap) zero(a + kBlkHdr + bytes, cap - bytes);
  }

  // A free block of at least `need` bytes taken from the free list, after
  // compaction and growth of the segment when needed; 0 when none.
  DWORD take(DWORD need, bool may_compact) {
    // Cheapest way first. Compaction here only slides blocks and never discards any, but offsets
    // of moveable blocks that a caller read earlier may be stale afterwards.
    if (DWORD a = fit(need)) return a;
    if (may_compact) {
      slide();
      if (DWORD a = fit(need)) return a;
    }
    if (grow_heap(need))
      if (DWORD a = fit(need)) return a;
    return 0;
  }

  DWORD fit(DWORD need) {
    DWORD link = hdr(kHdrFree);
    DWORD steps = 0;
    for (DWORD a = get(link); a; link = a + kBlkNext, a = get(link)) {
      // A list that loops, leaves the arena or names a used block ends the search as if nothing
      // fitted.
      if (++steps > end_ / 4 || !is_block(a) || (get(a + kBlkFlags) & kUsed)) return 0;
      DWORD sz = get(a + kBlkSize);
      if (sz < need) continue;
      WORD next = get(a + kBlkNext);
      // The first block large enough is used. Taking 20 bytes from a free 64 at offset 32 leaves
      // 44 at 52; from a free 32 only 12 would remain, so all 32 are given.
      if (sz - need >= kMinSplit) {
        DWORD r = a + need;
        put(r + kBlkSize, static_cast<WORD>(sz - need));
        put(r + kBlkFlags, 0);
        put(r + kBlkNext, next);
        put(r + kBlkHandle, 0);
        // The remainder takes the block's place in the list, which keeps the address order that
        // release() depends on.
        put(link, static_cast<WORD>(r));
        put(a + kBlkSize, static_cast<WORD>(need));
      } else {
        put(link, next);
      }
      put(a + kBlkFlags, kUsed);
      put(a + kBlkLen, 0);
      put(a + kBlkHandle, 0);
      zero(a + kBlkHdr, get(a + kBlkSize) - kBlkHdr);
      return a;
    }
    return 0;
  }

  // Returns a block to the free list (kept in address order) and joins it
  // with free neighbours; its bytes are cleared.
  void release(DWORD a) {
    LocalBlocksMayMove();
    DWORD sz = get(a + kBlkSize);
    zero(a + kBlkHdr, sz - kBlkHdr);
    put(a + kBlkFlags, 0);
    put(a + kBlkHandle, 0);
    DWORD prev = 0;
    DWORD link = hdr(kHdrFree);
    DWORD next = get(link);
    DWORD steps = 0;
    while (next && next < a) {
      if (++steps > end_ / 4) return;
      prev = next;
      link = next + kBlkNext;
      next = get(link);
    }
    // For example, freeing 24 bytes at 48 between free blocks of 16 at 32 and 40 at 72 leaves one
    // block of 80 at 32.
    if (prev && prev + get(prev + kBlkSize) == a) {
      put(prev + kBlkSize, static_cast<WORD>(get(prev + kBlkSize) + sz));
      // This header is now ordinary free space and must read as zero, because grow_in_place()
      // passes such bytes on without clearing them.
      zero(a, kBlkHdr);
      a = prev;
    } else {
      put(link, static_cast<WORD>(a));
    }
    if (next && a + get(a + kBlkSize) == next) {
      DWORD nsz = get(next + kBlkSize);
      put(a + kBlkNext, get(next + kBlkNext));
      put(a + kBlkSize, static_cast<WORD>(get(a + kBlkSize) + nsz));
      zero(next, kBlkHdr);
    } else {
      put(a + kBlkNext, static_cast<WORD>(next));
    }
  }

  // Grows a used block over the free block after it.
  bool grow_in_place(DWORD a, DWORD need) {
    DWORD sz = get(a + kBlkSize);
    DWORD n = a + sz;
    if (n >= end_ || !is_block(n) || (get(n + kBlkFlags) & kUsed)) return false;
    DWORD nsz = get(n + kBlkSize);
    if (sz + nsz < need) return false;
    if (!unlink_free(n)) return false;
    put(a + kBlkSize, static_cast<WORD>(sz + nsz));
    // The neighbour's old header would otherwise appear as data in the grown block; the rest of a
    // free block is zero already.
    zero(n, kBlkHdr);
    return true;
  }

  bool unlink_free(DWORD a) {
    DWORD link = hdr(kHdrFree);
    DWORD steps = 0;
    for (DWORD f = get(link); f; link = f + kBlkNext, f = get(link)) {
      if (++steps > end_ / 4) return false;
      if (f == a) {
        put(link, get(a + kBlkNext));
        return true;
      }
    }
    return false;
  }

  // Gives a used block's bytes past `need` back as a free block.
  void shrink_to(DWORD a, DWORD need) {
    DWORD sz = get(a + kBlkSize);
    // With 64 bytes and a need of 40, the last 24 are freed; with a need of 52 only 12 would be
    // left over, so the block keeps them.
    if (sz < need + kMinSplit) return;
    DWORD r = a + need;
    put(a + kBlkSize, static_cast<WORD>(need));
    put(r + kBlkSize, static_cast<WORD>(sz - need));
    put(r + kBlkFlags, kUsed);
    // release() also joins the piece with a free block behind it, so shrinking leaves no two free
    // neighbours.
    release(r);
  }

  // The used block is the heap's last, or only free space follows it.
  bool ends_heap(DWORD a) {
    // Tells realloc() whether enlarging the arena would put the new space right behind this block.
    DWORD n = a + get(a + kBlkSize);
    if (n == end_) return true;
    return is_block(n) && !(get(n + kBlkFlags) & kUsed) && n + get(n + kBlkSize) == end_;
  }

  // Grows the heap (and its segment) so that its last free block, the one
  // that ends the arena, holds at least `need` bytes. Only a heap that runs to the end of a moveable segment
  // grows, and never past 64 KB.
  bool grow_heap(DWORD need) {
    // A heap that was given an earlier end must not grow, since the segment's bytes past it are
    // not its own.
    if (!s_.moveable || end_ != (s_.size & ~DWORD{3}) || end_ >= kMaxEnd) return false;
    DWORD tail = last_free_at_end();
    DWORD have = tail ? get(tail + kBlkSize) : 0;
    DWORD deficit = need > have ? need - have : 0;
    if (deficit == 0) deficit = 4;
    // Without a free tail, a need of 100 grows the heap by 512 and a need of 1000 by 1008, the
    // next multiple of 16.
    DWORD grow = deficit < kMinGrow ? kMinGrow : (deficit + 15) & ~DWORD{15};
    if (end_ + grow > kMaxEnd) grow = kMaxEnd - end_;
    // The cap may have cut the growth below what is needed; then the segment is left alone.
    if (grow < deficit) return false;
    DWORD new_end = end_ + grow;
    LocalBlocksMayMove();
    if (!SegmentGrow(seg_, new_end)) return false;
    Segment s;
    if (!SegmentGet(seg_, s) || !s.mem) return false;
    // SegmentGrow() may have changed the segment's address, so every access from here on must use
    // the fresh copy.
    s_ = s;
    if (tail) {
      // The tail is already in the free list, so a larger size is enough. Without a tail, the new
      // space becomes a block that release() links in.
      put(tail + kBlkSize, static_cast<WORD>(have + grow));
    } else {
      DWORD b = end_;
      put(b + kBlkSize, static_cast<WORD>(grow));
      put(b + kBlkFlags, kUsed);
      end_ = new_end;
      put(hdr(kHdrEnd), static_cast<WORD>(new_end));
      release(b);
      return true;
    }
    end_ = new_end;
    put(hdr(kHdrEnd), static_cast<WORD>(new_end));
    return true;
  }

  DWORD last_free_at_end() {
    DWORD steps = 0;
    for (DWORD f = hget(kHdrFree); f; f = get(f + kBlkNext)) {
      if (++steps > end_ / 4 || !is_block(f)) return 0;
      if (f + get(f + kBlkSize) == end_) return f;
    }
    return 0;
  }

  UINT largest_free() {
    DWORD best = 0, steps = 0;
    for (DWORD f = hget(kHdrFree); f; f = get(f + kBlkNext)) {
      if (++steps > end_ / 4 || !is_block(f)) break;
      DWORD sz = get(f + kBlkSize);
      if (sz > best) best = sz;
    }
    // The header is taken off, because callers compare this with the data bytes they want.
    return best > kBlkHdr ? static_cast<UINT>(best - kBlkHdr) : 0;
  }

  // Moves unlocked moveable blocks down over the free space before them and
  // rebuilds the free list from the free runs that are left.
  void slide() {
    LocalBlocksMayMove();
    // The hole is the free run just before the block being looked at. With 16 free bytes at 32, a
    // moveable 24 at 48 and 40 free at 72, the block moves to 32, the hole to 56, and the last
    // free bytes make it 56 long.
    DWORD hole = 0, hole_size = 0;
    std::vector<std::pair<DWORD, DWORD>> runs;
    auto close_hole = [&] {
      if (hole_size) runs.emplace_back(hole, hole_size);
      hole = hole_size = 0;
    };
    DWORD a = first_;
    for (DWORD steps = 0; a < end_ && steps <= end_ / 4; ++steps) {
      if (!is_block(a)) return;
      DWORD sz = get(a + kBlkSize);
      WORD f = get(a + kBlkFlags);
      if (!(f & kUsed)) {
        if (!hole_size) hole = a;
        hole_size += sz;
      } else if (hole_size && (f & kMoveable) && !(f & kTable) && movable(a)) {
        WORD h = get(a + kBlkHandle);
        std::memmove(mem() + hole, mem() + a, sz);
        // The entry must follow its block at once; the handle that the caller holds does not
        // change.
        put(h, static_cast<WORD>(hole + kBlkHdr));
        hole += sz;
      } else {
        // A block that stays put ends the run, since nothing behind it can slide past it.
        close_hole();
      }
      a += sz;
    }
    close_hole();
    DWORD link = hdr(kHdrFree);
    for (auto [off, sz] : runs) {
      put(off + kBlkSize, static_cast<WORD>(sz));
      put(off + kBlkFlags, 0);
      put(off + kBlkHandle, 0);
      // Blocks that moved away leave their old bytes here, and free space has to read as zero.
      zero(off + kBlkHdr, sz - kBlkHdr);
      put(link, static_cast<WORD>(off));
      link = off + kBlkNext;
    }
    put(link, 0);
  }

  bool movable(DWORD a) {
    WORD h = get(a + kBlkHandle);
    // A block whose entry does not point back to it is treated as immovable, because moving it
    // would leave some reference wrong.
    if (!is_entry(h) || get(h) != a + kBlkHdr) return false;
    return getb(h + 3) == 0;
  }

  // The last peek's look-up. A handle peeked again in the same segment,
  // under the same heap header, names the same block while its entry and
  // the block's header hold what they held: handle tables never move or
  // go, so their walk is not repeated. The offsets lie below the arena end,
  // which open() has checked against the segment's size.
  struct PeekMemo {
    UINT seg = 0;
    WORD h = 0;
    DWORD start = 0, first = 0, end = 0;
    DWORD block = 0;
    DWORD entry_word = 0;  // a moveable handle's data offset and entry flags
    uint64_t block_header = 0;
  };
  static PeekMemo& peek_memo() {
    // One memo serves all segments. It is static because a Heap object lasts for one call only.
    static PeekMemo m;
    return m;
  }
  bool still_as_peeked(const PeekMemo& m) {
    uint64_t header;
    std::memcpy(&header, mem() + m.block, kBlkHdr);
    if (header != m.block_header) return false;
    if (!(m.h & 3)) return true;  // a fixed block is its own handle
    return (get(m.h) | static_cast<DWORD>(getb(m.h + 2)) << 16) == m.entry_word;
  }

  UINT seg_ = 0;
  Segment s_;
  DWORD start_ = 0, first_ = 0, end_ = 0;
  bool bad_ = false;
};

struct Current {
  UINT seg = 0;  // 0: the program's data segment
  HGLOBAL ds = 0;
};

Current& current() {
  static Current c;
  return c;
}

// The program's own data segment, made on first use.
UINT DataSegment() {
  Current& c = current();
  Segment s;
  // The handle is tested on each use, as the block may have been freed meanwhile; a new segment is
  // then made.
  if (c.ds && SegmentGet(c.ds, s)) return s.sel;
  c.ds = GlobalAllocUnchecked(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
  // End 0 makes the heap run to the end of a moveable segment, which grow_heap() requires. On
  // failure ds goes back to 0, so the next call tries again.
  if (!c.ds || !Heap::init(c.ds, kReserve, 0)) {
    if (c.ds) GlobalFree(c.ds);
    c.ds = 0;
    return 0;
  }
  return SegmentGet(c.ds, s) ? s.sel : 0;
}

UINT CurrentSeg() { return current().seg ? current().seg : DataSegment(); }

}  // namespace

// Forgets the selection and the data segment's handle without freeing any memory. The next use of
// the program's own heap makes a new segment.
void LocalHeapsReset() { current() = Current{}; }

}  // namespace tarn::kmem

using tarn::kmem::Heap;

BOOL LocalInit(UINT seg, UINT start, UINT end) { return Heap::init(seg, start, end) ? TRUE : FALSE; }

// Also FALSE when the segment has no valid heap header, not only when the structures inside
// disagree.
BOOL LocalHeapCheck(UINT seg) {
  Heap h;
  return h.open(seg) && h.check();
}

// Like its siblings below, this opens the heap anew, so the header is checked on every call and a
// missing heap gives the usual failure value.
HLOCAL LocalAllocIn(UINT seg, UINT flags, UINT bytes) {
  Heap h;
  return h.open(seg) ? h.alloc(flags, bytes) : 0;
}

HLOCAL LocalReAllocIn(UINT seg, HLOCAL mem, UINT bytes, UINT flags) {
  Heap h;
  return h.open(seg) ? h.realloc(mem, bytes, flags) : 0;
}

HLOCAL LocalFreeIn(UINT seg, HLOCAL mem) {
  Heap h;
  // Without a heap the handle itself comes back, which means not freed.
  return h.open(seg) ? h.free(mem) : mem;
}

void* LocalLockIn(UINT seg, HLOCAL mem) {
  Heap h;
  return h.open(seg) ? h.lock(mem) : nullptr;
}

BOOL LocalUnlockIn(UINT seg, HLOCAL mem) {
  Heap h;
  return h.open(seg) ? h.unlock(mem) : FALSE;
}

UINT LocalSizeIn(UINT seg, HLOCAL mem) {
  Heap h;
  return h.open(seg) ? h.size(mem) : 0;
}

void* LocalPeekIn(UINT seg, HLOCAL mem, UINT* size) {
  Heap h;
  // Like a lock but without counting one, so nothing keeps the block in place; the pointer is good
  // only until blocks may move.
  if (h.open(seg)) return h.peek(mem, size);
  *size = 0;
  return nullptr;
}

uint64_t LocalHeapSerial() { return tarn::kmem::localHeapSerial; }

UINT LocalFlagsIn(UINT seg, HLOCAL mem) {
  Heap h;
  return h.open(seg) ? h.flags(mem) : LMEM_INVALID_HANDLE;
}

HLOCAL LocalHandleIn(UINT seg, UINT offset) {
  Heap h;
  return h.open(seg) ? h.handle_at(offset) : 0;
}

UINT LocalCompactIn(UINT seg, UINT minFree) {
  Heap h;
  return h.open(seg) ? h.compact(minFree) : 0;
}

FARADDR LocalLockFar(UINT seg, HLOCAL mem) {
  Heap h;
  if (!h.open(seg)) return 0;
  // This counts a lock, which the caller must undo. The selector and offset hold even if the
  // segment moves, and the lock keeps the offset from changing.
  auto* p = static_cast<uint8_t*>(h.lock(mem));
  return p ? MAKEFARADDR(h.selector(), static_cast<WORD>(p - h.mem())) : 0;
}

// The segment is not checked here; a bad one shows up as failures in later calls. The previous
// value, 0 for the program's own segment, can be passed back to restore it.
UINT LocalHeapSelect(UINT seg) {
  auto& c = tarn::kmem::current();
  UINT prev = c.seg;
  c.seg = seg;
  return prev;
}

UINT LocalHeapCurrent() {
  tarn::kmem::Segment s;
  // With nothing selected, this creates the program's data segment if there is none yet.
  return tarn::kmem::SegmentGet(tarn::kmem::CurrentSeg(), s) ? s.sel : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) { return LocalAllocIn(tarn::kmem::CurrentSeg(), flags, bytes); }
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  return LocalReAllocIn(tarn::kmem::CurrentSeg(), mem, bytes, flags);
}
HLOCAL LocalFree(HLOCAL mem) { return LocalFreeIn(tarn::kmem::CurrentSeg(), mem); }
void* LocalLock(HLOCAL mem) { return LocalLockIn(tarn::kmem::CurrentSeg(), mem); }
BOOL LocalUnlock(HLOCAL mem) { return LocalUnlockIn(tarn::kmem::CurrentSeg(), mem); }
UINT LocalSize(HLOCAL mem) { return LocalSizeIn(tarn::kmem::CurrentSeg(), mem); }
UINT LocalFlags(HLOCAL mem) { return LocalFlagsIn(tarn::kmem::CurrentSeg(), mem); }
UINT LocalCompact(UINT minFree) { return LocalCompactIn(tarn::kmem::CurrentSeg(), minFree); }

HLOCAL LocalHandle(const void* data) {
  tarn::kmem::Segment s;
  DWORD offset = 0;
  // The heap searched is the one in the segment that holds the pointer, not the selected one. A
  // heap ends below 64 KB, so a larger offset cannot be a block.
  if (!tarn::kmem::PointerLookup(data, s, offset) || offset > 0xFFFF) return 0;
  return LocalHandleIn(s.sel, offset);
}
