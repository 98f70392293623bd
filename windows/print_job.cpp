/*
 * Runs one print job band by band: it opens the printer, disables the application's windows,
 * starts the document and calls the band procedure for the start, each new page, each band and the
 * end. PrtJobError raises the abort flag, and PrtJobAborted decides whether the loop goes on, how
 * the document is closed and what is returned.
 */
#include "windows/print_job.h"

#include <cstring>
#include <string>

#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/printer/printer.h"
#include "windows/prt_abort.h"
#include "windows/prt_device.h"
#include "windows/prt_job_services.h"

void PrtJobError(HWND owner, int code) {
  PrtSetJobWord(kPrtJobAbortFlag, TRUE);
  PrtCloseAbortBox();
  // Codes without this bit, 0 among them, show no message, but the job is still marked as aborted.
  if (!(code & SP_NOTREPORTED)) return;
  UINT message = 2012;  // "Cannot print."
  if (code == SP_OUTOFMEMORY) message = 2113;
  else if (code == SP_OUTOFDISK) message = 2011;
  else if (code == SP_USERABORT || code == SP_APPABORT) return;
  ErrMessageBox(owner, message, MB_OK | MB_ICONEXCLAMATION);
}

BOOL PrtRunJob(HWND owner, PrtPageProc band) {
  PrtSetJobWord(kPrtJobAbortFlag, FALSE);
  PrtSetJobWord(kPrtJobAbortBox, 0);
  HDC dc = PrtCreatePrinterDC();
  if (!dc) {
    // All bits of -1 are set, so it passes the not-reported test and shows the general message.
    PrtJobError(owner, -1);
    return FALSE;
  }
  std::string document = std::string(errProgramTitle) + " - " + PrtApplicationName();
  // Done before the abort box is made, so that the box is not among the windows disabled.
  PrtSetJobWord(kPrtJobDisabledWindows, PrtDisableAppWindows(0, 0, 0));
  PrtCreateAbortBox(owner);

  // The escape takes the procedure itself as its input.
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(ABORTTEST), nullptr);
  RECT current{};
  int result = Escape(dc, STARTDOC, static_cast<int>(document.size()), document.c_str(), nullptr);
  if (result > 0) result = Escape(dc, NEXTBAND, 0, nullptr, &current);
  if (result > 0)
    ABORTTEST(dc, 0);
  else
    PrtJobError(owner, result);

  // Given even when the document did not start.
  RECT page{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  band(dc, PRT_PAGE_START, &page);
  BOOL more = TRUE;
  while (!PrtJobAborted()) {
    // An empty rectangle from NEXTBAND marks the end of a page; the band procedure's last answer
    // then decides whether another begins.
    if (IsRectEmpty(&current)) {
      if (!more) break;
      band(dc, PRT_PAGE_NEXT, &page);
    }
    // A cancel stops the job before anything more is drawn.
    if (!ABORTTEST(dc, 0)) break;
    more = band(dc, PRT_PAGE_BAND, &current);
    if (!ABORTTEST(dc, 0)) break;
    result = Escape(dc, NEXTBAND, 0, nullptr, &current);
    if (result <= 0) PrtJobError(owner, result);
  }

  if (PrtJobAborted()) {
    Escape(dc, ABORTDOC, 0, nullptr, nullptr);
  } else {
    // Sent only when the job was not aborted, unlike the start call.
    band(dc, PRT_PAGE_END, &page);
    // A document that could not be finished is no printed one.
    result = Escape(dc, ENDDOC, 0, nullptr, nullptr);
    if (result <= 0)
      PrtJobError(owner, result);
    else
      PrtCloseAbortBox();
  }
  PrtEnableJobWindows();
  DeleteDC(dc);
  return !PrtJobAborted();
}
