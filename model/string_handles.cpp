/*
 * Keeps reference-counted strings in a set of local heaps, addressed by a handle of segment number
 * and local handle. A short string's bytes follow its header; a long one's lie in a global block
 * of their own, which a text and tails taken from it may share. Creators pick a segment in turn,
 * the lock functions hand out the bytes, and writers first get a private copy. While the current
 * outline has its strings attached, the low segment numbers lead to the outline's segments and
 * their strings are constants, and new strings go to the upper numbers.
 */
#include "model/string_handles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "model/run_state.h"
#include "model/heap_layout.h"
#include "model/kernel_api.h"
#include "model/mem_heap.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/segments.h"

using namespace hstr;

namespace {

constexpr WORD kReserve = 40;
constexpr WORD kInitialSize = 168;
// A block is shrunk only when more than this many bytes would be idle: with 108 bytes, a need of
// 98 stays in place and 97 is resized.
constexpr DWORD kSlack = 10;
constexpr int kAttempts = 32;

// A long string's block after the common header.
constexpr int From = 8;    // where its bytes start in the global block
constexpr int Known = 12;  // bytes before the first zero, or kHstrUnknownText
constexpr UINT kApartHeaderBytes = 16;

WORD segs[kHstrSegments];  // sub-heap selectors (entries 0..11: the detached ones)
// References to handle 0, the empty string, counted only while no strings are attached.
WORD emptyRefs = 0;
// Runs on through all allocations, so that new strings are spread over the segments.
WORD counter = 0;
BOOL lastCreateFailed = FALSE;
char emptyText[1] = {0};
// Global blocks that hold the bytes of more than one string (a text and
// the tails taken of it): how many strings beyond the first.
std::unordered_map<WORD, DWORD> sharers;

bool Attached() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr && (hdr[ohdr::Flags] & ohdr::fStringsAttached);
}

int SegNo(HSTRING h) { return static_cast<int>(h >> 16); }
HLOCAL Local(HSTRING h) { return static_cast<HLOCAL>(h & 0xFFFF); }
// Handle 0 is not valid here, so callers that accept the empty string test for it first.
bool Valid(HSTRING h) { return h && !(h & 1) && SegNo(h) < kHstrSegments && Local(h); }

// Every handle into the rebuilt segments is dead afterwards.
void MakeSegments(int from, int to) {
  sharers.clear();
  for (int i = from; i < to; ++i) {
    if (segs[i]) MemHeapDestroy(segs[i]);
    segs[i] = MemHeapCreate(kReserve, kInitialSize);
  }
}

void EnsureDetached() {
  for (int i = 0; i < kHstrAppSegments; ++i)
    if (!segs[i]) segs[i] = MemHeapCreate(kReserve, kInitialSize);
}

// The string's block header, locked (null when it cannot be had).
BYTE* LockBlock(HSTRING h, UINT* seg) {
  if (!Valid(h)) return nullptr;
  *seg = HstrSegment(SegNo(h));
  if (!*seg) return nullptr;
  auto* b = static_cast<BYTE*>(LocalLockIn(*seg, Local(h)));
  if (!b) return nullptr;
  UINT size = LocalSizeIn(*seg, Local(h));
  // A block marked Apart must have room for From and Known; a shorter one is refused before those
  // fields are read.
  if (size < kHeaderBytes || (tarn::get16(b + Apart) && size < kApartHeaderBytes)) {
    LocalUnlockIn(*seg, Local(h));
    return nullptr;
  }
  return b;
}

// The header for a look or a change that allocates nothing meanwhile: one
// heap look-up, no lock.
BYTE* PeekBlock(HSTRING h, UINT* seg) {
  if (!Valid(h)) return nullptr;
  *seg = HstrSegment(SegNo(h));
  if (!*seg) return nullptr;
  UINT size = 0;
  auto* b = static_cast<BYTE*>(LocalPeekIn(*seg, Local(h), &size));
  if (!b || size < kHeaderBytes || (tarn::get16(b + Apart) && size < kApartHeaderBytes)) return nullptr;
  return b;
}

// Needs no unlock, but the pointer holds only until something is allocated in the segment.
struct Block {
  UINT seg = 0;
  BYTE* p = nullptr;
  explicit Block(HSTRING h) : p(PeekBlock(h, &seg)) {}
};

