/*
 * Disables the program's top-level windows and later enables the same ones again. The disabling
 * pass walks the desktop's children, writes the handle of each window it disables into a local
 * block and answers that block. The enabling pass must get the block back: it enables what is
 * listed there and frees it.
 */
#include "builtins/tev.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/outline.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/loop_state.h"

#include <strings.h>

namespace {

// Two bytes a handle: 50 handles fill the block exactly and leave no zero word at the end.
constexpr UINT kListBytes = 100;
constexpr int kMaxWindows = 50;

bool IsComboDropDown(HWND w) {
  char cls[16] = "";
  GetClassName(w, cls, sizeof cls);
  return strcasecmp(cls, "COMBOLBOX") == 0;
}

// The windows a running application keeps working with while a dialog of
// the environment is up.
bool KeptWhileRunning(HWND w) {
  const HWND* kept[] = {MaiLoopWindows.outlineFrame, MaiLoopWindows.watchVariables, MaiLoopWindows.watchMessages,
                        MaiLoopWindows.callStack, MaiLoopWindows.findDialog};
  if (dbgDebugDialog && w == dbgDebugDialog) return true;
  for (const HWND* ref : kept)
    if (MaiWindow(ref) && w == MaiWindow(ref)) return true;
  return false;
}

bool Listed(const BYTE* list, HWND w) {
  // The count bounds the search, since a full list has no zero word; a shorter one ends at its
  // zero-filled rest.
  for (int i = 0; i < kMaxWindows; ++i) {
    HWND h = tarn::get16(list + 2 * i);
    if (!h) return false;
    if (h == w) return true;
  }
  return false;
}

}  // namespace

HLOCAL MaiDisableAppWindows(HWND except, int mode, HLOCAL saved) {
  WORD savedOutline = OutlCurrentIndex();
  // During a run the application's outline is current for the pass; each return below puts the
  // saved one back if it was switched.
  bool switched = RunState.running && OutlApplicationIndex() && OutlMakeCurrent(OutlApplicationIndex());
  tarn::LocalHeapScope heap(0);
  HLOCAL list = mode == kMaiDisable ? LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, kListBytes) : saved;
  BYTE* entries = list ? static_cast<BYTE*>(LocalLock(list)) : nullptr;
  if (!entries) {
    if (list && mode == kMaiDisable) LocalFree(list);
    if (switched) OutlRestoreCurrent(savedOutline);
    return 0;
  }
  HINSTANCE own = tarn::ProgramInstance();
  int disabled = 0;
  HWND first = GetWindow(GetDesktopWindow(), GW_CHILD);
  for (HWND w = first ? GetWindow(first, GW_HWNDFIRST) : 0; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (mode == kMaiReenable) {
      // Exactly the listed windows, even when the run state changed while
      // they were disabled.
      if (Listed(entries, w)) EnableWindow(w, TRUE);
      continue;
    }
    if (disabled >= kMaxWindows) break;
    if (GetWindowInstance(w) != own || w == except) continue;
    if (RunState.running && KeptWhileRunning(w)) continue;
    // A window that was already disabled stays off the list, so the enabling pass does not turn it
    // on.
    if (IsComboDropDown(w) || !IsWindowEnabled(w)) continue;
    // The third window disabled, with `disabled` at 2, goes to bytes 4 and 5.
    tarn::put16(entries + 2 * disabled, w);
    ++disabled;
    EnableWindow(w, FALSE);
  }
  LocalUnlock(list);
  if (switched) OutlRestoreCurrent(savedOutline);
  if (mode == kMaiDisable) return list;
  LocalFree(list);
  return 0;
}
