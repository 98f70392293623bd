/*
 * Builds and reads the tables that tell, for a class, window or other container, which function
 * answers a late-bound function number and at which offsets its data lies. A table is an attribute
 * of 14-byte entries on the item. Entries arrive in two ways: Lookup resolves one number on demand
 * and stores the result in each table on its way, while Merge and MergeObject copy down whatever
 * the bases have. Classes must be merged before windows, which read their class's finished table.
 * Both ways refuse a function inherited from two different bases and a redefinition with another
 * signature, handing the message up in a string.
 */
#include "compiler/late_bound.h"

#include <cstdio>
#include <map>

#include "compiler/bounded_text.h"
#include "compiler/class_paths.h"
#include "compiler/compiler.h"
#include "compiler/outline_sections.h"
#include "compiler/symbol_table.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kTwoBases = 3177, kConflict = 3178, kReturnType = 3179, kParamCount = 3180, kParamNumber = 3181,
               kDefinedNotFunction = 3210, kInheritedNotFunction = 3211, kErrorBox = 3175, kSectionFull = 2112;
constexpr UINT kRunReturnMismatch = 3127, kRunParamMismatch = 3169, kRunArgCount = 3110;
constexpr WORD kIntFunName = 135, kIntReturns = 138, kIntParameters = 137, kClassFunctions = 279,
               kWindowFunctions = 278;
constexpr int kEntryBytes = 14;
constexpr int kTextBytes = 513;
constexpr int kMaxDepth = 20;
// Late-bound descriptor: the 5-byte reference, symbol number, two offsets,
// result kind, parameter count and kinds.
constexpr int kDescResultKind = 11, kDescCount = 12, kDescKinds = 13;

bool IsContainerType(WORD t) { return t == 1 || t == 2 || t == 3 || t == 19 || t == 66 || t == 274; }
bool HasLateTable(HITEM item) {
  WORD t = ItemGetType(item);
  return CmpIsClassDefType(t) || IsContainerType(t);
}
// Window classes whose objects are top-level windows.
bool IsTopWindowClass(HITEM cls) {
  WORD t = ItemGetType(cls);
  return t == 246 || t == 247 || t == 248 || t == 288 || t == 290;
}

// The second form of the query is tried only when the first finds no base.
HITEM BaseOfEntry(HITEM entry) {
  HITEM base = ClsBaseOf(entry, FALSE);
  return base ? base : ClsBaseOf(entry, TRUE);
}

// A class definition gets its name from ClsDefName, other items from their text.
std::string Name(HITEM item) { return CmpIsClassDefType(ItemGetType(item)) ? ClsDefName(item) : CmpItemText(item); }

// The symbol of a name declared in the item's own scope: a function, or
// another symbol (notFunction set); 0 when the scope has none.
HITEM OwnSymbol(HITEM scope, const std::string& name, bool* notFunction) {
  *notFunction = false;
  SymbolCursor cur;
  SymbolInfo info;
  // A name can have symbols in several scopes; the first one owned by this scope decides, even if
  // it is not a function.
  for (BOOL ok = CmpLookup(name.c_str(), &cur, &info); ok; ok = CmpLookupNext(&cur, &info)) {
    if (info.owner != scope) continue;
    *notFunction = info.itemType != kIntFunName;
    return info.item;
  }
  // Before the symbol table exists (or without it) the functions sections.
  for (WORD section : {kClassFunctions, kWindowFunctions})
    for (HITEM f = ItemFirstRealChild(CmpChildOfType(scope, section)); f; f = ItemNextRealSibling(f))
      if (ItemGetType(f) == kIntFunName && CmpItemText(f) == name) return f;
  return 0;
}

