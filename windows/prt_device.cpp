/*
 * Opens the default printer from its WIN.INI entry: the entry is split at its commas, the named
 * driver is loaded and asked for its device mode, and the context is created with that mode. The
 * mode buffer passes from PrtGetDevMode to its caller, which frees it once CreateDC has returned.
 */
#include "windows/prt_device.h"

#include <cstring>

#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/printer/printer.h"
#include "platform/user/user.h"

namespace {

using ExtDeviceModeProc = int (*)(HWND, HINSTANCE, BYTE*, LPCSTR, LPCSTR, const BYTE*, LPCSTR, WORD);
using DeviceCapabilitiesProc = DWORD (*)(LPCSTR, LPCSTR, WORD, LPSTR, const BYTE*);

constexpr int kEntryChars = 80;
constexpr int kTtOptionOffset = 66, kFieldsOffset = 40;

const char* SkipBlanks(const char* p) {
  while (*p == ' ') p = AnsiNext(p);
  return p;
}

// The text up to the next comma; null when there is none.
const char* UpToComma(const char* p, std::string* out) {
  // AnsiNext steps over both bytes of a double-byte character, so a trail byte is not taken for a
  // comma.
  const char* start = p;
  while (*p && *p != ',') p = AnsiNext(p);
  if (!*p) return nullptr;
  out->assign(start, static_cast<size_t>(p - start));
  return p + 1;
}

}  // namespace

BOOL PrtSplitDeviceEntry(LPCSTR entry, std::string* device, std::string* driver, std::string* port) {
  const char* p = SkipBlanks(entry ? entry : "");
  // A name found before a missing comma stays written even though the answer is FALSE.
  if (!(p = UpToComma(p, device))) return FALSE;
  if (!(p = UpToComma(SkipBlanks(p), driver))) return FALSE;
  *port = SkipBlanks(p);
  return TRUE;
}

LPBYTE PrtGetDevMode(LPCSTR driver, LPCSTR device, LPCSTR port) {
  std::string file = std::string(driver) + ".drv";
  HINSTANCE library = LoadLibrary(file.c_str());
  // Values below 32 are error codes, not handles, and need no FreeLibrary.
  if (library < 32) return nullptr;
  auto extDeviceMode = tarn::FromFarProc<ExtDeviceModeProc>(GetProcAddress(library, "ExtDeviceMode"));
  LPBYTE mode = nullptr;
  // A null output buffer with mode 0 asks just for the size needed.
  int size = extDeviceMode ? extDeviceMode(GetActiveWindow(), library, nullptr, device, port, nullptr, nullptr, 0) : -1;
  if (size > 0 && (mode = static_cast<LPBYTE>(MemAllocFar(static_cast<DWORD>(size))))) {
    extDeviceMode(GetActiveWindow(), library, mode, device, port, nullptr, nullptr, DM_OUT_BUFFER);
    auto caps = tarn::FromFarProc<DeviceCapabilitiesProc>(GetProcAddress(library, "DeviceCapabilities"));
    DWORD tt = caps ? caps(device, port, DC_TRUETYPE, nullptr, nullptr) : 0;
    // -1 means the query is not supported; left as it is, it would have every bit set and pass the
    // test below.
    if (tt == static_cast<DWORD>(-1)) tt = 0;
    if ((tt & DCTT_BITMAP) && size >= DEVMODE_SIZE) {
      tarn::put16(mode + kTtOptionOffset, DMTT_BITMAP);
      tarn::put32(mode + kFieldsOffset, tarn::get32(mode + kFieldsOffset) | DM_TTOPTION);
      // The same buffer goes in and out, so the driver merges the changed field into its settings.
      extDeviceMode(0, library, mode, device, port, mode, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER);
    }
  }
  FreeLibrary(library);
  return mode;
}

HDC PrtCreatePrinterDC() {
  char entry[kEntryChars + 1] = "";
  GetProfileString("windows", "device", "", entry, sizeof entry);
  std::string device, driver, port;
  if (!*entry || !PrtSplitDeviceEntry(entry, &device, &driver, &port)) return 0;
  LPBYTE mode = PrtGetDevMode(driver.c_str(), device.c_str(), port.c_str());
  HDC dc = CreateDC(driver.c_str(), device.c_str(), port.c_str(), mode);
  if (mode) MemFarFree(mode);
  return dc;
}
