/*
 * Answers questions about classes by following references from items to classes and from classes
 * to their bases. Message lookups read a packed table attached to the class, with a copy kept for
 * the window asked about last. The base search and the instance-variable walks recurse over the
 * base references and share the derivation path as their guard against cycles. The variable walks
 * also carry a running offset in the walk record, which a call changes for its callees and puts
 * back before returning.
 */
#include "model/class_model.h"

#include <cstring>

#include "model/class_names.h"
#include "model/compiled_attrs.h"
#include "model/compiler_routines.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_walk.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"

namespace {

// The copy is valid for window alone. A length of 0 makes ClsMsgTableFind answer FALSE, so an
// emptied cache also answers correctly for window 0.
struct MessageCache {
  HWND window = 0;
  WORD length = 0;
  BYTE table[kClsMsgCacheBytes] = {};
} cache;

// These two can be among the first messages a new window receives. Its handle may equal that of a
// destroyed window, so ClsLookupMessageCached reloads the table on them even when the handle
// matches.
constexpr WORD kWmNcCreate = 0x81;
constexpr WORD kWmGetMinMaxInfo = 0x24;

// The item whose message table answers for an item: a class child
// reference answers itself, a class reference its class.
HITEM TableOwner(HITEM item) {
  if (!item) return 0;
  if (ItemIsClassChildRef(item)) return item;
  if (ItemIsClassRef(item)) {
    HITEM cls = ClsClassOf(item, FALSE);
    return cls ? cls : ClsClassOf(item, TRUE);
  }
  return 0;
}

// Depth-first search over the bases. If D derives from B and C, and both derive from a matching A,
// a search with report finds the match through B and again through C, reports D, B, C and answers
// FALSE; without report it stops at B. A reported duplicate counts as no match for the class above
// it.
struct Search {
  ClsClassTest test;
  LPVOID data;
  ClsDuplicateReport report;
  BOOL byName;
  ClsDerivationPath path;

  BOOL Run(HITEM cls, BOOL testSelf) {
    if (testSelf && test(cls, data)) return TRUE;
    if (!ClsPathEnter(&path, cls)) return FALSE;
    HITEM first = 0;
    BOOL result = FALSE;
    for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
      HITEM base = ClsBaseOf(ref, byName);
      // A base that cannot be resolved, or is no class definition, ends the search of this class
      // with FALSE, even if an earlier base had matched.
      if (!base || !ItemTypeIsClassDef(ItemGetType(base))) {
        result = FALSE;
        first = 0;
        break;
      }
      if (!Run(base, TRUE)) continue;
      if (!report) {
        result = TRUE;
        break;
      }
      if (first) {
        report(cls, first, base, data);
        result = FALSE;
        first = 0;
        break;
      }
      first = base;
      result = TRUE;
    }
    // Leaving the path lets a class shared by two bases be entered again from the second one; just
    // a repeat on the same chain is refused.
    ClsPathLeave(&path, cls);
    return result;
  }
};

}  // namespace

BOOL ClsMsgTableFind(const BYTE* table, WORD length, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  if (!table || length < 2) return FALSE;
  WORD count = tarn::get16(table);
  // The stored count is limited to the whole entries that fit. A length of 20 leaves 18 bytes
  // after the count word, so 2 entries are read even if the table claims 5. On a miss the output
  // values stay untouched.
  WORD whole = static_cast<WORD>((length - 2) / kClsMsgEntryBytes);
  if (count > whole) count = whole;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = table + 2 + i * kClsMsgEntryBytes;
    if (tarn::get16(e) != message) continue;
    if (action) *action = tarn::get32(e + 4);
    if (offset) *offset = tarn::get16(e + 2);
    if (flags) *flags = e[8] & 1;
    return TRUE;
  }
  return FALSE;
}

BOOL ClsLookupMessageAction(HITEM item, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  HITEM owner = ItemIsClassChildRef(item) || ItemIsClassRef(item) ? TableOwner(item) : item;
  WORD len = 0;
  BYTE* table = owner ? ItemFindAttr(owner, DK_CLASS_MSGS, &len) : nullptr;
  return ClsMsgTableFind(table, len, message, action, offset, flags);
}