// A function's return kind and parameter kinds (0x80 for arrays).
struct Signature {
  BYTE result = 0;
  std::vector<BYTE> params;
};
// A function without a return type gets result kind 1.
Signature SignatureOf(HITEM fn) {
  Signature s;
  HITEM ret = ItemFirstRealChild(CmpChildOfType(fn, kIntReturns));
  s.result = ret ? CmpValueKindOfType(ItemGetType(ret)) : 1;
  for (HITEM p = ItemFirstRealChild(CmpChildOfType(fn, kIntParameters)); p; p = ItemNextRealSibling(p)) {
    BYTE k = CmpValueKindOfType(ItemGetType(p));
    // The high bit keeps an array apart from a single value of the same kind: kind 5 becomes 0x85.
    if (ItemHasAttrRecord(p, DK_ARRAYBOUNDS)) k |= 0x80;
    s.params.push_back(k);
  }
  return s;
}

// The fallback keeps messages readable when the string resource cannot be loaded.
std::string Load(UINT id, const char* fallback) {
  char b[200];
  if (LoadString(tarn::ProgramInstance(), id, b, sizeof b) > 0) return b;
  return fallback;
}

std::string Format(UINT id, std::initializer_list<LPCSTR> values) {
  char b[kTextBytes];
  CmpFormatBounded(b, sizeof b, id, values);
  return b;
}

// A redefinition of an inherited late-bound function must keep its
// signature: "" when it does, else the 3178 text.
std::string Compare(HITEM cls, HITEM own, HITEM inherited, HITEM base) {
  // Tests from the general to the particular and names just the first difference. The results are
  // compared before the parameters.
  std::string c = Name(cls), b = Name(base);
  if (ItemGetType(own) != kIntFunName) return Format(kDefinedNotFunction, {c.c_str()});
  if (ItemGetType(inherited) != kIntFunName) return Format(kInheritedNotFunction, {b.c_str()});
  Signature a = SignatureOf(own), i = SignatureOf(inherited);
  std::string what;
  if (a.result != i.result) {
    what = Load(kReturnType, "Return Type");
  } else {
    // The shared positions are compared before the counts: kinds (1, 2) against (1, 3, 4) report
    // parameter 2, while (1, 2) against (1, 2, 3) report the count.
    size_t n = std::min(a.params.size(), i.params.size());
    for (size_t k = 0; k < n && what.empty(); ++k) {
      if (a.params[k] == i.params[k]) continue;
      char t[64];
      std::snprintf(t, sizeof t, Load(kParamNumber, "Parameter Number %d").c_str(), static_cast<int>(k + 1));
      what = t;
    }
    if (what.empty() && a.params.size() != i.params.size()) what = Load(kParamCount, "Parameter Count");
  }
  if (what.empty()) return "";
  std::string f = CmpItemText(own);
  return Format(kConflict, {c.c_str(), f.c_str(), b.c_str(), what.c_str()});
}

std::string TwoBases(HITEM cls, HITEM fn, HITEM a, HITEM b) {
  std::string c = Name(cls), f = CmpItemText(fn), x = Name(a), y = Name(b);
  return Format(kTwoBases, {c.c_str(), f.c_str(), x.c_str(), y.c_str()});
}

const LateBoundEntry* Find(const std::vector<LateBoundEntry>& t, WORD number) {
  for (const LateBoundEntry& e : t)
    if (e.number == number) return &e;
  return nullptr;
}

BOOL SetMerged(HITEM item, WORD value) {
  BYTE b[2];
  tarn::put16(b, value);
  return ItemStoreAttr(item, DK_VIRTFUNMERGED, b, 2);
}
// A missing or short mark counts as not merged.
bool Merged(HITEM item) {
  WORD len = 0;
  const BYTE* p = ItemFindAttr(item, DK_VIRTFUNMERGED, &len);
  return p && len >= 2 && tarn::get16(p) == 1;
}

// The containers inside a class definition (forms, tables, dialogs ...).
template <class F>
BOOL ForEachContainer(HITEM item, F fn) {
  // Descends through items that are not containers too, so deeper ones are reached. Comment-like
  // items are skipped with all below them, and the first FALSE from fn ends the walk.
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c)) continue;
    if (IsContainerType(ItemGetType(c)) && !fn(c)) return FALSE;
    if (!ForEachContainer(c, fn)) return FALSE;
  }
  return TRUE;
}

