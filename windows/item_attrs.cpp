/*
 * Reads item attributes through the attribute cache, or for texts from the stored record, and
 * turns them into plain numbers, flags and strings. The cached reads use the current outline's
 * index, so callers must make the item's outline current first.
 */
#include "windows/item_attrs.h"

#include <cstring>

#include "model/attr_cache.h"
#include "model/data_records.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/mask.h"

WORD WndAttrChoice(HITEM item, WORD attr) { return ItemAttrCacheGetWord(OutlCurrentIndex(), item, attr); }

BOOL WndHasAttr(HITEM item, WORD attr) { return ItemPropCacheFindAttr(OutlCurrentIndex(), item, attr, FALSE) != 0; }

BOOL WndAttrYes(HITEM item, WORD attr) { return WndAttrChoice(item, attr) == 1; }

BOOL WndAttrCoord(HITEM item, WORD attr, LONG* value) {
  *value = 0;
  // Choice 0 means an explicit value; any other choice is Default even if a number is still
  // stored.
  if (WndAttrChoice(item, attr) != 0) return FALSE;
  BYTE b[4] = {};
  if (!ItemAttrCacheGetCoord(OutlCurrentIndex(), item, attr, DK_COORD, b, 4)) return FALSE;
  *value = static_cast<LONG>(tarn::get32(b));
  return TRUE;
}

int WndAttrText(HITEM item, WORD attr, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Cleared first, so a missing attribute gives an empty text and length 0.
  std::memset(buffer, 0, static_cast<size_t>(size));
  ItemFindAttrRecord(item, attr, DK_TEXT, buffer, static_cast<WORD>(size - 1));
  buffer[size - 1] = 0;
  return static_cast<int>(std::strlen(buffer));
}

int WndAttrNumber(HITEM item, WORD attr, int fallback) {
  int number = 0;
  WORD list = ItemAttrCacheGetWord2(OutlCurrentIndex(), item, attr, &number);
  return list == 0 ? number : fallback;
}

int WndItemMaxDataLength(HITEM item, int fallback) {
  int length = WndAttrNumber(item, itype::DataLength, fallback);
  constexpr WORD kNumber = 2, kFirstOwnMask = 20;
  // Masks lengthen Number fields alone.
  if (WndAttrChoice(item, itype::DataType) != kNumber) return length;
  char mask[256];
  WORD choice = ItemAttrCacheGetText(OutlCurrentIndex(), item, itype::InputMask, mask, sizeof mask);
  // A length of 8 with a mask that adds 2 characters gives 10.
  if (choice >= kFirstOwnMask && mask[0]) length += MaskAddedCount(mask);
  return length;
}
