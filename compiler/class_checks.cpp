/*
 * Takes the classes of an outline through three stages that build on each other. Resolving stores
 * the item behind each base entry and class reference and drops old message tables; sizing then
 * walks bases and instance variables recursively and writes offsets into the base entries;
 * building the message tables reads those offsets to place inherited actions. Sizing shares two
 * pieces of state, a cache of finished sizes and a stack of the classes in progress, and the stack
 * is how a circular definition is noticed. After the classes change, the sizes must be reset
 * before they are asked for again.
 */
#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/class_checks.h"

#include <map>
#include <string>
#include <vector>

#include "compiler/bounded_text.h"
#include "compiler/class_menus.h"
#include "compiler/class_paths.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/outline_sections.h"
#include "compiler/storage_layout.h"
#include "model/run_state.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kDuplicateClassMessage = 2059, kDerivedTwice = 2061, kNotAClass = 2060, kSectionFull = 2112, kClassChildNotFound = 3198,
               kCircular = 3171, kContains = 3172, kDerivedFrom = 3173, kMore = 3174, kClassesFailed = 3176;
constexpr WORD kInstanceVars = 265, kOnActions = 173, kOnMessage = 174;
// Marks a class's instance variable list as not laid out yet; SizeOf overwrites it with the total
// size.
constexpr WORD kNotComputed = 0xFFFF;
constexpr int kLinksPerBox = 4;
constexpr int kBoxBytes = 513;
// Bounds the walks over bases and class child links that do not use the circularity stack, so a
// circular chain ends there too.
constexpr int kMaxDepth = 20;

// An entry is made only after the whole class was laid out, so a hit also means that the offsets
// in its base entries are stored.
std::map<HITEM, WORD> instanceSizes;

// One class on the path being sized and how the record before it led there: as a base, or as the
// class of an instance variable. The variable is 0 for a base and for the outermost class.
struct StackRecord {
  HITEM cls;
  BOOL instanceVariable;
  HITEM variable;
};
// Path from the outermost class to the one being sized. Empty means that no sizing is in progress,
// which the public size functions test to tell an outer call from a nested one.
std::vector<StackRecord> circularity;

std::string Name(HITEM cls) { return ClsDefName(cls); }

// Takes the base stored in the entry first and falls back on the lookup only when none is stored.
HITEM BaseOfEntry(HITEM entry) {
  HITEM base = ClsBaseOf(entry, FALSE);
  return base ? base : ClsBaseOf(entry, TRUE);
}

// The chain from the earlier record of the class to the new one, four
// links a box; each box's text is bounded by its buffer.
void ReportCircle(size_t from, const StackRecord& pushed) {
  if (RunState.quietEvaluation) return;
  std::vector<StackRecord> chain(circularity.begin() + static_cast<long>(from), circularity.end());
  // The repeated class closes the chain, so it stands at both ends. With A, B, C on the stack and
  // B pushed, from is 1 and the chain is B, C, B: two links, two lines.
  chain.push_back(pushed);
  char box[kBoxBytes];
  CmpFormatBounded(box, sizeof box, kCircular, {});
  int lines = 0;
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    // Tested before a link is added, so a full box goes out with the continuation text only when
    // another link follows; exactly four links stay in one box.
    if (lines == kLinksPerBox) {
      CmpAppendBounded(box, sizeof box, kMore, {});
      CmpShowStopBox(box);
      CmpFormatBounded(box, sizeof box, kMore, {});
      lines = 0;
    }
    std::string a = Name(chain[i].cls), b = Name(chain[i + 1].cls);
    // The later record of a pair tells how it was reached, so it decides the wording of the link.
    if (chain[i + 1].instanceVariable) {
      std::string v = CmpItemText(chain[i + 1].variable);
      // Cuts the item text at the first blank, tab or bracket: "a[3]" becomes "a". Text with none
      // of them is kept whole.
      v = v.substr(0, v.find_first_of(" \t["));
      CmpAppendBounded(box, sizeof box, kContains, {a.c_str(), b.c_str(), v.c_str()});
    } else {
      CmpAppendBounded(box, sizeof box, kDerivedFrom, {a.c_str(), b.c_str()});
    }
    ++lines;
  }
  CmpShowStopBox(box);
}

