// The PDF driver's library functions and its registration.
#include "platform/gdi/device_driver.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/printer/devmode.h"
#include "platform/printer/pdf_driver.h"
#include "platform/printer/printer.h"

#include <cstring>
#include <iterator>
#include <mutex>

namespace {

using namespace tarn::printer;

// The stride of DC_PAPERNAMES: name i starts at 64 * i, so a caller needs 64 bytes for each paper
// counted.
constexpr int kPaperNameSize = 64;
constexpr int kBinNameSize = 24;

// Zeroes the whole field first and copies at most size - 1 characters, so the field always ends in
// a zero and no stale bytes follow a short name. A longer name is cut.
void put_name(LPSTR out, const char* name, size_t size) {
  std::memset(out, 0, size);
  std::strncpy(out, name, size - 1);
}

}  // namespace

// The settings are built in layers: those of the profile first, then the fields marked in in_mode.
// The result goes to out_mode, to the profile, to both or to neither, as the mode bits say.
// DM_IN_BUFFER | DM_OUT_BUFFER (8 | 2 = 10) completes the caller's record without changing the
// profile.
int ExtDeviceMode(HWND, HINSTANCE, BYTE* out_mode, LPCSTR device, LPCSTR port, const BYTE* in_mode, LPCSTR profile,
                  WORD mode) {
  // The size query comes before the pointer checks, so it works with null names and buffers.
  if (mode == 0) return DEVMODE_SIZE;
  if (!device || !port) return -1;
  DevMode dm = load_settings(device, port, profile);
  // The input bit with a null in_mode counts as no input, while a record that merge_devmode
  // refuses ends the call before anything is written.
  if ((mode & DM_IN_BUFFER) && in_mode && !merge_devmode(in_mode, dm)) return -1;
  // DM_IN_PROMPT: the printer has no settings dialog of its own; the
  // settings stay as they are.
  if (mode & DM_OUT_BUFFER) {
    if (!out_mode) return -1;
    write_devmode(dm, out_mode);
  }
  if ((mode & DM_OUT_DEFAULT) && !save_settings(dm, port, profile)) return -1;
  return IDOK;
}

// Lists are written in the 16-bit layouts: paper and bin numbers as
// words, paper sizes as pairs of 16-bit tenths of a millimetre,
// resolutions as pairs of 32-bit dots per inch, names in fixed fields.
DWORD DeviceCapabilities(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const BYTE* device_mode) {
  if (!device) return static_cast<DWORD>(-1);
  DevMode dm = load_settings(device, port ? port : "");
  // The caller's record matters to DC_PAPERSIZE alone, where it can change the size given for
  // DMPAPER_USER.
  if (device_mode) merge_devmode(device_mode, dm);
  size_t papers = 0;
  const PaperKind* kinds = paper_kinds(papers);
  BYTE* out = reinterpret_cast<BYTE*>(output);
  switch (index) {
    case DC_FIELDS: return kDevModeFields;
    case DC_PAPERS:
      if (out)
        for (size_t i = 0; i < papers; ++i) tarn::put16(out + 2 * i, static_cast<uint16_t>(kinds[i].id));
      return static_cast<DWORD>(papers);
    case DC_PAPERSIZE:
      if (out)
        for (size_t i = 0; i < papers; ++i) {
          bool user = kinds[i].id == DMPAPER_USER;
          tarn::put16(out + 4 * i, static_cast<uint16_t>(user ? dm.paper_width : kinds[i].width));
          tarn::put16(out + 4 * i + 2, static_cast<uint16_t>(user ? dm.paper_length : kinds[i].length));
        }
      return static_cast<DWORD>(papers);
    case DC_PAPERNAMES:
      if (output)
        for (size_t i = 0; i < papers; ++i) put_name(output + kPaperNameSize * i, kinds[i].name, kPaperNameSize);
      return static_cast<DWORD>(papers);
    // Both 16-bit halves carry the same limit: 254 * 65536 + 254 = 16646398.
    case DC_MINEXTENT: return MAKELONG(kMinExtent, kMinExtent);
    case DC_MAXEXTENT: return MAKELONG(kMaxExtent, kMaxExtent);
    case DC_BINS:
      if (out) tarn::put16(out, DMBIN_AUTO);
      return 1;
    case DC_BINNAMES:
      if (output) put_name(output, "Automatic", kBinNameSize);
      return 1;
    case DC_DUPLEX: return 0;
    case DC_SIZE: return DEVMODE_SIZE;
    case DC_EXTRA: return 0;
    case DC_VERSION: return DM_SPECVERSION;
    // The same value that PdfPrinter::device_caps gives for DRIVERVERSION.
    case DC_DRIVER: return 0x0100;
    case DC_ENUMRESOLUTIONS:
      if (out)
        for (size_t i = 0; i < std::size(kResolutions); ++i) {
          tarn::put32(out + 8 * i, static_cast<uint32_t>(kResolutions[i]));
          tarn::put32(out + 8 * i + 4, static_cast<uint32_t>(kResolutions[i]));
        }
      return static_cast<DWORD>(std::size(kResolutions));
    case DC_FILEDEPENDENCIES: return 0;
    // Text is drawn by the raster engine into the page: TrueType as bitmaps.
    case DC_TRUETYPE: return DCTT_BITMAP;
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return kMaxCopies;
    // An unknown index answers -1 because 0 is a real answer for some indexes, such as DC_EXTRA.
    default: return static_cast<DWORD>(-1);
  }
}

namespace tarn::printer {

void RegisterPrinters() {
  static std::once_flag once;
  // The driver and the module are registered once per process, even when several threads call at
  // the same time.
  std::call_once(once, [] {
    gdi::register_device_driver(kPdfDriver, make_pdf_driver);
    static const PlatformExport kExports[] = {
        {"ExtDeviceMode", 0, AsFarProc(ExtDeviceMode)},
        {"DeviceCapabilities", 0, AsFarProc(DeviceCapabilities)},
    };
    RegisterPlatformModule(kPdfDriver, kExports, std::size(kExports), "TARNPDF.DRV");
  });
  // Outside the once block, so each call puts back WIN.INI entries that have gone missing since.
  InstallPdfPrinter();
}

}  // namespace tarn::printer