WORD ApartOf(const BYTE* b) { return tarn::get16(b + Apart); }
// The table counts holders beyond the first, so a block with a single holder has no entry.
bool Shared(WORD g) { return g && sharers.count(g); }

// The global block goes with the last string that holds its bytes.
void FreeApart(BYTE* b) {
  // With a text and two tails the count is 2. The first two releases take it to 1 and to 0, which
  // removes the entry; the third finds none and frees the block.
  if (WORD g = ApartOf(b)) {
    auto it = sharers.find(g);
    if (it == sharers.end()) GlobalFree(g);
    else if (--it->second == 0) sharers.erase(it);
    tarn::put16(b + Apart, 0);
  }
}

// Room counted as if header and bytes lay together: a global block of 40000 bytes with From 30000
// gives 10000 plus the header.
DWORD BlockBytes(UINT seg, HLOCAL local, const BYTE* b) {
  WORD g = ApartOf(b);
  return g ? GlobalSize(g) - tarn::get32(b + From) + kHeaderBytes : LocalSizeIn(seg, local);
}

// The local block must already have 16 bytes. In a string that was short, this overwrites the
// first bytes of its text, so they must have been copied out before.
void SetApart(UINT seg, HLOCAL local, WORD g, DWORD from, DWORD known) {
  auto* b = static_cast<BYTE*>(LocalLockIn(seg, local));
  tarn::put16(b + Apart, g);
  tarn::put32(b + From, from);
  tarn::put32(b + Known, known);
  LocalUnlockIn(seg, local);
}

// Resizes the block to s bytes; the bytes move between the segment and a
// global block as the size demands, and bytes shared with other strings
// (or lying past the start of their block) get a block of their own. false
// leaves everything as it was.
bool Resize(UINT seg, HLOCAL local, DWORD s, DWORD cur) {
  auto* b = static_cast<BYTE*>(LocalLockIn(seg, local));
  WORD g = ApartOf(b);
  // Taken before anything moves: when a long text comes back into the segment, its bytes are
  // written over From and Known. The block is unlocked again so that it can be reallocated.
  DWORD from = g ? tarn::get32(b + From) : 0;
  DWORD known = g ? tarn::get32(b + Known) : kHstrUnknownText;
  DWORD length = tarn::get32(b + Length);
  LocalUnlockIn(seg, local);
  // s counts the header, and Length is left to the caller. If the segment has no room, the global
  // path below is tried next.
  if (s < kHstrApartFrom) {
    HLOCAL n = LocalReAllocIn(seg, local, static_cast<UINT>(s), LMEM_MOVEABLE | LMEM_ZEROINIT);
    if (n) {
      if (g) {
        auto* nb = static_cast<BYTE*>(LocalLockIn(seg, local));
        DWORD have = std::min(GlobalSize(g) > from ? GlobalSize(g) - from : 0, s - kHeaderBytes);
        std::memcpy(nb + kHeaderBytes, static_cast<BYTE*>(GlobalLock(g)) + from, have);
        std::memset(nb + kHeaderBytes + have, 0, s - kHeaderBytes - have);
        GlobalUnlock(g);
        FreeApart(nb);
        LocalUnlockIn(seg, local);
      }
      return true;
    }
  }
  // Global blocks are used only while strings are attached; a detached string has to fit its
  // segment.
  if (!Attached()) return false;
  DWORD bytes = s - kHeaderBytes;
  // The text is all kept when the block grows: what is known of it holds.
  if (bytes < length) known = kHstrUnknownText;
  // A sole holder whose bytes start the block can have it resized directly. The handle may change,
  // so it is stored again.
  if (g && from == 0 && !Shared(g)) {
    HGLOBAL n = MemGlobalReAlloc(g, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!n) return false;
    SetApart(seg, local, n, 0, known);
    return true;
  }
  auto* lb = static_cast<BYTE*>(LocalLockIn(seg, local));
  const BYTE* text = g ? static_cast<const BYTE*>(GlobalLock(g)) + from : lb + kHeaderBytes;
  DWORD keep = g ? std::min(length, bytes) : std::min(cur, s) - kHeaderBytes;
  // Counts up to the terminator's place: a text without an inner zero gives length - 1, otherwise
  // the place of its first zero.
  if (!g && bytes >= length && length) known = static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(text), length - 1));
  HGLOBAL n = MemGlobalAllocFrom(GMEM_MOVEABLE, bytes, text, keep);
  if (g) GlobalUnlock(g);
  if (!n) {
    LocalUnlockIn(seg, local);
    return false;
  }
  if (g) {
    FreeApart(lb);
    LocalUnlockIn(seg, local);
  } else {
    LocalUnlockIn(seg, local);
    // The text is in the global block now, so the local one shrinks to the long header. A refused
    // shrink does no harm as long as 16 bytes are there.
    if (!LocalReAllocIn(seg, local, kApartHeaderBytes, LMEM_MOVEABLE) && LocalSizeIn(seg, local) < kApartHeaderBytes) {
      GlobalFree(n);
      return false;
    }
  }
  SetApart(seg, local, n, 0, known);
  return true;
}