// On FALSE the circle has been reported, unless evaluation is quiet, and nothing was pushed, so
// the caller must not pop.
BOOL Push(HITEM cls, BOOL instanceVariable, HITEM variable) {
  StackRecord r{cls, instanceVariable, variable};
  for (size_t i = 0; i < circularity.size(); ++i)
    if (circularity[i].cls == cls) {
      ReportCircle(i, r);
      return FALSE;
    }
  circularity.push_back(r);
  return TRUE;
}

// A propType of 0 stores the value as a record of the item itself, as base entries need; otherwise
// it goes under that property.
BOOL StoreHitem(HITEM item, WORD propType, HITEM value) {
  BYTE b[4];
  tarn::put32(b, value);
  return propType ? ItemSetAttr(item, propType, DK_HITEM, b, 4) : ItemStoreAttr(item, DK_HITEM, b, 4);
}

BOOL Fail(HITEM item, UINT id) {
  CmpReportError(item, 0, id);
  return FALSE;
}

// Class references and class child references below an item.
BOOL ResolveBelow(HITEM item, BOOL inClass) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c)) continue;
    if (inClass && ItemHasAttrRecord(c, DK_DLGITEM)) CmpStoreWord(c, DK_DLGITEM, 0);
    if (ItemIsClassChildRef(c)) {
      // The source lies in the class the reference names, else in the
      // class of the object it stands in.
      HITEM root = ClsFindClassByName(ClsClassNameOf(c).c_str());
      if (!root) {
        HITEM object = ItemEnclosingClassRef(c);
        root = object ? ClsClassOf(object, TRUE) : 0;
      }
      HITEM child = ItemGetClassChildRef(c);
      // A stored child wins. The key is searched for only when none is stored, so a missing root
      // class is an error only in that case.
      if (!child && root) child = ClsFindUseOfKey(root, c);
      if (!child) return Fail(c, kClassChildNotFound);
      if (ItemGetClassChildRef(c) != child && !StoreHitem(c, itype::ClassChildRefKey, child)) return Fail(c, kSectionFull);
    } else if (ItemIsClassRef(c)) {
      HITEM cls = ClsClassOf(c, TRUE);
      if (!cls) return Fail(c, kNotAClass);
      // Written only when the lookup differs from what is stored, so an outline already resolved
      // is left unchanged.
      if (ClsClassOf(c, FALSE) != cls && !StoreHitem(c, itype::ClassName, cls)) return Fail(c, kSectionFull);
    }
    // The actions item itself has been resolved above, but nothing below it is visited.
    if (ItemGetType(c) == kOnActions) continue;
    if (!ResolveBelow(c, inClass)) return FALSE;
  }
  return TRUE;
}

BOOL ResolveClass(HITEM cls, LPARAM, LPVOID) {
  if (!CmpIsClassDefType(ItemGetType(cls))) return TRUE;
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM base = ClsBaseOf(e, TRUE);
    if (!base) return Fail(e, kNotAClass);
    if (ClsBaseOf(e, FALSE) != base && !StoreHitem(e, 0, base)) return Fail(e, kSectionFull);
  }
  ItemRemoveAttr(OutlCurrentIndex(), cls, DK_VIRTFUNMERGED);
  if (!ResolveBelow(cls, TRUE)) return FALSE;
  // BuildClassTable keeps any table it finds, so an old one must go or it would outlive a change
  // to the class or its bases.
  ItemRemoveAttr(OutlCurrentIndex(), cls, DK_CLASS_MSGS);
  return TRUE;
}

}  // namespace

