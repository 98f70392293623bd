// The attribute menu table: which attributes an attribute popup can offer,
// in which order, with which label and in which form. The rows come from
// resources/editors/attr_menu_table.txt; the scratch fields (menu id,
// position, attribute item) hold what the last popup build found.
#pragma once

#include "model/item.h"

struct AttrMenuRow {
  WORD type;       // attribute type the row sets; 0 = the item itself or nothing
  WORD menuId;     // scratch: the row's menu id in the last build
  WORD position;   // scratch: the row's entry position in its popup
  HITEM attrItem;  // scratch: the item holding the attribute; 0 = not offered
  WORD label;      // string id of the entry text; 0 = none
  BYTE kind;       // low 5 bits: AttrKind
  BYTE flags;      // AttrFlag bits
};

enum AttrKind : BYTE {
  kAttrKindSeparator = 1,
  kAttrKindValuePopup = 2,
  kAttrKindEditInOutline = 3,
  kAttrKindValueEntry = 4,
  kAttrKindObjectName = 5,
  kAttrKindObjectTitle = 6,
  kAttrKindGroupBegin = 8,
  kAttrKindGroupEnd = 9,
  kAttrKindDone = 10,
  kAttrKindFontEnh = 11,
  kAttrKindValueList = 12,
  kAttrKindInsertObject = 13,
  kAttrKindPaste = 14,
  kAttrKindPasteSpecial = 15,
  kAttrKindPasteFrom = 16,
  kAttrKindPasteLink = 17,
  kAttrKindVerbs = 18,
  kAttrKindCopy = 19,
  kAttrKindCut = 20,
  kAttrKindClear = 21,
  kAttrKindUndo = 22,
  kAttrKindCustomCmds = 23,
  kAttrKindFileName = 24,
  kAttrKindReadOnly = 25,
  kAttrKindCustProps = 26,
  kAttrKindClassDllProps = 27,
  kAttrKindDetailTables = 28,
  kAttrKindColumnConditions = 29,
  kAttrKindEnd = 31,
};

enum AttrFlag : BYTE {
  kAttrNotForClass = 0x01,
  kAttrOnlyForClass = 0x02,
  kAttrOnlyForColumn = 0x04,
  kAttrOnlyEditable = 0x10,
  kAttrOnlyNotEditable = 0x20,
  kAttrHidden = 0x40,
  kAttrGroupInline = 0x80,
};

inline constexpr int kAttrMenuRows = 178;
// The rows and the terminator.
extern AttrMenuRow AttrMenuTable[kAttrMenuRows + 1];

inline BYTE AttrRowKind(const AttrMenuRow& row) { return row.kind & 0x1F; }
inline bool AttrRowIsEnd(const AttrMenuRow& row) { return (row.kind | (row.flags << 8)) == kAttrKindEnd; }
// Kinds that no walk acts on.
inline bool AttrRowIsIgnored(const AttrMenuRow& row) {
  BYTE k = AttrRowKind(row);
  return k == 0 || k == 7 || k == 30;
}

// Hides the first row of a type (type 0: the first "Object Name" row) in
// the next popup; TRUE when a row was found.
BOOL AttrMenuHideRow(WORD type);
// Clears every row's hidden flag.
void AttrMenuShowAllRows();
// The index of the row that owns a menu id: the last row whose id is not
// above it; -1 when none.
int AttrMenuRowOfId(UINT id);
// The row of a value entry (kinds 4, 5, 6, 12, 25) that owns the id, else
// null.
AttrMenuRow* AttrMenuFindValueRow(UINT id);
// The type a row sets: its attribute type, or for the object name and
// title rows the type of the item they were found on.
WORD AttrRowType(const AttrMenuRow& row);