// A long string's bytes made its own before it is written.
bool Own(UINT seg, HLOCAL local, const BYTE* b) {
  // Resizing to the same length is enough, because Resize never keeps a shared block.
  if (!Shared(ApartOf(b))) return true;
  DWORD length = tarn::get32(b + Length);
  return Resize(seg, local, length + kHeaderBytes, BlockBytes(seg, local, b));
}

// A block of `bytes` in the next segment with room: the new string's
// handle (its segment in *seg), or 0.
HSTRING NewBlock(UINT bytes, UINT flags, UINT* seg) {
  bool attached = Attached();
  int lo = attached ? kHstrAppSegments : 0;
  int count = attached ? kHstrSegments - kHstrAppSegments : kHstrAppSegments;
  if (!attached) EnsureDetached();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // With 12 detached segments, a counter of 13 picks segment 1. The counter moves on after each
    // try, so a full or missing segment is passed over, up to 32 tries.
    int i = lo + counter % count;
    ++counter;
    *seg = HstrSegment(i);
    if (!*seg) continue;
    if (HLOCAL local = LocalAllocIn(*seg, flags, bytes)) return (static_cast<DWORD>(i) << 16) | local;
  }
  return 0;
}

// A new string whose bytes lie in global block g from byte `from`.
HSTRING NewApart(DWORD length, WORD g, DWORD from, DWORD known) {
  // On failure the global block still belongs to the caller, who must free it or copy instead.
  UINT seg = 0;
  HSTRING h = NewBlock(kApartHeaderBytes, LMEM_MOVEABLE | LMEM_ZEROINIT, &seg);
  if (!h) return 0;
  auto* b = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  tarn::put32(b + Length, length);
  tarn::put16(b + RefCount, 0);
  LocalUnlockIn(seg, Local(h));
  SetApart(seg, Local(h), g, from, known);
  return h;
}

// `hold` adds a reference in the same look at the block.
LPSTR LockBytes(HSTRING h, DWORD* length, DWORD* known, bool write, bool hold = false) {
  *length = h == 0 ? 1 : 0;
  if (known) *known = h == 0 ? 0 : kHstrUnknownText;
  // Handle 0 reads as an empty text of length 1; a malformed handle gives the same pointer with
  // length 0. Null is kept for a block that cannot be locked or made private.
  if (h == 0 || !Valid(h)) return emptyText;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return nullptr;
  if (write && !Own(seg, Local(h), p)) {
    LocalUnlockIn(seg, Local(h));
    return nullptr;
  }
  *length = tarn::get32(p + Length);
  if (hold && !HstrIsConstant(h)) tarn::put16(p + RefCount, static_cast<WORD>(tarn::get16(p + RefCount) + 1));
  LPSTR bytes = reinterpret_cast<LPSTR>(p + kHeaderBytes);
  // Read only after Own, which may have put the bytes into another block.
  WORD g = ApartOf(p);
  if (g) {
    bytes = static_cast<LPSTR>(GlobalLock(g)) + tarn::get32(p + From);
    if (write) tarn::put32(p + Known, kHstrUnknownText);
    else if (known) *known = tarn::get32(p + Known);
  }
  // Constants of a running application are handed out without a lock. UnlockBytes makes the same
  // test, so the two must change together, and the running flag must not change between a lock and
  // its unlock.
  if (HstrIsConstant(h) && RunState.running) {
    if (g) GlobalUnlock(g);
    LocalUnlockIn(seg, Local(h));
  }
  return bytes;
}

