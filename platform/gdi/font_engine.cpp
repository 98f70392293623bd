/*
 * Turns a LOGFONT request into a RealFont backed by a FreeType face, with its TEXTMETRIC filled
 * in, and serves character advances and coverage bitmaps from it. realize_font picks the face
 * file, looks in a process-wide cache and, on a miss, opens and sizes the face before measuring
 * anything. Advances and glyphs are then loaded on first use and kept in the font. Each load
 * overwrites the face's single glyph slot, so results are copied out at once. A font whose file
 * cannot be opened still gets metrics, but its characters have no width.
 */
#include "platform/gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include "platform/kernel/code_page.h"

namespace tarn::gdi {

namespace {

// Outlines are never hinted and embedded bitmaps never used, so that every
// machine lays text out alike.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Started on first use and never shut down, so faces held by the cache can still be closed at
// exit. Null if FreeType fails to start, in which case fonts are made without a face.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// ANSI code page 1252 to Unicode.
uint32_t unicode_of(uint8_t ch) { return tarn::code_page::AnsiToUnicode(ch); }

// The OEM code page 437, upper half, to Unicode.
constexpr uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Only the upper half differs for OEM: 0x82 reads kOemHigh[2], which is 0x00E9. Lower codes take
// the ANSI route.
uint32_t unicode_of(uint8_t ch, BYTE charset) {
  if (charset == OEM_CHARSET && ch >= 0x80) return kOemHigh[ch - 0x80];
  return unicode_of(ch);
}

// Rounds 64ths of a pixel to whole pixels, halves upward: 95 gives 1 and 96 gives 2.
int round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

using Key = std::tuple<std::string, int, int, bool, bool, int, int, std::string>;

// Entries are not removed here, so a realized font and its open face last until exit.
std::map<Key, std::shared_ptr<RealFont>>& cache() {
  static std::map<Key, std::shared_ptr<RealFont>> c;
  return c;
}

// The size of a raster face that a request gets: the largest not above it
// (by character height for a negative request, cell height otherwise), else
// the smallest.
const RasterSize& pick_raster_size(const FaceInfo& f, int request) {
  // Needs a face with at least one size and a valid default_size.
  if (request == 0) return f.sizes[f.default_size];
  const RasterSize* best = nullptr;
  for (const RasterSize& s : f.sizes) {
    // A size of height 16 with internal leading 4 satisfies a request of -12, but a positive
    // request must be at least 16 to get it.
    int v = request < 0 ? s.height - s.internal_leading : s.height;
    if (v <= std::abs(request) && (!best || s.height > best->height)) best = &s;
  }
  // The fallback relies on the sizes being listed smallest first.
  return best ? *best : f.sizes.front();
}

}  // namespace

RealFont::~RealFont() {
  if (ft_face_) FT_Done_Face(static_cast<FT_Face>(ft_face_));
}

// Control characters map to glyph 0, the font's missing glyph, as do characters the face lacks.
// The face must not be null; callers check that first.
unsigned RealFont::glyph_index(uint8_t ch) const {
  uint32_t cp = unicode_of(ch, face_->charset);
  return cp >= 0x20 ? FT_Get_Char_Index(static_cast<FT_Face>(ft_face_), cp) : 0;
}

// Loads the character's outline into the face's glyph slot.
bool RealFont::load(uint8_t ch) {
  auto face = static_cast<FT_Face>(ft_face_);
  if (!face) return false;
  return FT_Load_Glyph(face, glyph_index(ch), kLoadFlags) == 0;
}

// The widest advance from 0x20 to 0xFF without loading every outline. A
// loaded advance is the scaled design advance give or take a 64th of a
// pixel (its phantom points are scaled apart), so a character whose scaled
// design advance is more than four 64ths short of the widest one's cannot
// round wider than it: only the others are loaded. A character whose design
// advance cannot be read is loaded as well.
int RealFont::widest_advance() {
  auto face = static_cast<FT_Face>(ft_face_);
  int widest = 0;
  if (!face || !face->size) {
    for (int ch = 0x20; ch <= 0xFF; ++ch) widest = std::max(widest, advance(static_cast<uint8_t>(ch)));
    return widest;
  }
  // Valid only once the pixel size is set, since the scale turns design units into 64ths of a
  // pixel.
  FT_Fixed x_scale = face->size->metrics.x_scale;
  FT_Pos scaled[256];
  FT_Pos most = 0;
  // The flag for unscaled loading makes FreeType report design units; -1 marks an advance that
  // could not be read.
  for (int ch = 0x20; ch <= 0xFF; ++ch) {
    FT_Fixed units = 0;
    if (FT_Get_Advance(face, glyph_index(static_cast<uint8_t>(ch)), kLoadFlags | FT_LOAD_NO_SCALE, &units) != 0)
      scaled[ch] = -1;
    else
      most = std::max(most, scaled[ch] = FT_MulFix(units, x_scale));
  }
  // If the widest is 640 (10 pixels), only characters scaled to 636 or more are loaded, along with
  // the unreadable ones.
  for (int ch = 0x20; ch <= 0xFF; ++ch)
    if (scaled[ch] < 0 || scaled[ch] + 4 >= most)
      widest = std::max(widest, advance(static_cast<uint8_t>(ch)));
  return widest;
}

// Uses a finished glyph's advance if there is one, otherwise loads the outline without rendering
// it. A failed load is remembered as 0 and not tried again.
int RealFont::advance(uint8_t ch) {
  if (glyphs_[ch]) return glyphs_[ch]->advance;
  int& a = advances_[ch];
  if (a == kUnmeasured) a = load(ch) ? round26(static_cast<FT_Face>(ft_face_)->glyph->advance.x) : 0;
  return a;
}

// The slot is filled before loading, so a failed character keeps an empty glyph and later calls
// return it at once. The reference stays good as long as the font lives.
const Glyph& RealFont::glyph(uint8_t ch) {
  std::unique_ptr<Glyph>& slot = glyphs_[ch];
  if (slot) return *slot;
  slot = std::make_unique<Glyph>();
  if (!load(ch)) return *slot;
  FT_GlyphSlot g = static_cast<FT_Face>(ft_face_)->glyph;
  if (synth_italic_) {
    // Slants the outline by about 0.21 pixels for each pixel of height, so a point 10 pixels up
    // moves right by about 2. It has to happen before rendering, and it leaves the advance as it
    // was, in agreement with advance().
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&g->outline, &shear);
  }
  slot->advance = round26(g->advance.x);
  if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bm = g->bitmap;
    slot->left = g->bitmap_left;
    slot->top = g->bitmap_top;
    slot->width = static_cast<int>(bm.width);
    slot->height = static_cast<int>(bm.rows);
    slot->coverage.resize(static_cast<size_t>(slot->width) * slot->height);
    // FreeType rows are pitch bytes apart, which may exceed the width; copying row by row packs
    // them tightly.
    for (int y = 0; y < slot->height; ++y)
      std::memcpy(slot->coverage.data() + static_cast<size_t>(y) * slot->width, bm.buffer + y * bm.pitch,
                  slot->width);
  }
  return *slot;
}

