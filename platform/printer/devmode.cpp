/*
 * Holds a printer's settings in three forms and converts between them: the DevMode structure, a
 * fixed-layout byte record, and keys in a profile section named after device and port.
 * load_settings starts from DevMode's defaults and takes over stored values that pass their
 * checks; merge_devmode lays a caller's record over existing settings in the same way, field by
 * field. write_devmode and save_settings go the other way. The paper table ties a paper's id to
 * its extents, and both readers keep the two in agreement.
 */
#include "platform/printer/devmode.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/profile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tarn::printer {

namespace {

// Extents are upright, in tenths of a millimetre: Letter's 2159 is 215.9 mm. The user entry has
// zero extents, so callers test for its id before copying any.
const PaperKind kPapers[] = {
    {DMPAPER_LETTER, "Letter 8 1/2 x 11 in", 2159, 2794},
    {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in", 2159, 3556},
    {DMPAPER_EXECUTIVE, "Executive 7 1/4 x 10 1/2 in", 1842, 2667},
    {DMPAPER_A3, "A3 297 x 420 mm", 2970, 4200},
    {DMPAPER_A4, "A4 210 x 297 mm", 2100, 2970},
    {DMPAPER_A5, "A5 148 x 210 mm", 1480, 2100},
    {DMPAPER_B5, "B5 182 x 257 mm", 1820, 2570},
    {DMPAPER_USER, "User Defined", 0, 0},
};

// Tenths of a millimetre to pixels at dpi, to nearest.
int to_px(int tenths_mm, int dpi) { return static_cast<int>((static_cast<long long>(tenths_mm) * dpi + 127) / 254); }

bool known_dpi(int dpi) { return std::find(std::begin(kResolutions), std::end(kResolutions), dpi) != std::end(kResolutions); }

// Turns a symbolic quality into dots per inch and passes a listed resolution through; 0 means the
// value is not offered.
int quality_dpi(int q) {
  switch (q) {
    case DMRES_DRAFT: return 75;
    case DMRES_LOW: return 150;
    case DMRES_MEDIUM: return 300;
    case DMRES_HIGH: return 600;
    default: return known_dpi(q) ? q : 0;
  }
}

bool in_extent(int v) { return v >= kMinExtent && v <= kMaxExtent; }

std::string section_of(const std::string& device, const std::string& port) { return device + "," + port; }

int read_int(const std::string& sec, const char* key, int def, const char* profile) {
  UINT v = profile ? GetPrivateProfileInt(sec.c_str(), key, def, profile) : GetProfileInt(sec.c_str(), key, def);
  // The cast brings back the sign of a 16-bit value: 65535 is read as -1.
  return static_cast<int16_t>(v);
}

bool write_int(const std::string& sec, const char* key, int v, const char* profile) {
  std::string s = std::to_string(v);
  return profile ? WritePrivateProfileString(sec.c_str(), key, s.c_str(), profile)
                 : WriteProfileString(sec.c_str(), key, s.c_str());
}

}  // namespace

const PaperKind* paper_kinds(size_t& count) {
  count = std::size(kPapers);
  return kPapers;
}

// Null for an unknown id; otherwise a pointer into the static table, which the caller must not
// free.
const PaperKind* find_paper(int id) {
  for (const PaperKind& p : kPapers)
    if (p.id == id) return &p;
  return nullptr;
}

// Paper extents stay upright in the structure and are swapped only here and in height_px. A4 at
// 300 dpi is (2100 * 300 + 127) / 254 = 2480 pixels wide upright, and 3508 in landscape.
int DevMode::width_px() const {
  return to_px(orientation == DMORIENT_LANDSCAPE ? paper_length : paper_width, dpi);
}
int DevMode::height_px() const {
  return to_px(orientation == DMORIENT_LANDSCAPE ? paper_width : paper_length, dpi);
}

void write_devmode(const DevMode& dm, BYTE* out) {
  // out must hold DEVMODE_SIZE bytes. Clearing them first also ends the device name, which is cut
  // to leave room for its zero.
  std::memset(out, 0, DEVMODE_SIZE);
  std::memcpy(out, dm.device.data(), std::min<size_t>(dm.device.size(), CCHDEVICENAME - 1));
  put16(out + 32, DM_SPECVERSION);
  put16(out + 34, 0x0100);
  put16(out + 36, DEVMODE_SIZE);
  put16(out + 38, 0);
  put32(out + 40, kDevModeFields);
  put16(out + 44, static_cast<uint16_t>(dm.orientation));
  put16(out + 46, static_cast<uint16_t>(dm.paper));
  put16(out + 48, static_cast<uint16_t>(dm.paper_length));
  put16(out + 50, static_cast<uint16_t>(dm.paper_width));
  put16(out + 52, static_cast<uint16_t>(dm.scale));
  put16(out + 54, static_cast<uint16_t>(dm.copies));
  put16(out + 56, static_cast<uint16_t>(dm.source));
  put16(out + 58, static_cast<uint16_t>(dm.dpi));
  put16(out + 60, static_cast<uint16_t>(dm.color));
  put16(out + 62, static_cast<uint16_t>(dm.duplex));
  // The resolution goes out twice, as print quality at 58 and as y resolution here, so
  // merge_devmode accepts the pair when the record comes back.
  put16(out + 64, static_cast<uint16_t>(dm.dpi));
  put16(out + 66, static_cast<uint16_t>(dm.tt_option));
}

// False, with dm untouched, when the record is too short to hold its field mask (bytes 40 to 43).
// After that an unacceptable value is skipped on its own and the answer is still true. The caller
// must have as many bytes readable as the record's size word claims, up to DEVMODE_SIZE, and at
// least the size word itself.
bool merge_devmode(const BYTE* rec, DevMode& dm) {
  int size = get16(rec + 36);
  if (size < 44) return false;
  size = std::min(size, DEVMODE_SIZE);
  DWORD fields = get32(rec + 40);
  // A field counts only when the record is long enough to hold it.
  auto has = [&](DWORD bit, int off) { return (fields & bit) && off + 2 <= size; };
  // Read as signed, because symbolic print qualities are negative.
  auto val = [&](int off) { return static_cast<int>(gets16(rec + off)); };

  if (has(DM_ORIENTATION, 44) && (val(44) == DMORIENT_PORTRAIT || val(44) == DMORIENT_LANDSCAPE))
    dm.orientation = val(44);
  // A named size brings both its extents along. The user size keeps those already in dm until
  // explicit ones replace them, and an unknown id changes nothing.
  if (has(DM_PAPERSIZE, 46)) {
    const PaperKind* p = find_paper(val(46));
    if (p && p->id != DMPAPER_USER) {
      dm.paper = p->id;
      dm.paper_width = p->width;
      dm.paper_length = p->length;
    } else if (p) {
      dm.paper = DMPAPER_USER;
    }
  }
  // Explicit extents override the named size.
  if (has(DM_PAPERLENGTH, 48) && in_extent(val(48))) dm.paper_length = val(48);
  if (has(DM_PAPERWIDTH, 50) && in_extent(val(50))) dm.paper_width = val(50);
  // A named paper must match its table extents: A4 given an explicit length of 2000 becomes a user
  // size of 2100 by 2000. The reverse is not done, so a user size that equals A4 stays a user
  // size.
  if (dm.paper != DMPAPER_USER) {
    const PaperKind* p = find_paper(dm.paper);
    if (!p || p->width != dm.paper_width || p->length != dm.paper_length) dm.paper = DMPAPER_USER;
  }
  if (has(DM_SCALE, 52) && val(52) >= 10 && val(52) <= 400) dm.scale = val(52);
  if (has(DM_COPIES, 54) && val(54) >= 1 && val(54) <= kMaxCopies) dm.copies = val(54);
  if (has(DM_DEFAULTSOURCE, 56) && val(56) == DMBIN_AUTO) dm.source = val(56);
  if (has(DM_PRINTQUALITY, 58)) {
    // Quality 300 with y resolution 600 leaves dpi as it was, while a negative symbolic quality is
    // taken whatever y says.
    int q = quality_dpi(val(58));
    // A y resolution other than x is not offered: the pair is refused.
    bool y_ok = !has(DM_YRESOLUTION, 64) || val(64) == q || val(58) < 0;
    if (q && y_ok) dm.dpi = q;
  }
  if (has(DM_COLOR, 60) && (val(60) == DMCOLOR_MONOCHROME || val(60) == DMCOLOR_COLOR)) dm.color = val(60);
  if (has(DM_DUPLEX, 62) && val(62) == DMDUP_SIMPLEX) dm.duplex = val(62);
  if (has(DM_TTOPTION, 66) && val(66) >= DMTT_BITMAP && val(66) <= DMTT_SUBDEV) dm.tt_option = val(66);
  return true;
}

// A null profile means WIN.INI. Each single setting is read with its current value as default, so
// a missing key changes nothing.
DevMode load_settings(const std::string& device, const std::string& port, const char* profile) {
  DevMode dm;
  dm.device = device;
  std::string sec = section_of(device, port);
  int orient = read_int(sec, "Orientation", dm.orientation, profile);
  if (orient == DMORIENT_PORTRAIT || orient == DMORIENT_LANDSCAPE) dm.orientation = orient;
  int paper = read_int(sec, "PaperSize", dm.paper, profile);
  if (const PaperKind* p = find_paper(paper)) {
    if (p->id == DMPAPER_USER) {
      int l = read_int(sec, "PaperLength", 0, profile), w = read_int(sec, "PaperWidth", 0, profile);
      // Both extents must pass, or the whole paper choice is dropped; a size is not taken by
      // halves.
      if (in_extent(l) && in_extent(w)) dm.paper = p->id, dm.paper_length = l, dm.paper_width = w;
    } else {
      // Stored extents are ignored for a named paper; the table's are used.
      dm.paper = p->id, dm.paper_length = p->length, dm.paper_width = p->width;
    }
  }
  int copies = read_int(sec, "Copies", dm.copies, profile);
  if (copies >= 1 && copies <= kMaxCopies) dm.copies = copies;
  int dpi = read_int(sec, "Resolution", dm.dpi, profile);
  // Only listed resolutions count here; symbolic qualities are not translated as they are in
  // merge_devmode.
  if (known_dpi(dpi)) dm.dpi = dpi;
  int color = read_int(sec, "Color", dm.color, profile);
  if (color == DMCOLOR_MONOCHROME || color == DMCOLOR_COLOR) dm.color = color;
  int scale = read_int(sec, "Scale", dm.scale, profile);
  if (scale >= 10 && scale <= 400) dm.scale = scale;
  return dm;
}

// Writing stops at the first key that fails, and keys written before it stay. Source, duplex and
// the TrueType option are not stored, so load_settings gives them their defaults.
bool save_settings(const DevMode& dm, const std::string& port, const char* profile) {
  std::string sec = section_of(dm.device, port);
  bool ok = write_int(sec, "Orientation", dm.orientation, profile) && write_int(sec, "PaperSize", dm.paper, profile) &&
            write_int(sec, "PaperLength", dm.paper_length, profile) &&
            write_int(sec, "PaperWidth", dm.paper_width, profile) && write_int(sec, "Copies", dm.copies, profile) &&
            write_int(sec, "Resolution", dm.dpi, profile) && write_int(sec, "Color", dm.color, profile) &&
            write_int(sec, "Scale", dm.scale, profile);
  return ok;
}

}  // namespace tarn::printer
