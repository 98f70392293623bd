/*
 * Keeps the print parameters in one array shared by the program, together with the window to
 * print. PrtSetParm checks a value against the rule for its number before storing it, and page
 * layout reads the results when a job starts.
 */
#include "windows/prt_params.h"

namespace {

// Flag stores any nonzero value as 1, Positive takes 1 to 32767, Margin 0 to 31999, and Any the
// signed 16-bit range.
enum class Accept { Flag, Positive, Margin, Any };

struct ParmRule {
  int defaultValue;
  Accept accept;
};

// Indexed by parameter number; number 2 is no parameter.
constexpr ParmRule kRules[10] = {
    {0, Accept::Any},    {0, Accept::Flag}, {0, Accept::Any},  {1, Accept::Positive}, {0, Accept::Margin},
    {0, Accept::Margin}, {1, Accept::Flag}, {1, Accept::Any},  {1, Accept::Any},      {0, Accept::Flag},
};

// The print parameters, by number.
int PrtParms[10] = {0, 0, 0, 1, 0, 0, 1, 1, 1, 0};
HWND printWindow = 0;

// Guards the array index; slots 0 and 2 exist just to keep numbers and indexes equal.
bool IsParm(int number) { return number >= 1 && number <= 9 && number != 2; }

}  // namespace

BOOL PrtGetParm(int number, int* value) {
  if (!IsParm(number)) return FALSE;
  *value = PrtParms[number];
  return TRUE;
}

BOOL PrtSetParm(int number, LONG value) {
  if (!IsParm(number)) return FALSE;
  switch (kRules[number].accept) {
    case Accept::Flag: value = value != 0; break;
    case Accept::Positive:
      if (value <= 0 || value > 0x7FFF) return FALSE;
      break;
    case Accept::Margin:
      if (value < 0 || value > 31999) return FALSE;
      break;
    case Accept::Any:
      if (value < -0x8000 || value > 0x7FFF) return FALSE;
      break;
  }
  PrtParms[number] = static_cast<int>(value);
  return TRUE;
}

void PrtSetParmDefaults() {
  for (int i = 0; i < 10; ++i) PrtParms[i] = kRules[i].defaultValue;
}

void PrtSetPrintWindow(HWND window) { printWindow = window; }
HWND PrtGetPrintWindow() { return printWindow; }
