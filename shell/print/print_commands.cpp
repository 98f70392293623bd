/*
 * Lets the outline print only once its dialog ends with IDOK, and shows the system's printer
 * set-up.
 */
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "shell/loop/dialogs.h"
#include "shell/print/print_outline.h"

void OedPrintOutlineCommand(HWND frame) {
  if (MaiRunModalDialog(MAKEINTRESOURCE(kPrintOutlineDialog), frame, DLGPRINTOUTLINE) == IDOK)
    OedPrintOutline(frame);
}

void OedPrinterSetup(HWND frame) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = frame;
  pd.Flags = PD_PRINTSETUP;
  PrintDlg(&pd);
  // PrintDlg leaves these blocks to the caller to free.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
}
