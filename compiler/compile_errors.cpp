/*
 * Raises a compile error in a fixed order: remember the position, note the failure text, show a
 * box at cmpCurrentItem unless quietEvaluation is on, then leave through RunThrow with the id as
 * code. The variants differ in the values they pass for the text and in whether the position is
 * the tokenizer's or the caller's. Those given a position also move the outline's selection
 * through services, whose entries may be null.
 */
#include "compiler/compile_errors.h"

#include "model/catch_frame.h"
#include "compiler/compiler.h"
#include "compiler/failure_text.h"
#include "compiler/tokenizer.h"
#include "model/error_at_item.h"
#include "model/run_state.h"

namespace {

CmpErrorServices services{};
int lastPosition = 0;

// After a box about a node, the developer sees the text from the node on,
// unless an application is running: its windows keep the focus then.
void ShowAt(int position) {
  if (RunState.quietEvaluation || RunState.running || !cmpCurrentItem) return;
  if (services.selectItemTextRange)
    services.selectItemTextRange(cmpCurrentItem, ItemGetType(cmpCurrentItem), -1, position);
  if (services.focusLineEditor) services.focusLineEditor();
}

}  // namespace

// The table is copied, so the caller's struct need not outlive the call; null empties it, and
// ShowAt then has no effect.
void CmpSetErrorServices(const CmpErrorServices* s) { services = s ? *s : CmpErrorServices{}; }

int CmpLastErrorPosition() { return lastPosition; }
void CmpClearLastErrorPosition() { lastPosition = 0; }

void CmpError(UINT id) {
  // Stored in quiet evaluation too, where no box tells the position and the caller has to ask for
  // it afterwards.
  lastPosition = CmpSourcePosition();
  CmpNoteFailureText(id);
  if (!RunState.quietEvaluation) RunErrorAtItem(cmpCurrentItem, CmpSourcePosition(), id);
  RunThrow(static_cast<int>(id));
}

void CmpErrorText(UINT id, LPCSTR text) {
  lastPosition = CmpSourcePosition();
  // A null text becomes "", so the note and the box both get a valid string pointer in the LPARAM.
  CmpNoteFailureText(id, reinterpret_cast<LPARAM>(text ? text : ""));
  if (!RunState.quietEvaluation)
    RunErrorAtItemLong(cmpCurrentItem, CmpSourcePosition(), id, reinterpret_cast<LPARAM>(text ? text : ""));
  RunThrow(static_cast<int>(id));
}

void CmpErrorChar(UINT id, int ch) {
  lastPosition = CmpSourcePosition();
  CmpNoteFailureText(id, ch);
  if (!RunState.quietEvaluation) RunErrorAtItemChar(cmpCurrentItem, CmpSourcePosition(), id, ch);
  RunThrow(static_cast<int>(id));
}

void CmpErrorAt(int position, UINT id) {
  lastPosition = position;
  CmpNoteFailureText(id);
  if (!RunState.quietEvaluation) RunErrorAtItem(cmpCurrentItem, position, id);
  // Has to come before RunThrow, which does not return.
  ShowAt(position);
  RunThrow(static_cast<int>(id));
}

void CmpErrorAtInt(int position, UINT id, int value) {
  lastPosition = position;
  CmpNoteFailureText(id, value);
  if (!RunState.quietEvaluation) RunErrorAtItemInt(cmpCurrentItem, position, id, value);
  ShowAt(position);
  RunThrow(static_cast<int>(id));
}

void CmpErrorAtLong(int position, UINT id, LPARAM value) {
  lastPosition = position;
  CmpNoteFailureText(id, value);
  if (!RunState.quietEvaluation) RunErrorAtItemLong(cmpCurrentItem, position, id, value);
  ShowAt(position);
  RunThrow(static_cast<int>(id));
}

void CmpErrorAtLong2(int position, UINT id, LPARAM first, LPARAM second) {
  lastPosition = position;
  CmpNoteFailureText(id, first, second);
  if (!RunState.quietEvaluation) RunErrorAtItemLong2(cmpCurrentItem, position, id, first, second);
  ShowAt(position);
  RunThrow(static_cast<int>(id));
}
