/*
 * Loads a custom control item's library and then registers its class, since registration needs the
 * module the load returns; a library that loaded stays recorded for the outline even when its
 * class is refused.
 */
#include "windows/ctl_class_check.h"

#include <string>

#include "model/error_box.h"
#include "model/grammar/item_type_codes.h"
#include "platform/kernel/msgbox.h"
#include "windows/ctl_libraries.h"

BOOL WndCheckCustomControlClass(WORD outline, HITEM item, BOOL report) {
  std::string file = CtlItemText(outline, item, itype::DLLName);
  if (file.empty()) return TRUE;
  HINSTANCE module = CtlLoadLibrary(outline, file.c_str());
  // Values below 32 are load error codes, not modules.
  if (module < 32) {
    if (report) ErrMessageBox(0, kErrCannotLoadCustDll, MB_OK | MB_ICONEXCLAMATION, file.c_str());
    return FALSE;
  }
  std::string cls = CtlItemText(outline, item, itype::MSWinClass);
  if (cls.empty()) return TRUE;
  if (CtlRegisterClass(outline, module, cls.c_str())) return TRUE;
  if (report) ErrMessageBox(0, kErrCannotRegisterCustClass, MB_OK | MB_ICONEXCLAMATION, cls.c_str());
  return FALSE;
}
