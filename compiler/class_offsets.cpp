// Where a class's data lies, asked by the model's walks over instance
// variables and class child chains at run time: from the offsets the
// storage layout stored on the items.
#include "compiler/class_checks.h"
#include "compiler/compiler.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/type_info.h"

namespace {

constexpr int kMaxLevels = 20;

BOOL DerivesByName(HITEM cls, HITEM base, int level) {
  if (level > kMaxLevels) return FALSE;
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM b = ClsBaseOf(e, TRUE);
    if (b && (b == base || DerivesByName(b, base, level + 1))) return TRUE;
  }
  return FALSE;
}

HITEM ClassOf(HITEM item, BOOL byName) {
  if (ItemIsClassDef(item)) return item;
  HITEM cls = ClsClassOf(item, byName);
  return cls ? cls : ClsClassOf(item, !byName);
}

// The base's offset within cls along the first chain of bases found.
BOOL Along(HITEM cls, HITEM base, BOOL byName, WORD sum, WORD* out, int level) {
  if (cls == base) {
    *out = sum;
    return TRUE;
  }
  if (level > kMaxLevels) return FALSE;
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM b = ClsBaseOf(e, byName);
    if (!b && !byName) b = ClsBaseOf(e, TRUE);
    if (b && Along(b, base, byName, static_cast<WORD>(sum + ItemGetVarOffset(e)), out, level + 1)) return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL CmpClassDerivesFrom(HITEM cls, HITEM base) {
  if (!cls || !base) return FALSE;
  return cls == base || DerivesByName(cls, base, 1);
}

BOOL CmpWindowOffsetIn(HITEM item, HITEM outer, WORD* offset, BOOL byName) {
  WORD v = 0;
  if (offset) *offset = 0;
  HITEM itemClass = item ? ClassOf(item, byName) : 0;
  if (!itemClass || !outer) return FALSE;
  if (ItemIsClassDef(outer)) {
    if (!Along(outer, itemClass, byName, 0, &v, 0)) return FALSE;
  } else if (!CmpObjectOffset(outer, itemClass, &v)) {
    return FALSE;
  }
  if (offset) *offset = v;
  return TRUE;
}
