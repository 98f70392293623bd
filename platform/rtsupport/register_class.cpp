// Class registration from a filled class record.
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/user.h"

BOOL TqRegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
  if (RegisterClass(wc)) return TRUE;
  // The callers need the class to exist: one this instance registered
  // before (a second run of the same application) is as good.
  WNDCLASS have{};
  return GetClassInfo(wc->hInstance, wc->lpszClassName, &have) && have.hInstance == wc->hInstance &&
         have.lpfnWndProc == wc->lpfnWndProc;
}
