// Printers in WIN.INI: the default printer entry and the PDF printer's
// installation.
#include "platform/kernel/dos_path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/windows_dir.h"
#include "platform/printer/printer.h"

#include <string>

namespace tarn::printer {

namespace {

// A missing key gives an empty string, the same as an empty entry. Values longer than 259
// characters are cut.
std::string get(const char* section, const char* key) {
  char buf[260];
  int n = GetProfileString(section, key, "", buf, sizeof buf);
  return std::string(buf, n);
}

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// "Laser, DRV, LPT1:" has commas at 5 and 10 and gives "Laser", "DRV" and "LPT1:". Blanks before a
// comma stay in the name, and the entry is read up to 80 characters.
bool DefaultPrinter(std::string& device, std::string& driver, std::string& port) {
  char buf[81];
  int n = GetProfileString("windows", "device", "", buf, sizeof buf);
  std::string s(buf, n);
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  size_t c1 = s.find(',', i);
  if (c1 == std::string::npos) return false;
  device = s.substr(i, c1 - i);
  i = c1 + 1;
  while (i < s.size() && blank(s[i])) ++i;
  size_t c2 = s.find(',', i);
  // The device has been stored by now, so callers must not use the outputs after false.
  if (c2 == std::string::npos) return false;
  driver = s.substr(i, c2 - i);
  i = c2 + 1;
  while (i < s.size() && blank(s[i])) ++i;
  port = s.substr(i);
  // An empty port is accepted; an empty device or driver is not.
  return !device.empty() && !driver.empty();
}

std::string PdfFolder(const std::string& device, const std::string& port) {
  std::string sec = device + "," + port;
  std::string folder = get(sec.c_str(), "Folder");
  std::string native;
  // An entry that NativePath cannot convert is treated like a missing one.
  if (!folder.empty() && NativePath(folder.c_str(), native)) return native;
  return WindowsDirectory() + "/Printed";
}

// Each entry is written only if empty, so the user's own choices survive repeated calls. A failed
// write makes the answer false but does not stop the remaining ones.
bool InstallPdfPrinter() {
  std::string entry = std::string(kPdfDriver) + "," + kPdfPort;
  bool ok = true;
  if (get("devices", kPdfDevice).empty()) ok &= WriteProfileString("devices", kPdfDevice, entry.c_str()) != 0;
  if (get("PrinterPorts", kPdfDevice).empty())
    ok &= WriteProfileString("PrinterPorts", kPdfDevice, (entry + ",15,45").c_str()) != 0;
  // The section is named "device,port", the same form in which PdfFolder and the driver look it
  // up.
  std::string sec = std::string(kPdfDevice) + "," + kPdfPort;
  if (get(sec.c_str(), "Folder").empty())
    ok &= WriteProfileString(sec.c_str(), "Folder", (WindowsDirectory() + "/Printed").c_str()) != 0;
  if (get("windows", "device").empty())
    ok &= WriteProfileString("windows", "device", (std::string(kPdfDevice) + "," + entry).c_str()) != 0;
  return ok;
}

}  // namespace tarn::printer
