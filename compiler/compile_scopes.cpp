#include "compiler/compile_scopes.h"

#include "compiler/compile_errors.h"

namespace {

constexpr UINT kTooComplex = 3019;

HITEM entries[kScopeStackEntries];
int top = -1;
int floorAt = -1;
int savedTop = -1, savedFloor = -1;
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
  if (top + 1 >= kScopeStackEntries) CmpErrorAt(0, kTooComplex);
  entries[++top] = item;
  current = item;
}

void CmpPopScope() {
  if (top < 0) return;
  --top;
  if (top > floorAt) current = entries[top];
}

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

void CmpEnterScopes(const HITEM* scopes, int count) {
  CmpResetScopes();
  for (int i = 0; i < count; ++i) CmpPushScope(scopes[i]);
}

BOOL CmpSearchScopeChain(LPCSTR name, SymbolInfo* out, HITEM* where) {
  for (int i = top; i > floorAt; --i) {
    SymbolCursor cursor;
    SymbolInfo s;
    if (!CmpLookup(name, &cursor, &s)) return FALSE;
    if (s.owner == entries[i] || CmpLookupOwned(entries[i], &cursor, &s)) {
      *out = s;
      if (where) *where = entries[i];
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CmpLookupName(LPCSTR name, SymbolInfo* out) {
  CmpIsolateScopes();
  BOOL found = FALSE;
  if (top + 1 < kScopeStackEntries) {
    CmpPushScope(0);
    found = CmpSearchScopeChain(name, out, nullptr);
  }
  CmpRestoreScopes();
  return found;
}
