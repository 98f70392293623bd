#include "compiler/item_scope.h"

#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_record.h"

CmpItemContext cmpContext;
BOOL cmpObjectsAreScopes = TRUE;

namespace {

bool IsObjectFromClass(HITEM h) { return ItemIsClassRef(h) && !ItemIsClassChildRef(h); }

// Objects made from a class, and class child references, whose names are
// those of the class children they stand for.
bool IsScopeAncestor(HITEM h) {
  return ItemIsScope(h) || (cmpObjectsAreScopes && (IsObjectFromClass(h) || ItemIsClassChildRef(h)));
}

bool IsFormType(WORD t) { return t == 1 || t == 2 || t == 3 || t == 66 || t == 273 || t == 274; }
constexpr WORD kMdiWindowType = 19;

// The item and its ancestors, nearest first, with their types and whether
// each is a scope ancestor: the whole context comes from this one walk up,
// reading each record once.
struct Line {
  static constexpr int kMost = 256;
  HITEM item[kMost];
  WORD type[kMost];
  bool scope[kMost];
  int depth = 0;
};

// IsScopeAncestor from the record's type and flags.
bool IsScopeRecord(const BYTE* rec) {
  if (!rec) return false;
  WORD t = tarn::get16(rec + irec::Type);
  if (ItemTypeIsScope(t)) return true;
  bool classRef = t != itype::Remark && t != itype::TextItem && (rec[irec::Flags2] & irec::f2ClassRef);
  bool classChildRef = t != itype::TextItem && (rec[irec::Flags1] & irec::f1ClassChildRef);
  return cmpObjectsAreScopes && (classRef || classChildRef);
}

// False when the line is deeper than kMost.
bool WalkUp(HITEM item, Line& line) {
  line.depth = 0;
  for (HITEM a = item; a; a = ItemParent(a)) {
    if (line.depth == Line::kMost) return false;
    const BYTE* rec = ItemPtr(a);
    line.item[line.depth] = a;
    line.type[line.depth] = rec ? tarn::get16(rec + irec::Type) : 0;
    line.scope[line.depth++] = IsScopeRecord(rec);
  }
  return true;
}

struct Found {
  HITEM object = 0, mdi = 0, form = 0;
};

// The scope ancestors and the context from the walk, or from walks of
// their own for each part when the line is too deep to keep.
void FindContext(HITEM item, HITEM* chain, int& n, Found& f) {
  static Line line;  // too large for every call's stack; no call nests
  if (!WalkUp(item, line)) {
    for (HITEM a = ItemParent(item); a && n < 64; a = ItemParent(a))
      if (IsScopeAncestor(a)) chain[n++] = a;
    for (HITEM h = item; h; h = ItemParent(h)) {
      if (!f.object && ItemIsObjectOrObjFunction(h)) f.object = h;
      if (ItemGetType(h) == kMdiWindowType) {
        f.mdi = h;
        break;
      }
    }
    for (HITEM h = item; h; h = ItemParent(h)) {
      WORD t = ItemGetType(h);
      if (IsFormType(t)) f.form = h;
      if (IsFormType(t) || t == kMdiWindowType) break;
    }
    return;
  }
  for (int i = 1; i < line.depth && n < 64; ++i)
    if (line.scope[i]) chain[n++] = line.item[i];
  for (int i = 0; i < line.depth; ++i) {
    if (!f.object && ItemTypeIsObjectOrObjFunction(line.type[i])) f.object = line.item[i];
    if (line.type[i] == kMdiWindowType) {
      f.mdi = line.item[i];
      break;
    }
  }
  for (int i = 0; i < line.depth; ++i) {
    if (IsFormType(line.type[i])) f.form = line.item[i];
    if (IsFormType(line.type[i]) || line.type[i] == kMdiWindowType) break;
  }
}

}  // namespace

void CmpEnterItemScope(HITEM item) {
  cmpContext = CmpItemContext{};
  cmpContext.statement = item;
  cmpCurrentItem = item;
  CmpResetScopes();
  HITEM chain[64];
  int n = 0;
  Found f;
  FindContext(item, chain, n, f);
  for (int i = n - 1; i >= 0; --i) CmpPushScope(chain[i]);
  if (n && ItemIsClassDef(chain[n - 1])) cmpContext.cls = chain[n - 1];
  cmpContext.object = f.object;
  cmpContext.mdi = f.mdi;
  cmpContext.form = f.form;
}

BOOL CmpLookupAtCurrentItem(LPCSTR name, SymbolInfo* out) {
  CmpEnterItemScope(cmpCurrentItem);
  return CmpSearchScopeChain(name, out, nullptr);
}
