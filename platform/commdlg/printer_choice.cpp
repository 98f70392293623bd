// Printers of WIN.INI, their drivers, and the DEVNAMES and DEVMODE blocks.
#include "platform/commdlg/printer_choice.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/printer/printer.h"

#include <cstring>

namespace tarn::commdlg {

namespace {

// Strips blanks from both ends. For an all-blank string the search gives npos, so the erase
// empties it and the loop below ends on its empty() test.
std::string trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

using ExtDeviceModeProc = int (*)(HWND, HINSTANCE, BYTE*, LPCSTR, LPCSTR, const BYTE*, LPCSTR, WORD);
using DeviceCapabilitiesProc = DWORD (*)(LPCSTR, LPCSTR, WORD, LPSTR, const BYTE*);

}  // namespace

std::vector<PrinterEntry> installed_printers() {
  std::vector<PrinterEntry> out;
  std::vector<char> keys(4096);
  // With no key name the call lists the section's key names, each ended by a zero and the list by
  // one more, hence the stepping by strlen(k) + 1.
  int n = GetProfileString("devices", nullptr, "", keys.data(), static_cast<int>(keys.size()));
  for (const char* k = keys.data(); k < keys.data() + n && *k; k += strlen(k) + 1) {
    char value[256] = "";
    GetProfileString("devices", k, "", value, sizeof value);
    std::string v = value;
    // "DRV, LPT1:,LPT2:" splits here into driver "DRV" and port "LPT1:,LPT2:"; the second cut
    // below leaves "LPT1:". A value without a comma is skipped.
    size_t comma = v.find(',');
    if (comma == std::string::npos) continue;
    PrinterEntry p{k, trim(v.substr(0, comma)), trim(v.substr(comma + 1))};
    if (size_t more = p.port.find(','); more != std::string::npos) p.port = trim(p.port.substr(0, more));
    if (!p.driver.empty() && !p.port.empty()) out.push_back(p);
  }
  return out;
}

bool default_printer(PrinterEntry& out) {
  return tarn::printer::DefaultPrinter(out.device, out.driver, out.port);
}

PrinterDriver::~PrinterDriver() {
  // LoadLibrary reports failure as a value below 32, so only values from 32 up are modules to
  // free.
  if (module_ >= 32) FreeLibrary(module_);
}

PrinterDriver& PrinterDriver::operator=(PrinterDriver&& other) noexcept {
  // Without this test, self-assignment would free the module and keep its dead handle. The move
  // constructor also comes through here, with module_ still 0.
  if (this != &other) {
    if (module_ >= 32) FreeLibrary(module_);
    // Clearing `other` leaves its destructor nothing to free, so a module has one owner.
    module_ = std::exchange(other.module_, 0);
    ext_device_mode_ = std::exchange(other.ext_device_mode_, nullptr);
    device_capabilities_ = std::exchange(other.device_capabilities_, nullptr);
  }
  return *this;
}

bool PrinterDriver::load(const std::string& driver) {
  if (module_ >= 32) FreeLibrary(module_);
  module_ = LoadLibrary((driver + ".DRV").c_str());
  if (module_ < 32) return false;
  ext_device_mode_ = GetProcAddress(module_, "ExtDeviceMode");
  device_capabilities_ = GetProcAddress(module_, "DeviceCapabilities");
  // Only ExtDeviceMode is required: without DeviceCapabilities the load still succeeds and
  // capability() answers 0.
  return ext_device_mode_ != nullptr;
}

DWORD PrinterDriver::device_mode(const PrinterEntry& p, const std::vector<BYTE>& in, std::vector<BYTE>& out) const {
  auto proc = FromFarProc<ExtDeviceModeProc>(ext_device_mode_);
  if (!proc) return PDERR_LOADDRVFAILURE;
  // Mode 0 just asks for the record's size. It has to come from the driver, since private driver
  // data may follow the public fields.
  int size = proc(0, module_, nullptr, p.device.c_str(), p.port.c_str(), nullptr, nullptr, 0);
  if (size <= 0) return PDERR_GETDEVMODEFAIL;
  out.assign(static_cast<size_t>(size), 0);
  WORD mode = DM_OUT_BUFFER | (in.empty() ? 0 : DM_IN_BUFFER);
  if (proc(0, module_, out.data(), p.device.c_str(), p.port.c_str(), in.empty() ? nullptr : in.data(), nullptr, mode) !=
      IDOK)
    return PDERR_GETDEVMODEFAIL;
  return 0;
}

int PrinterDriver::capability(const PrinterEntry& p, WORD index, const std::vector<BYTE>& mode,
                              std::vector<BYTE>* out, size_t item) const {
  auto proc = FromFarProc<DeviceCapabilitiesProc>(device_capabilities_);
  if (!proc) return 0;
  const BYTE* m = mode.empty() ? nullptr : mode.data();
  // Without a buffer the driver gives just the count; 5 items of 2 bytes then make a 10-byte
  // buffer. `item` must match what the driver writes for this index, as the driver is not told the
  // buffer's length.
  int n = static_cast<int>(proc(p.device.c_str(), p.port.c_str(), index, nullptr, m));
  // A driver's -1 becomes 0 here, and `out` keeps its old contents when the count is not positive.
  if (n <= 0 || !out) return n < 0 ? 0 : n;
  out->assign(static_cast<size_t>(n) * item, 0);
  return static_cast<int>(proc(p.device.c_str(), p.port.c_str(), index, reinterpret_cast<LPSTR>(out->data()), m));
}

std::vector<BYTE> read_block(HGLOBAL block) {
  std::vector<BYTE> out;
  DWORD size = block ? GlobalSize(block) : 0;
  if (!size) return out;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
  if (!p) return out;
  // Copying lets the lock end here. GlobalSize may exceed the size once asked for, so extra bytes
  // can trail the data.
  out.assign(p, p + size);
  GlobalUnlock(block);
  return out;
}

bool read_devnames(HGLOBAL block, PrinterEntry& out) {
  std::vector<BYTE> b = read_block(block);
  if (b.size() < DEVNAMES_HEADER) return false;
  // Reads the text whose offset is stored at `at_offset`. It must start past the header and have
  // its ending zero inside the block.
  auto text = [&b](size_t at_offset, std::string& s) {
    size_t at = get16(b.data() + at_offset);
    if (at < DEVNAMES_HEADER || at >= b.size()) return false;
    const BYTE* end = static_cast<const BYTE*>(memchr(b.data() + at, 0, b.size() - at));
    if (!end) return false;
    s.assign(reinterpret_cast<const char*>(b.data() + at), static_cast<size_t>(end - (b.data() + at)));
    return true;
  };
  // The texts are filled in turn, so on false `out` may already hold some of them. Only the device
  // must be non-empty.
  return text(0, out.driver) && text(2, out.device) && text(4, out.port) && !out.device.empty();
}

HGLOBAL write_block(HGLOBAL reuse, const std::vector<BYTE>& bytes) {
  // Callers must go on with the returned handle, since growing a block may change it. A block
  // already large enough keeps its size and its trailing bytes.
  HGLOBAL h = reuse;
  // The caller's block stays the caller's: when it cannot grow, nothing
  // takes its place.
  if (h && GlobalSize(h) < bytes.size()) h = GlobalReAlloc(h, bytes.size(), GMEM_MOVEABLE);
  else if (!h) h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!h) return 0;
  BYTE* p = static_cast<BYTE*>(GlobalLock(h));
  if (!p) return 0;
  memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

HGLOBAL write_devnames(HGLOBAL reuse, const PrinterEntry& p, bool is_default) {
  std::vector<BYTE> b(DEVNAMES_HEADER);
  auto add = [&b](const std::string& s) {
    size_t at = b.size();
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return static_cast<WORD>(at);
  };
  // Each offset is the block's length before its text is added: with driver "DRV" the device
  // starts 4 bytes after the driver. The header is filled in afterwards because adding may move
  // the buffer.
  WORD drv = add(p.driver), dev = add(p.device), port = add(p.port);
  put16(b.data(), drv);
  put16(b.data() + 2, dev);
  put16(b.data() + 4, port);
  put16(b.data() + 6, is_default ? DN_DEFAULTPRN : 0);
  return write_block(reuse, b);
}

std::string devmode_device(const std::vector<BYTE>& mode) {
  if (mode.size() < CCHDEVICENAME) return {};
  const char* s = reinterpret_cast<const char*>(mode.data());
  // A name that fills the whole field has no ending zero, so the length is bounded.
  return std::string(s, strnlen(s, CCHDEVICENAME));
}

int devmode_short(const std::vector<BYTE>& mode, size_t offset) {
  if (mode.size() < offset + 2) return 0;
  // The cast keeps the sign: 0xFFFC reads as -4, as the negative print quality values need.
  return static_cast<SHORT>(get16(mode.data() + offset));
}

// Stores the value and sets its bit in the fields mask together, since a driver goes by the mask
// to see which members count. A record too short for either is left alone.
void devmode_set(std::vector<BYTE>& mode, size_t offset, DWORD field, int value) {
  if (mode.size() < offset + 2 || mode.size() < dm::kFields + 4) return;
  put16(mode.data() + offset, static_cast<WORD>(value));
  put32(mode.data() + dm::kFields, get32(mode.data() + dm::kFields) | field);
}

// Clears only the mask bits; the values stay in the record but no longer count as set.
void devmode_drop(std::vector<BYTE>& mode, DWORD fields) {
  if (mode.size() < dm::kFields + 4) return;
  put32(mode.data() + dm::kFields, get32(mode.data() + dm::kFields) & ~fields);
}

}  // namespace tarn::commdlg