// Where a function was found below an item.
struct Found {
  LateBoundEntry entry;
  HITEM through = 0;  // the direct base (or class) it came from
  WORD base = 0;      // B
  bool top = false;   // M
};

// Declared ahead because Lookup and Below call each other, one level deeper each round. TRUE with
// a zero function means not found; FALSE means an error.
BOOL Lookup(HITEM item, WORD number, HITEM named, LateBoundEntry* out, std::string* error, int depth);

// The function sought below the item: through a class child's class
// child item, a class reference's class, a class's bases.
BOOL Below(HITEM item, WORD number, HITEM named, Found* found, bool* any, std::string* error, int depth) {
  *any = false;
  // Past the depth limit the function counts as not found, which also ends a chain of classes that
  // leads back to itself.
  if (depth > kMaxDepth) return TRUE;
  LateBoundEntry e;
  if (ItemIsClassChildRef(item) && ItemEnclosingClassDef(item)) {
    HITEM child = ItemGetClassChildRef(item);
    if (!child) return TRUE;
    if (!Lookup(child, number, named, &e, error, depth + 1)) return FALSE;
    if (!e.function) return TRUE;
    *found = {e, child, CmpClassPathOffset(item), true};
    *any = true;
    return TRUE;
  }
  // An object made from a class shares the class's layout, so its entry comes through with base
  // offset 0.
  if (ItemIsClassRef(item) && !CmpIsClassDefType(ItemGetType(item))) {
    HITEM cls = ClsClassOf(item, FALSE);
    if (!cls) cls = ClsClassOf(item, TRUE);
    if (!cls) return TRUE;
    if (!Lookup(cls, number, named, &e, error, depth + 1)) return FALSE;
    if (!e.function) return TRUE;
    *found = {e, cls, 0, false};
    *any = true;
    return TRUE;
  }
  if (!CmpIsClassDefType(ItemGetType(item))) return TRUE;
  for (HITEM ref = ClsFirstBaseRef(item); ref; ref = ItemNextRealSibling(ref)) {
    HITEM base = BaseOfEntry(ref);
    if (!base) continue;
    if (!Lookup(base, number, named, &e, error, depth + 1)) return FALSE;
    if (!e.function) continue;
    // The same base listed twice is no conflict; two different ones that both supply the function
    // are, since nothing says which should win.
    if (*any && found->through != base) {
      *error = TwoBases(item, e.function, found->through, base);
      return FALSE;
    }
    *found = {e, base, ItemGetVarOffset(ref), IsTopWindowClass(base)};
    *any = true;
  }
  return TRUE;
}

BOOL Lookup(HITEM item, WORD number, HITEM named, LateBoundEntry* out, std::string* error, int depth) {
  *out = LateBoundEntry{};
  bool table = HasLateTable(item);
  std::vector<LateBoundEntry> t;
  if (table) {
    t = CmpReadLateTable(item);
    // A stored entry answers at once, so a repeated lookup costs no second walk through the bases.
    if (const LateBoundEntry* e = Find(t, number)) {
      *out = *e;
      return TRUE;
    }
  }
  Found f;
  bool any = false;
  if (!Below(item, number, named, &f, &any, error, depth)) return FALSE;
  HITEM own = 0;
  bool notFunction = false;
  // Items without a table cannot redefine the function; they just pass on what Below found.
  if (table) own = OwnSymbol(item, CmpItemText(named), &notFunction);
  LateBoundEntry e;
  e.number = number;
  if (!any) {
    // Nothing inherits it: the item's own function, at its own data.
    if (!own || notFunction) return TRUE;
    e.function = own;
  } else {
    const LateBoundEntry& g = f.entry;
    if (own) {
      // The signature is held against the function the caller named, and the base appears in the
      // message only.
      std::string why = notFunction ? Format(kDefinedNotFunction, {Name(item).c_str()}) : Compare(item, own, named, f.through);
      if (!why.empty()) {
        *error = why;
        return FALSE;
      }
      e.function = own;
      // A redefinition runs on the data of this item's own declaration, so both offsets agree:
      // base offset 8 and inherited decl1 4 give 12 for impl1 and decl1.
      e.impl1 = static_cast<WORD>(f.base + g.decl1);
      e.impl2 = f.top ? static_cast<WORD>(f.base + g.decl2) : 0;
    } else {
      e.function = g.function;
      // An inherited function keeps the implementation offset of the class that defines it; only
      // the declaration offset moves by the base.
      e.impl1 = g.impl1;
      e.impl2 = f.top ? g.impl2 : 0;
    }
    e.decl1 = static_cast<WORD>(f.base + g.decl1);
    e.decl2 = (f.top || g.decl2) ? f.base : 0;
  }
  if (table) {
    // Stored for the next lookup. Items without a table return the entry without keeping it.
    t.push_back(e);
    if (!CmpStoreLateTable(item, t)) {
      *error = Format(kSectionFull, {});
      return FALSE;
    }
  }
  *out = e;
  return TRUE;
}

