// The seam for devices other than the display: a printer driver registers a
// factory under its driver name; CreateDC and CreateIC with that name make a
// DC whose capabilities, surface and escapes come from the driver.
#pragma once

#include "platform/gdi/pixmap.h"
#include "platform/kernel/wintypes.h"

#include <functional>
#include <memory>
#include <string>

namespace tarn::gdi {

class DeviceDriver {
 public:
  virtual ~DeviceDriver() = default;
  // GetDeviceCaps for the device.
  virtual int device_caps(int index) const = 0;
  // The page that drawing goes to; null for an information context or
  // between pages. Its size may change between pages.
  virtual Pixmap* surface() { return nullptr; }
  // Text that was drawn on the page: the characters that showed (the clip
  // left them visible), in the box they were drawn in (device pixels). A
  // device that keeps a text layer records it.
  virtual void text_drawn(const RECT& box, const std::string& text) {
    (void)box; (void)text;
  }
  // Escape; 0 for escapes the driver does not know.
  virtual int escape(HDC hdc, int code, int in_size, const void* in, void* out) {
    (void)hdc; (void)code; (void)in_size; (void)in; (void)out;
    return 0;
  }
};

// `info_only` is true for CreateIC. A null answer makes the call fail.
using DeviceDriverFactory = std::function<std::unique_ptr<DeviceDriver>(
    const std::string& device, const std::string& output, const void* init_data, bool info_only)>;

// Driver names are matched without regard to case; "DISPLAY" is built in.
void register_device_driver(const std::string& driver, DeviceDriverFactory factory);
void unregister_device_driver(const std::string& driver);

}  // namespace tarn::gdi
