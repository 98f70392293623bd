/*
 * Routes the print job's requests to the installed routines, or to a minimal form where one is
 * missing, choosing afresh at every call so that the table may be replaced between calls.
 */
#include "windows/prt_job_services.h"

#include "platform/kernel/bytes.h"
#include "platform/user/dialogs.h"

namespace {

PrtJobServices services;
BYTE ownFields[kPrtJobFieldBytes];

LPBYTE Fields() {
  // Asked for on each access, so a record that moves is followed.
  LPBYTE record = services.record ? services.record() : nullptr;
  return record ? record : ownFields;
}

}  // namespace

void PrtSetJobServices(const PrtJobServices* s) { services = s ? *s : PrtJobServices{}; }

WORD PrtJobWord(WORD field) { return tarn::get16(Fields() + field); }
void PrtSetJobWord(WORD field, WORD value) { tarn::put16(Fields() + field, value); }

LRESULT PrtTranslateMessage(MSG* msg) {
  if (services.translateMessage) return services.translateMessage(msg);
  // A message the box has handled, such as a Tab key, must not be dispatched a second time.
  HWND box = PrtJobWord(kPrtJobAbortBox);
  if (box && IsWindow(box) && IsDialogMessage(box, msg)) return TRUE;
  TranslateMessage(msg);
  return DispatchMessage(msg);
}

BOOL PrtPeekMessageWait(BOOL wait) {
  if (services.peekMessageWait) return services.peekMessageWait(wait);
  MSG msg;
  // The message stays queued for ABORTTEST's loop to remove.
  return PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
}

HLOCAL PrtDisableAppWindows(HWND except, int mode, HLOCAL list) {
  return services.disableAppWindows ? services.disableAppWindows(except, mode, list) : 0;
}

void PrtRegisterModeless(HWND dialog, BOOL add) {
  auto proc = add ? services.registerModeless : services.unregisterModeless;
  if (proc) proc(dialog);
}

LPCSTR PrtApplicationName() {
  LPCSTR name = services.applicationName ? services.applicationName() : nullptr;
  return name ? name : "";
}
