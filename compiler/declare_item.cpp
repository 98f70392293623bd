// The declaration walk's entry: an item of the outline declares its name
// in the current scope with the symbol class in force.
#include <cstring>

#include "compiler/compile_scopes.h"
#include "compiler/symbol_table.h"
#include "model/data_records.h"
#include "model/value_text.h"

// Copied into the flags of each symbol declared, so a caller sets it before CmpDeclareItem and
// puts it back afterwards.
BYTE cmpDeclareClass = kSymGlobal;
BOOL cmpDeclaringConstants = FALSE;

namespace {

bool In(WORD type, std::initializer_list<WORD> types) {
  for (WORD t : types)
    if (t == type) return true;
  return false;
}
bool InRange(WORD type, WORD lo, WORD hi) { return type >= lo && type <= hi; }

// The gaps matter: 9 and 12, for instance, lie between the ranges and name no object.
bool IsNamedObjectType(WORD t) {
  return InRange(t, 1, 8) || t == 10 || t == 11 || InRange(t, 13, 15) || InRange(t, 18, 22) ||
         In(t, {66, 82, 135, 273, 274, 324, 326, 327}) || InRange(t, 245, 260) || InRange(t, 282, 284) ||
         InRange(t, 288, 290) || InRange(t, 407, 409);
}
bool IsVariableType(WORD t) {
  return In(t, {37, 58, 103, 154, 172, 204, 206, 234, 261}) || InRange(t, 191, 198);
}

}  // namespace

BOOL CmpDeclareItem(HITEM item, UINT* error) {
  *error = 0;
  WORD type = ItemGetType(item);
  bool object = IsNamedObjectType(type);
  // Items of other types declare nothing and count as success, so the walk may pass any child
  // here.
  if (!object && !IsVariableType(type)) return TRUE;
  int len = 0;
  LPCSTR text = ItemGetValueText(item, type, FALSE, &len, nullptr);
  if (!text || !text[0]) {
    // A missing name is error 3120 for an object and 3114 for a constant; an ordinary variable
    // without text is skipped.
    if (object || cmpDeclaringConstants) {
      *error = object ? 3120 : 3114;
      return FALSE;
    }
    return TRUE;
  }
  SymbolInfo s;
  s.item = item;
  s.itemType = type;
  // The symbol belongs to the scope on top now, so the container must be pushed before its members
  // are declared.
  s.owner = CmpCurrentScope();
  s.value = ItemGetVarOffset(item);
  s.flags = cmpDeclareClass;
  char name[2 * kMaxSymbolName + 1];
  if (object) {
    // Objects are named by the first word of their text.
    size_t n = std::strcspn(text, " \t![");
    // An overlong word is cut to one character above the limit: it fits the buffer, yet its length
    // still shows that it is too long.
    if (n > kMaxSymbolName) n = kMaxSymbolName + 1;
    std::memcpy(name, text, n);
    name[n] = 0;
    text = name;
  }
  *error = CmpDeclareName(text, s, cmpDeclaringConstants && !object);
  return *error == 0;
}