void Box(const std::string& text) {
  char b[kTextBytes];
  CmpFormatBounded(b, sizeof b, kErrorBox, {text.c_str()});
  CmpShowStopBox(b);
}

// One item's table merged with its bases'; error text on a conflict.
BOOL Merge(HITEM cls, std::string* error, int depth);

// Adds the bases' entries to the table; bases and offsets run in parallel, one offset for each
// base. The caller stores the table, so after a conflict the stored one is unchanged.
BOOL MergeInto(HITEM item, std::vector<LateBoundEntry>* table, const std::vector<HITEM>& bases,
               const std::vector<WORD>& offsets, std::string* error) {
  // Remembers which base brought each number, so that a second, different base with the same
  // number is caught even if the table already has an entry for it.
  std::map<WORD, HITEM> fromBase;
  for (size_t k = 0; k < bases.size(); ++k) {
    HITEM base = bases[k];
    bool top = IsTopWindowClass(base);
    for (const LateBoundEntry& b : CmpReadLateTable(base)) {
      auto seen = fromBase.find(b.number);
      if (seen != fromBase.end() && seen->second != base) {
        *error = TwoBases(item, b.function, seen->second, base);
        return FALSE;
      }
      fromBase[b.number] = base;
      // The base's declaration offset is moved to where the base lies in this item: 6 in a base at
      // offset 10 becomes 16.
      WORD o1 = static_cast<WORD>(b.decl1 + offsets[k]);
      WORD o2 = (b.decl2 || top) ? offsets[k] : 0;
      for (LateBoundEntry& have : *table) {
        if (have.number != b.number) continue;
        // An entry already in the table stays as it is; a different function behind it must still
        // match the base's signature.
        if (have.function != b.function) {
          std::string why = Compare(item, have.function, b.function, base);
          if (!why.empty()) {
            *error = why;
            return FALSE;
          }
        }
        goto next;
      }
      {
        // The block keeps these variables out of scope at the next label, since a goto may not
        // jump past their initialization into their scope.
        bool notFunction = false;
        HITEM own = OwnSymbol(item, CmpItemText(b.function), &notFunction);
        if (own) {
          std::string why =
              notFunction ? Format(kDefinedNotFunction, {Name(item).c_str()}) : Compare(item, own, b.function, base);
          if (!why.empty()) {
            *error = why;
            return FALSE;
          }
          // The item's own function is implemented where it is declared, so the same offset pair
          // is written twice; the inherited case below keeps the base's implementation offsets.
          table->push_back({b.number, own, o1, o2, o1, o2});
        } else {
          table->push_back({b.number, b.function, b.impl1, b.impl2, o1, o2});
        }
      }
    next:;
    }
  }
  return TRUE;
}

