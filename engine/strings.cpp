#include "engine/strings.h"

#include "engine/evaluator.h"
#include "engine/fatal_error.h"

HSTRING RunHstrNew() { return HstrCreate(0); }

// A slot that holds 0 and is given 0 again keeps the new reference to the
// empty string: a fresh frame slot's zero is no reference.
HSTRING RunHstrAssign(BYTE* slot, HSTRING h) {
  HSTRING old = tarn::get32(slot);
  HstrAddRef(h);
  if (old || h) HstrRelease(old);
  tarn::put32(slot, h);
  return h;
}

HSTRING RunCopyString(HSTRING h) {
  RunLockedString s(h);
  HSTRING copy = HstrCreate(s.length() + 1);
  if (copy && s.ok()) HstrAssign(copy, s.text(), s.length() + 1);
  return copy;
}

// Gives back the reference the temporary held.
void RunClearTemp(const BYTE* node) {
  if (NodeIsConstant(node)) return;
  BYTE* slot = RunNodeResult(node);
  HstrRelease(tarn::get32(slot));
  tarn::put32(slot, 0);
}

RunLockedString::RunLockedString(HSTRING h) : h_(h) {
  DWORD len = 0, known = 0;
  LPCSTR p = HstrLockRead(h, &len, &known);
  if (!p) {
    RunFatalError(kErrBadString, TRUE);
    return;
  }
  locked_ = true;
  ok_ = true;
  text_ = p;
  length_ = len ? len - 1 : 0;
}

void RunLockedString::unlock() {
  if (!locked_) return;
  locked_ = false;
  HstrUnlockRead(h_);
}