BOOL CmpResolveClassReferences() {
  // An application without a Class Definitions section has no classes.
  BOOL table = ClsBuildNameTable();
  BOOL ok = table || !ClsClassDefinesSection();
  if (ok && !CmpForEachClass(ResolveClass, 0, nullptr)) {
    if (!RunState.quietEvaluation) CmpReportError(0, 0, kClassesFailed);
    ok = FALSE;
  }
  // Variables, parameters and locals of functional classes.
  if (HITEM globals = ItemFindByTypePath(0, itype::Application, itype::Globals); ok && globals)
    for (HITEM c = ItemFirstRealChild(globals); c && ok; c = ItemNextRealSibling(c))
      if (ItemGetType(c) != itype::ClassDefines) ok = ResolveBelow(c, FALSE);
  if (ok) ok = CmpForEachTopWindow([](HITEM w) {
    if (ItemIsClassRef(w) && !ClsClassOf(w, TRUE)) return Fail(w, kNotAClass);
    if (ItemIsClassRef(w) && ClsClassOf(w, FALSE) != ClsClassOf(w, TRUE)) StoreHitem(w, itype::ClassName, ClsClassOf(w, TRUE));
    return ResolveBelow(w, FALSE);
  });
  if (ok && !CmpCheckInheritedMenus()) {
    if (!RunState.quietEvaluation) CmpReportError(0, 0, kClassesFailed);
    ok = FALSE;
  }
  // The steps above clear ok instead of returning, so the table is freed after a failure too.
  if (table) CmpFreeClassNameTable();
  return ok;
}

// Clears the stack along with the sizes: a leftover record would make the next outer size request
// look like a nested one.
void CmpResetInstanceSizes() {
  instanceSizes.clear();
  circularity.clear();
  CmpForEachClass([](HITEM cls, LPARAM, LPVOID) -> BOOL {
    if (HITEM vars = CmpChildOfType(cls, kInstanceVars)) CmpStoreWord(vars, DK_VAROFFSET, kNotComputed);
    return TRUE;
  }, 0, nullptr);
}

namespace {

// Expects cls to be on the circularity stack already. Bases come first in entry order, then the
// class's variables, then its objects: with bases of 10 and 6 bytes the entries get offsets 0 and
// 10, and the variables are laid out from 16.
BOOL SizeOf(HITEM cls, WORD* out) {
  auto known = instanceSizes.find(cls);
  if (known != instanceSizes.end()) {
    *out = known->second;
    return TRUE;
  }
  WORD size = 0;
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM base = ClsBaseOf(e, TRUE);
    if (!base) continue;
    if (!CmpStoreWord(e, DK_VAROFFSET, size)) return FALSE;
    if (!Push(base, FALSE, 0)) return FALSE;
    WORD baseSize = 0;
    BOOL ok = SizeOf(base, &baseSize) && CmpAddSize(&size, baseSize);
    // Popped before ok is tested, so the stack stays balanced when a base fails.
    circularity.pop_back();
    if (!ok) return FALSE;
  }
  HITEM vars = CmpChildOfType(cls, kInstanceVars);
  if (vars && !CmpLayoutList(vars, &size, FALSE)) return FALSE;
  // Objects of the class made from classes of their own keep their data
  // in the class's, after its variables.
  if (!CmpLayoutClassObjects(cls, &size)) return FALSE;
  // Stored after the class objects are laid out, so the record holds the full size and not just
  // the end of the variables.
  if (vars && !CmpStoreWord(vars, DK_VAROFFSET, size)) return FALSE;
  instanceSizes[cls] = size;
  *out = size;
  return TRUE;
}

}  // namespace

BOOL CmpClassInstanceSize(HITEM cls, WORD* out) {
  if (circularity.empty()) {
    if (!Push(cls, FALSE, 0)) return FALSE;
    BOOL ok = SizeOf(cls, out);
    circularity.clear();
    return ok;
  }
  return SizeOf(cls, out);
}

