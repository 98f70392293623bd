// The printers the print dialogs offer (WIN.INI's [devices]), their
// drivers' device modes and capabilities, and the DEVNAMES and DEVMODE
// blocks that go back and forth with the caller.
#pragma once

#include "platform/kernel/wintypes.h"

#include <string>
#include <utility>
#include <vector>

namespace tarn::commdlg {

struct PrinterEntry {
  std::string device, driver, port;
  bool operator==(const PrinterEntry&) const = default;
};

// Every printer of [devices] ("device=driver,port[,port...]"), by the
// first port; entries without a driver or port are left out.
std::vector<PrinterEntry> installed_printers();
bool default_printer(PrinterEntry& out);

// A printer's driver module, found as the driver library is found, with
// its two exports; unloaded when it goes.
class PrinterDriver {
 public:
  PrinterDriver() = default;
  PrinterDriver(PrinterDriver&& other) noexcept { *this = std::move(other); }
  PrinterDriver& operator=(PrinterDriver&& other) noexcept;
  PrinterDriver(const PrinterDriver&) = delete;
  PrinterDriver& operator=(const PrinterDriver&) = delete;
  ~PrinterDriver();
  bool load(const std::string& driver);
  // The driver's record for the printer, merged with `in` when given.
  // Answers 0, or the PDERR_ code of what failed.
  DWORD device_mode(const PrinterEntry& p, const std::vector<BYTE>& in, std::vector<BYTE>& out) const;
  // The driver's list for a DeviceCapabilities index: the count, and the
  // items in `out` when it is given (`item` bytes each).
  int capability(const PrinterEntry& p, WORD index, const std::vector<BYTE>& mode, std::vector<BYTE>* out,
                 size_t item) const;

 private:
  HINSTANCE module_ = 0;
  FARPROC ext_device_mode_ = nullptr;
  FARPROC device_capabilities_ = nullptr;
};

// DEVNAMES: false for a block whose offsets or texts fall outside it.
bool read_devnames(HGLOBAL block, PrinterEntry& out);
// Writes into `reuse` (grown as needed) or a new moveable block; 0 when no
// memory could be had.
HGLOBAL write_devnames(HGLOBAL reuse, const PrinterEntry& p, bool is_default);
HGLOBAL write_block(HGLOBAL reuse, const std::vector<BYTE>& bytes);
// A global block's bytes (empty for no block).
std::vector<BYTE> read_block(HGLOBAL block);

// DEVMODE fields the dialogs set (byte layout of platform/printer).
namespace dm {
constexpr size_t kDevice = 0, kFields = 40, kOrientation = 44, kPaper = 46, kCopies = 54, kQuality = 58,
                 kYResolution = 64;
}
std::string devmode_device(const std::vector<BYTE>& mode);
int devmode_short(const std::vector<BYTE>& mode, size_t offset);
void devmode_set(std::vector<BYTE>& mode, size_t offset, DWORD field, int value);
void devmode_drop(std::vector<BYTE>& mode, DWORD fields);

}  // namespace tarn::commdlg
