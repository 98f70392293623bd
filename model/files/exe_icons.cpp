/*
 * Turns an icon file held in memory into a ready-to-write icon area. IconFileParse checks the
 * directory and collects one record per image; IconAreaBuild then copies the image bytes by those
 * records without checking them against the file again, so it must be given the same file buffer.
 */
#include "model/files/exe_icons.h"

#include <cstring>

#include "platform/kernel/bytes.h"

using namespace exeicons;

namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
// Two bytes shorter than a file entry, because it ends in a 2-byte icon number instead of a 4-byte
// file offset.
constexpr size_t kGroupEntry = 14;
constexpr DWORD kUnit = 1u << kUnitShift;

// Rounds up: 16 bytes make 1 unit, 17 make 2.
DWORD Units(DWORD bytes) { return (bytes + kUnit - 1) / kUnit; }

}  // namespace

// The mask is a power of two less one: position 37 with mask 15 gets 11 zero bytes and ends at 48.
BYTE* BufPadToAlignment(BYTE* p, DWORD* position, DWORD mask) {
  while (*position & mask) {
    *p++ = 0;
    ++*position;
  }
  return p;
}

bool IconFileParse(const BYTE* file, size_t size, std::vector<IconFileImage>* images) {
  images->clear();
  if (size < kDirHeader || tarn::get16(file + 2) != 1) return false;
  WORD count = tarn::get16(file + 4);
  if (count == 0 || count > kMaxImages || size < kDirHeader + kDirEntry * count) return false;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = file + kDirHeader + kDirEntry * i;
    IconFileImage im;
    im.width = e[0];
    im.height = e[1];
    im.colors = e[2];
    im.size = tarn::get32(e + 8);
    // The offset is compared with the file size before the subtraction, which therefore cannot
    // wrap below zero.
    im.offset = tarn::get32(e + 12);
    // The image, header included, must lie inside the file before any of
    // it is read.
    if (im.size < kBitmapInfoBytes || im.offset > size || im.size > size - im.offset) {
      images->clear();
      return false;
    }
    im.planes = tarn::get16(file + im.offset + 12);
    im.bitCount = tarn::get16(file + im.offset + 14);
    images->push_back(im);
  }
  return true;
}

DWORD IconAreaBuild(BYTE* buf, DWORD room, const BYTE* file, const std::vector<IconFileImage>& images) {
  const DWORD n = static_cast<DWORD>(images.size());
  if (n == 0 || n > kMaxImages) return 0;
  // With two images the table takes 62 bytes, so 4 units, and the group directory 34 bytes, so 3
  // units; the first image then starts at byte 112, unit 7.
  const DWORD tableBytes = 2 + (8 + 12) + (8 + 12 * n) + 8;
  const DWORD groupBytes = static_cast<DWORD>(kDirHeader + kGroupEntry * n);
  DWORD need = Units(tableBytes) * kUnit + Units(groupBytes) * kUnit;
  for (const IconFileImage& im : images) {
    // Tested before rounding and adding, so an oversized image is refused before it enters the
    // sum.
    if (im.size > room) return 0;
    need += Units(im.size) * kUnit;
    if (need > room) return 0;
  }
  need = (need + 511) & ~511u;
  if (need > room) return 0;
  // Clearing the whole area up front supplies the fields not written below and the final padding.
  std::memset(buf, 0, need);

  BYTE* t = buf;
  tarn::put16(t, kUnitShift);
  t += 2;
  DWORD data = Units(tableBytes) * kUnit;
  // The group icon type and its one entry.
  tarn::put16(t, kRtGroupIcon);
  tarn::put16(t + 2, 1);
  t += 8;
  tarn::put16(t, static_cast<WORD>(data / kUnit));
  tarn::put16(t + 2, static_cast<WORD>(Units(groupBytes)));
  tarn::put16(t + 4, kIconFlags);
  tarn::put16(t + 6, 0x8001);
  t += 12;
  BYTE* group = buf + data;
  tarn::put16(group + 2, 1);
  tarn::put16(group + 4, static_cast<WORD>(n));
  data += Units(groupBytes) * kUnit;
  // The icon type, one entry and one group line per image.
  tarn::put16(t, kRtIcon);
  tarn::put16(t + 2, static_cast<WORD>(n));
  t += 8;
  for (DWORD i = 0; i < n; ++i) {
    const IconFileImage& im = images[i];
    // The division is exact, since data is padded to a unit boundary after each image.
    tarn::put16(t, static_cast<WORD>(data / kUnit));
    tarn::put16(t + 2, static_cast<WORD>(Units(im.size)));
    tarn::put16(t + 4, kIconFlags);
    tarn::put16(t + 6, static_cast<WORD>(kFirstIconId + i));
    t += 12;
    BYTE* g = group + kDirHeader + kGroupEntry * i;
    g[0] = im.width;
    g[1] = im.height;
    g[2] = im.colors;
    tarn::put16(g + 4, im.planes);
    tarn::put16(g + 6, im.bitCount);
    tarn::put32(g + 8, im.size);
    // The same number as the table entry's id without its high bit: 0x8001 pairs with 1, 0x8002
    // with 2.
    tarn::put16(g + 12, static_cast<WORD>(i + 1));
    std::memcpy(buf + data, file + im.offset, im.size);
    data += im.size;
    BufPadToAlignment(buf + data, &data, kUnit - 1);
  }
  // The 8 zero bytes behind the last entry end the table (already zero).
  return need;
}
