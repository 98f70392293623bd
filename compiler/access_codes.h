// How a reference reads or writes: its value class (what is accessed and
// by which opcode) and its access kind (where it lives), and the node code
// of each pair; the value class and operand family of each declaring item
// type.
#pragma once

#include "model/item.h"

enum AccessKind : BYTE {
  kAccessLocal = 1,
  kAccessParameter = 2,
  kAccessForm = 3,
  kAccessGlobal = 4,
  kAccessBind = 5,
  kAccessObject = 6,
  kAccessWindow = 7,
  kAccessClassWindow = 8,
  kAccessPointer = 9,
  kAccessPointerOffset = 10,
  kAccessInstance2 = 11,
  kAccessItemWindow = 12,
  kAccessMdi = 13,
};

enum ValueClass : BYTE {
  kClassCheck = 1,
  kClassFieldDate = 2,
  kClassFieldHandle = 3,
  kClassFieldNumber = 4,
  kClassFieldString = 5,
  kClassScroll = 7,
  kClassVarDate = 8,
  kClassVarHandle = 9,
  kClassVarNumber = 10,
  kClassVarString = 11,
  kClassPutCheck = 12,
  kClassPutFieldDate = 13,
  kClassPutFieldNumber = 14,
  kClassPutFieldString = 15,
  kClassPutScroll = 16,
  kClassPutVarDate = 17,
  kClassPutVarHandle = 18,
  kClassPutVarNumber = 19,
  kClassPutVarString = 20,
  kClassVarAddress = 21,
  kClassVarPointer = 22,
  kClassMakeObjectRef = 23,
  kClassObjectRef = 24,
  kClassTemplate = 25,  // not in the table: a template reads its item
};

// The node code of a value class in an access kind; 0 for a pair that no
// reference produces.
WORD CmpAccessCode(BYTE valueClass, BYTE accessKind);
// The write class of a read class (0 when it has none).
BYTE CmpWriteClass(BYTE readClass);

enum OperandFamily : BYTE { kFamilyNone, kFamilyItem, kFamilyControlId, kFamilyColumnId, kFamilyOffset };
struct DeclaringTypeAccess {
  BYTE valueClass;  // for fields and columns: by the data type
  BYTE family;
  BYTE resultKind;  // 0: by the data type
};
// FALSE for an item type that no reference reads.
BOOL CmpTypeAccess(WORD itemType, DeclaringTypeAccess* out);
// The value class of a field or column of that value kind.
BYTE CmpFieldClass(BYTE valueKind);
// The value kind of a field or column item by its Data Type (String when
// it has none).
BYTE CmpFieldValueKind(HITEM item);
// Whether its Data Type is Long String.
BOOL CmpFieldIsLongString(HITEM item);
// Where a window-scoped symbol lives in its window, as compiled code
// addresses it: a child's or column's control id, else the variable's
// offset (the symbol's value).
WORD CmpSymbolPlace(HITEM item, WORD itemType, DWORD value);
