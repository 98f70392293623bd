// Item handles and the addresses they resolve to in the current outline.
#pragma once

#include "platform/kernel/wintypes.h"

// High word: byte offset of the segment descriptor in the outline header;
// low word: unit number of the item record in that segment.
typedef DWORD HITEM;

constexpr HITEM MAKEHITEM(WORD descriptor, WORD unit) { return (static_cast<DWORD>(descriptor) << 16) | unit; }
constexpr WORD HITEM_SEG(HITEM h) { return static_cast<WORD>(h >> 16); }
constexpr WORD HITEM_UNIT(HITEM h) { return static_cast<WORD>(h & 0xFFFF); }

// Address of the record, loading the segment when needed; null for a
// handle that names no record of the current outline.
BYTE* ItemPtr(WORD descriptor, WORD unit);
inline BYTE* ItemPtr(HITEM h) { return ItemPtr(HITEM_SEG(h), HITEM_UNIT(h)); }
WORD ItemGetType(HITEM h);
// The payload of a unit: the record itself below the block start, else the
// block's data.
BYTE* ItemDataAddr(HITEM h);
