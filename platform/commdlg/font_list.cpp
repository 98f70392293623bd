// Faces of the font dialog from the GDI's font enumeration.
#include "platform/commdlg/font_list.h"
#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dos_names.h"

#include <algorithm>

namespace tarn::commdlg {

namespace {

// Gathers the faces of the screen and of a printer into one sorted list. list_faces calls collect
// for the devices the flags name; collect enumerates the families first and then asks again by
// name for the styles and, for raster faces, the sizes. The callbacks get their target through the
// LPARAM and return 1 to go on. Devices are merged by lower-cased name before the flags filter the
// list, since CF_WYSIWYG needs the type bits of both.
struct Collect {
  std::vector<FontFace>* faces;
  UINT device_type;
  int logpix;
};

int CALLBACK on_family(const ENUMLOGFONT* elf, const NEWTEXTMETRIC* tm, int type, LPARAM data) {
  auto* c = reinterpret_cast<Collect*>(data);
  FontFace f;
  f.name = elf->elfLogFont.lfFaceName;
  f.type = static_cast<UINT>(type) | c->device_type;
  f.charset = elf->elfLogFont.lfCharSet;
  f.pitch_family = elf->elfLogFont.lfPitchAndFamily;
  // The text metric's pitch bit is set for a variable pitch.
  f.fixed = !(tm->tmPitchAndFamily & TMPF_FIXED_PITCH);
  f.raster = (type & RASTER_FONTTYPE) != 0;
  f.native_bold = f.raster && elf->elfLogFont.lfWeight >= FW_BOLD;
  c->faces->push_back(f);
  return 1;
}

int CALLBACK on_style(const ENUMLOGFONT* elf, const NEWTEXTMETRIC*, int, LPARAM data) {
  auto* styles = reinterpret_cast<std::vector<std::string>*>(data);
  if (std::find(styles->begin(), styles->end(), elf->elfStyle) == styles->end()) styles->push_back(elf->elfStyle);
  return 1;
}

int CALLBACK on_size(const LOGFONT*, const TEXTMETRIC* tm, int, LPARAM data) {
  auto* c = reinterpret_cast<std::pair<std::vector<int>*, int>*>(data);
  // The character height without internal leading: 20 pixels less 4 at 96 dpi give 16 * 72 / 96 =
  // 12 points.
  int pts = mul_div(tm->tmHeight - tm->tmInternalLeading, 72, c->second);
  if (pts > 0 && std::find(c->first->begin(), c->first->end(), pts) == c->first->end()) c->first->push_back(pts);
  return 1;
}

void collect(HDC dc, UINT device_type, std::vector<FontFace>& out) {
  std::vector<FontFace> faces;
  Collect c{&faces, device_type, GetDeviceCaps(dc, LOGPIXELSY)};
  EnumFontFamilies(dc, nullptr, on_family, reinterpret_cast<LPARAM>(&c));
  // The enumerations below write into f through pointers, so faces must not grow from here on.
  for (FontFace& f : faces) {
    EnumFontFamilies(dc, f.name.c_str(), on_style, reinterpret_cast<LPARAM>(&f.styles));
    if (f.raster) {
      std::pair<std::vector<int>*, int> sizes{&f.points, c.logpix};
      EnumFonts(dc, f.name.c_str(), on_size, reinterpret_cast<LPARAM>(&sizes));
      std::sort(f.points.begin(), f.points.end());
    }
    auto same = std::find_if(out.begin(), out.end(), [&](const FontFace& o) { return lower(o.name) == lower(f.name); });
    // A name already in out gains only type bits; its sizes, styles and character set stay those
    // first collected.
    if (same != out.end()) same->type |= f.type;
    else out.push_back(f);
  }
}

}  // namespace

const std::vector<int>& scalable_points() {
  static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  return sizes;
}

std::vector<FontFace> list_faces(DWORD flags, HDC printer) {
  std::vector<FontFace> faces;
  if (flags & CF_SCREENFONTS) {
    HDC screen = GetDC(0);
    collect(screen, SCREEN_FONTTYPE, faces);
    ReleaseDC(0, screen);
  }
  if ((flags & CF_PRINTERFONTS) && printer) collect(printer, PRINTER_FONTTYPE, faces);
  std::erase_if(faces, [flags](const FontFace& f) {
    // True drops the face; the tests add up, so a face must pass each one whose flag is set.
    if ((flags & CF_TTONLY) && !(f.type & TRUETYPE_FONTTYPE)) return true;
    if ((flags & CF_SCALABLEONLY) && f.raster) return true;
    if ((flags & CF_FIXEDPITCHONLY) && !f.fixed) return true;
    if ((flags & CF_ANSIONLY) && f.charset != ANSI_CHARSET) return true;
    // What the screen shows is what the printer prints: only faces of both.
    if ((flags & CF_WYSIWYG) && (flags & CF_BOTH) == CF_BOTH &&
        (f.type & (SCREEN_FONTTYPE | PRINTER_FONTTYPE)) != (SCREEN_FONTTYPE | PRINTER_FONTTYPE))
      return true;
    return false;
  });
  // The dialog starts with the first face of this order when the caller names none.
  std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return lower(a.name) < lower(b.name); });
  return faces;
}

}  // namespace tarn::commdlg
