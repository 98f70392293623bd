// The printer: printers described in WIN.INI as the 16-bit system kept them
// ([windows] device=, [devices], [PrinterPorts]) and the platform's own PDF
// printer, a device driver whose pages are drawn by the raster engine at the
// printer's resolution and written as PDF into a folder that WIN.INI names.
#pragma once

#include "platform/kernel/wintypes.h"

#include <string>

typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

// Spooler errors that escapes answer.
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)
#define SP_NOTREPORTED 0x4000

// ---- device mode ---------------------------------------------------------
// The record is a byte layout (little-endian, 68 bytes, no driver extra):
//   0 device name[32], 32 record version, 34 driver version, 36 size,
//   38 driver extra, 40 fields (32 bits), 44 orientation, 46 paper size,
//   48 paper length, 50 paper width (tenths of a millimetre), 52 scale,
//   54 copies, 56 default source, 58 print quality, 60 colour, 62 duplex,
//   64 y resolution, 66 TrueType option.
#define CCHDEVICENAME 32
#define DEVMODE_SIZE 68
#define DM_SPECVERSION 0x030A

#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B5 13
#define DMPAPER_USER 256

#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define DMDUP_SIMPLEX 1

#define DMBIN_AUTO 7

#define DMTT_BITMAP 1
#define DMTT_DOWNLOAD 2
#define DMTT_SUBDEV 3

// ExtDeviceMode modes.
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// DeviceCapabilities indexes.
#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_MINEXTENT 4
#define DC_MAXEXTENT 5
#define DC_BINS 6
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_BINNAMES 12
#define DC_ENUMRESOLUTIONS 13
#define DC_FILEDEPENDENCIES 14
#define DC_TRUETYPE 15
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18

#define DCTT_BITMAP 0x0000001L
#define DCTT_DOWNLOAD 0x0000002L
#define DCTT_SUBDEV 0x0000004L

// The PDF driver's exports, found as a driver library would be found:
// LoadLibrary("TARNPDF.DRV") then GetProcAddress by name. `device_mode` and
// the buffers are DEVMODE records as laid out above. `profile` null means
// WIN.INI. Answers IDOK, the record's size for mode 0, or -1.
int ExtDeviceMode(HWND parent, HINSTANCE driver, BYTE* out_mode, LPCSTR device, LPCSTR port,
                  const BYTE* in_mode, LPCSTR profile, WORD mode);
DWORD DeviceCapabilities(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const BYTE* device_mode);

namespace tarn::printer {

// The PDF printer's names in WIN.INI.
inline constexpr const char* kPdfDevice = "Tarnwick PDF";
inline constexpr const char* kPdfDriver = "TARNPDF";
inline constexpr const char* kPdfPort = "PDF:";

// Registers the PDF driver with GDI (CreateDC/CreateIC with "TARNPDF") and
// as the platform module TARNPDF, and installs the PDF printer in WIN.INI
// when WIN.INI has none. Safe to call more than once.
void RegisterPrinters();

// Writes the PDF printer into [devices], [PrinterPorts] and its own
// section (the output folder) when missing, and makes it the default
// printer when [windows] device= is empty. True when WIN.INI holds it.
bool InstallPdfPrinter();

// The default printer of [windows] device=: device, driver and port,
// separated by commas, blanks after the commas skipped. False when the
// entry is empty or has fewer than two commas.
bool DefaultPrinter(std::string& device, std::string& driver, std::string& port);

// The folder the PDF printer writes into: "Folder" of its WIN.INI section,
// else "Printed" in the Windows directory.
std::string PdfFolder(const std::string& device, const std::string& port);

// The file the PDF printer completed last, under its final name (a name
// already taken gets " (2)" and so on); empty before any.
std::string LastPdfDocument();

}  // namespace tarn::printer
