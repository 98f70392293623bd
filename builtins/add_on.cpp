/*
 * Holds the single record of a loaded library and its four procedures, which other code reads
 * through LibAddOn. Loading fills it once the last lookup has succeeded, so a failed load leaves
 * it unchanged; unloading frees the module and empties it.
 */
#include "builtins/add_on.h"

#include "engine/ext_libs.h"

namespace {
LibAddOnRecord addOn;

void Unload() {
  // Below 32 the value is a load error code or the empty record's zero, not a module to free.
  if (addOn.library >= 32) FreeLibrary(addOn.library);
  addOn = LibAddOnRecord{};
}
}  // namespace

const LibAddOnRecord& LibAddOn() { return addOn; }

BOOL LibAddOnLoad(BOOL on, LPCSTR library, LPCSTR name1, LPCSTR name2, LPCSTR name3, LPCSTR name4) {
  BOOL want = on ? TRUE : FALSE;
  if (want == addOn.active) return 0;
  if (!want) {
    Unload();
    return TRUE;
  }
  if (!library || !*library) return FALSE;
  HINSTANCE module = RunLoadLibraryQuiet(library);
  if (module < 32) return FALSE;
  LPCSTR names[4] = {name1, name2, name3, name4};
  const int slots[4] = {3, 1, 0, 2};  // name1 -> slot 4, name2 -> 2, name3 -> 1, name4 -> 3
  FARPROC found[4] = {};
  for (int i = 0; i < 4; ++i) {
    found[slots[i]] = names[i] && *names[i] ? GetProcAddress(module, names[i]) : nullptr;
    if (!found[slots[i]]) {
      FreeLibrary(module);
      return FALSE;
    }
  }
  addOn.library = module;
  addOn.active = TRUE;
  for (int i = 0; i < 4; ++i) addOn.procs[i] = found[i];
  return TRUE;
}

void LibAddOnReset() { Unload(); }
