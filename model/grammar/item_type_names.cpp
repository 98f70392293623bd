/*
 * Finds a type's name by record number, so code 303 reads record 302, at byte 26 * 302 = 7852.
 */
#include "model/grammar/item_type_names.h"

#include "model/grammar/grammar_tables.h"

int ItemTypeNameRecord(WORD type) {
  if (type <= 301) return type;
  if (type == 302) return 439;
  if (type <= 439) return type - 1;
  return -1;
}

const char* ItemTypeName(WORD type) {
  int rec = ItemTypeNameRecord(type);
  if (rec < 0) return nullptr;
  return reinterpret_cast<const char*>(kItemTypeNamesResource + kItemTypeNameRecordSize * rec);
}
