/*
 * Lists the faces of the table to an application callback, realising a font for each entry so that
 * the metrics reported are those of realize_font. A null or empty name walks the whole table with
 * one entry for each face offered; a name reports that face's sizes or styles. A callback that
 * returns zero ends the walk, and its last result becomes the function's result.
 */
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/fonts.h"

#include <cstring>

using namespace tarn::gdi;

namespace {

struct Entry {
  LOGFONT lf;
  NEWTEXTMETRIC ntm;
  int type;
  const char* style;
};

LOGFONT logfont_of(const FaceInfo& f, int height, bool bold, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = (bold || f.bold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = f.charset;
  lf.lfOutPrecision = f.raster ? OUT_RASTER_PRECIS : OUT_TT_PRECIS;
  lf.lfPitchAndFamily = f.pitch_family;
  std::strncpy(lf.lfFaceName, f.name, LF_FACESIZE - 1);
  return lf;
}

Entry entry_of(const FaceInfo& f, int height, bool bold, bool italic, const char* style) {
  Entry e{};
  e.lf = logfont_of(f, height, bold, italic);
  // A positive height means cell height to realize_font, so a raster size finds itself again;
  // width 0 keeps natural proportions.
  auto real = realize_font(e.lf, height, 0);
  const TEXTMETRIC& tm = real->metrics();
  // Relies on NEWTEXTMETRIC starting with the same members as TEXTMETRIC. The four ntm members
  // stay zero for raster faces.
  std::memcpy(&e.ntm, &tm, sizeof(TEXTMETRIC));
  // The request is replaced by what was realised, so the LOGFONT and the metrics given to the
  // callback agree.
  e.lf.lfHeight = tm.tmHeight;
  e.lf.lfWidth = tm.tmAveCharWidth;
  if (!f.raster) {
    e.ntm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0) | (!bold && !italic ? NTM_REGULAR : 0);
    e.ntm.ntmSizeEM = 2048;
    e.ntm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    e.ntm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
  }
  e.type = f.raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE;
  e.style = style;
  return e;
}

// The faces a DC offers: printers (driver DCs) print scalable faces only.
bool offered(const DCObj* dc, const FaceInfo& f) { return !(dc && dc->driver && f.raster); }

// Every entry for one face: each size of a raster face, or each style of a
// scalable one (`all_styles`) or just its regular style.
std::vector<Entry> entries_of(const FaceInfo& f, bool all_styles) {
  std::vector<Entry> out;
  if (f.raster) {
    // System and Fixedsys are bold at any weight, hence a style label taken from the face and not
    // from the argument.
    for (const RasterSize& s : f.sizes) out.push_back(entry_of(f, s.height, false, false, f.bold ? "Bold" : "Regular"));
    return out;
  }
  out.push_back(entry_of(f, 16, false, false, "Regular"));
  if (all_styles) {
    out.push_back(entry_of(f, 16, true, false, "Bold"));
    out.push_back(entry_of(f, 16, false, true, "Italic"));
    out.push_back(entry_of(f, 16, true, true, "Bold Italic"));
  }
  return out;
}

}  // namespace

int WINAPI EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !proc) return 0;
  // Stays 1 when no callback runs, as for an unknown face or a raster face on a printer DC.
  int result = 1;
  if (!face || !*face) {
    for (const FaceInfo& f : face_table()) {
      if (!offered(dc, f)) continue;
      const RasterSize* s = f.raster ? &f.sizes[f.default_size] : nullptr;
      Entry e = entry_of(f, s ? s->height : 16, false, false, "Regular");
      result = proc(&e.lf, reinterpret_cast<const TEXTMETRIC*>(&e.ntm), e.type, data);
      if (!result) break;
    }
    return result;
  }
  const FaceInfo* f = find_face(face);
  if (!f || !offered(dc, *f)) return result;
  for (const Entry& e : entries_of(*f, false)) {
    result = proc(&e.lf, reinterpret_cast<const TEXTMETRIC*>(&e.ntm), e.type, data);
    if (!result) break;
  }
  return result;
}

int WINAPI EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC_FAMILY proc, LPARAM data) {
  DCObj* dc = get_dc(hdc);
  if (!dc || !proc) return 0;
  int result = 1;
  auto call = [&](const Entry& e) {
    ENUMLOGFONT elf{};
    elf.elfLogFont = e.lf;
    std::strncpy(elf.elfFullName, e.lf.lfFaceName, LF_FULLFACESIZE - 1);
    // Regular is left out of the full name: Arial alone, but Arial Bold Italic.
    if (std::strcmp(e.style, "Regular") != 0) {
      // The limit of strncat excludes the terminator it adds, hence the extra 1 taken off the room
      // left.
      std::strncat(elf.elfFullName, " ", LF_FULLFACESIZE - 1 - std::strlen(elf.elfFullName));
      std::strncat(elf.elfFullName, e.style, LF_FULLFACESIZE - 1 - std::strlen(elf.elfFullName));
    }
    std::strncpy(elf.elfStyle, e.style, LF_FACESIZE - 1);
    result = proc(&elf, &e.ntm, e.type, data);
    return result != 0;
  };
  if (!family || !*family) {
    for (const FaceInfo& f : face_table()) {
      if (!offered(dc, f)) continue;
      const RasterSize* s = f.raster ? &f.sizes[f.default_size] : nullptr;
      if (!call(entry_of(f, s ? s->height : 16, false, false, f.bold ? "Bold" : "Regular"))) break;
    }
    return result;
  }
  const FaceInfo* f = find_face(family);
  if (!f || !offered(dc, *f)) return result;
  for (const Entry& e : entries_of(*f, true))
    if (!call(e)) break;
  return result;
}