// A nested call pushes the class with its variable, so a class that holds an object of itself is
// found: while A is sized, a variable of class A meets A on the stack. An outer call has no
// containing class and is sized like any other.
BOOL CmpObjectClassSize(HITEM cls, HITEM variable, WORD* out) {
  if (circularity.empty()) return CmpClassInstanceSize(cls, out);
  if (!Push(cls, TRUE, variable)) return FALSE;
  BOOL ok = SizeOf(cls, out);
  circularity.pop_back();
  return ok;
}

BOOL CmpDerivesFrom(HITEM cls, HITEM base, BOOL deep) {
  if (!cls || !base) return FALSE;
  if (cls == base) return TRUE;
  std::vector<std::pair<HITEM, int>> todo{{cls, 0}};
  while (!todo.empty()) {
    auto [c, depth] = todo.back();
    todo.pop_back();
    for (HITEM e = ClsFirstBaseRef(c); e; e = ItemNextRealSibling(e)) {
      HITEM b = BaseOfEntry(e);
      if (b == base) return TRUE;
      // Only a deep search goes past the direct bases. The depth travels with each class, so it
      // limits the length of a path, not the number of classes visited.
      if (deep && b && depth < kMaxDepth) todo.push_back({b, depth + 1});
    }
  }
  return FALSE;
}

namespace {
// Goes depth first and takes the first path that reaches base, adding up entry offsets on the way:
// B at 10 in A and C at 4 in B give 14. The offsets must have been laid out before, and out is
// written only on success.
BOOL OffsetAlong(HITEM cls, HITEM base, WORD sum, WORD* out, int depth) {
  if (cls == base) {
    *out = sum;
    return TRUE;
  }
  if (depth > kMaxDepth) return FALSE;
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM b = BaseOfEntry(e);
    if (b && OffsetAlong(b, base, static_cast<WORD>(sum + ItemGetVarOffset(e)), out, depth + 1)) return TRUE;
  }
  return FALSE;
}
}  // namespace

BOOL CmpBaseOffset(HITEM cls, HITEM base, WORD* out) {
  WORD v = 0;
  if (!OffsetAlong(cls, base, 0, &v, 0)) return FALSE;
  // A null out lets a caller ask only whether the base is there.
  if (out) *out = v;
  return TRUE;
}

BOOL CmpObjectOffset(HITEM object, HITEM cls, WORD* out) {
  HITEM own = ClsClassOf(object, FALSE);
  if (!own) own = ClsClassOf(object, TRUE);
  WORD within = 0;
  if (!own || !CmpBaseOffset(own, cls, &within)) return FALSE;
  // A top window does not lie inside another object, so it starts at 0. Any other object adds its
  // own offset: an object at 20 whose class holds cls at 6 gives 26.
  WORD at = CmpIsTopWindowType(ItemGetType(object)) ? 0 : ItemGetVarOffset(object);
  if (out) *out = static_cast<WORD>(at + within);
  return TRUE;
}

BOOL CmpFindOnMessage(HITEM actions, WORD message, HITEM stop) {
  // Stopping at an item limits the search to those before it, which finds an earlier handler of
  // the same message; a stop of 0 searches them all. An item without a stored number is passed
  // over and not taken for message 0.
  for (HITEM c = ItemFirstRealChild(actions); c && c != stop; c = ItemNextRealSibling(c))
    if (ItemGetType(c) == kOnMessage && ItemHasAttrRecord(c, DK_INT) && static_cast<WORD>(ItemGetInt(c)) == message)
      return TRUE;
  return FALSE;
}

