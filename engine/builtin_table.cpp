#include "engine/builtin_table.h"

#include "model/data_records.h"
#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"

namespace {

FARPROC table[kBuiltinLast + 2];  // entry 618 stays 0

bool Settable(WORD number) { return number >= 1 && number <= kBuiltinLast && !(number >= 227 && number <= 240); }

}  // namespace

BOOL RunSetBuiltin(WORD number, FARPROC proc) {
  if (!Settable(number)) return FALSE;
  table[number] = proc;
  return TRUE;
}

void RunClearBuiltins() {
  for (FARPROC& p : table) p = nullptr;
}

BOOL RunUserFunctionTest() {
  ErrMessageBox(0, kMsgUserFunctionTest, MB_OK);
  return TRUE;
}

FARPROC RunGetFunctionAddress(HITEM library, WORD number) {
  if (!library) {
    if (number < kUserFunctionTest) return number <= kBuiltinLast ? table[number] : nullptr;
    return number == kUserFunctionTest ? tarn::AsFarProc(RunUserFunctionTest) : nullptr;
  }
  HINSTANCE module = static_cast<HINSTANCE>(ItemWindow(library));
  if (module < 32) return nullptr;
  return GetProcAddress(module, MAKEINTRESOURCE(number));
}
