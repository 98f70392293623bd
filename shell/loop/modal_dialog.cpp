/*
 * Runs a modal dialog between a disabling and an enabling pass over the program's windows, then
 * settles activation, repainting and focus. The list from the first pass goes to the second, which
 * frees it.
 */
#include "model/run_state.h"
#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/services.h"

namespace {
constexpr UINT kNoDialogId = 2109;
}

int MaiRunModalDialog(LPCSTR dialogTemplate, HWND owner, DLGPROC proc) {
  HINSTANCE instance = tarn::ProgramInstance();
  // Made before the windows are disabled, so the early return has nothing to enable again.
  FARPROC procInstance = MakeProcInstance(tarn::AsFarProc(proc), instance);
  if (!procInstance) {
    ErrBox(owner, kNoDialogId);
    return 0;
  }
  HLOCAL disabled = MaiDisableAppWindows(0, kMaiDisable, 0);
  int result = DialogBox(instance, dialogTemplate, owner, tarn::FromFarProc<DLGPROC>(procInstance));
  // A failed box answers 0, which a caller cannot tell from a dialog that ended with 0.
  if (result == -1) {
    ErrBox(owner, kNoDialogId);
    result = 0;
  }
  FreeProcInstance(procInstance);
  MaiDisableAppWindows(0, kMaiReenable, disabled);
  // The box ended while its owner was still disabled, so nothing took the
  // activation back: give it to the owner's top-level window.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  if (top && IsWindow(top) && IsWindowEnabled(top) && !GetActiveWindow()) SetActiveWindow(top);
  MaiUpdateOwnWindows();
  if (RunState.running && owner && IsWindow(owner)) SetFocus(owner);
  return result;
}
