// Segments of the current outline: item heap segments and plain data
// segments, described by the 20-byte descriptors of the outline header and
// read back from the outline's file on first use.
#pragma once

#include "model/item.h"

// Base of the segment, loading it when it is not resident; null when the
// descriptor is not in use or the segment cannot be had (the failure has
// been shown).
BYTE* OutlSegSelector(WORD descriptor);
BYTE* OutlSegFirstItemPtr(WORD descriptor);
// A new item heap segment of 40 + extra bytes; the handle value is
// (descriptor, 40). 0 on failure.
HITEM OutlNewItemHeapSeg(WORD extraBytes);
// A new plain segment of bytes + 40 bytes; its descriptor, or 0.
WORD OutlAllocHeapSeg(DWORD bytes);
void OutlHeapSegFree(WORD descriptor);
// Gives up the memory of a segment that is as its file has it: the
// descriptor stays in use, and the segment is read again on next use.
void OutlSegRelease(WORD descriptor);

DWORD OutlSegSize(WORD descriptor);
void OutlSegSetSize(WORD descriptor, DWORD size);
void OutlSegRefreshSize(WORD descriptor);
// Sets (answering 0 when it was set already) or clears the changed bit of
// the segment that holds an item.
BOOL OutlSegSetChanged(HITEM item, BOOL on);
void OutlSegSetBlobFlag(WORD descriptor, BOOL on);
void OutlSegSetStringsFlag(WORD descriptor, BOOL on);

// Readers of stored segment images by compression kind (0 plain, 1
// run-length, 2 imploded): TRUE only when the whole image was read.
typedef BOOL (*SegImageReader)(HFILE file, BYTE* dst, DWORD size);
void OutlSetSegImageReader(int kind, SegImageReader reader);
// While set, a segment that cannot be read is answered null without a
// message (the caller reports it); answers the previous setting.
BOOL OutlSetSegLoadQuiet(BOOL quiet);
// Called with each image as it was read from the file, before the loader
// renews its run-time words; answers the previous observer.
typedef void (*SegLoadObserver)(WORD descriptor, const BYTE* image, DWORD size);
SegLoadObserver OutlSetSegLoadObserver(SegLoadObserver observer);

// The string ids of the load failures.
constexpr UINT kErrCannotOpenAppFile = 1006;
constexpr UINT kErrCannotReadAppFile = 1007;
