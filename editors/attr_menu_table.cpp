/*
 * Walks the row table from its first row to the terminator, to hide rows, show them again and map
 * a menu id back to its row. The id lookups rest on the menu ids that the last popup build left in
 * the rows.
 */
#include "editors/attr_menu_table.h"

BOOL AttrMenuHideRow(WORD type) {
  for (AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r) {
    bool match = type ? r->type == type : AttrRowKind(*r) == kAttrKindObjectName;
    if (!match) continue;
    r->flags |= kAttrHidden;
    return TRUE;
  }
  return FALSE;
}

void AttrMenuShowAllRows() {
  for (AttrMenuRow* r = AttrMenuTable; !AttrRowIsEnd(*r); ++r) r->flags &= static_cast<BYTE>(~kAttrHidden);
}

int AttrMenuRowOfId(UINT id) {
  int found = -1;
  for (int i = 0; !AttrRowIsEnd(AttrMenuTable[i]); ++i) {
    const AttrMenuRow& r = AttrMenuTable[i];
    if (AttrRowIsIgnored(r) || !r.menuId) continue;
    // Ids must ascend in table order for this stop to be right: with rows at 10, 20 and 30, id 25
    // ends here at 30 and yields the row at 20.
    if (r.menuId > id) break;
    found = i;
  }
  return found;
}

AttrMenuRow* AttrMenuFindValueRow(UINT id) {
  int i = AttrMenuRowOfId(id);
  if (i < 0) return nullptr;
  switch (AttrRowKind(AttrMenuTable[i])) {
    case kAttrKindValueEntry: case kAttrKindObjectName: case kAttrKindObjectTitle: case kAttrKindValueList:
    case kAttrKindReadOnly:
      return &AttrMenuTable[i];
    default: return nullptr;
  }
}

WORD AttrRowType(const AttrMenuRow& row) {
  BYTE k = AttrRowKind(row);
  if ((k == kAttrKindObjectName || k == kAttrKindObjectTitle) && row.attrItem) return ItemGetType(row.attrItem);
  return row.type;
}
