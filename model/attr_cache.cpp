/*
 * Keeps decoded property values of one item in a single far block that is allocated on first use.
 * A fill clears the block, then lets the outline's field enumeration pass each value to FillOne,
 * which sorts it by kind into a typed area and sets a present bit. The readers ask Holds first;
 * when it refuses, or the block has no area for the property, they read from the outline instead.
 * Whatever is not filled stays zero from the clearing, so a fill must precede reads that are to
 * profit from the cache.
 */
#include "model/attr_cache.h"

#include <algorithm>
#include <cstring>

#include "model/data_records.h"
#include "model/item_find.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"

namespace {

// The LIST array of the cache, in its order.
constexpr WORD kListProps[] = {itype::Editable,    itype::Border,      itype::Justify,       itype::Format,
                               itype::BkgdColor,   itype::LineColor,   itype::BorderColor,   itype::TextColor,
                               itype::FontEnh,     itype::DataType,    itype::Country,       itype::BeginX,
                               itype::BeginY,      itype::EndX,        itype::EndY,          itype::WindowLeft,
                               itype::WindowTop,   itype::WindowWidth, itype::WindowHeight,  itype::ChildVisible,
                               itype::AutoCreate,  itype::DesignVisible, itype::Maximizable, itype::Minimizable,
                               itype::Resizable,   itype::SystemMenu};
constexpr int kListCount = sizeof kListProps / sizeof kListProps[0];
// The position in this table is the index into Cache::coords, so the two must keep the same order
// and the same length of 8.
constexpr WORD kCoordProps[] = {itype::BeginX,     itype::BeginY,    itype::EndX,        itype::EndY,
                                itype::WindowLeft, itype::WindowTop, itype::WindowWidth, itype::WindowHeight};
// The 30 cached properties; the index is the present bit.
constexpr WORD kCached[] = {30, 31, 32, 33, 38, 39, 48, 55, 56, 57, 65, 71, 75, 76, 104,
                            107, 110, 113, 142, 146, 156, 166, 189, 209, 216, 229, 230, 233, 235, 338};
constexpr WORD kWindowDefaults[] = {36, 44, 47, 51, 67, 101, 120, 122, 125, 148, 150, 170, 179, 185, 187, 221,
                                    272, 373, 374};

// The far allocator hands out 2-aligned blocks: the record is byte-packed.
struct __attribute__((packed)) Cache {
  HITEM item;
  WORD outline;
  // One bit per entry of kCached: property 38 stands at index 4 and so has mask 0x10. A DWORD has
  // room for 32 entries, of which the table uses 30.
  DWORD present;
  DWORD uncached;  // texts too long for their area: read from the outline
  WORD dataLengthList, dataLengthNumber;
  WORD fontSizeList, fontSizeNumber;
  WORD fontNameList;
  char fontName[kCacheFontNameBytes];
  WORD formatList;
  char format[kCachePictureBytes];
  WORD inputMaskList;
  char inputMask[kCachePictureBytes];
  WORD lists[kListCount];
  LONG coords[8];
};

Cache* cache = nullptr;

Cache* Get() {
  if (!cache) cache = static_cast<Cache*>(MemAllocFar(sizeof(Cache)));
  return cache;
}

template <size_t N>
int IndexIn(const WORD (&table)[N], WORD v) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == v) return static_cast<int>(i);
  return -1;
}

int Bit(WORD propType) { return IndexIn(kCached, propType); }

// A cleared cache has item 0 and matches nothing, not even a query for item 0. The test for bit >=
// 0 has to stand before the shift, because a shift by -1 is undefined. TRUE means only that the
// cache may answer; whether the record had data is told by the present bit.
bool Holds(WORD outline, HITEM item, WORD propType) {
  int bit = Bit(propType);
  return cache && cache->item && item == cache->item && outline == cache->outline && bit >= 0 &&
         !(cache->uncached & (1u << bit));
}

// Takes the text up to its first zero or up to len, so the data needs no terminator. A text that
// does not fit with its zero is refused whole, not cut: a 32-byte area takes 31 characters at
// most, and a refusal leaves the area as it was.
bool StoreText(char* area, size_t size, const BYTE* data, WORD len) {
  size_t n = strnlen(reinterpret_cast<const char*>(data), len);
  if (n >= size) return false;
  std::memcpy(area, data, n);
  area[n] = 0;
  return true;
}

// Runs once per stored value, so a property with both a LIST and a text or number arrives here
// more than once and fills separate fields. A value shorter than its kind needs is passed over
// without setting the present bit.
BOOL FillOne(HITEM, WORD propType, BYTE kind, const BYTE* data, WORD len, LPARAM, LPARAM) {
  int bit = Bit(propType);
  if (bit < 0 || !data) return TRUE;
  Cache* c = cache;
  bool stored = false;
  switch (kind) {
    case DK_LIST: {
      if (len < 2) break;
      WORD v = tarn::get16(data);
      if (propType == itype::DataLength) c->dataLengthList = v;
      if (propType == itype::FontSize) c->fontSizeList = v;
      if (propType == itype::FontName) c->fontNameList = v;
      if (propType == itype::Format) c->formatList = v;
      if (propType == itype::InputMask) c->inputMaskList = v;
      if (int i = IndexIn(kListProps, propType); i >= 0) c->lists[i] = v;
      stored = true;
      break;
    }
    case DK_INT:
      if (len < 2) break;
      if (propType == itype::DataLength) c->dataLengthNumber = tarn::get16(data), stored = true;
      if (propType == itype::FontSize) c->fontSizeNumber = tarn::get16(data), stored = true;
      break;
    case DK_TEXT: {
      char* area = propType == itype::FontName ? c->fontName
                   : propType == itype::Format ? c->format
                   : propType == itype::InputMask ? c->inputMask : nullptr;
      if (!area) break;
      size_t size = propType == itype::FontName ? kCacheFontNameBytes : kCachePictureBytes;
      // The uncached bit makes Holds refuse the property as a whole, so its LIST value is read
      // from the outline along with the long text.
      if (StoreText(area, size, data, len)) stored = true;
      else c->uncached |= 1u << bit;
      break;
    }
    case DK_COORD:
      if (len < 4) break;
      if (int i = IndexIn(kCoordProps, propType); i >= 0) c->coords[i] = static_cast<LONG>(tarn::get32(data)), stored = true;
      break;
    default: break;
  }
  if (stored) c->present |= 1u << bit;
  return TRUE;
}

