/*
 * Resolves names through a fixed array of scope items, searched from top down to the entry just
 * above floorAt. In each scope the search tries the item's own declarations first, then, for class
 * child references and for class definitions or objects, the classes behind them. Isolating raises
 * the floor to hide the outer entries, and restoring puts the saved top and floor back. There is
 * one saved pair, so isolations must not nest.
 */
#include "compiler/compile_scopes.h"

#include "compiler/compile_errors.h"
#include "compiler/compiler.h"
#include "compiler/bounded_text.h"
#include "model/class_model.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kTooComplex = 3019;
constexpr UINT kRedundantlyInherited = 3148;
constexpr UINT kBoxText = 3175;
constexpr int kMaxChainLinks = 20;

HITEM entries[kScopeStackEntries];
int top = -1;
// The highest index hidden from the search; -1 hides nothing. It is never below -1, so top >
// floorAt also proves that entries[top] is a valid index.
int floorAt = -1;
int savedTop = -1, savedFloor = -1;
// -1 while nothing is saved, 0 between CmpIsolateScopes and CmpRestoreScopes.
int saveDepth = -1;
HITEM current = 0;

}  // namespace

void CmpResetScopes() {
  saveDepth = -1;
  floorAt = -1;
  top = -1;
  CmpPushScope(0);
}

void CmpPushScope(HITEM item) {
  // With top at 19 all 20 entries are in use and 19 + 1 >= 20 refuses the push; the throw leaves
  // the stack as it was.
  if (top + 1 >= kScopeStackEntries) CmpErrorAt(0, kTooComplex);
  entries[++top] = item;
  current = item;
}

void CmpPopScope() {
  if (top < 0) return;
  --top;
  if (top > floorAt) current = entries[top];
}

// With top at 2 the floor becomes 2, so a search finds nothing until a scope is pushed at index 3.
void CmpIsolateScopes() {
  savedTop = top;
  savedFloor = floorAt;
  saveDepth = 0;
  floorAt = top;
}

void CmpRestoreScopes() {
  if (saveDepth < 0) return;
  top = savedTop;
  floorAt = savedFloor;
  saveDepth = -1;
  if (top > floorAt) current = entries[top];
}

HITEM CmpCurrentScope() { return current; }
int CmpScopeDepth() { return top + 1; }

// The global scope takes index 0, so at most 19 given scopes fit.
void CmpEnterScopes(const HITEM* scopes, int count) {
  CmpResetScopes();
  for (int i = 0; i < count; ++i) CmpPushScope(scopes[i]);
}

namespace {

// One class searched for the name, as the scope of its own declarations.
struct ClassSearch {
  LPCSTR name;
  SymbolInfo found{};
  HITEM cls = 0;
  BOOL redundant = FALSE;
};

BOOL ClassDeclares(HITEM cls, LPVOID data) {
  auto* s = static_cast<ClassSearch*>(data);
  SymbolCursor cursor;
  SymbolInfo info;
  if (!CmpLookup(s->name, &cursor, &info)) return FALSE;
  // The first symbol of that name may belong to another owner; CmpLookupOwned then looks for the
  // one owned by cls, using the same cursor.
  if (info.owner != cls && !CmpLookupOwned(cls, &cursor, &info)) return FALSE;
  s->found = info;
  s->cls = cls;
  return TRUE;
}

// Called by the base search with the ClassSearch as data. It does not return: CmpErrorText throws
// out of the search and its caller. Each name is cut to 63 characters to fit its buffer.
void ReportRedundant(HITEM cls, HITEM first, HITEM second, LPVOID data) {
  auto* s = static_cast<ClassSearch*>(data);
  s->redundant = TRUE;
  char cname[64], a[64], b[64];
  lstrcpyn(cname, CmpClassDefName(cls), sizeof cname);
  lstrcpyn(a, CmpClassDefName(first), sizeof a);
  lstrcpyn(b, CmpClassDefName(second), sizeof b);
  char text[513];
  CmpFormatBounded(text, sizeof text, kRedundantlyInherited, {s->name, cname, a, b});
  CmpErrorText(kBoxText, text);
}

// A class child reference: the class children it stands for, link by
// link, and the class of the link that is made from one.
BOOL FoundAlongChain(HITEM reference, LPCSTR name, SymbolInfo* out) {
  HITEM link = reference;
  // The cap ends a reference cycle that the next == link test, which sees only a self reference,
  // would miss.
  for (int i = 0; i < kMaxChainLinks && ItemIsClassChildRef(link); ++i) {
    HITEM next = ItemGetClassChildRef(link);
    if (!next || next == link) return FALSE;
    link = next;
    SymbolCursor cursor;
    SymbolInfo s;
    if (!CmpLookup(name, &cursor, &s)) return FALSE;
    if (s.owner == link || CmpLookupOwned(link, &cursor, &s)) {
      *out = s;
      return TRUE;
    }
  }
  // Still a child reference after 20 links means that the chain was given up, so no bases are
  // searched.
  if (!ItemIsClassRef(link) || ItemIsClassChildRef(link)) return FALSE;
  ClassSearch search{};
  search.name = name;
  if (!ClsFindInBases(link, ClassDeclares, &search, ReportRedundant, FALSE) || !search.cls) return FALSE;
  *out = search.found;
  return TRUE;
}

}  // namespace

BOOL CmpSearchScopeChain(LPCSTR name, SymbolInfo* out, HITEM* where) {
  BOOL passedObject = FALSE;
  for (int i = top; i > floorAt; --i) {
    SymbolCursor cursor;
    SymbolInfo s;
    // Looked up afresh for each scope, as CmpLookupOwned works on the cursor and the symbol. A
    // name without any symbol ends the whole search, since no scope could declare it.
    if (!CmpLookup(name, &cursor, &s)) return FALSE;
    HITEM scope = entries[i];
    if (s.owner == scope || CmpLookupOwned(scope, &cursor, &s)) {
      *out = s;
      if (where) *where = scope;
      return TRUE;
    }
    if (!scope) continue;
    if (ItemIsClassChildRef(scope)) {
      if (FoundAlongChain(scope, name, out)) {
        if (where) *where = scope;
        return TRUE;
      }
      // The window made from the class still shows the class's names.
      continue;
    }
    // The classes of a class definition, and of an object made from a
    // class while no enclosing design object hides it.
    BOOL classDef = ItemIsClassDef(scope);
    BOOL object = ItemIsClassRef(scope) && !ItemIsClassChildRef(scope);
    // With object B inside object A, both made from classes, B's classes are searched and A's are
    // skipped, unless the scopes are isolated. Class definitions are searched in either case.
    if (classDef || (object && (saveDepth >= 0 || !passedObject))) {
      ClassSearch search{name};
      if (ClsFindInBases(scope, ClassDeclares, &search, ReportRedundant, FALSE) && search.cls) {
        *out = search.found;
        if (where) *where = scope;
        return TRUE;
      }
    }
    // Set after the scope's own classes were tried, so an object hides the classes of objects
    // outside it but not its own.
    if (ItemIsObjectOrObjFunction(scope)) passedObject = TRUE;
  }
  return FALSE;
}

BOOL CmpLookupName(LPCSTR name, SymbolInfo* out) {
  CmpIsolateScopes();
  BOOL found = FALSE;
  // Tested here because CmpPushScope would throw on a full stack and skip the restore; a full
  // stack gives FALSE instead.
  if (top + 1 < kScopeStackEntries) {
    CmpPushScope(0);
    found = CmpSearchScopeChain(name, out, nullptr);
  }
  CmpRestoreScopes();
  return found;
}
