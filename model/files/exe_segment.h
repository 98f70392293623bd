// One segment of an application image. Item heaps are written from a
// shrunken copy that holds only what the running application needs (the
// outline keeps everything); other segments, and the item heaps of an
// outline that was itself read from an image, as they lie in memory.
#pragma once

#include "platform/kernel/wintypes.h"

// Writes the segment of descriptor desc (of the current outline) at f's
// position; *kind gets the compression used. Answers the uncompressed size
// written; 0 when the segment holds nothing the image needs (only link
// nodes, Remarks and TextItems: *skipped is set and nothing is written) or
// on failure. A shrunken item heap sets its descriptor's changed bit.
// editable keeps the data in heap blocks that can later grow; otherwise
// they are packed into the record area behind the item records.
DWORD AppExeWriteSegment(HFILE f, WORD desc, int* kind, BOOL editable, BOOL* skipped);

// In a copy of an item heap (copy is its base): takes the record at unit
// out of its parent's and siblings' chain and makes it an empty Remark;
// its children stay in the copy, no longer reachable.
BOOL ImgUnlinkAsRemark(BYTE* copy, WORD unit);
// TRUE when the segment holds exactly one item, at unit 10, with no data.
BOOL SegIsSingleEmptyItem(WORD desc);
// Stores value into the data of every LIST record of attribute data.
void ItemDataPatchList(BYTE* data, WORD length, WORD value);
