// The libraries of a run: loaded at run start, freed at run stop.
#include "engine/ext_libs.h"

#include <cstring>
#include <strings.h>

#include "model/catch_frame.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"
#include "platform/kernel/msgbox.h"

namespace {

bool IsKernel(LPCSTR name) { return name && strcasecmp(name, "kernel.exe") == 0; }

}  // namespace

HINSTANCE RunLoadLibraryQuiet(LPCSTR name) {
  // The changed error mode covers this one load; the caller's mode is put back whether it succeeds
  // or not.
  UINT previous = SetErrorMode(0x8000);
  HINSTANCE module = LoadLibrary(name);
  SetErrorMode(previous);
  return module;
}

// The kernel module is looked up, not loaded, so no load is counted for it. RunFreeLibrary makes
// the same name test and must go on doing so.
HINSTANCE RunLoadLibrary(LPCSTR name) {
  if (IsKernel(name)) return static_cast<HINSTANCE>(GetModuleHandle("KERNEL"));
  return RunLoadLibraryQuiet(name);
}

void RunFreeLibrary(LPCSTR name, HINSTANCE module) {
  if (!IsKernel(name) && module) FreeLibrary(module);
}

// Returns to the caller after the box when no catch frame is active; otherwise the id is thrown.
void RunErrorThrow(UINT id) {
  ErrMessageBox(0, id, MB_OK | MB_ICONEXCLAMATION);
  if (RunInCatchFrame()) RunThrow(static_cast<int>(id));
}

// Loads or frees the libraries in outline order, ending before stop. If A and B load and C fails,
// the nested call with stop at C frees A and B.
BOOL RunLoadLibraries(BOOL load, HITEM stop) {
  if (!OutlCurrentHeader()) return TRUE;
  HITEM ext = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ExtFunctions);
  if (!ext) return TRUE;
  for (HITEM lib = ItemFirstRealChild(ext); lib && lib != stop; lib = ItemNextRealSibling(lib)) {
    if (ItemGetType(lib) != itype::LibraryName) continue;
    char name[81] = {};
    int len = 0;
    ItemTextCopy(lib, kOwnTypeProperty, name, sizeof name, FALSE, &len);
    if (!load) {
      RunFreeLibrary(name, static_cast<HINSTANCE>(ItemWindow(lib)));
      // The item's window field holds the module handle; clearing it keeps a later pass from
      // freeing the module again.
      ItemSetWindow(lib, 0);
      continue;
    }
    HINSTANCE module = name[0] ? RunLoadLibrary(name) : 0;
    // LoadLibrary reports errors as values below 32, and an empty name takes the same path with 0.
    if (module < 32) {
      RunLoadLibraries(FALSE, lib);
      ErrMessageBox(0, kErrLibraryNotFound, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(name));
      return FALSE;
    }
    ItemSetWindow(lib, static_cast<HWND>(module));
  }
  return TRUE;
}
