// Faces: the names applications ask for, mapped onto installed font files,
// and the realised fonts (a file at a pixel size) with their metrics and
// cached glyphs.
#pragma once

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tarn::gdi {

// Cell height and internal leading of one size of a raster face.
struct RasterSize {
  int height;
  int internal_leading;
};

struct FaceInfo {
  const char* name;
  bool raster;
  BYTE pitch_family;  // FIXED_PITCH or VARIABLE_PITCH with an FF_ family
  BYTE charset;
  bool bold;          // drawn bold at any weight (System, Fixedsys)
  const char* fc_family;   // asked of fontconfig
  const char* files[4];    // fallback paths: regular, bold, italic, bold italic
  std::vector<RasterSize> sizes;  // raster faces only
  int default_size;               // index into sizes
};

const std::vector<FaceInfo>& face_table();
// The face for a LOGFONT's name (case-insensitive); unknown names by pitch
// and family; never null.
const FaceInfo& face_for(const LOGFONT& lf);
const FaceInfo* find_face(const char* name);
// The LOGFONT of a stock font with the face's default size.
LOGFONT stock_logfont(const char* face);
// The font file for a face and style: the fixed path, else through
// fontconfig; empty when neither exists.
std::string face_file(const FaceInfo& face, bool bold, bool italic);
// Starts fontconfig once, its end registered to run at exit; false when it
// cannot start. Whatever else keeps fontconfig's objects (the PDF text
// layer) starts it first, so that its own release at exit runs before.
bool start_fontconfig();

struct Glyph {
  int advance = 0;          // pixels
  int left = 0, top = 0;    // bitmap offset from the pen position on the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // 0-255 per pixel
};

// A face at one pixel size with its metrics; glyphs made on demand.
class RealFont {
 public:
  ~RealFont();
  const TEXTMETRIC& metrics() const { return tm_; }
  const FaceInfo& face() const { return *face_; }
  const char* face_name() const { return face_->name; }
  const Glyph& glyph(uint8_t ch);
  // The pen's advance, without rendering the glyph when it is not drawn.
  int advance(uint8_t ch);
  int underline_pos() const { return ul_pos_; }    // below the baseline
  int line_thickness() const { return ul_thick_; }
  int strike_pos() const { return so_pos_; }       // above the baseline
  bool underline() const { return tm_.tmUnderlined != 0; }
  bool strike_out() const { return tm_.tmStruckOut != 0; }

 private:
  friend std::shared_ptr<RealFont> realize_font(const LOGFONT& lf, int pixel_height, int pixel_width);
  RealFont() { std::fill(std::begin(advances_), std::end(advances_), kUnmeasured); }
  const FaceInfo* face_ = nullptr;
  void* ft_face_ = nullptr;  // FT_Face
  bool synth_italic_ = false;
  TEXTMETRIC tm_{};
  int ul_pos_ = 1, ul_thick_ = 1, so_pos_ = 3;
  std::unique_ptr<Glyph> glyphs_[256];
  int advances_[256];  // kUnmeasured until asked for
  static constexpr int kUnmeasured = INT_MIN;
  unsigned glyph_index(uint8_t ch) const;
  bool load(uint8_t ch);
  int widest_advance();
};

// A LOGFONT whose height and width are already in device pixels. Fonts are
// cached: equal requests share one RealFont.
std::shared_ptr<RealFont> realize_font(const LOGFONT& lf, int pixel_height, int pixel_width);

}  // namespace tarn::gdi
