// The 19-byte item record, its flags, and record allocation.
#pragma once

#include "model/item.h"

namespace irec {
constexpr WORD kBytes = 19;
constexpr int Type = 0;
constexpr int Flags1 = 2;
constexpr int Flags2 = 3;
constexpr int Attr = 4;        // block unit, or inline length + 3 bytes
constexpr int AttrLength = 6;
constexpr int OwnLines = 8;
constexpr int Parent = 9;
constexpr int Next = 11;
constexpr int Prev = 13;       // in a freed record: the next free record
constexpr int FirstChild = 15;
constexpr int SubtreeLines = 17;

// Item flags 1.
constexpr BYTE f1Free = 0x01;
constexpr BYTE f1Hidden = 0x02;
constexpr BYTE f1Short = 0x04;
constexpr BYTE f1ClassChildRef = 0x08;
constexpr BYTE f1Marked = 0x10;
constexpr BYTE f1MultiLine = 0x20;
constexpr BYTE f1Link = 0x40;
constexpr BYTE f1Protected = 0x80;
// Item flags 2.
constexpr BYTE f2Compiled = 0x01;
constexpr BYTE f2Breakpoint = 0x02;
constexpr BYTE f2Included = 0x04;
constexpr BYTE f2User08 = 0x08;
constexpr BYTE f2User10 = 0x10;
constexpr BYTE f2Linked = 0x20;
constexpr BYTE f2ClassRef = 0x40;
constexpr BYTE f2OneShot = 0x80;
}  // namespace irec


HITEM ItemAllocRecord(HITEM segmentHandle);
void ItemFreeRecord(HITEM item);
WORD ItemSetType(HITEM item, WORD type);
void ItemCountType(HITEM item, WORD type, int delta);

BOOL ItemIsClassRef(HITEM item);
void ItemSetClassRef(HITEM item, BOOL on);
BOOL ItemIsClassChildRef(HITEM item);
void ItemSetClassChildRef(HITEM item, BOOL on);
BOOL ItemIsClassDerived(HITEM item);
BOOL ItemIsFlag80(HITEM item);
BOOL ItemIsMultiLine(HITEM item);
BOOL ItemIsFlag02(HITEM item);

// The item's RESOURCEID word when its type carries one, else 0.
WORD ItemGetResourceId(HITEM item);
// TRUE when the id is unchanged; otherwise marks the outline modified and
// the edit state's identifier-changed flag and answers the store's result.
BOOL ItemSetResourceId(HITEM item, WORD id);