BOOL ClsLookupMessageCached(HWND window, WORD message, DWORD* action, WORD* offset, WORD* flags) {
  if (window != cache.window || message == kWmNcCreate || message == kWmGetMinMaxInfo) {
    // The cache is emptied before the lookup and its window set last, so a window without a class
    // or table leaves no stale copy behind. A table too large for the buffer is searched in place
    // each time. A changed table is not noticed while the same window keeps asking;
    // ClsFlushMessageCache forces a reload.
    cache.window = 0;
    cache.length = 0;
    HITEM owner = TableOwner(ItemOfWindow(window));
    if (!owner) return FALSE;
    WORD len = 0;
    BYTE* table = ItemFindAttr(owner, DK_CLASS_MSGS, &len);
    if (!table) return FALSE;
    if (len > kClsMsgCacheBytes) return ClsMsgTableFind(table, len, message, action, offset, flags);
    std::memcpy(cache.table, table, len);
    cache.length = len;
    cache.window = window;
  }
  return ClsMsgTableFind(cache.table, cache.length, message, action, offset, flags);
}

void ClsFlushMessageCache() { cache = MessageCache{}; }

BOOL ClsFindInBases(HITEM item, ClsClassTest test, LPVOID data, ClsDuplicateReport report, BOOL byName) {
  if (!item || !test) return FALSE;
  Search s{test, data, report, byName, {}};
  if (ItemIsClassRef(item)) {
    HITEM cls = ClsClassOf(item, byName);
    return cls ? s.Run(cls, TRUE) : FALSE;
  }
  return s.Run(item, FALSE);
}