void UnlockBytes(HSTRING h, bool write) {
  if (h == 0 || !Valid(h)) return;
  if (HstrIsConstant(h) && RunState.running) return;
  UINT seg = 0;
  BYTE* p = PeekBlock(h, &seg);
  if (!p) return;
  if (WORD g = ApartOf(p)) {
    GlobalUnlock(g);
    // What the writer changed is no longer known.
    if (write) tarn::put32(p + Known, kHstrUnknownText);
  }
  LocalUnlockIn(seg, Local(h));  // the caller's
}

}  // namespace

UINT HstrSegment(int i) {
  if (i < 0 || i >= kHstrSegments) return 0;
  // A descriptor is a byte offset into the outline header. OutlSegSelector loads the segment if
  // needed, so its handle is valid when it is read.
  if (i < kHstrAppSegments && Attached()) {
    WORD desc = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
    if (!desc || !OutlSegSelector(desc)) return 0;
    return tarn::get16(OutlCurrentHeader() + desc + heap::segHandle);
  }
  return segs[i];
}

// Constants are neither counted, changed nor freed; the functions below test for them first.
BOOL HstrIsConstant(HSTRING h) { return Attached() && (h == 0 || SegNo(h) < kHstrAppSegments); }

// The bytes start as zeros and Length is exactly n, except that 0 asks for 10. The count starts at
// 0: the string has no holder until HstrAddRef.
HSTRING HstrCreate(DWORD n) {
  if (n == 0) n = 10;
  lastCreateFailed = FALSE;
  if (n <= 0xFFFFFFF0u - kHeaderBytes) {
    DWORD s = n + kHeaderBytes;
    UINT seg = 0;
    if (s < kHstrApartFrom) {
      if (HSTRING h = NewBlock(static_cast<UINT>(s), LMEM_MOVEABLE | LMEM_ZEROINIT, &seg)) {
        auto* b = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
        tarn::put32(b + Length, n);
        tarn::put16(b + RefCount, 0);
        LocalUnlockIn(seg, Local(h));
        return h;
      }
    } else if (Attached()) {
      if (HGLOBAL g = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n)) {
        if (HSTRING h = NewApart(n, g, 0, kHstrUnknownText)) return h;
        GlobalFree(g);
      }
    }
  }
  lastCreateFailed = TRUE;
  return 0;
}

// Stores n bytes and a terminator, so "abc" gets Length 4. The source must stay put during the
// allocation; HstrCreatePart keeps its string locked for that. known is used for long strings
// only.
HSTRING HstrCreateText(LPCVOID bytes, DWORD n, DWORD known) {
  lastCreateFailed = FALSE;
  if (n < 0xFFFFFFF0u - kHeaderBytes) {
    DWORD s = n + 1 + kHeaderBytes;
    UINT seg = 0;
    if (s < kHstrApartFrom) {
      // No clearing is asked for, because header, text and terminator are all written below.
      if (HSTRING h = NewBlock(static_cast<UINT>(s), LMEM_MOVEABLE, &seg)) {
        UINT size = 0;
        auto* b = static_cast<BYTE*>(LocalPeekIn(seg, Local(h), &size));
        if (!b || size < s) {
          LocalFreeIn(seg, Local(h));
          lastCreateFailed = TRUE;
          return 0;
        }
        tarn::put32(b + Length, n + 1);
        tarn::put16(b + RefCount, 0);
        std::memcpy(b + kHeaderBytes, bytes, n);
        b[kHeaderBytes + n] = 0;
        return h;
      }
    } else if (Attached()) {
      if (HGLOBAL g = MemGlobalAllocFrom(GMEM_MOVEABLE, n + 1, bytes, n)) {
        if (HSTRING h = NewApart(n + 1, g, 0, known <= n ? known : kHstrUnknownText)) return h;
        GlobalFree(g);
      }
    }
  }
  lastCreateFailed = TRUE;
  return 0;
}

