#include "compiler/compile_errors.h"

#include "compiler/compile_frames.h"
#include "compiler/compiler.h"
#include "compiler/tokenizer.h"
#include "engine/error_at_item.h"
#include "engine/run_state.h"

BOOL cmpQuietCompile = FALSE;

namespace {

CmpErrorServices services{};

// After a box about a node, the developer sees the text from the node on,
// unless an application is running: its windows keep the focus then.
void ShowAt(int position) {
  if (cmpQuietCompile || RunState.running || !cmpCurrentItem) return;
  if (services.selectItemTextRange)
    services.selectItemTextRange(cmpCurrentItem, ItemGetType(cmpCurrentItem), -1, position);
  if (services.focusLineEditor) services.focusLineEditor();
}

}  // namespace

void CmpSetErrorServices(const CmpErrorServices* s) { services = s ? *s : CmpErrorServices{}; }

void CmpError(UINT id) {
  if (!cmpQuietCompile) RunErrorAtItem(cmpCurrentItem, CmpSourcePosition(), id);
  CmpThrow(static_cast<int>(id));
}

void CmpErrorText(UINT id, LPCSTR text) {
  if (!cmpQuietCompile)
    RunErrorAtItemLong(cmpCurrentItem, CmpSourcePosition(), id, reinterpret_cast<LPARAM>(text ? text : ""));
  CmpThrow(static_cast<int>(id));
}

void CmpErrorChar(UINT id, int ch) {
  if (!cmpQuietCompile) RunErrorAtItemChar(cmpCurrentItem, CmpSourcePosition(), id, ch);
  CmpThrow(static_cast<int>(id));
}

void CmpErrorAt(int position, UINT id) {
  if (!cmpQuietCompile) RunErrorAtItem(cmpCurrentItem, position, id);
  ShowAt(position);
  CmpThrow(static_cast<int>(id));
}

void CmpErrorAtInt(int position, UINT id, int value) {
  if (!cmpQuietCompile) RunErrorAtItemInt(cmpCurrentItem, position, id, value);
  ShowAt(position);
  CmpThrow(static_cast<int>(id));
}

void CmpErrorAtLong(int position, UINT id, LPARAM value) {
  if (!cmpQuietCompile) RunErrorAtItemLong(cmpCurrentItem, position, id, value);
  ShowAt(position);
  CmpThrow(static_cast<int>(id));
}

void CmpErrorAtLong2(int position, UINT id, LPARAM first, LPARAM second) {
  if (!cmpQuietCompile) RunErrorAtItemLong2(cmpCurrentItem, position, id, first, second);
  ShowAt(position);
  CmpThrow(static_cast<int>(id));
}
