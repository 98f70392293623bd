/*
 * Finds what a late-bound call runs. RunLateLookup takes the function number from the descriptor,
 * gets the object's class from RunClassOfObject and looks the number up in that class's table,
 * after which a window's own function may take its place. The routines come from
 * RunSetLateBoundServices; without an entry routine the stored table is read directly.
 */
#include "engine/late_bound.h"

#include "engine/fatal_error.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_record.h"
#include "platform/kernel/bytes.h"

namespace {

RunLateBoundServices services;

constexpr int kDescSymbol = 5;
constexpr int kEntryBytes = 14;

bool IsWindowType(WORD type) {
  return type == 1 || type == 2 || type == 3 || type == 19 || type == 66 || type == 273 || type == 274;
}

HITEM ClassByItem(HITEM item) {
  HITEM cls = ClsClassOf(item, FALSE);  // resolved by the compiler
  return cls ? cls : ClsClassOf(item, TRUE);
}

// The stored table read directly, when the compiler has installed nothing.
BOOL ReadEntry(HITEM item, WORD number, HITEM* fn, WORD offsets[4]) {
  WORD len = 0;
  const BYTE* t = item ? ItemFindAttr(item, DK_VIRTFUN, &len) : nullptr;
  if (!t || len < 2) return FALSE;
  WORD n = tarn::get16(t);
  for (WORD k = 0; k < n && 2u + (k + 1u) * kEntryBytes <= len; ++k) {
    const BYTE* e = t + 2 + k * kEntryBytes;
    if (tarn::get16(e) != number) continue;
    *fn = tarn::get32(e + 2);
    for (int i = 0; i < 4; ++i) offsets[i] = tarn::get16(e + 6 + 2 * i);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void RunSetLateBoundServices(const RunLateBoundServices& s) { services = s; }

HITEM RunClassOfObject(HITEM item) {
  if (!item) return 0;
  if (ItemIsClassChildRef(item)) {
    if (IsWindowType(ItemGetType(item))) return ItemGetClassChildRef(item);
    HITEM end = ItemResolveClassChain(item);
    // The end of the reference chain names the class; if the chain gives nothing, the item itself
    // is tried.
    return ClassByItem(end ? end : item);
  }
  return ClassByItem(item);
}

BOOL RunClassOffsetInObject(HITEM item, HITEM cls, WORD* offset) {
  HITEM own = RunClassOfObject(item);
  *offset = 0;
  if (!own || !cls) return FALSE;
  // The object's own class starts at offset 0, so no service is needed.
  if (own == cls) return TRUE;
  return services.baseOffset && services.baseOffset(own, cls, offset);
}

BOOL RunLateLookup(HITEM object, const BYTE* desc, WORD length, HITEM* fn, WORD* impl1, WORD* impl2) {
  WORD number = tarn::get16(desc + kDescSymbol);
  HITEM cls = RunClassOfObject(object);
  WORD offsets[4] = {};
  *fn = 0;
  BOOL found = services.entry ? services.entry(cls, number, fn, offsets) : ReadEntry(cls, number, fn, offsets);
  // A window's own function of that name replaces its class's, at the
  // window's own data; it must fit what the call was compiled for.
  if (object && IsWindowType(ItemGetType(object)) && services.ownFunction) {
    if (HITEM own = services.ownFunction(object, number)) {
      if (UINT error = services.checkSignature ? services.checkSignature(own, desc, length) : 0) {
        RunFatalError(error, TRUE);
        return FALSE;
      }
      *fn = own;
      // Zero offsets, because the function works on the window's own data and not on a class part
      // within it.
      offsets[0] = offsets[1] = 0;
      found = TRUE;
    }
  }
  if (!found || !*fn) return FALSE;
  *impl1 = offsets[0];
  *impl2 = offsets[1];
  return TRUE;
}
