/*
 * Runs print jobs for windows, gets and sets print parameters, and reads or changes the default
 * printer. A job is run with its window registered through PrtSetPrintWindow, and the rectangle of
 * the page message can be read only while it is current. Numbers cross this boundary as NUMBER
 * values, with the margins converted through form units. Printer names travel as three texts:
 * device, driver and port.
 */
#include "builtins/print_builtins.h"

#include <cstring>
#include <string>

#include "builtins/geometry.h"
#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "engine/call_services.h"
#include "engine/host_callbacks.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/profile.h"
#include "platform/numlib/number.h"
#include "platform/numlib/ordinals.h"
#include "windows/print_job.h"
#include "windows/prt_objects.h"
#include "windows/prt_page.h"
#include "windows/prt_params.h"
#include "windows/window_identity.h"

namespace {

// These two parameters are converted through form units; the others are plain whole numbers.
BOOL IsMargin(LONG number) { return number == PRT_nMarginLeft || number == PRT_nMarginTop; }

// Form, table (query tables among them) and dialog windows print.
BOOL IsPrintable(HWND window) {
  // The item type is asked for only once the handle is known to be one of the program's own
  // windows.
  if (!IsWindow(window) || !WndIsOwnWindow(window)) return FALSE;
  switch (WndGetItemType(window)) {
    case 1:
    case 2:
    case 66:
    case 274: return TRUE;
    default: return FALSE;
  }
}

// Puts the three texts into the receive strings; all empty on failure.
BOOL ReceivePrinter(HSTRING* device, HSTRING* driver, HSTRING* port, const char* a, const char* b, const char* c,
                    BOOL ok) {
  // On failure the strings are emptied rather than left with old text, and the final return still
  // gives FALSE.
  if (!ok) a = b = c = "";
  // Storing stops at the first string that fails, so the ones before it may already have changed.
  if (!LibStrSetText(device, a, static_cast<DWORD>(std::strlen(a))) ||
      !LibStrSetText(driver, b, static_cast<DWORD>(std::strlen(b))) ||
      !LibStrSetText(port, c, static_cast<DWORD>(std::strlen(c))))
    return FALSE;
  return ok;
}

}  // namespace

void TevPrtSetParmDefaults() { PrtSetParmDefaults(); }

BOOL TevPrtPrintForm(HWND window) {
  if (!IsPrintable(window)) return FALSE;
  // The window is registered for the length of the job and reset to 0 afterwards, whether the job
  // succeeded or not.
  PrtSetPrintWindow(window);
  BOOL done = PrtRunJob(window, PrtPageCallback);
  PrtSetPrintWindow(0);
  return done;
}

BOOL TevPrtGetParmNum(LONG number, BYTE* value) {
  int v = 0;
  if (!PrtGetParm(static_cast<int>(number), &v)) return FALSE;
  if (IsMargin(number))
    LibFormUnitsToNumber(value, v, TRUE);
  else
    NumFromLong(reinterpret_cast<NUMBER*>(value), v);
  return TRUE;
}

BOOL TevPrtSetParmNum(LONG number, const BYTE* value) {
  LONG v = 0;
  if (IsMargin(number)) {
    // A local copy is tested for null, because a null margin must be refused rather than converted
    // to a distance.
    NUMBER n;
    std::memcpy(n.b, value, NUMBER_SIZE);
    if (NumIsNull(&n)) return FALSE;
    v = LibNumberToFormUnits(value, TRUE);
  } else {
    int32_t n = 0;
    // A value that doesn't convert to a whole number cleanly is refused and the parameter stays as
    // it was.
    if (NumToLong(reinterpret_cast<const NUMBER*>(value), &n) != NUM_OK) return FALSE;
    v = n;
  }
  return PrtSetParm(static_cast<int>(number), v);
}

BOOL LibPrtSetParmDefaults() {
  PrtSetParmDefaults();
  return TRUE;
}

BOOL TevPrtExtractRect(LONG lParam, LONG* left, LONG* top, LONG* right, LONG* bottom) {
  // Only the rectangle of the TVM_Print being handled is read: any other
  // number is no address of ours.
  const RECT* r = PrtCurrentPrintRect();
  // The number is compared with the known address and never dereferenced. The cast to LONG matches
  // the width at which the address reaches the program, so only its low 32 bits count where
  // pointers are wider.
  if (!r || static_cast<LONG>(reinterpret_cast<intptr_t>(r)) != lParam) return FALSE;
  LibPutLong(left, r->left);
  LibPutLong(top, r->top);
  LibPutLong(right, r->right);
  LibPutLong(bottom, r->bottom);
  return TRUE;
}

// SendMessage returns only after the window has handled the message, so the rectangle need not
// outlive this call.
LRESULT LibSendPrintMessage(HWND window, WPARAM wParam, const RECT* rect) {
  return SendMessage(window, TVM_Print, wParam, reinterpret_cast<LPARAM>(rect));
}

BOOL TevPrtGetDefault(HSTRING* device, HSTRING* driver, HSTRING* port) {
  char a[NUMLIB_PRINTER_TEXT] = "", b[NUMLIB_PRINTER_TEXT] = "", c[NUMLIB_PRINTER_TEXT] = "";
  BOOL ok = NumlibDefaultPrinter(a, b, c);
  return ReceivePrinter(device, driver, port, a, b, c, ok);
}

BOOL TevPrtSetDefault(LPCSTR device, LPCSTR driver, LPCSTR port) {
  // All three parts are required, because the profile entry joins them by position.
  if (!device || !*device || !driver || !*driver || !port || !*port) return FALSE;
  // For example "Laser", "DRV" and "LPT1:" give "Laser,DRV,LPT1:".
  std::string entry = std::string(device) + "," + driver + "," + port;
  WriteProfileString("windows", "device", entry.c_str());
  return TRUE;
}

BOOL TevPrtSetup(HSTRING* device, HSTRING* driver, HSTRING* port, LONG) {
  char a[NUMLIB_PRINTER_TEXT] = "", b[NUMLIB_PRINTER_TEXT] = "", c[NUMLIB_PRINTER_TEXT] = "";
  // Read before the dialog opens, so that cancelling still returns the current default printer.
  NumlibDefaultPrinter(a, b, c);
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_PRINTSETUP;
  BOOL answer = PrintDlg(&pd);
  // PrintDlg leaves these two blocks to its caller, and they may be set even though nothing here
  // reads them.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  // Read again after OK, so the texts show the default as it stands once the dialog has closed.
  if (answer) NumlibDefaultPrinter(a, b, c);
  // TRUE is passed even after a cancel so that the texts are kept; the user's answer is returned
  // separately below.
  if (!ReceivePrinter(device, driver, port, a, b, c, TRUE)) return FALSE;
  return answer;
}
