// Outlines: the open-outline table, the current outline, outline header
// blocks and their segment descriptors, and the per-outline wrappers that
// make an outline current for the length of one operation.
#pragma once

#include <type_traits>

#include "model/item.h"

// Outline index: byte offset 4 + 8k of the table entry; 0 is none.
WORD OutlCreate(WORD headerSize, BOOL withRoot, BOOL shared);
// Frees the outline whose header block this is.
void OutlFree(HGLOBAL header);
// Told of each outline just before it is freed, so that a layer above can
// forget what it keeps for that header (its handle may be reused).
using OutlFreedHook = void (*)(HGLOBAL header);
void OutlSetFreedHook(OutlFreedHook hook);
void OutlCloseFile(BYTE* fileHandleField);
void OutlCloseAllFiles();
void OutlFreeAll();
// Offset of a zeroed descriptor marked in use with the given size, growing
// the header when needed; 0 when it cannot grow, after the error box 2103
// (no memory) or, when the header has reached 64 KB, kErrSegmentLimit with
// the number of segments that the outline can hold.
WORD OutlAllocSegDescriptor(DWORD size);
// "An application holds at most %u segments: this change would need one
// more, and is not made."
constexpr UINT kErrSegmentLimit = 2191;
// The segments of the current outline: how many more descriptors it can
// take (free ones and those its header can grow to hold), and how many it
// can hold at most.
DWORD OutlSegDescriptorsLeft();
DWORD OutlSegDescriptorLimit();
// OutlSegDescriptorsLeft, or cap when at least that many are left: with
// room behind the table it need not count the free descriptors.
DWORD OutlSegDescriptorsLeftUpTo(DWORD cap);
// Near the limit, items of types that ask for a segment of their own are
// placed as the grammar's packed types are: once no more than
// kSegDescriptorsPackedFrom descriptors are left, in a shared segment
// whose first record stays empty, behind a link node, with a HITEM record
// naming the link node; once no more than kSegDescriptorsKeptForData are
// left, in their parent's segment, as any other child. The last ones are
// kept for the data segments (pictures, strings, compiled code) that have
// no other place. The file holds such items as it holds packed and plain
// items already, so nothing of the stored format changes, and the text
// reader, placing by the same rule, can always read back what was written.
constexpr DWORD kSegDescriptorsPackedFrom = 256;
constexpr DWORD kSegDescriptorsKeptForData = 16;
BOOL OutlSetFlag02(BOOL on);
void OutlSetCountMode(BOOL ok);
DWORD OutlCompileTotal();
void ItemTypeMarkCompiled(HITEM item);

// The current outline.
WORD OutlCurrentIndex();
BYTE* OutlCurrentHeader();   // valid until the header grows
HGLOBAL OutlCurrentHeaderHandle();
// Makes an open outline current (0: none); FALSE, changing nothing, for an
// index that names no open outline.
BOOL OutlMakeCurrent(WORD index);
BOOL OutlIsOpen(WORD index);
// Makes `index` current again, or none when it was freed meanwhile.
void OutlRestoreCurrent(WORD index);
HGLOBAL OutlHeaderHandle(WORD index);
WORD OutlIndexOfHeader(HGLOBAL header);
BYTE* OutlHeaderOf(WORD index);

// The application outline that the application record names (0: none).
WORD OutlApplicationIndex();
void OutlSetApplicationOutline(WORD index);

// The task instance that owns the outlines this program creates.
extern WORD outlTaskInstance;
// The open-outline table block (804 bytes).
BYTE* OutlTable();

// Runs f(args...) with the outline of `index` current and restores the
// previous current outline. An index that names no open outline is
// refused: nothing runs and the result is zero.
template <class F, class... A>
auto OutlCall(WORD index, F f, A... args) -> decltype(f(args...)) {
  using R = decltype(f(args...));
  WORD saved = OutlCurrentIndex();
  if (!OutlIsOpen(index)) {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
  }
  if constexpr (std::is_void_v<R>) {
    OutlMakeCurrent(index);
    f(args...);
    OutlRestoreCurrent(saved);
  } else {
    OutlMakeCurrent(index);
    R r = f(args...);
    OutlRestoreCurrent(saved);
    return r;
  }
}
