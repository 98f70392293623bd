// Bind and INTO variables: a name of the application compiled as an
// expression in the scope of a statement, kept as a code block whose root
// asks for the variable's address, so that each bind or fetch reaches the
// variable through the engine's addressing of the running context.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Value kinds as the compiler reports them.
constexpr BYTE kDbValueNumber = 1;
constexpr BYTE kDbValueString = 2;
constexpr BYTE kDbValueDateTime = 4;

// SQL data kinds of bind and INTO values.
constexpr BYTE kDbKindString = 2;
constexpr BYTE kDbKindNumber = 11;
constexpr BYTE kDbKindDateTime = 12;

struct DbVariableRef {
  std::vector<BYTE> code;  // the code block; its root answers the address
  BYTE valueKind = 0;
  BOOL longString = FALSE;
  WORD size = 0;  // of the variable's storage
  // The root's operands are constants (a variable at a fixed offset of a
  // block the registers name): its address needs no evaluation.
  BOOL direct = FALSE;
  // A global's bytes stay where they are while the globals block that the
  // registers name is locked: resolved once for that block.
  BOOL global = FALSE;
  mutable FARADDR resolvedFor = 0;
  mutable BYTE* resolved = nullptr;
  // A name whose address depends on the running action (a local, a
  // parameter, a variable of the current window): the SQL context check
  // (CHECKSQLCONTEXT of the item that ran SQL when the name was compiled),
  // run before each access. Empty for globals and named windows.
  std::vector<BYTE> check;
  // A window field (a table's column among them) or an array element:
  // `code` reads its value and `put` assigns the value of the INTO
  // placeholder to it.
  BOOL field = FALSE;
  std::vector<BYTE> put;
  // A name an active add-on library compiled (data/sql_add_on.h): its
  // code and the library; its values pass through the add-on.
  DWORD addOnCode = 0;
  HINSTANCE addOnLibrary = 0;
};

BYTE DbValueKindToDataKind(BYTE valueKind);
// The language's DT constants to value kinds (0 for any other).
BYTE DbTypeToValueKind(WORD dataType);

// Compiles a name in the scope of a statement item (0: the global scope).
// FALSE after the compiler reported the error, or when the name is not a
// Number, String or Date/Time variable or window field (*error: the
// message id).
BOOL DbCompileVariable(LPCSTR name, HITEM scope, DbVariableRef* out, UINT* error);
// A bind (into FALSE) or INTO name of a statement: the active add-on's
// compile of it, else DbCompileVariable.
BOOL DbCompileColumnVariable(LPCSTR name, HITEM scope, BOOL into, DbVariableRef* out, UINT* error);
// The statement that compiled the name is released.
void DbReleaseVariable(DbVariableRef* var);
// Gives a compiled name the SQL context check of `context` when its address
// depends on the running action.
void DbAddContextCheck(DbVariableRef* var, HITEM context);
// The variable's bytes in the running context, null when its address
// leads nowhere or the context check failed (the engine has reported that).
BYTE* DbVariableAddress(const DbVariableRef& var, DWORD width);

// Evaluates an expression of the application in the scope of a statement:
// its value kind and value (13 bytes; a String as a new handle with one
// reference in the first four). FALSE after a compile or run error.
BOOL DbEvaluateExpression(LPCSTR text, HITEM scope, BYTE* kind, BYTE value[13]);
// The name is a variable in the scope; *isArray tells an array.
BOOL DbIsVariableName(LPCSTR text, HITEM scope, BOOL* isArray);

// The bytes of a global variable whose address was resolved for the
// globals block the registers name now, or null (then the access
// functions below find it).
inline BYTE* DbKnownAddress(const DbVariableRef& var, FARADDR globals) {
  return var.global && !var.field && var.check.empty() && var.resolvedFor == globals ? var.resolved : nullptr;
}

// Value access through a compiled reference.
BOOL DbReadNumber(const DbVariableRef& var, BYTE value[13]);
BOOL DbWriteNumber(const DbVariableRef& var, const BYTE value[13]);
// The variable's string handle (no reference added); FALSE for a field.
BOOL DbReadString(const DbVariableRef& var, DWORD* handle);
// The text of a String variable or field.
BOOL DbReadText(const DbVariableRef& var, std::string* text);
// Assigns a handle (the variable takes its own reference).
BOOL DbWriteString(const DbVariableRef& var, DWORD handle);
