// Byte layouts of item heap segments: the unit heap header, the segment
// header record, segment descriptors and block headers. These are also the
// layouts of the segment images in the binary application file.
#pragma once

#include "platform/kernel/bytes.h"
#include "platform/kernel/wintypes.h"

namespace heap {

constexpr DWORD kUnit = 4;
constexpr DWORD kTileUnits = 16384;
constexpr DWORD kMaxSegment = 262144;   // 65536 units
constexpr DWORD kMinSegment = 20;
constexpr WORD kMaxBlockUnits = 16383;
constexpr WORD kEmptyBlock = 0xFFFF;     // what asking for 0 bytes yields
constexpr WORD kEndMark = 0x7F83;        // second word of the end marker
constexpr WORD kFreeBit = 0x8000;
constexpr WORD kFirstItemUnit = 10;
constexpr WORD kSegHeaderUnit = 4;
constexpr WORD kSegHeaderBytes = 24;
constexpr DWORD kPlainDataStart = 40;

// Move routine ids kept in the heap header's routine dword.
constexpr DWORD kNoMoveRoutine = 0;
constexpr DWORD kItemMoveRoutine = 1;

// Unit heap header, units 0-3.
constexpr int hhFlags = 0;
constexpr int hhTile = 2;
constexpr int hhMoveRoutine = 4;
constexpr int hhRecordPtr = 8;
constexpr int hhBlockStart = 10;
constexpr int hhFreeChain = 12;
constexpr int hhHandle = 14;

// Segment header record (bytes 16-39 of a segment).
constexpr int shDescriptor = 16;
constexpr int ohItemCount = 18;
constexpr int ohFirstItem = 20;
constexpr int ohItemLimit = 22;
constexpr int ohFreeItem = 24;
constexpr int ohCloneItem = 26;
constexpr int shOwner = 30;
constexpr int shWord32 = 32;

// Segment descriptor, 20 bytes.
constexpr int kDescriptorBytes = 20;
constexpr int sdFileOffset = 0;
constexpr int segAlloc = 4;
constexpr int segHandle = 8;
constexpr int segSegment = 10;
constexpr int segFlags = 12;
constexpr int sdKind = 13;
constexpr int sdWindow = 14;
constexpr int sdWord16 = 16;
constexpr int sdLiveWindows = 18;

// segFlags bits.
constexpr BYTE sfInUse = 0x01;
constexpr BYTE sfKindMask = 0x06;
constexpr BYTE sfChanged = 0x10;
constexpr BYTE sfMark20 = 0x20;
constexpr BYTE sfMark40 = 0x40;
constexpr BYTE sfStrings = 0x80;
// Byte 13 bits.
constexpr BYTE skLegacy = 0x01;
constexpr BYTE skItemHeap = 0x02;
constexpr BYTE skBlobStore = 0x04;

// The end marker sits in the last whole unit of the memory block.
inline DWORD LastWholeUnit(DWORD size) { return size / kUnit - 1; }
inline BYTE* UnitAddr(BYTE* base, DWORD unit) { return base + unit * kUnit; }
inline WORD W(const BYTE* base, DWORD byteOffset) { return tarn::get16(base + byteOffset); }
inline void PutW(BYTE* base, DWORD byteOffset, WORD v) { tarn::put16(base + byteOffset, v); }
inline WORD UnitWord(const BYTE* base, DWORD unit) { return tarn::get16(base + unit * kUnit); }
inline void PutUnitWord(BYTE* base, DWORD unit, WORD v) { tarn::put16(base + unit * kUnit, v); }
inline WORD BlockSize(const BYTE* base, DWORD unit) { return UnitWord(base, unit) & 0x7FFF; }
inline bool BlockFree(const BYTE* base, DWORD unit) { return (UnitWord(base, unit) & kFreeBit) != 0; }
inline bool IsEndMarker(const BYTE* base, DWORD unit) { return UnitWord(base, unit) == 0; }
// A free block's chain link lives in its first data word.
inline WORD ChainNext(const BYTE* base, DWORD unit) { return tarn::get16(base + unit * kUnit + 2); }
inline void SetChainNext(BYTE* base, DWORD unit, WORD next) { tarn::put16(base + unit * kUnit + 2, next); }

}  // namespace heap
