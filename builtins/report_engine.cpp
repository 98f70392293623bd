/*
 * Loads the report engine's library on first use, runs its start routine, and on flag 0 runs its
 * end routine and frees it, with engineLibrary as the only state.
 */
#include "builtins/tev.h"
#include "platform/kernel/module.h"
#include "platform/report/report.h"

namespace {

// The engine library stays loaded from first use to the program's end.
HINSTANCE engineLibrary = 0;

template <class F>
F EngineProc(LPCSTR name) {
  return tarn::FromFarProc<F>(GetProcAddress(engineLibrary, name));
}

}  // namespace

BOOL RptLoadEngine(int flag) {
  if (!flag) {
    if (engineLibrary) {
      if (auto end = EngineProc<void (*)()>("ENGINEEND")) end();
      FreeLibrary(engineLibrary);
      engineLibrary = 0;
    }
    return FALSE;
  }
  if (engineLibrary) return TRUE;
  tarn::report::RegisterEngine();
  HINSTANCE library = LoadLibrary("pgn21.dll");
  // LoadLibrary answers an error code below 32 instead of a handle.
  if (library < 32) return FALSE;
  engineLibrary = library;
  auto start = EngineProc<BOOL (*)()>("ENGINESTART");
  // A library that does not start is freed and forgotten, so the next call tries again.
  if (!start || !start()) {
    FreeLibrary(engineLibrary);
    engineLibrary = 0;
    return FALSE;
  }
  return TRUE;
}