namespace {

BOOL Visit(ClsInstVarWalk* w, HITEM variable) {
  if (w->counting) return TRUE;
  return w->callback ? w->callback(w->value, w->offset, variable) : TRUE;
}

HITEM SectionOf(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

HITEM BaseClass(HITEM ref) {
  HITEM base = ClsBaseOf(ref, FALSE);
  return base ? base : ClsBaseOf(ref, TRUE);
}

// The result of the tree walk is not read, so the steps record a stopped callback in ok.
struct StepData {
  ClsInstVarWalk* walk;
  BOOL ok;
};

// Inside a class: window variables at the class's offset, and class
// references (not class child references) at their base.
BOOL ClassStep(HITEM item, LPVOID data) {
  auto* s = static_cast<StepData*>(data);
  if (HITEM vars = SectionOf(item, itype::FormVariables))
    for (HITEM v = ItemFirstRealChild(vars); v; v = ItemNextRealSibling(v))
      if (!Visit(s->walk, v)) return s->ok = FALSE;
  if (ItemIsClassRef(item) && !ItemIsClassChildRef(item) && !ClsForEachInstVarInBase(item, s->walk))
    return s->ok = FALSE;
  return TRUE;
}

// Inside an object: class-derived objects that are not child tables and
// lie in no class definition, at their base.
BOOL ObjectStep(HITEM item, LPVOID data) {
  auto* s = static_cast<StepData*>(data);
  if (ItemIsClassRef(item) && ItemGetType(item) != itype::ChildTable && !ItemEnclosingClassDef(item) &&
      !ClsForEachInstVarInBase(item, s->walk))
    return s->ok = FALSE;
  return TRUE;
}

BOOL WalkObject(HITEM object, ClsInstVarWalk* w) {
  w->offset = 0;
  if (ItemIsClassRef(object) && !ClsForEachInstVarInBase(object, w)) return FALSE;
  StepData s{w, TRUE};
  ItemWalkTree(object, ObjectStep, FALSE, TRUE, &s);
  return s.ok;
}

BOOL WalkClassAt(HITEM cls, ClsInstVarFn fn, LPARAM value, WORD offset, BOOL counting) {
  ClsInstVarWalk w{fn, value, offset, counting, {}};
  return ClsForEachInstVarOfClass(cls, &w);
}

BOOL WalkObjectsClassAt(HITEM object, ClsInstVarFn fn, LPARAM value, WORD offset) {
  HITEM cls = ClsClassOf(object, FALSE);
  if (!cls) cls = ClsClassOf(object, TRUE);
  if (!cls) return TRUE;
  // Offsets are 16-bit and wrap: 65530 plus 10 gives 4.
  return WalkClassAt(cls, fn, value, static_cast<WORD>(offset + ItemGetVarOffset(object)), FALSE);
}

}  // namespace

// Walks the bases first, then the class's own variables, then the objects inside it. The callback
// receives the offset of the class data, not the place of the single variable. With the class at
// 10 and a base reference at 4, the base's variables are reported at 14 and the class's own at 10
// again. A base that cannot be resolved is skipped.
BOOL ClsForEachInstVarOfClass(HITEM cls, ClsInstVarWalk* w) {
  if (!cls || !w) return TRUE;
  // A class met again on its own chain has its variables walked already.
  if (!ClsPathEnter(&w->path, cls)) return TRUE;
  WORD o = w->offset;
  BOOL ok = TRUE;
  for (HITEM ref = ClsFirstBaseRef(cls); ref && ok; ref = ItemNextRealSibling(ref)) {
    HITEM base = BaseClass(ref);
    if (!base) continue;
    w->offset = static_cast<WORD>(o + ItemGetVarOffset(ref));
    ok = ClsForEachInstVarOfClass(base, w);
  }
  w->offset = o;
  if (ok)
    if (HITEM vars = SectionOf(cls, itype::InstanceVars))
      for (HITEM v = ItemFirstRealChild(vars); v && ok; v = ItemNextRealSibling(v)) ok = Visit(w, v);
  w->offset = o;
  if (ok) {
    StepData s{w, TRUE};
    ItemWalkTree(cls, ClassStep, TRUE, TRUE, &s);
    ok = s.ok;
  }
  w->offset = o;
  ClsPathLeave(&w->path, cls);
  return ok;
}

// Walks the class of object at the current offset plus the object's base offset, and restores the
// offset even when the callback stopped the walk. An object whose class is not found contributes
// no variables and answers TRUE.
BOOL ClsForEachInstVarInBase(HITEM object, ClsInstVarWalk* w) {
  WORD base = 0;
  CmpClassRefBaseOffset(object, &base);
  WORD o = w->offset;
  w->offset = static_cast<WORD>(o + base);
  HITEM cls = ClsClassOf(object, FALSE);
  if (!cls) cls = ClsClassOf(object, TRUE);
  BOOL ok = ClsForEachInstVarOfClass(cls, w);
  w->offset = o;
  return ok;
}

BOOL ClsForEachInstVarWith(HITEM object, ClsInstVarFn fn, LPARAM value) {
  ClsInstVarWalk w{fn, value, 0, FALSE, {}};
  return WalkObject(object, &w);
}

BOOL ClsForEachInstVarOfClassWith(HITEM cls, ClsInstVarFn fn, LPARAM value, WORD offset) {
  return WalkClassAt(cls, fn, value, offset, FALSE);
}

BOOL ClsForEachInstVarOfObjectsClassWith(HITEM object, ClsInstVarFn fn, LPARAM value, WORD offset) {
  return WalkObjectsClassAt(object, fn, value, offset);
}
BOOL ClsCountInstVars(WORD offset, HITEM cls) { return WalkClassAt(cls, nullptr, 0, offset, TRUE); }

namespace {
constexpr int kMaxChildChain = 1024;  // a chain that loops in damaged data ends
}

HITEM ClsFindMessageAction(HITEM item, WORD message, WORD* found, WORD* offset) {
  if (found) *found = 0;
  if (offset) *offset = 0;
  HITEM cur = ItemGetClassChildRef(item);
  if (!cur) return 0;
  HITEM previousTop = ItemEnclosingTopWindow(item);
  WORD total = 0;
  HITEM last = cur;
  for (int step = 0; cur && step < kMaxChildChain; ++step) {
    if (previousTop) {
      HITEM top = ItemEnclosingTopWindow(cur);
      if (top) {
        WORD o = 0;
        // Each hop adds the offset of the previous top window within the next one: hops of 8 and
        // 12 give 20 for an action found after the second.
        if (ItemCompiler().windowOffsetIn(top, previousTop, &o, FALSE)) total = static_cast<WORD>(total + o);
      }
      previousTop = top;
    }
    if (HITEM actions = SectionOf(cur, itype::OnActions))
      for (HITEM on = ItemFirstRealChild(actions); on; on = ItemNextRealSibling(on))
        if (ItemGetInt(on) == static_cast<SHORT>(message)) {
          if (found) *found = 1;
          if (offset) *offset = total;
          return on;
        }
    last = cur;
    if (!ItemIsClassChildRef(cur)) break;
    cur = ItemGetClassChildRef(cur);
  }
  if (!ItemIsClassRef(last)) return 0;
  DWORD action = 0;
  WORD entryOffset = 0, flags = 0;
  if (!ClsLookupMessageAction(last, message, &action, &entryOffset, &flags)) return 0;
  // The flag bit may be 0 for a table hit, so callers must judge success by the returned item, not
  // by found.
  if (found) *found = flags;
  if (offset) *offset = entryOffset;
  return action;
}
