/*
 * Maps the way a reference names a value to the node code that reads or writes it, by lookup in
 * constant tables. A declaring item type first yields a value class, an operand family and a
 * result kind; where the class is 0, CmpFieldValueKind and CmpFieldClass can derive it from the
 * item's Data Type. Class and access kind then select the code, and for a write the read class is
 * first exchanged for its write class. A lookup that fails answers 0 or FALSE and reports no error
 * itself.
 */
#include "compiler/access_codes.h"

#include <initializer_list>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"

namespace {

// Rows by value class 1..24, columns by access kind 1..13; 0 = none.
constexpr WORD kCodes[25][13] = {
    {},
    {0, 0, 122, 0, 0, 0, 123, 0, 0, 0, 0, 290, 289},        // 1 GETCHECK
    {0, 0, 105, 0, 0, 0, 106, 0, 0, 0, 0, 278, 277},        // 2 GETFDAT
    {0, 0, 126, 0, 0, 0, 127, 0, 0, 0, 0, 294, 293},        // 3 GETFHND
    {0, 0, 101, 0, 0, 0, 102, 0, 0, 0, 0, 274, 273},        // 4 GETFNUM
    {0, 0, 103, 0, 0, 0, 104, 0, 0, 0, 0, 276, 275},        // 5 GETFSTR
    {},
    {0, 0, 113, 0, 0, 0, 114, 0, 0, 0, 0, 286, 285},        // 7 GETSCROLL
    {41, 42, 40, 43, 45, 46, 44, 207, 220, 254, 246, 0, 0},  // 8 GETVDAT
    {48, 49, 47, 50, 52, 53, 51, 208, 221, 253, 245, 0, 0},  // 9 GETVHAN
    {55, 56, 54, 57, 59, 60, 58, 209, 222, 251, 243, 0, 0},  // 10 GETVNUM
    {62, 63, 61, 64, 66, 67, 65, 210, 223, 252, 244, 0, 0},  // 11 GETVSTR
    {0, 0, 124, 0, 0, 0, 125, 0, 0, 0, 0, 292, 291},        // 12 PUTCHECK
    {0, 0, 111, 0, 0, 0, 112, 0, 0, 0, 0, 284, 283},        // 13 PUTFDAT
    {0, 0, 107, 0, 0, 0, 108, 0, 0, 0, 0, 280, 279},        // 14 PUTFNUM
    {0, 0, 109, 0, 0, 0, 110, 0, 0, 0, 0, 282, 281},        // 15 PUTFSTR
    {0, 0, 115, 0, 0, 0, 116, 0, 0, 0, 0, 288, 287},        // 16 PUTSCROLL
    {83, 84, 82, 85, 87, 88, 86, 211, 224, 258, 250, 0, 0},  // 17 PUTVDAT
    {90, 91, 89, 92, 94, 95, 93, 212, 225, 257, 249, 0, 0},  // 18 PUTVHAN
    {69, 70, 68, 71, 73, 74, 72, 213, 226, 255, 247, 0, 0},  // 19 PUTVNUM
    {76, 77, 75, 78, 80, 81, 79, 214, 227, 256, 248, 0, 0},  // 20 PUTVSTR
    {233, 0, 228, 232, 0, 230, 229, 231, 0, 0, 0, 0, 0},     // 21 GETVADDR
    {0, 259, 234, 0, 0, 0, 235, 0, 0, 0, 0, 0, 0},           // 22 GETVPTR
    {266, 0, 261, 265, 0, 263, 262, 264, 0, 0, 0, 0, 0},     // 23 MAKEUDVREF
    {0, 269, 267, 0, 0, 0, 268, 0, 0, 0, 0, 0, 0},           // 24 GETVUDVREF
};

// Read class -> write class.
constexpr BYTE kWrites[][2] = {
    {kClassCheck, kClassPutCheck},           {kClassFieldDate, kClassPutFieldDate},
    {kClassFieldNumber, kClassPutFieldNumber}, {kClassFieldString, kClassPutFieldString},
    {kClassScroll, kClassPutScroll},         {kClassVarDate, kClassPutVarDate},
    {kClassVarHandle, kClassPutVarHandle},   {kClassVarNumber, kClassPutVarNumber},
    {kClassVarString, kClassPutVarString},
};

struct TypeRow {
  std::initializer_list<WORD> types;
  DeclaringTypeAccess access;
};

// No item type stands in two rows, since the first match would hide the second. Type 58 gives
// kClassVarDate, an offset operand and result kind 4; type 13 gives class 0 and result kind 0, so
// its Data Type must decide both.
const TypeRow kTypeRows[] = {
    {{1, 2, 19, 66, 274, 98, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 282,
      283, 284, 288, 289, 290, 407, 408, 409},
     {kClassTemplate, kFamilyItem, 5}},
    {{3, 273}, {kClassFieldNumber, kFamilyControlId, 1}},
    {{4, 5, 14, 15, 21}, {0, kFamilyControlId, 0}},
    {{13}, {0, kFamilyColumnId, 0}},
    {{6, 7, 8, 20}, {kClassCheck, kFamilyControlId, 1}},
    {{10, 11}, {kClassScroll, kFamilyControlId, 1}},
    {{18, 22}, {kClassFieldHandle, kFamilyControlId, 3}},
    {{37, 172, 191, 195}, {kClassVarNumber, kFamilyOffset, 1}},
    {{58, 192}, {kClassVarDate, kFamilyOffset, 4}},
    {{103, 193, 196, 198, 204, 234}, {kClassVarHandle, kFamilyOffset, 3}},
    {{154, 194, 197, 206}, {kClassVarString, kFamilyOffset, 2}},
    {{261}, {kClassMakeObjectRef, kFamilyOffset, 7}},
};

}  // namespace

