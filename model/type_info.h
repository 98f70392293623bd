// What the model's records read of the item-type grammar and the data-kind
// table.
#pragma once

#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"

inline BYTE ModelTypeFlagsA(WORD type) { return ItemTypeIsValid(type) ? ItemTypeFlagsA(type) : 0; }
// An invalid type code gives 0, so a caller such as ItemTypeIsObjFunction can test a flag without
// checking the code first.
inline BYTE ModelTypeFlagsB(WORD type) { return ItemTypeIsValid(type) ? ItemTypeFlagsB(type) : 0; }
inline BYTE ModelTypeSyntaxClass(WORD type) { return ItemTypeIsValid(type) ? ItemTypeSyntaxClass(type) : 0; }
// An invalid code weighs 0 and never reaches the grammar lookup.
inline WORD ModelTypeCompileWeight(WORD type) {
  return ItemTypeIsValid(type) ? static_cast<WORD>(ItemTypeCompileWeight(type)) : 0;
}
inline BYTE ModelDataKindFixedSize(BYTE kind) { return DataKindFixedSize(kind); }
