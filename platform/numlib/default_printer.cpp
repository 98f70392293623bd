/*
 * Looks up the default printer and copies its device, driver and port names, cut to fit, into the
 * caller's buffers.
 */
#include "platform/numlib/ordinals.h"

#include <string>

#include "platform/printer/printer.h"

namespace {

// out must hold NUMLIB_PRINTER_TEXT bytes.
void CopyBounded(LPSTR out, const std::string& text) {
  size_t n = text.size() < NUMLIB_PRINTER_TEXT - 1 ? text.size() : NUMLIB_PRINTER_TEXT - 1;
  text.copy(out, n);
  out[n] = 0;
}

}  // namespace

BOOL NumlibDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port) {
  std::string d, r, p;
  if (!device || !driver || !port || !tarn::printer::DefaultPrinter(d, r, p)) return FALSE;
  CopyBounded(device, d);
  CopyBounded(driver, r);
  CopyBounded(port, p);
  return TRUE;
}