std::shared_ptr<RealFont> realize_font(const LOGFONT& lf, int pixel_height, int pixel_width) {
  const FaceInfo& f = face_for(lf);
  bool bold = f.bold || lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  std::string path = face_file(f, bold, italic);
  const RasterSize* rs = f.raster ? &pick_raster_size(f, pixel_height) : nullptr;
  if (rs) pixel_width = 0;  // raster faces come in their own widths
  // Raster requests are keyed by the size picked, so different requests that land on the same size
  // share one font. The face name is included because the font keeps a pointer to its own
  // FaceInfo, even if two faces use the same file.
  Key key{path, rs ? rs->height : pixel_height, pixel_width, bold, italic, lf.lfUnderline ? 1 : 0,
          lf.lfStrikeOut ? 1 : 0, f.name};
  auto& c = cache();
  if (auto it = c.find(key); it != c.end())
    return it->second;

  std::shared_ptr<RealFont> font(new RealFont());
  font->face_ = &f;
  FT_Face face = nullptr;
  if (!path.empty() && library() && FT_New_Face(library(), path.c_str(), 0, &face) != 0) face = nullptr;
  font->ft_face_ = face;
  TEXTMETRIC& tm = font->tm_;
  // Without a face or its tables, nominal proportions stand in: ascent 0.9 and descent 0.2 of the
  // em.
  int upem = face ? face->units_per_EM : 2048;
  const TT_OS2* os2 = face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
  const TT_HoriHeader* hhea = face ? static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)) : nullptr;
  double win_asc = os2 ? os2->usWinAscent : upem * 0.9;
  double win_desc = os2 ? os2->usWinDescent : upem * 0.2;

  int em;
  if (rs) {
    em = rs->height - rs->internal_leading;
    tm.tmHeight = rs->height;
    // The cell height is fixed, so the ascent takes its proportional share and the descent the
    // remainder; the two always add up to it.
    tm.tmAscent = static_cast<int>(std::lround(rs->height * win_asc / (win_asc + win_desc)));
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = rs->internal_leading;
    tm.tmExternalLeading = 0;
  } else {
    int h = pixel_height;
    if (h == 0) h = 16;
    // A negative height is the em itself, a positive one the whole cell. With the fallback
    // proportions, 22 gives em 20, ascent 18, descent 4 and internal leading 2, the same as a
    // request of -20.
    em = h < 0 ? -h : static_cast<int>(std::lround(h * upem / (win_asc + win_desc)));
    em = std::max(em, 1);
    tm.tmAscent = static_cast<int>(std::lround(win_asc * em / upem));
    tm.tmDescent = static_cast<int>(std::lround(win_desc * em / upem));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    double ext = 0;
    if (hhea) ext = hhea->Line_Gap - ((win_asc + win_desc) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(ext * em / upem)));
  }
  double avg_units = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2.0;
  int em_x = em;
  // Stretches only the horizontal em: if the average character is 20 wide at em 40, a requested
  // width of 10 gives em_x 20.
  if (pixel_width > 0) em_x = std::max(1, static_cast<int>(std::lround(em * pixel_width / (avg_units * em / upem))));
  // Has to come before the measuring below, which reads advances at this size.
  if (face) FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(em_x), static_cast<FT_UInt>(em));
  // Slant is added only when the file opened is not already italic.
  font->synth_italic_ = italic && face && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

  tm.tmMaxCharWidth = font->widest_advance();
  tm.tmAveCharWidth = rs ? font->advance('x') : static_cast<int>(std::lround(avg_units * em_x / upem));
  tm.tmWeight = bold ? FW_BOLD : FW_NORMAL;
  tm.tmItalic = italic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x80;
  tm.tmBreakChar = 0x20;
  // Keeps the family bits only; the pitch bits are rebuilt because TEXTMETRIC encodes them
  // differently.
  BYTE pf = f.pitch_family & 0xF0;
  if ((f.pitch_family & 0x03) != FIXED_PITCH) pf |= TMPF_FIXED_PITCH;  // set means variable
  if (!f.raster) pf |= TMPF_VECTOR | TMPF_TRUETYPE;
  tm.tmPitchAndFamily = pf;
  tm.tmCharSet = f.charset;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;

  font->ul_thick_ = std::max(1, static_cast<int>(std::lround(em / 14.0)));
  // Keeps the underline within the descent where there is room: em 20 with descent 4 gives
  // thickness 1 and position 3. A very small descent still yields 1.
  font->ul_pos_ = std::max(1, std::min(tm.tmDescent - font->ul_thick_, static_cast<int>(std::lround(em / 10.0)) + 1));
  font->so_pos_ = std::max(1, static_cast<int>(std::lround(tm.tmAscent * 0.3)));
  c[key] = font;
  return font;
}

}  // namespace tarn::gdi
