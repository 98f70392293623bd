/*
 * Adapts class message sends to the built-in table: both wrappers narrow the offset to a WORD and
 * call RunSendClassMessage, differing only in the first argument, 1 or 2. Installation must follow
 * any RunClearBuiltins, which would empty these entries again.
 */
#include "engine/class_messages.h"

#include "engine/builtin_table.h"
#include "engine/dispatch.h"

namespace {
constexpr WORD kSend = 281, kSendNamed = 444, kEngineSend = 589;

template <class F>
FARPROC Proc(F* f) {
  // The step through void (*)() avoids compiler warnings about mismatched function types; a caller
  // must convert back to the real signature.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}
}  // namespace

LONG RunTevSendClassMessage(DWORD actions, DWORD offset, LONG msg, LONG wParam, LONG lParam) {
  return static_cast<LONG>(RunSendClassMessage(1, static_cast<HITEM>(actions), static_cast<WORD>(offset),
                                               static_cast<UINT>(msg), static_cast<WPARAM>(wParam), lParam));
}

LONG RunEngineSendClassMessage(DWORD actions, DWORD offset, LONG msg, LONG wParam, LONG lParam) {
  return static_cast<LONG>(RunSendClassMessage(2, static_cast<HITEM>(actions), static_cast<WORD>(offset),
                                               static_cast<UINT>(msg), static_cast<WPARAM>(wParam), lParam));
}

void RunInstallClassMessageBuiltins() {
  RunSetBuiltin(kSend, Proc(RunTevSendClassMessage));
  RunSetBuiltin(kSendNamed, Proc(RunTevSendClassMessage));
  RunSetBuiltin(kEngineSend, Proc(RunEngineSendClassMessage));
}