HSTRING HstrCreatePart(HSTRING h, DWORD from, DWORD n) {
  UINT seg = 0;
  BYTE* p = PeekBlock(h, &seg);
  WORD g = p ? ApartOf(p) : 0;
  DWORD at = g ? tarn::get32(p + From) : 0;
  DWORD length = 0, known = kHstrUnknownText;
  LPCSTR text = HstrLockRead(h, &length, &known);
  if (!text) {
    lastCreateFailed = TRUE;
    return 0;
  }
  // The terminator is not part of the text. From "HELLO" (length 6), from 3 and n 10 become 3 and
  // 2, which gives "LO".
  DWORD have = length ? length - 1 : 0;
  from = std::min(from, have);
  n = std::min(n, have - from);
  // If the first zero lies before the part, it says nothing about the part. With 5 known bytes, a
  // part of 2 from byte 3 has 2 known.
  DWORD partKnown = known != kHstrUnknownText && known >= from ? std::min(known - from, n) : kHstrUnknownText;
  HSTRING part = 0;
  // Shared only when the part is long and at least half its block, so that
  // a short part never keeps a big block alive.
  bool share = g && Attached() && n + 1 >= kHstrPartShared && text[from + n] == 0 &&
               2 * static_cast<uint64_t>(n + 1) >= GlobalSize(g);
  // The start is counted from the global block, not from the parent: a tail at 500 of a string at
  // 1000 begins at 1500. If no header block can be had, the part is copied.
  if (share && (part = NewApart(n + 1, g, at + from, partKnown))) {
    ++sharers[g];
    lastCreateFailed = FALSE;
  } else {
    part = HstrCreateText(text + from, n, partKnown);
  }
  HstrUnlockRead(h);
  return part;
}

BOOL HstrCreateFailed() { return lastCreateFailed; }

void HstrAddRef(HSTRING h) {
  if (h == 0) {
    if (!Attached()) ++emptyRefs;
    return;
  }
  if (HstrIsConstant(h)) return;
  Block b(h);
  if (b.p) tarn::put16(b.p + RefCount, static_cast<WORD>(tarn::get16(b.p + RefCount) + 1));
}

// Answers the handle while the string lives and 0 once it is gone. A count of 0 or 1 frees it, so
// a new string that nobody held can be let go the same way.
HSTRING HstrRelease(HSTRING h) {
  if (h == 0) {
    if (!Attached() && emptyRefs) --emptyRefs;
    return 0;
  }
  if (HstrIsConstant(h)) return h;
  UINT seg = 0;
  BYTE* p = PeekBlock(h, &seg);
  if (!p) return 0;
  WORD refs = tarn::get16(p + RefCount);
  if (refs > 1) {
    tarn::put16(p + RefCount, static_cast<WORD>(refs - 1));
    return h;
  }
  FreeApart(p);
  LocalFreeIn(seg, Local(h));
  return 0;
}

LONG HSGetRef(HSTRING h) {
  // Tested before handle 0, so with strings attached the empty string answers -1 as well.
  if (HstrIsConstant(h)) return -1;
  if (h == 0) return emptyRefs;
  Block b(h);
  return b.p ? tarn::get16(b.p + RefCount) : 0;
}

DWORD HstrGetLength(HSTRING h) {
  if (h == 0) return 1;
  Block b(h);
  return b.p ? tarn::get32(b.p + Length) : 0;
}

// For writing: shared bytes are copied first and the known count is dropped. Each lock needs the
// unlock of its own kind.
LPSTR HstrLock(HSTRING h, DWORD* length) { return LockBytes(h, length, nullptr, true); }
void HstrUnlock(HSTRING h) { UnlockBytes(h, true); }
LPCSTR HstrLockRead(HSTRING h, DWORD* length, DWORD* known) { return LockBytes(h, length, known, false); }
void HstrUnlockRead(HSTRING h) { UnlockBytes(h, false); }
// The added reference keeps the bytes alive if the owner lets go during the loan: the count goes
// from 1 to 2, the owner's release makes it 1, and HstrEndLend frees the string.
LPCSTR HstrLend(HSTRING h, DWORD* length, DWORD* known) { return LockBytes(h, length, known, false, true); }

void HstrEndLend(HSTRING h) {
  if (h == 0 || !Valid(h)) return;
  if (HstrIsConstant(h)) {
    UnlockBytes(h, false);
    return;
  }
  UINT seg = 0;
  BYTE* p = PeekBlock(h, &seg);
  if (!p) return;
  // Both locks are undone before the count is looked at, because the block may be freed below.
  if (WORD g = ApartOf(p)) GlobalUnlock(g);
  LocalUnlockIn(seg, Local(h));
  WORD refs = tarn::get16(p + RefCount);
  if (refs > 1) {
    tarn::put16(p + RefCount, static_cast<WORD>(refs - 1));
    return;
  }
  FreeApart(p);
  LocalFreeIn(seg, Local(h));
}

