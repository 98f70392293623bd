// The developer's icons for a stand-alone executable: parsing an icon file
// held in memory, and laying its images out as the icon area that the
// executable writer puts behind the loader program.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/kernel/wintypes.h"

namespace exeicons {

constexpr WORD kMaxImages = 16;
constexpr WORD kUnitShift = 4;  // resource units of 16 bytes
constexpr WORD kRtIcon = 0x8003;
constexpr WORD kRtGroupIcon = 0x800E;
constexpr WORD kIconFlags = 0x1C30;
constexpr WORD kFirstIconId = 0x8001;
constexpr WORD kBitmapInfoBytes = 40;

}  // namespace exeicons

// One image of an icon file, every field checked against the file.
struct IconFileImage {
  BYTE width = 0;
  BYTE height = 0;
  BYTE colors = 0;
  WORD planes = 0;    // from the image's BITMAPINFOHEADER
  WORD bitCount = 0;  // likewise
  DWORD size = 0;
  DWORD offset = 0;
};

// Parses an icon file of `size` bytes: type word 1, 1 to 16 images, each
// entry and each image (at least a BITMAPINFOHEADER) lying wholly inside
// the file. False, with nothing read outside the buffer, for anything else.
bool IconFileParse(const BYTE* file, size_t size, std::vector<IconFileImage>* images);

// Lays out the icon area at buf (room bytes): the resource table (unit
// shift word, the RT_GROUP_ICON type with its one entry, the RT_ICON type
// with one entry per image, an 8-byte end entry), the group directory and
// the images, each on a unit boundary, padded with zeros to a multiple of
// 512. Offsets are in units from the area's first byte. Answers the
// area's length, or 0 when it does not fit the room.
DWORD IconAreaBuild(BYTE* buf, DWORD room, const BYTE* file, const std::vector<IconFileImage>& images);

// Writes zero bytes from p while position & mask is not 0; answers the
// address behind them and advances *position.
BYTE* BufPadToAlignment(BYTE* p, DWORD* position, DWORD mask);