namespace {


// The record is a two-byte count, then nine bytes an entry: message at 0, offset at 2, action at
// 4, flags at 8. Entry 1 therefore starts at byte 11. Reading ends at the first entry that does
// not fit the record, whatever the count says.
std::vector<MsgEntry> ReadTable(HITEM item) {
  std::vector<MsgEntry> out;
  WORD len = 0;
  BYTE* p = ItemFindAttr(item, DK_CLASS_MSGS, &len);
  if (!p || len < 2) return out;
  WORD n = tarn::get16(p);
  for (WORD i = 0; i < n && 2u + 9u * (i + 1u) <= len; ++i) {
    const BYTE* e = p + 2 + 9 * i;
    out.push_back({tarn::get16(e), tarn::get16(e + 2), tarn::get32(e + 4), e[8]});
  }
  return out;
}

BOOL StoreTable(HITEM item, const std::vector<MsgEntry>& t) {
  // The record length is passed as a WORD: 7000 entries take 63002 bytes, which still fits.
  if (t.size() > 7000) return Fail(item, kSectionFull);
  std::vector<BYTE> b(2 + 9 * t.size());
  tarn::put16(b.data(), static_cast<WORD>(t.size()));
  for (size_t i = 0; i < t.size(); ++i) {
    BYTE* e = b.data() + 2 + 9 * i;
    tarn::put16(e, t[i].message);
    tarn::put16(e + 2, t[i].offset);
    tarn::put32(e + 4, t[i].action);
    e[8] = t[i].flags;
  }
  if (!ItemStoreAttr(item, DK_CLASS_MSGS, b.data(), static_cast<WORD>(b.size()))) return Fail(item, kSectionFull);
  return TRUE;
}

bool Handles(const std::vector<MsgEntry>& t, WORD message) {
  for (const auto& e : t)
    if (e.message == message) return true;
  return false;
}

std::string Side(HITEM cls, HITEM action) { return Name(cls) + ":" + CmpItemText(action); }

BOOL BuildClassTable(HITEM cls, int depth) {
  WORD len = 0;
  // A class without messages still stores its two-byte count, so a length of 2 already means a
  // finished table.
  if (ItemFindAttr(cls, DK_CLASS_MSGS, &len) && len >= 2) return TRUE;
  if (depth > kMaxDepth) return FALSE;
  ClassMessageMerge merge;
  merge.cls = cls;
  HITEM actions = CmpChildOfType(cls, kOnActions);
  for (HITEM c = ItemFirstRealChild(actions); c; c = ItemNextRealSibling(c))
    if (ItemGetType(c) == kOnMessage) merge.table.push_back({static_cast<WORD>(ItemGetInt(c)), 0, c, 0});
  // Fixed before the bases are merged: CmpNoteClassMessage treats entries below this index as the
  // class's own, which override a base's.
  merge.own = merge.table.size();
  merge.sideOf.assign(merge.table.size(), cls);
  for (HITEM e = ClsFirstBaseRef(cls); e; e = ItemNextRealSibling(e)) {
    HITEM base = BaseOfEntry(e);
    if (!base || !BuildClassTable(base, depth + 1)) continue;
    // Valid only once the class has been sized, since SizeOf writes this offset.
    WORD baseOffset = ItemGetVarOffset(e);
    for (const MsgEntry& b : ReadTable(base))
      if (!CmpNoteClassMessage(&merge, base, baseOffset, b)) return FALSE;
  }
  return StoreTable(cls, merge.table);
}

// A class child reference: the actions of its chain of class children it
// does not handle itself, then its class's.
BOOL BuildChildRefTable(HITEM object) {
  std::vector<MsgEntry> table;
  HITEM own = CmpChildOfType(object, kOnActions);
  WORD second = 0;
  CmpGetItemPair(object, nullptr, &second);
  // A link's actions read the class of their top-level window through the
  // second base: the dispatch takes the entry's offset from the object's
  // second class-child offset, which leaves the base where that class
  // lies in the object's window.
  WORD sumSoFar = 0;
  HITEM top = ItemEnclosingTopWindow(object);
  HITEM link = object;
  for (int i = 0; i < kMaxDepth && link && ItemIsClassChildRef(link); ++i) {
    HITEM next = ItemGetClassChildRef(link);
    // A missing link or one to itself ends the chain; a longer loop ends at the depth limit.
    if (!next || next == link) break;
    HITEM nextTop = ItemEnclosingTopWindow(next);
    // Only a step into another top window adds an offset; links within one window share its base.
    if (nextTop && top && nextTop != top) {
      WORD off = 0;
      CmpWindowOffsetIn(nextTop, top, &off, FALSE);
      sumSoFar = static_cast<WORD>(sumSoFar + off);
    }
    top = nextTop;
    link = next;
    HITEM actions = CmpChildOfType(link, kOnActions);
    for (HITEM c = ItemFirstRealChild(actions); c; c = ItemNextRealSibling(c)) {
      if (ItemGetType(c) != kOnMessage) continue;
      WORD m = static_cast<WORD>(ItemGetInt(c));
      // The object's own action wins, then the link nearest to it, so the order of the walk
      // decides who handles a message.
      if (CmpFindOnMessage(own, m, 0) || Handles(table, m)) continue;
      // With a second offset of 30 and 12 summed so far, the entry gets 18. Flag 1 marks an action
      // of a link, while entries taken from the class below keep its offset and flag 0.
      table.push_back({m, static_cast<WORD>(second - sumSoFar), c, 1});
    }
  }
  if (link && ItemIsClassRef(link)) {
    HITEM cls = ClsClassOf(link, FALSE);
    if (cls && BuildClassTable(cls, 0))
      for (const MsgEntry& e : ReadTable(cls))
        if (!CmpFindOnMessage(own, e.message, 0) && !Handles(table, e.message)) table.push_back({e.message, e.offset, e.action, 0});
  }
  return StoreTable(object, table);
}

// Goes on below items that get no table themselves, so nested references are reached; actions are
// skipped with all they hold.
BOOL ChildRefsBelow(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c) || ItemGetType(c) == kOnActions) continue;
    if (ItemIsClassChildRef(c) && ItemTypeHasCode(c) && !BuildChildRefTable(c)) return FALSE;
    if (!ChildRefsBelow(c)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CmpNoteClassMessage(ClassMessageMerge* merge, HITEM base, WORD baseOffset, const MsgEntry& entry) {
  for (size_t i = 0; i < merge->table.size(); ++i) {
    if (merge->table[i].message != entry.message) continue;
    // The class's own action wins; a second base's is a conflict.
    if (i < merge->own) return TRUE;
    // One action reached through two bases: the class that holds it is a
    // base twice over, and its data lies twice in the object.
    if (merge->table[i].action == entry.action) {
      // Names the class that holds the action, which may lie deeper than the base it came through.
      HITEM twice = ItemEnclosingClassDef(entry.action);
      cmpCurrentItem = merge->cls;
      CmpReportErrorText(merge->cls, 0, kDerivedTwice, Name(twice ? twice : base).c_str());
      return FALSE;
    }
    std::string both = (Side(merge->sideOf[i], merge->table[i].action) + ", " + Side(base, entry.action)).substr(0, 80);
    cmpCurrentItem = merge->cls;
    CmpReportErrorText(merge->cls, 0, kDuplicateClassMessage, both.c_str());
    return FALSE;
  }
  // Moves the offset from the base's data to the class's: an action at 4 in a base at 10 is stored
  // with 14.
  merge->table.push_back({entry.message, static_cast<WORD>(entry.offset + baseOffset), entry.action, 0});
  // Must grow together with the table, since the conflict text looks up the class by the entry's
  // index.
  merge->sideOf.push_back(base);
  return TRUE;
}

BOOL CmpClassMessages(HITEM cls) { return BuildClassTable(cls, 0); }

BOOL CmpBuildClassMessageTables() {
  if (!CmpForEachClass([](HITEM cls, LPARAM, LPVOID) -> BOOL {
        // Items that are no class definitions count as done, so the walk goes on past them.
        return !CmpIsClassDefType(ItemGetType(cls)) || (BuildClassTable(cls, 0) && ChildRefsBelow(cls));
      },
                       0, nullptr))
    return FALSE;
  return CmpForEachTopWindow([](HITEM w) { return ChildRefsBelow(w); });
}