void HstrKeepKnown(HSTRING h, DWORD known) {
  if (!Valid(h) || HstrIsConstant(h)) return;
  Block b(h);
  // Only long strings have the field, and the count must stay below Length, which includes the
  // terminator.
  if (b.p && ApartOf(b.p) && known < tarn::get32(b.p + Length)) tarn::put32(b.p + Known, known);
}

BOOL HstrSetLength(HSTRING h, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h) || n > 0xFFFFFFF0u - kHeaderBytes) return FALSE;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return FALSE;
  DWORD need = n + kHeaderBytes, cur = BlockBytes(seg, Local(h), p);
  WORD g = ApartOf(p);
  // Bytes shared with others, or past the start of their block, take a
  // block of their own: growth must read as zero, not as another's text.
  bool move = Shared(g) || (g && tarn::get32(p + From) != 0);
  LocalUnlockIn(seg, Local(h));
  if (move || need > cur || need + kSlack < cur) {
    if (!Resize(seg, Local(h), need, cur)) return FALSE;
  }
  // Located again, since Resize may have moved the block or changed where the bytes lie.
  p = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  tarn::put32(p + Length, n);
  if (ApartOf(p)) tarn::put32(p + Known, kHstrUnknownText);
  LocalUnlockIn(seg, Local(h));
  return TRUE;
}

// Adds the tail over the old terminator and writes a new one. The tail must not point into this
// same string, whose bytes may move when it grows.
BOOL HstrAppendText(HSTRING h, LPCVOID tail, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h)) return FALSE;
  UINT seg = 0;
  BYTE* p = LockBlock(h, &seg);
  if (!p) return FALSE;
  DWORD length = tarn::get32(p + Length);  // the terminator counted
  DWORD cur = BlockBytes(seg, Local(h), p);
  bool shared = Shared(ApartOf(p));
  LocalUnlockIn(seg, Local(h));
  if (length == 0 || n > 0xFFFFFFF0u - kHeaderBytes - length) return FALSE;
  DWORD total = length + n, need = total + kHeaderBytes;
  if (need > cur || shared) {
    // Half as much again: a run of appends moves the bytes a few times,
    // not at every append.
    DWORD room = need <= 0xFFFFFFF0u - need / 2 ? need + need / 2 : need;
    // A need of 100 asks for 150 first and settles for 100 when that cannot be had.
    if (!Resize(seg, Local(h), room, cur) && !Resize(seg, Local(h), need, cur)) return FALSE;
  }
  p = static_cast<BYTE*>(LocalLockIn(seg, Local(h)));
  if (!p) return FALSE;
  BYTE* text = p + kHeaderBytes;
  WORD g = ApartOf(p);
  if (g) text = static_cast<BYTE*>(GlobalLock(g));
  if (!text) {
    LocalUnlockIn(seg, Local(h));
    return FALSE;
  }
  if (g) text += tarn::get32(p + From);
  tarn::put32(p + Length, total);
  // "ab" has length 3; with "cd" the total is 5, the tail goes to byte 2 and the zero to byte 4.
  std::memmove(text + length - 1, tail, n);
  text[total - 1] = 0;
  if (g) {
    // A text known to hold no zero goes on to the appended bytes' first.
    DWORD known = tarn::get32(p + Known);
    // In that example a long string with 2 known bytes would now have 4. A smaller count marks an
    // inner zero, which stays the first one.
    if (known == length - 1) tarn::put32(p + Known, known + static_cast<DWORD>(strnlen(reinterpret_cast<const char*>(text + known), n)));
    GlobalUnlock(g);
  }
  LocalUnlockIn(seg, Local(h));
  return TRUE;
}

// Exactly n bytes become the whole value, so a terminator must be among them. The source must not
// lie in this string, since setting the length may move it.
BOOL HstrAssign(HSTRING h, LPCVOID source, DWORD n) {
  if (!HstrSetLength(h, n)) return FALSE;
  DWORD len = 0;
  LPSTR dst = HstrLock(h, &len);
  if (!dst) return FALSE;
  MemHugeCopy(dst, source, n);
  HstrUnlock(h);
  return TRUE;
}

