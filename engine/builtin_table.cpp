/*
 * Keeps two parallel tables indexed by built-in number, one of implementations and one of
 * whole-number forms, and resolves a number to a callable address. Both setters go through
 * Settable, so refused entries stay null. Lookup tries the engine's own functions first, then the
 * table; a nonzero library item bypasses both and asks its module.
 */
#include "engine/builtin_table.h"

#include "engine/arrays.h"

#include "model/data_records.h"
#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"

namespace {

FARPROC table[kBuiltinLast + 2];  // entry 618 stays 0
RunWholeBuiltin whole[kBuiltinLast + 2];

// The array store's element access: numbers without a language name that
// compiled code and external functions reach through the table.
constexpr WORD kArrGetElementNumber = 260, kArrPutElementNumber = 261;

FARPROC EngineOwn(WORD number) {
  if (number == kArrGetElementNumber) return tarn::AsFarProc(ArrGetElement);
  if (number == kArrPutElementNumber) return tarn::AsFarProc(ArrPutElement);
  return nullptr;
}

// Refuses 260 and 261 because lookup asks EngineOwn first: an implementation stored there would
// never be found.
bool Settable(WORD number) {
  return number >= 1 && number <= kBuiltinLast && !(number >= 227 && number <= 240) && !EngineOwn(number);
}

}  // namespace

BOOL RunSetBuiltin(WORD number, FARPROC proc) {
  if (!Settable(number)) return FALSE;
  table[number] = proc;
  whole[number] = nullptr;  // the whole form belongs to the implementation it came with
  return TRUE;
}

BOOL RunSetWholeBuiltin(WORD number, RunWholeBuiltin proc) {
  if (!Settable(number)) return FALSE;
  whole[number] = proc;
  return TRUE;
}

RunWholeBuiltin RunGetWholeBuiltin(WORD number) { return number <= kBuiltinLast ? whole[number] : nullptr; }

void RunClearBuiltins() {
  for (FARPROC& p : table) p = nullptr;
  for (RunWholeBuiltin& p : whole) p = nullptr;
}

BOOL RunUserFunctionTest() {
  ErrMessageBox(0, kMsgUserFunctionTest, MB_OK);
  return TRUE;
}

FARPROC RunGetFunctionAddress(HITEM library, WORD number) {
  if (!library) {
    if (FARPROC own = EngineOwn(number)) return own;
    // Numbers 618 to 1000 answer null: 700 is below 1001 but above 617.
    if (number < kUserFunctionTest) return number <= kBuiltinLast ? table[number] : nullptr;
    return number == kUserFunctionTest ? tarn::AsFarProc(RunUserFunctionTest) : nullptr;
  }
  HINSTANCE module = static_cast<HINSTANCE>(ItemWindow(library));
  // In 16-bit Windows, values below 32 are load error codes, not modules.
  if (module < 32) return nullptr;
  return GetProcAddress(module, MAKEINTRESOURCE(number));
}
