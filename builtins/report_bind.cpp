#include <cctype>
#include <cstring>

#include "builtins/report_table.h"
#include "compiler/code_emission.h"
#include "compiler/expression_check.h"
#include "compiler/item_scope.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "engine/call_services.h"
#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "model/run_state.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr size_t kVariableNameMax = 100, kInputNameMax = 200;

// The test of c comes first because strchr also finds the terminating zero, which would make the
// end of the text count as a member of each set.
bool IsIn(char c, const char* set) { return c && std::strchr(set, c); }

// Which engine types an input of each variable type may take.
bool TypesMatch(BYTE variable, WORD engine) {
  switch (variable) {
    case RPT_VarDateTime: return engine == RPT_TYPE_DATE;
    case RPT_VarNumber: return engine == RPT_TYPE_NUMBER;
    case RPT_VarString: return engine == RPT_TYPE_STRING || engine == RPT_TYPE_OBJECT;
    default: return false;
  }
}

}  // namespace

// Splits a list into names, so ":NAME,:AGE" read as inputs gives NAME and AGE. Overlong names are
// cut, yet the whole name is stepped over. The first skip leaves commas alone, so ",A" gives an
// empty name and then A, which keeps later names in position.
std::vector<std::string> RptSplitNames(LPCSTR text, BOOL inputs) {
  std::vector<std::string> names;
  const char* ends = inputs ? " ,\n\r\t)'" : ",\t\n\v\f\r ";
  size_t max = inputs ? kInputNameMax : kVariableNameMax;
  const char* p = text ? text : "";
  bool first = true;
  while (names.size() < kRptMaxVariables) {
    while (IsIn(*p, first ? ":\t\n\v\f\r " : ": ,\n\r\t")) ++p;
    first = false;
    if (!*p) break;
    const char* start = p;
    while (*p && !IsIn(*p, ends)) ++p;
    names.emplace_back(start, std::min(static_cast<size_t>(p - start), max));
    // A character that ends a name but is not skipped before the next.
    if (*p && !IsIn(*p, ": ,\n\r\t")) ++p;
  }
  return names;
}

BOOL RptBindVariables(RptInstance* inst, LPCSTR text, HITEM scope, int* failed, std::string* name) {
  std::vector<std::string> names = RptSplitNames(text, FALSE);
  *failed = 0;
  if (!scope) scope = RunState.currentStatement;
  for (size_t i = 0; i < names.size(); ++i) {
    RptVariable v;
    int code = RunGuarded([&] {
      CmpEnterItemScope(scope);
      CmpParseAs288(names[i].c_str());
      v.type = CmpCheckTree(FALSE);
      if (!CmpEmitCode()) RunThrow(3019);
      LPBYTE base = CmpTreeBase();
      v.code.assign(base, base + tarn::get16(base + codeblk::Size));
    });
    if (code || v.code.empty()) {
      *failed = static_cast<int>(i) + 1;
      *name = names[i];
      return FALSE;
    }
    // Variables bound before a failing one stay in the instance; the caller gets its 1-based
    // number in failed.
    inst->variables.push_back(std::move(v));
    if (!(inst->mode & kRptContextSaved)) {
      RunSaveContext(&inst->context);
      if (inst->mode & kRptTable) inst->context.hWndForm = inst->owner;
      inst->mode |= kRptContextSaved;
    }
  }
  return TRUE;
}

// Returns 0 or an error code. number and name are set before the checks, so they tell which input
// failed.
int RptBindInputs(RptInstance* inst, LPCSTR text, BOOL byPosition, int* number, std::string* name) {
  std::vector<std::string> names = RptSplitNames(text, TRUE);
  inst->inputMap.assign(names.size() + 1, 0);
  HWND engine = inst->engineHandle;
  for (size_t i = 0; i < names.size(); ++i) {
    LRESULT id = byPosition ? SendMessage(engine, RPT_MSG_INPUTAT, static_cast<WPARAM>(i + 1), 0)
                            : SendMessage(engine, RPT_MSG_INPUTBYNAME, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
    // One missing position restarts the whole list by name. The restart passes FALSE, so it
    // happens once at most, and it resets inputMap.
    if (!id && byPosition) return RptBindInputs(inst, text, FALSE, number, name);
    *number = static_cast<int>(i) + 1;
    *name = names[i];
    if (!id) return RPT_ErrInput;
    BYTE info[75] = {};
    SendMessage(engine, RPT_MSG_INPUTINFO, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(info));
    if (i >= inst->variables.size() || !TypesMatch(inst->variables[i].type, tarn::get16(info + 4))) return RPT_ErrType;
    WORD at = tarn::get16(info + 6);
    if (at >= inst->inputMap.size()) inst->inputMap.resize(at + 1, 0);
    // The map leads from the engine's input index to the 1-based variable number; 0 means unbound.
    if (at) inst->inputMap[at] = static_cast<WORD>(i + 1);
  }
  BYTE block[32] = {};
  HWND high = static_cast<HWND>(HIWORD(SendMessage(inst->engineWindow, RPT_MSG_ENGINE, 0, 0)));
  SendMessage(engine, RPT_MSG_INFO, high, reinterpret_cast<LPARAM>(block));
  if (tarn::get16(block + 16) < names.size()) return RPT_ErrCount;
  if (names.size() != inst->variables.size()) return RPT_ErrCount;
  return 0;
}
