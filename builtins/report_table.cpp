#include "builtins/report_table.h"

#include <memory>

#include "builtins/receive.h"
#include "builtins/tev.h"
#include "engine/debug_state.h"
#include "model/error_at_item.h"
#include "model/run_state.h"
#include "platform/kernel/global_memory.h"

namespace {

std::unique_ptr<RptInstance> slots[kRptSlots];

}  // namespace

int RptTakeSlot() {
  for (int i = 0; i < kRptSlots; ++i)
    if (!slots[i]) {
      slots[i] = std::make_unique<RptInstance>();
      return i;
    }
  return -1;
}

int RptStartReport(LONG* errorVar) {
  if (!RptLoadEngine(1)) {
    RptError(errorVar, RPT_ErrLoadDLL);
    return -1;
  }
  int slot = RptTakeSlot();
  if (slot < 0) RptError(errorVar, RPT_ErrMaxRpts);
  return slot;
}

// A number out of range, such as the -1 of a failed search, gives nullptr, so a find result can be
// passed in directly.
RptInstance* RptSlot(int slot) { return slot >= 0 && slot < kRptSlots ? slots[slot].get() : nullptr; }

void RptRelease(int slot) {
  RptInstance* inst = RptSlot(slot);
  if (!inst) return;
  // The parent may already be destroyed, hence the check before its procedure is put back.
  if (inst->savedProc && IsWindow(inst->parent)) SetWindowProc(inst->parent, inst->savedProc);
  if (inst->stringValue) GlobalFree(inst->stringValue);
  slots[slot].reset();
}

int RptFindByEngine(HWND engine) {
  for (int i = 0; i < kRptSlots; ++i)
    if (slots[i] && engine && slots[i]->engineHandle == engine) return i;
  return -1;
}

int RptFindByWindow(HWND engineWindow) {
  for (int i = 0; i < kRptSlots; ++i)
    if (slots[i] && engineWindow && slots[i]->engineWindow == engineWindow) return i;
  return -1;
}

int RptFindReport(HWND window) {
  // An engine window is matched before any parent form.
  int slot = RptFindByWindow(window);
  if (slot >= 0) return slot;
  for (int i = 0; i < kRptSlots; ++i)
    if (slots[i] && window && slots[i]->parent == window) return i;
  return -1;
}

void RptError(LONG* errorVar, int code, int number, LPCSTR text) {
  DbgTraceText(DbgTrace::Report, "Report Error", 0, code, text);
  // RPT_ErrBind is 3 and so shows string 3519. Only three of the codes fill a number or name into
  // their text.
  UINT id = 3516 + static_cast<UINT>(code);
  HITEM at = RunState.currentStatement;
  switch (code) {
    case RPT_ErrBind:
    case RPT_ErrInput: RunErrorAtItemIntLong(at, 0, id, number, reinterpret_cast<LPARAM>(text ? text : "")); break;
    case RPT_ErrType: RunErrorAtItemInt(at, 0, id, number); break;
    default: RunErrorAtItem(at, 0, id); break;
  }
  if (errorVar) LibPutLong(errorVar, code);
}
