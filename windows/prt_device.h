// The default printer's device context: WIN.INI's "device" entry split into
// device, driver and port, and a device mode that the printer's driver
// fills with its current settings.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

// The printer context with the driver's current device mode (none when
// the driver gives none); 0 for an empty or malformed entry.
HDC PrtCreatePrinterDC();
// A device mode filled by the driver "<driver>.drv" for the printer, from
// the far allocator (MemFarFree); 0 when the driver, its ExtDeviceMode or
// the memory is missing. A TrueType-as-bitmap printer gets DMTT_BITMAP.
LPBYTE PrtGetDevMode(LPCSTR driver, LPCSTR device, LPCSTR port);
// "device,driver,port": blanks after each comma skipped; FALSE without two
// commas.
BOOL PrtSplitDeviceEntry(LPCSTR entry, std::string* device, std::string* driver, std::string* port);
