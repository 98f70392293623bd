#include "builtins/evaluate.h"

#include "builtins/string_buffers.h"

namespace {

HSTRING ContextString() {
  // No run context is saved by the engine yet: the zero context.
  char zero[kRunContextBytes + 1] = {};
  HSTRING h = HstrCreate(kRunContextBytes);
  if (!h) return 0;
  HstrAssign(h, zero, kRunContextBytes);
  return h;
}

}  // namespace

// Until the compiler exists every text fails to compile: the answer of a
// failed compile, 0 with the code and position in the receive parameters.
LONG TevCompileAndEvaluate(LPCSTR text, LONG* error, LONG* errorPos, BYTE*, HSTRING*, BYTE*, HWND*, BOOL,
                           LPCSTR context) {
  if (!context || !*context) return 0;  // no valid context
  if (error) *error = kEvalCompileFailed;
  if (errorPos) *errorPos = 0;
  (void)text;
  return 0;
}

HSTRING TevContextCurrent() { return ContextString(); }
HSTRING TevContextBreak() { return ContextString(); }
