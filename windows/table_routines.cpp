/*
 * Holds the one set of routines through which the window layer reaches the table library, starting
 * with do-nothing answers so that WndTables has callable entries before anything is installed.
 */
#include "windows/table_routines.h"

#include "model/routine_table.h"

namespace {
BOOL NoClasses(HINSTANCE) { return TRUE; }
BOOL NothingToAttach(HWND, const WndCreateParams*) { return TRUE; }
void NoColumns(HWND, BOOL) {}
void NoHooks(HWND, BOOL) {}

constexpr WndTableRoutines kLeast{NoClasses, NothingToAttach, NoColumns, NoHooks};
WndTableRoutines installed = kLeast;
}  // namespace

void WndInstallTableRoutines(const WndTableRoutines* r) {
  // With a null record each entry's source is its own fallback, so earlier installed routines are
  // dropped.
  const WndTableRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.registerClasses, from.registerClasses, kLeast.registerClasses);
  TakeRoutine(installed.attachItemWindow, from.attachItemWindow, kLeast.attachItemWindow);
  TakeRoutine(installed.attachItemColumns, from.attachItemColumns, kLeast.attachItemColumns);
  TakeRoutine(installed.installItemHooks, from.installItemHooks, kLeast.installItemHooks);
}

const WndTableRoutines& WndTables() { return installed; }
