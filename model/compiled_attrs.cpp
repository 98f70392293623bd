/*
 * Removes the records a compile left on an item and reads the class data offset kept under its
 * ClassName.
 */
#include "model/compiled_attrs.h"

#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/data_records.h"
#include "model/type_info.h"
#include "model/outline.h"

namespace {
constexpr BYTE kCompiledKinds[] = {DK_CODE, DK_CLASS_MSGS, DK_VIRTFUN};
}

void CmpClearCompiledAttrs(HITEM item) {
  WORD index = OutlCurrentIndex();
  for (BYTE kind : kCompiledKinds)
    if (ItemFindAttr(item, kind, nullptr)) ItemRemoveAttr(index, item, kind);
}

BOOL CmpClassRefBaseOffset(HITEM object, WORD* offset) {
  WORD v = 0;
  BOOL found = object && ItemGetAttrDefault(object, itype::ClassName, DK_VAROFFSET, &v);
  // The offset is written on failure too, and 0 can be a real offset, so callers need the result.
  if (offset) *offset = found ? v : 0;
  return found;
}