BOOL Merge(HITEM cls, std::string* error, int depth) {
  // The mark lets a base shared by several classes be merged once; the depth limit ends a circular
  // chain.
  if (Merged(cls) || depth > kMaxDepth) return TRUE;
  std::vector<LateBoundEntry> table = CmpReadLateTable(cls);
  std::vector<HITEM> bases;
  std::vector<WORD> offsets;
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
    HITEM base = BaseOfEntry(ref);
    if (!base) continue;
    // Bases are completed first, because MergeInto reads just their stored tables and does not
    // climb further.
    if (!Merge(base, error, depth + 1)) return FALSE;
    bases.push_back(base);
    offsets.push_back(ItemGetVarOffset(ref));
  }
  if (!MergeInto(cls, &table, bases, offsets, error)) return FALSE;
  if (!CmpStoreLateTable(cls, table)) {
    *error = Format(kSectionFull, {});
    return FALSE;
  }
  // The containers inside the class take the class's entries they lack.
  if (!ForEachContainer(cls, [&](HITEM c) {
        std::vector<LateBoundEntry> own = CmpReadLateTable(c);
        // A container's own entry wins over the class's; the copied ones keep the class's offsets.
        for (const LateBoundEntry& e : table)
          if (!Find(own, e.number)) own.push_back(e);
        return CmpStoreLateTable(c, own) && SetMerged(c, 1);
      })) {
    *error = Format(kSectionFull, {});
    return FALSE;
  }
  // Marked last, so a class whose merge failed is not taken for finished.
  return SetMerged(cls, 1);
}

// A window made from a class (or standing for a class's child) takes the
// entries of its class, with its own functions in place of the ones they
// redefine; a redefinition must keep the inherited signature.
BOOL MergeObject(HITEM item, std::string* error, int depth) {
  if (depth > kMaxDepth) return TRUE;
  // Class definitions are left to Merge, but the walk below still visits their children.
  if (HasLateTable(item) && !CmpIsClassDefType(ItemGetType(item))) {
    HITEM base = 0;
    WORD offset = 0;
    // Tested before the plain class reference, because a class child needs its path offset while
    // an object made from a class starts at 0.
    if (ItemIsClassChildRef(item)) {
      base = ItemGetClassChildRef(item);
      offset = CmpClassPathOffset(item);
    } else if (ItemIsClassRef(item)) {
      base = ClsClassOf(item, FALSE);
      if (!base) base = ClsClassOf(item, TRUE);
    }
    if (base) {
      std::vector<LateBoundEntry> table = CmpReadLateTable(item);
      if (!MergeInto(item, &table, {base}, {offset}, error)) return FALSE;
      if (!CmpStoreLateTable(item, table) || !SetMerged(item, 1)) {
        *error = Format(kSectionFull, {});
        return FALSE;
      }
    }
  }
  // Items without children are not visited.
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
    if (ItemFirstChild(c) && !MergeObject(c, error, depth + 1)) return FALSE;
  return TRUE;
}

}  // namespace

// Reads a count word and then 14-byte entries; an item without the attribute gives an empty table.
std::vector<LateBoundEntry> CmpReadLateTable(HITEM item) {
  std::vector<LateBoundEntry> out;
  WORD len = 0;
  const BYTE* p = item ? ItemFindAttr(item, DK_VIRTFUN, &len) : nullptr;
  if (!p || len < 2) return out;
  WORD n = tarn::get16(p);
  // Stops at the last entry that fits whole: a count of 3 in 32 bytes yields two, since they end
  // at byte 30 and a third would need 44.
  for (WORD k = 0; k < n && 2u + (k + 1u) * kEntryBytes <= len; ++k) {
    const BYTE* e = p + 2 + k * kEntryBytes;
    out.push_back({tarn::get16(e), tarn::get32(e + 2), tarn::get16(e + 6), tarn::get16(e + 8), tarn::get16(e + 10),
                   tarn::get16(e + 12)});
  }
  return out;
}

