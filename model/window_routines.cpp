/*
 * Holds the table of routines through which the model reaches the window layer. It starts out
 * filled with do-nothing entries, so callers can call through it without testing for null, and
 * installing replaces it entry by entry.
 */
#include "model/window_routines.h"

#include "model/routine_table.h"

namespace {
WORD NoType(HWND) { return 0; }
DWORD NoProp(HWND, WORD) { return 0; }
BOOL NotThat(HWND) { return FALSE; }
void NoWindow(WORD, HITEM, WORD) {}
// TRUE because FALSE would tell the inserter that the window could not be made.
BOOL NothingToMake(WORD, HITEM) { return TRUE; }
void NoLibraries(WORD) {}
void NoDllSettings(WORD, HITEM, HITEM) {}
void NoMirrorWindow(WORD, HITEM) {}

// The entries are matched by position, so their order must follow the struct's members.
constexpr ItemWindowRoutines kLeast{NoType,        NoProp,      NotThat,        NotThat,       NoWindow,
                                    NothingToMake, NoLibraries, NoDllSettings, NoMirrorWindow, NoMirrorWindow};
ItemWindowRoutines installed = kLeast;
}  // namespace

void ItemInstallWindowRoutines(const ItemWindowRoutines* r) {
  // A null record makes kLeast the source, which puts the do-nothing entries back.
  const ItemWindowRoutines& from = r ? *r : kLeast;
  TakeRoutine(installed.itemType, from.itemType, kLeast.itemType);
  TakeRoutine(installed.propLongAt, from.propLongAt, kLeast.propLongAt);
  TakeRoutine(installed.isTopLevelItem, from.isTopLevelItem, kLeast.isTopLevelItem);
  TakeRoutine(installed.isFormClass, from.isFormClass, kLeast.isFormClass);
  TakeRoutine(installed.applyAttrToWindow, from.applyAttrToWindow, kLeast.applyAttrToWindow);
  TakeRoutine(installed.onItemInserted, from.onItemInserted, kLeast.onItemInserted);
  TakeRoutine(installed.freeLibraries, from.freeLibraries, kLeast.freeLibraries);
  TakeRoutine(installed.copyDllSettings, from.copyDllSettings, kLeast.copyDllSettings);
  TakeRoutine(installed.makeMirrorWindow, from.makeMirrorWindow, kLeast.makeMirrorWindow);
  TakeRoutine(installed.destroyMirrorWindow, from.destroyMirrorWindow, kLeast.destroyMirrorWindow);
}

// Returns the live table, so a held reference also sees later installations.
const ItemWindowRoutines& ItemWindows() { return installed; }
