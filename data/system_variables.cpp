/*
 * Reads system variables by compiling their names in the global scope on each call and fetching
 * the value through the compiled reference. A variable of the wrong kind counts as unreadable,
 * while an empty one is a success with an empty text or 0.
 */
#include "data/system_variables.h"

#include <cstring>

#include "data/sql_variables.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/numlib/number.h"

namespace {
// Compiled quietly: a name the application does not know is no box.
BOOL Compile(LPCSTR name, DbVariableRef* var) {
  // The earlier setting is put back, not FALSE, so a caller that was already quiet stays so.
  BOOL saved = RunState.quietEvaluation;
  RunState.quietEvaluation = TRUE;
  UINT error = 0;
  BOOL ok = DbCompileVariable(name, 0, var, &error);
  RunState.quietEvaluation = saved;
  return ok;
}
}  // namespace

BOOL DbReadSystemString(LPCSTR name, std::string* value) {
  value->clear();
  DbVariableRef var;
  DWORD h = 0;
  if (!Compile(name, &var) || var.valueKind != kDbValueString || !DbReadString(var, &h)) return FALSE;
  if (!h) return TRUE;
  DWORD length = 0;
  LPSTR text = HstrLock(h, &length);
  if (!text) return FALSE;
  value->assign(text);
  HstrUnlock(h);
  return TRUE;
}

BOOL DbReadSystemNumber(LPCSTR name, LONG* value) {
  *value = 0;
  DbVariableRef var;
  BYTE bytes[13];
  if (!Compile(name, &var) || var.valueKind != kDbValueNumber || !DbReadNumber(var, bytes)) return FALSE;
  NUMBER n;
  std::memcpy(n.b, bytes, 13);
  // A null number succeeds with *value still 0.
  if (NumIsNull(&n)) return TRUE;
  int32_t v = 0;
  NumToLong(&n, &v);
  *value = v;
  return TRUE;
}
