// The PDF printer as a GDI device driver.
#pragma once

#include "platform/gdi/device_driver.h"

#include <memory>
#include <string>

namespace tarn::printer {

// A DC's driver for device and port; `init_data` is a DEVMODE record or
// null (the settings in WIN.INI). The page is cut into the number of bands
// that "Bands" of the printer's WIN.INI section says (1 to 64, default 1).
std::unique_ptr<gdi::DeviceDriver> make_pdf_driver(const std::string& device, const std::string& port,
                                                   const void* init_data, bool info_only);

}  // namespace tarn::printer