// Refuses a string that does not have exactly one reference, since other holders would see the
// change; on FALSE the caller has to make a new string.
BOOL HstrWriteUnshared(HSTRING h, LPCVOID bytes, DWORD n) {
  if (!Valid(h) || HstrIsConstant(h) || n >= 0xFFFFFFF0u - kHeaderBytes) return FALSE;
  UINT seg = HstrSegment(SegNo(h));
  UINT cur = 0;
  // Most rows fit the block the last row left: one heap look-up does it
  // (nothing allocates before the bytes are written).
  BYTE* p = seg ? static_cast<BYTE*>(LocalPeekIn(seg, Local(h), &cur)) : nullptr;
  if (!p) return FALSE;
  bool own = cur >= kHeaderBytes && tarn::get16(p + RefCount) == 1;
  if (own && !tarn::get16(p + Apart)) {
    DWORD need = n + 1 + kHeaderBytes;
    // Reused only when the text fits and leaves at most kSlack bytes idle; otherwise HstrSetLength
    // below fits the block.
    if (need <= cur && need + kSlack >= cur) {
      std::memcpy(p + kHeaderBytes, bytes, n);
      p[kHeaderBytes + n] = 0;
      tarn::put32(p + Length, n + 1);
      return TRUE;
    }
  }
  if (!own || !HstrSetLength(h, n + 1)) return FALSE;
  DWORD length = 0;
  LPSTR dst = HstrLock(h, &length);
  if (!dst) return FALSE;
  MemHugeCopy(dst, bytes, n);
  dst[n] = 0;
  HstrUnlock(h);
  return TRUE;
}

void HstrInitSegments() { MakeSegments(kHstrAppSegments, kHstrSegments); }

// Frees the outline's string segments and clears their header entries, so no stale descriptor is
// followed, then starts all heaps anew.
void HstrFreeSegments() {
  if (BYTE* hdr = OutlCurrentHeader()) {
    for (int i = 0; i < kHstrAppSegments; ++i) {
      WORD desc = tarn::get16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i);
      if (desc) OutlHeapSegFree(desc);
      tarn::put16(OutlCurrentHeader() + ohdr::StringSegments + 2 * i, 0);
    }
    (void)hdr;
  }
  MakeSegments(kHstrAppSegments, kHstrSegments);
  MakeSegments(0, kHstrAppSegments);
}

// Drops the strings in the upper segments only; those in the low numbers stay.
void HstrFlush() { MakeSegments(kHstrAppSegments, kHstrSegments); }

// Copies each detached heap whole into a segment of the outline. Segment number and local handle
// stay the same, so handles given out before still find their strings, now as constants.
BOOL HstrAttachSegments() {
  if (!OutlCurrentHeader()) return FALSE;
  EnsureDetached();
  WORD made[kHstrAppSegments] = {};
  for (int i = 0; i < kHstrAppSegments; ++i) {
    HGLOBAL g = LOWORD(GlobalHandle(segs[i]));
    DWORD size = GlobalSize(g);
    // OutlAllocHeapSeg adds the 40 bytes again, so a heap of 4096 bytes asks for 4056.
    WORD desc = size > heap::kPlainDataStart ? OutlAllocHeapSeg(size - heap::kPlainDataStart) : 0;
    BYTE* base = desc ? OutlSegSelector(desc) : nullptr;
    if (!base) {
      for (int k = 0; k < i; ++k) OutlHeapSegFree(made[k]);
      return FALSE;
    }
    std::memcpy(base, GlobalLock(g), size);
    GlobalUnlock(g);
    // Written after the copy, which has overwritten these header words.
    tarn::put16(base + heap::shDescriptor, desc);
    tarn::put16(base + heap::shOwner, OutlCurrentIndex());
    OutlSegSetStringsFlag(desc, TRUE);
    made[i] = desc;
  }
  BYTE* hdr = OutlCurrentHeader();
  // The header is changed only when all the copies are made, so a failure before this leaves the
  // strings detached. The flag comes last because it switches every look-up to these entries.
  for (int i = 0; i < kHstrAppSegments; ++i) tarn::put16(hdr + ohdr::StringSegments + 2 * i, made[i]);
  hdr[ohdr::Flags] |= ohdr::fStringsAttached;
  return TRUE;
}
