// Default names of window objects, such as df3 or mdifrm2: the prefix of
// the object's window type and the next number, unique among the objects of
// the same kind in the same form.
#pragma once

#include "model/item.h"

// Room for any default name: a prefix of at most 20 bytes, "mdi" and a
// number.
constexpr int kDefaultNameBytes = 40;

BOOL ItemTypeGetsDefaultName(WORD type);
BOOL ItemIsAllDigits(LPCSTR text);
// Scans the real children of a contents section (the item itself left
// out) of window type T: highest gets the largest number behind the prefix,
// count the unmarked ones.
void ItemNameScan(WORD outline, HITEM section, HITEM item, LPCSTR prefix, int prefixLen, WORD windowType,
                  int* highest, int* count);
// The default name of the item in the given outline into a buffer of size
// bytes (kDefaultNameBytes always suffice).
void ItemDefaultName(WORD outline, HITEM item, LPSTR buffer, int size);
// Gives a window object its default name as its value.
void ItemMakeDefaultName(WORD outline, HITEM item);