BOOL CmpStoreLateTable(HITEM item, const std::vector<LateBoundEntry>& table) {
  // 4000 entries take 2 + 14 * 4000 = 56002 bytes, which still fits the WORD length of an
  // attribute. Callers report a refusal as a full section.
  if (table.size() > 4000) return FALSE;
  std::vector<BYTE> b(2 + kEntryBytes * table.size());
  tarn::put16(b.data(), static_cast<WORD>(table.size()));
  for (size_t k = 0; k < table.size(); ++k) {
    BYTE* e = b.data() + 2 + kEntryBytes * k;
    const LateBoundEntry& t = table[k];
    tarn::put16(e, t.number);
    tarn::put32(e + 2, t.function);
    tarn::put16(e + 6, t.impl1);
    tarn::put16(e + 8, t.impl2);
    tarn::put16(e + 10, t.decl1);
    tarn::put16(e + 12, t.decl2);
  }
  return ItemStoreAttr(item, DK_VIRTFUN, b.data(), static_cast<WORD>(b.size()));
}

// The number is the low word of the symbol's value, taken from the first symbol found for the
// name; 0 means no such name.
WORD CmpLateFunctionNumber(LPCSTR name) {
  SymbolCursor cur;
  SymbolInfo info;
  if (!name || !CmpLookup(name, &cur, &info)) return 0;
  return static_cast<WORD>(CmpSymbolValue(cur));
}

// With empty FALSE the entries stay and only the merged marks go, so the next merge works through
// each class again and adds what is missing.
BOOL CmpClearLateBoundTables(BOOL empty) {
  return CmpForEachClass(
      [](HITEM cls, LPARAM empty, LPVOID) -> BOOL {
        if (!CmpIsClassDefType(ItemGetType(cls))) return TRUE;
        auto clear = [empty](HITEM item) { return (!empty || CmpStoreLateTable(item, {})) && SetMerged(item, 0); };
        return clear(cls) && ForEachContainer(cls, clear) && CmpStoreClassChildOffsets(cls);
      },
      empty, nullptr);
}

BOOL CmpLateBoundLookup(HITEM item, WORD number, HITEM named, LateBoundEntry* out, std::string* error) {
  return Lookup(item, number, named, out, error, 0);
}

BOOL CmpMergeLateBoundTables() {
  std::string error;
  BOOL ok = CmpForEachClass(
      [](HITEM cls, LPARAM, LPVOID data) -> BOOL {
        return !CmpIsClassDefType(ItemGetType(cls)) || Merge(cls, static_cast<std::string*>(data), 0);
      },
      0, &error);
  // Windows come second, because MergeObject takes the class tables as it finds them.
  if (ok) ok = CmpForEachTopWindow([&error](HITEM w) { return MergeObject(w, &error, 0); });
  // Without a text the failure is passed on and no box appears.
  if (!ok && !error.empty()) Box(error);
  return ok;
}

// Reads the stored table only and never climbs to the bases. Either output may be null; the
// offsets come in the order impl1, impl2, decl1, decl2.
BOOL CmpLateBoundEntry(HITEM item, WORD number, HITEM* function, WORD offsets[4]) {
  for (const LateBoundEntry& e : CmpReadLateTable(item)) {
    if (e.number != number) continue;
    if (function) *function = e.function;
    if (offsets) {
      offsets[0] = e.impl1;
      offsets[1] = e.impl2;
      offsets[2] = e.decl1;
      offsets[3] = e.decl2;
    }
    return TRUE;
  }
  return FALSE;
}

UINT CmpCheckLateBoundSignature(HITEM function, const BYTE* d, WORD length) {
  // The fixed part is checked before the count byte is read. A count of 3 needs 13 + 3 = 16 bytes.
  if (!d || length < kDescKinds || length < kDescKinds + d[kDescCount]) return kRunParamMismatch;
  Signature s = SignatureOf(function);
  if (s.result != d[kDescResultKind]) return kRunReturnMismatch;
  // As in Compare, a differing kind at a shared position is reported ahead of a differing count; 0
  // means the signatures agree.
  size_t n = std::min<size_t>(s.params.size(), d[kDescCount]);
  for (size_t k = 0; k < n; ++k)
    if (s.params[k] != d[kDescKinds + k]) return kRunParamMismatch;
  if (s.params.size() != d[kDescCount]) return kRunArgCount;
  return 0;
}
