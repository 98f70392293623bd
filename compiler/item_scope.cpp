/*
 * Rebuilds the scope chain and cmpContext for one outline item by walking up its parents, so that
 * a name lookup afterwards sees what the item sees.
 */
#include "compiler/item_scope.h"

#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "model/item_class.h"
#include "model/item_nav.h"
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

// The search starts at the item itself and gives up at type 19, so an item directly below an MDI
// window has no form.
HITEM NearestForm(HITEM h) {
  for (; h; h = ItemParent(h)) {
    WORD t = ItemGetType(h);
    if (t == 1 || t == 2 || t == 3 || t == 66 || t == 273 || t == 274) return h;
    if (t == 19) return 0;
  }
  return 0;
}

}  // namespace

void CmpEnterItemScope(HITEM item) {
  cmpContext = CmpItemContext{};
  cmpContext.statement = item;
  cmpCurrentItem = item;
  CmpResetScopes();
  HITEM chain[64];
  int n = 0;
  // The walk collects innermost first, so the chain is pushed from its end.
  for (HITEM a = ItemParent(item); a && n < 64; a = ItemParent(a))
    if (IsScopeAncestor(a)) chain[n++] = a;
  for (int i = n - 1; i >= 0; --i) CmpPushScope(chain[i]);
  if (n && ItemIsClassDef(chain[n - 1])) cmpContext.cls = chain[n - 1];
  // Stopping at the MDI window also ends the search for the object.
  for (HITEM h = item; h; h = ItemParent(h)) {
    if (!cmpContext.object && ItemIsObjectOrObjFunction(h)) cmpContext.object = h;
    if (ItemGetType(h) == 19) {
      cmpContext.mdi = h;
      break;
    }
  }
  cmpContext.form = NearestForm(item);
}

BOOL CmpLookupAtCurrentItem(LPCSTR name, SymbolInfo* out) {
  CmpEnterItemScope(cmpCurrentItem);
  return CmpSearchScopeChain(name, out, nullptr);
}
