// Labels of outline lines: the keyword of the item's type, or for
// class-derived items the label built from their class name.
#pragma once

#include "model/item.h"

struct ItemLabel {
  LPCSTR text;
  int length;
  int level;
  BOOL marked;
};
ItemLabel ItemLabelInfo(HITEM item);
// The label; for class-derived and ExtUDVMap items the built label in a
// shared 128-byte buffer (valid until the next call).
LPCSTR ItemGetLabelText(HITEM item, int* len, int* level, BOOL* marked);
BOOL ItemGetLabelTextBuf(HITEM item, LPSTR buffer, int size, int* len);
// The value text of the class item that a class child reference stands
// for; "(untitled)" when it cannot be found.
LPCSTR ItemClassChildSourceText(HITEM item, int* len);
// What the attribute editors show: "Class Default" or "(class default)"
// for an inherited property, a number picture in display form, else the
// value text.
LPCSTR ItemDisplayText(HITEM item, WORD propType, BOOL placeholder, int* len, BOOL* isClassDefault);
HLOCAL ItemDisplayTextDupLocal(HITEM item, WORD propType, BOOL placeholder, int* len);