void FillHere(WORD outline, HITEM item) {
  // These types, and items without a record pointer, leave the cache with item 0 after the
  // clearing, so each read of them goes to the outline.
  if (IndexIn(kWindowDefaults, ItemGetType(item)) >= 0 || !ItemPtr(item)) return;
  cache->item = item;
  cache->outline = outline;
  ItemForEachFieldValue(item, FillOne, 0, 0);
}

}  // namespace

void ItemPropCacheClear() {
  if (Get()) std::memset(cache, 0, sizeof(Cache));
}

void ItemPropCacheFill(WORD outline, HITEM item) {
  if (!Get()) return;
  // Clearing comes before the fill, so an item that FillHere turns away does not leave the
  // previous item's values behind.
  ItemPropCacheClear();
  OutlCall(outline, FillHere, outline, item);
}

int ItemPropCacheHas(WORD propType) {
  int bit = Bit(propType);
  if (bit < 0) return -1;
  return cache && (cache->present & (1u << bit)) ? 1 : 0;
}

HITEM ItemPropCacheFindAttr(WORD outline, HITEM item, WORD propType, BOOL recurse) {
  if (Holds(outline, item, propType)) return ItemPropCacheHas(propType) == 1 ? item : 0;
  return OutlItemFindChildOfType(outline, item, propType, recurse);
}

HITEM ItemPropCacheFindAttr2(HITEM item, WORD propType) {
  // No outline is passed in, so the current one serves as the key.
  if (Holds(OutlCurrentIndex(), item, propType)) return ItemPropCacheHas(propType) == 1 ? item : 0;
  return ItemFindFieldOrDescendant(item, propType);
}

WORD ItemAttrCacheGetWord(WORD outline, HITEM item, WORD propType) {
  if (Holds(outline, item, propType)) {
    if (propType == itype::DataLength) return cache->dataLengthList;
    if (propType == itype::FontSize) return cache->fontSizeList;
    if (propType == itype::FontName) return cache->fontNameList;
    if (propType == itype::Format) return cache->formatList;
    if (propType == itype::InputMask) return cache->inputMaskList;
    if (int i = IndexIn(kListProps, propType); i >= 0) return cache->lists[i];
  }
  // Also reached for a held property that has no LIST field in the cache.
  return OutlCall(outline, ItemGetListValue, item, propType);
}

WORD ItemAttrCacheGetWord2(WORD outline, HITEM item, WORD propType, int* number) {
  if (number) *number = 0;
  if ((propType == itype::DataLength || propType == itype::FontSize) && Holds(outline, item, propType)) {
    bool data = propType == itype::DataLength;
    // The number is stored as an unsigned word and widened through SHORT to keep its sign: 0xFFFF
    // comes back as -1, not 65535.
    if (number) *number = static_cast<SHORT>(data ? cache->dataLengthNumber : cache->fontSizeNumber);
    return data ? cache->dataLengthList : cache->fontSizeList;
  }
  return OutlCall(outline, ItemChildAttrPair, item, propType, number);
}

WORD ItemAttrCacheGetText(WORD outline, HITEM item, WORD propType, LPSTR buffer, WORD size) {
  if (!buffer || !size) return 0;
  buffer[0] = 0;
  const char* text = nullptr;
  WORD list = 0;
  if (Holds(outline, item, propType)) {
    if (propType == itype::FontName) text = cache->fontName, list = cache->fontNameList;
    if (propType == itype::Format) text = cache->format, list = cache->formatList;
    if (propType == itype::InputMask) text = cache->inputMask, list = cache->inputMaskList;
  }
  // text is set only for a held property with a text area. If its record had no text, the zeroed
  // area gives an empty result, and the LIST value is still returned.
  if (!text) return OutlCall(outline, ItemGetChildText, item, propType, buffer, size);
  size_t n = std::min<size_t>(std::strlen(text), size - 1u);
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
  return list;
}

BOOL ItemAttrCacheGetCoord(WORD outline, HITEM item, WORD propType, BYTE kind, LPVOID value, WORD size) {
  int i = IndexIn(kCoordProps, propType);
  // Four bytes are written to value, so a smaller buffer is left to the outline's reader, as are
  // other kinds and properties outside the table.
  if (kind == DK_COORD && i >= 0 && size >= 4 && Holds(outline, item, propType)) {
    tarn::put32(static_cast<BYTE*>(value), static_cast<DWORD>(cache->coords[i]));
    return TRUE;
  }
  return OutlItemFindAttrRecord(outline, item, propType, kind, value, size);
}
