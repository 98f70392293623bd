// Least forms of the services in call_services.h, replaced by the run
// context, the statement interpreter, run start and the database layer.
// Each is weak, so that the real one, wherever it is linked, takes its
// place.
#include <cstring>
#include <vector>

#include "engine/call_services.h"
#include "engine/evaluator.h"
#include "engine/strings.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

[[gnu::weak]] WORD RunMessageDepth = 0;

namespace {

std::vector<EngineRegisters> contexts;
HITEM yieldContext = 0;
constexpr BYTE kCodeKind = 9;

bool IsStringVar(WORD type) {
  return type == itype::StringVar || type == itype::LongStringVar || type == itype::RetStringVar ||
         type == itype::RetLongStringVar;
}

}  // namespace

[[gnu::weak]] void RunPushContext() { contexts.push_back(RunRegs); }

[[gnu::weak]] void RunPopContext() {
  if (contexts.empty()) return;
  const EngineRegisters& r = contexts.back();
  // The call's own bases are restored by the call itself.
  RunRegs.codeBase = r.codeBase;
  RunRegs.formData = r.formData;
  RunRegs.instance1 = r.instance1;
  RunRegs.instance2 = r.instance2;
  RunRegs.hWndItem = r.hWndItem;
  RunRegs.hWndForm = r.hWndForm;
  RunRegs.hWndMDI = r.hWndMDI;
  contexts.pop_back();
}

[[gnu::weak]] void RunStoreSystemVars() {}

[[gnu::weak]] void RunSetWindowContext(HWND window, int) {
  RunRegs.hWndItem = window;
  RunRegs.hWndForm = window;
}

// Each real child's code block in turn; a Return statement ends the walk.
[[gnu::weak]] BOOL RunActions(HITEM item) {
  HITEM s = ItemFirstRealChild(item);
  if (!s) return FALSE;
  for (; s; s = ItemNextRealSibling(s)) {
    WORD len = 0;
    const BYTE* code = ItemFindAttr(s, kCodeKind, &len);
    if (code && len) {
      std::vector<BYTE> copy(code, code + len);  // the segment may move while it runs
      RunExecCode(copy.data(), len, FALSE);
    }
    if (ItemGetType(s) == itype::ReturnStmt) break;
  }
  return TRUE;
}

[[gnu::weak]] BOOL RunInitVariable(FARADDR block, WORD extra, HITEM item) {
  WORD width = IsStringVar(ItemGetType(item)) ? 4 : static_cast<WORD>(ItemGetInt(item));
  if (void* p = FarResolve(FarAdd(block, extra + ItemGetVarOffset(item)), width ? width : 1)) std::memset(p, 0, width);
  return TRUE;
}

[[gnu::weak]] void RunFreeVariable(FARADDR block, WORD extra, HITEM item) {
  if (!IsStringVar(ItemGetType(item))) return;
  if (BYTE* p = static_cast<BYTE*>(FarResolve(FarAdd(block, extra + ItemGetVarOffset(item)), 4))) {
    HstrRelease(tarn::get32(p));
    tarn::put32(p, 0);
  }
}

[[gnu::weak]] HITEM DbSetYieldContext(HITEM item) {
  HITEM previous = yieldContext;
  yieldContext = item;
  return previous;
}

[[gnu::weak]] LONG TevGetMaxDataLength(HWND) { return -1; }
