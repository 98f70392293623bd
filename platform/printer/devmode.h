// The PDF printer's settings and their DEVMODE byte layout (printer.h).
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/printer/printer.h"

#include <cstddef>
#include <string>

namespace tarn::printer {

struct PaperKind {
  int id;
  const char* name;
  int width;   // tenths of a millimetre, portrait
  int length;
};

// The sizes the printer offers, DMPAPER_USER last.
const PaperKind* paper_kinds(size_t& count);
const PaperKind* find_paper(int id);

// Limits of a user-defined paper (tenths of a millimetre) and of copies.
constexpr int kMinExtent = 254;    // one inch
constexpr int kMaxExtent = 12700;  // fifty inches
constexpr int kMaxCopies = 99;
// The resolutions offered (dots per inch, the same on both axes).
constexpr int kResolutions[] = {75, 150, 300, 600};

struct DevMode {
  std::string device;
  int orientation = DMORIENT_PORTRAIT;
  int paper = DMPAPER_LETTER;
  int paper_length = 2794;  // tenths of a millimetre, portrait
  int paper_width = 2159;
  int scale = 100;
  int copies = 1;
  int source = DMBIN_AUTO;
  int dpi = 150;
  int color = DMCOLOR_COLOR;
  int duplex = DMDUP_SIMPLEX;
  int tt_option = DMTT_BITMAP;

  // Page size in device pixels, orientation applied.
  int width_px() const;
  int height_px() const;
};

// The fields a DEVMODE of this driver carries.
constexpr DWORD kDevModeFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                 DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                 DM_YRESOLUTION | DM_TTOPTION;

// The settings kept in WIN.INI (or `profile`) for device and port; defaults
// for what is missing or out of range.
DevMode load_settings(const std::string& device, const std::string& port, const char* profile = nullptr);
bool save_settings(const DevMode& dm, const std::string& port, const char* profile = nullptr);

// Writes the record (DEVMODE_SIZE bytes).
void write_devmode(const DevMode& dm, BYTE* out);
// Takes the fields the record marks in dmFields into `dm`, each checked:
// a value the printer cannot do is left as it was. False when the record
// is not a DEVMODE (its size field below the fields this driver reads).
bool merge_devmode(const BYTE* rec, DevMode& dm);

}  // namespace tarn::printer