WORD CmpAccessCode(BYTE valueClass, BYTE accessKind) {
  if (valueClass < 1 || valueClass > 24 || accessKind < 1 || accessKind > 13) return 0;
  // Class 10 with access kind 2 reads row 10, column 1, which is 56. Class 6 passes the range test
  // but its row is empty and gives 0.
  return kCodes[valueClass][accessKind - 1];
}

// Class 10 becomes 19, so a Number parameter read with 56 is written with 70. kClassFieldHandle
// has no pair, and passing its 0 on to CmpAccessCode gives 0 again.
BYTE CmpWriteClass(BYTE readClass) {
  for (const auto& w : kWrites)
    if (w[0] == readClass) return w[1];
  return 0;
}

BOOL CmpTypeAccess(WORD itemType, DeclaringTypeAccess* out) {
  for (const TypeRow& r : kTypeRows)
    for (WORD t : r.types)
      if (t == itemType) {
        *out = r.access;
        return TRUE;
      }
  return FALSE;
}

BYTE CmpFieldClass(BYTE valueKind) {
  switch (valueKind) {
    case 1: return kClassFieldNumber;
    case 4: return kClassFieldDate;
    default: return kClassFieldString;
  }
}

namespace {

// The Data Type choices: 1 Date/Time, 2 Number, 4 String, 6 Long String.
WORD DataTypeChoice(HITEM item) {
  constexpr WORD kDataType = 57;
  WORD choice = 4;
  // The default is set again after a failed lookup, so the result does not depend on what the
  // lookup left in choice.
  if (item && !ItemFindAttrRecord(item, kDataType, DK_LIST, &choice, sizeof choice)) choice = 4;
  return choice;
}

}  // namespace

BOOL CmpFieldIsLongString(HITEM item) { return DataTypeChoice(item) == 6; }

// Choice and value kind number the types differently: Date/Time is choice 1 but kind 4, Number is
// choice 2 but kind 1. Long String shares kind 2 with String; CmpFieldIsLongString tells them
// apart.
BYTE CmpFieldValueKind(HITEM item) {
  switch (DataTypeChoice(item)) {
    case 1: return 4;
    case 2: return 1;
    default: return 2;
  }
}

WORD CmpSymbolPlace(HITEM item, WORD itemType, DWORD value) {
  DeclaringTypeAccess t{};
  if (CmpTypeAccess(itemType, &t) && (t.family == kFamilyControlId || t.family == kFamilyColumnId))
    return ItemGetDlgItem(item);
  // The value is cut to its low 16 bits. An item type without a row in kTypeRows also ends here.
  return static_cast<WORD>(value);
}
