/*
 * Keeps the modeless dialogs' handles in one movable local block of 16-bit words, with a zero word
 * after the last. Registration and removal edit the block in place, while MaiModelessDialogs gives
 * callers a copy. The program's heap is selected before the block is touched, and a pointer into
 * it holds only between LocalLock and LocalUnlock.
 */
#include "shell/loop/modeless_list.h"

#include "model/error_box.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/system.h"

#include <algorithm>
#include <cstring>

HLOCAL MaiModelessList = 0;
WORD MaiModelessCapacity = 0;

namespace {

constexpr WORD kStepBytes = 50;
constexpr UINT kNoWindowId = 2104;
constexpr int kNoWindowExit = 0x8111;

// Always the program's own heap, whichever heap a caller selected.
struct ProgramHeap : tarn::LocalHeapScope {
  ProgramHeap() : tarn::LocalHeapScope(0) {}
};

// The byte offset of the terminating zero word, or of the dialog's entry
// when `dialog` is in the list (found set).
WORD Find(const BYTE* list, WORD capacity, HWND dialog, bool& found) {
  found = false;
  WORD at = 0;
  for (; at + 2 <= capacity; at += 2) {
    HWND h = tarn::get16(list + at);
    // The zero test comes before the comparison, so a search for 0 gives the terminator's offset
    // with found false.
    if (!h) break;
    if (h == dialog) {
      found = true;
      return at;
    }
  }
  return at;
}

}  // namespace

BOOL MaiAllocModelessList() {
  ProgramHeap heap;
  // A second call keeps the block and its entries.
  if (MaiModelessList) return TRUE;
  MaiModelessList = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, kStepBytes);
  MaiModelessCapacity = MaiModelessList ? kStepBytes : 0;
  return MaiModelessList != 0;
}

void MaiFreeModelessList() {
  ProgramHeap heap;
  if (MaiModelessList) LocalFree(MaiModelessList);
  MaiModelessList = 0;
  MaiModelessCapacity = 0;
}

void MaiRegisterModelessDialog(HWND dialog) {
  if (!dialog) return;
  ProgramHeap heap;
  if (!MaiModelessList && !MaiAllocModelessList()) {
    ErrBox(0, kNoWindowId);
    FatalExit(kNoWindowExit);
  }
  auto* list = static_cast<BYTE*>(LocalLock(MaiModelessList));
  bool found = false;
  WORD end = Find(list, MaiModelessCapacity, dialog, found);
  // The block may move from here on; end stays usable because it is a byte offset, not a pointer.
  LocalUnlock(MaiModelessList);
  if (found) return;
  // The new entry and the terminator after it need four bytes. With 50 bytes the 24th dialog goes
  // at 46 and the zero stays at 48; the 25th has end 48, above 46, so the block grows to 100
  // first.
  if (end > MaiModelessCapacity - 4) {
    WORD grown = static_cast<WORD>(MaiModelessCapacity + kStepBytes);
    HLOCAL moved = LocalReAlloc(MaiModelessList, grown, LMEM_MOVEABLE | LMEM_ZEROINIT);
    if (!moved) {
      ErrBox(0, kNoWindowId);
      FatalExit(kNoWindowExit);
    }
    MaiModelessList = moved;
    list = static_cast<BYTE*>(LocalLock(MaiModelessList));
    std::memset(list + MaiModelessCapacity, 0, kStepBytes);  // the new terminator
    LocalUnlock(MaiModelessList);
    MaiModelessCapacity = grown;
  }
  list = static_cast<BYTE*>(LocalLock(MaiModelessList));
  tarn::put16(list + end, dialog);
  LocalUnlock(MaiModelessList);
}

void MaiUnregisterModelessDialog(HWND dialog) {
  if (!dialog || !MaiModelessList) return;
  ProgramHeap heap;
  auto* list = static_cast<BYTE*>(LocalLock(MaiModelessList));
  bool found = false;
  WORD at = Find(list, MaiModelessCapacity, dialog, found);
  if (found) {
    bool ignored = false;
    WORD end = Find(list, MaiModelessCapacity, 0, ignored);
    // Every later entry and the terminator move one place forward.
    WORD stop = std::min<WORD>(static_cast<WORD>(end + 2), MaiModelessCapacity);
    // To remove offset 2 from handles at 0, 2 and 4: end is 6, stop is 8, and four bytes move from
    // 4 to 2.
    std::memmove(list + at, list + at + 2, static_cast<size_t>(stop - at - 2));
    tarn::put16(list + stop - 2, 0);
  }
  LocalUnlock(MaiModelessList);
}

std::vector<HWND> MaiModelessDialogs() {
  std::vector<HWND> out;
  if (!MaiModelessList) return out;
  ProgramHeap heap;
  const auto* list = static_cast<const BYTE*>(LocalLock(MaiModelessList));
  if (list) {
    for (WORD at = 0; at + 2 <= MaiModelessCapacity; at += 2) {
      HWND h = tarn::get16(list + at);
      if (!h) break;
      out.push_back(h);
    }
  }
  LocalUnlock(MaiModelessList);
  return out;
}
