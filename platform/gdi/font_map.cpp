/*
 * Maps the font names applications ask for onto a fixed table of faces, and a face with a style
 * onto a font file. A LOGFONT goes through face_for, which picks a row by name or else by family
 * and pitch; face_file turns a row into a path, from the row's own files or from fontconfig, and
 * remembers the answer. Rows are handed out as pointers and references into one static const
 * table, so they stay valid while the program runs.
 */
#include "platform/gdi/fonts.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <sys/stat.h>

#include "platform/gdi/fontconfig_calls.h"

namespace tarn::gdi {

namespace {

#define DEJAVU "/usr/share/fonts/truetype/dejavu/"
#define LIBERATION "/usr/share/fonts/truetype/liberation/"

const std::vector<RasterSize> kSansSizes = {{13, 2}, {16, 3}, {20, 4}, {24, 5}, {29, 5}, {37, 5}};
const std::vector<RasterSize> kSerifSizes = {{13, 2}, {16, 3}, {19, 3}, {21, 2}, {27, 3}, {35, 3}};

}  // namespace

const std::vector<FaceInfo>& face_table() {
  // The rows System, Fixedsys, Arial, Times New Roman and Courier New must stay: face_for and
  // stock_logfont look them up by name and use the result without a null check. System and
  // Fixedsys list their bold files in the regular slots too, so they remain bold even when
  // face_file falls back to slot 0.
  static const std::vector<FaceInfo> faces = {
      {"System", true, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, true, "Liberation Sans",
       {LIBERATION "LiberationSans-Bold.ttf", LIBERATION "LiberationSans-Bold.ttf",
        LIBERATION "LiberationSans-BoldItalic.ttf", LIBERATION "LiberationSans-BoldItalic.ttf"},
       {{16, 3}}, 0},
      {"Fixedsys", true, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, true, "DejaVu Sans Mono",
       {DEJAVU "DejaVuSansMono-Bold.ttf", DEJAVU "DejaVuSansMono-Bold.ttf", DEJAVU "DejaVuSansMono-BoldOblique.ttf",
        DEJAVU "DejaVuSansMono-BoldOblique.ttf"},
       {{15, 0}}, 0},
      {"Terminal", true, FIXED_PITCH | FF_MODERN, OEM_CHARSET, false, "DejaVu Sans Mono",
       {DEJAVU "DejaVuSansMono.ttf", DEJAVU "DejaVuSansMono-Bold.ttf", DEJAVU "DejaVuSansMono-Oblique.ttf",
        DEJAVU "DejaVuSansMono-BoldOblique.ttf"},
       {{8, 0}, {12, 0}, {16, 0}}, 1},
      {"MS Sans Serif", true, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, false, "Liberation Sans",
       {LIBERATION "LiberationSans-Regular.ttf", LIBERATION "LiberationSans-Bold.ttf",
        LIBERATION "LiberationSans-Italic.ttf", LIBERATION "LiberationSans-BoldItalic.ttf"},
       kSansSizes, 0},
      {"Helv", true, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, false, "Liberation Sans",
       {LIBERATION "LiberationSans-Regular.ttf", LIBERATION "LiberationSans-Bold.ttf",
        LIBERATION "LiberationSans-Italic.ttf", LIBERATION "LiberationSans-BoldItalic.ttf"},
       kSansSizes, 0},
      {"Courier", true, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, false, "Liberation Mono",
       {LIBERATION "LiberationMono-Regular.ttf", LIBERATION "LiberationMono-Bold.ttf",
        LIBERATION "LiberationMono-Italic.ttf", LIBERATION "LiberationMono-BoldItalic.ttf"},
       {{13, 0}, {16, 0}, {20, 0}}, 0},
      {"MS Serif", true, VARIABLE_PITCH | FF_ROMAN, ANSI_CHARSET, false, "Liberation Serif",
       {LIBERATION "LiberationSerif-Regular.ttf", LIBERATION "LiberationSerif-Bold.ttf",
        LIBERATION "LiberationSerif-Italic.ttf", LIBERATION "LiberationSerif-BoldItalic.ttf"},
       kSerifSizes, 0},
      {"Tms Rmn", true, VARIABLE_PITCH | FF_ROMAN, ANSI_CHARSET, false, "Liberation Serif",
       {LIBERATION "LiberationSerif-Regular.ttf", LIBERATION "LiberationSerif-Bold.ttf",
        LIBERATION "LiberationSerif-Italic.ttf", LIBERATION "LiberationSerif-BoldItalic.ttf"},
       kSerifSizes, 0},
      {"Arial", false, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, false, "Liberation Sans",
       {LIBERATION "LiberationSans-Regular.ttf", LIBERATION "LiberationSans-Bold.ttf",
        LIBERATION "LiberationSans-Italic.ttf", LIBERATION "LiberationSans-BoldItalic.ttf"},
       {}, 0},
      {"Times New Roman", false, VARIABLE_PITCH | FF_ROMAN, ANSI_CHARSET, false, "Liberation Serif",
       {LIBERATION "LiberationSerif-Regular.ttf", LIBERATION "LiberationSerif-Bold.ttf",
        LIBERATION "LiberationSerif-Italic.ttf", LIBERATION "LiberationSerif-BoldItalic.ttf"},
       {}, 0},
      {"Courier New", false, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, false, "Liberation Mono",
       {LIBERATION "LiberationMono-Regular.ttf", LIBERATION "LiberationMono-Bold.ttf",
        LIBERATION "LiberationMono-Italic.ttf", LIBERATION "LiberationMono-BoldItalic.ttf"},
       {}, 0},
  };
  return faces;
}

const FaceInfo* find_face(const char* name) {
  if (!name) return nullptr;
  for (const FaceInfo& f : face_table())
    if (strcasecmp(f.name, name) == 0) return &f;
  return nullptr;
}

const FaceInfo& face_for(const LOGFONT& lf) {
  char name[LF_FACESIZE + 1];
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  // A name may fill all LF_FACESIZE bytes without a terminator; the extra byte ends it for the
  // string compares.
  name[LF_FACESIZE] = 0;
  int family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 0x03;
  if (const FaceInfo* f = find_face(name)) {
    // The system face asked for with a fixed pitch is its fixed sibling.
    if (pitch == FIXED_PITCH && strcasecmp(name, "System") == 0) return *find_face("Fixedsys");
    return *f;
  }
  // Roman is tested before pitch, so an unknown name with FF_ROMAN and FIXED_PITCH gives Times New
  // Roman. System is picked only when name, family and height are all unset and the pitch is not
  // fixed: an empty name with height 20 gives Arial.
  const char* pick = "Arial";
  if (family == FF_ROMAN) pick = "Times New Roman";
  else if (family == FF_MODERN || pitch == FIXED_PITCH) pick = "Courier New";
  else if (!name[0] && family == FF_DONTCARE && lf.lfHeight == 0) pick = "System";
  return *find_face(pick);
}

LOGFONT stock_logfont(const char* face) {
  LOGFONT lf{};
  const FaceInfo* f = find_face(face);
  if (!f) f = find_face("System");
  // A raster face takes the height at its default index: Terminal has index 1 in 8, 12, 16 and so
  // gives 12. Scalable rows have an empty size list, which must not be indexed, and get 16.
  lf.lfHeight = f->raster ? f->sizes[f->default_size].height : 16;
  lf.lfWeight = f->bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = f->charset;
  lf.lfPitchAndFamily = f->pitch_family;
  std::strncpy(lf.lfFaceName, f->name, LF_FACESIZE - 1);
  return lf;
}

namespace {

bool file_exists(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool start_fontconfig() {
  // The static runs the lambda once and keeps a failure as well, so a failed start is not tried
  // again. Fini is registered only after Init has succeeded.
  static bool ok = [] {
    const FcCalls* fc = open_fontconfig();
    if (!fc || !fc->Init()) return false;
    std::atexit(fc->Fini);
    return true;
  }();
  return ok;
}

namespace {

std::string fontconfig_file(const char* family, bool bold, bool italic) {
  if (!start_fontconfig()) return {};
  const FcCalls& fc = *open_fontconfig();
  FcPattern* pat = fc.PatternCreate();
  fc.PatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  fc.PatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.PatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.PatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FontMatch needs both substitutions done first: the configuration's rules, then defaults for
  // whatever is still unset.
  fc.ConfigSubstitute(nullptr, pat, FcMatchPattern);
  fc.DefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = fc.FontMatch(nullptr, pat, &res);
  std::string out;
  if (match) {
    // Both strings belong to match, so the path has to be copied into out before match is
    // destroyed. Weights from FC_WEIGHT_BOLD up count as bold and any slant but roman as italic,
    // so an oblique file satisfies an italic request.
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int weight = 0, slant = 0;
    // Only the family asked for: fontconfig would answer with any font.
    if (fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        fc.PatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(fam), family) == 0 &&
        fc.PatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
        fc.PatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
        (weight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == italic)
      out = reinterpret_cast<const char*>(file);
    fc.PatternDestroy(match);
  }
  fc.PatternDestroy(pat);
  return out;
}

}  // namespace

std::string face_file(const FaceInfo& face, bool bold, bool italic) {
  // Applied before the key is built, so System asked for as regular and as bold shares the entry
  // "System/b".
  bold = bold || face.bold;
  static std::map<std::string, std::string> cache;
  std::string key = std::string(face.name) + (bold ? "/b" : "/") + (italic ? "i" : "");
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The face's own file where it is installed: asking fontconfig first
  // costs its whole start (reading every configuration file) on each run.
  int idx = (bold ? 1 : 0) + (italic ? 2 : 0);
  // The first path found wins: the exact style from the row, then from fontconfig, then the
  // regular style from each in turn. Bold italic is slot 1 + 2 = 3. A missing style thus gives the
  // regular file, not nothing.
  std::string path;
  if (file_exists(face.files[idx])) path = face.files[idx];
  if (path.empty()) path = fontconfig_file(face.fc_family, bold, italic);
  if (path.empty() && file_exists(face.files[0])) path = face.files[0];
  if (path.empty()) path = fontconfig_file(face.fc_family, false, false);
  // An empty path is cached too: a face without a file costs the search once, and a font installed
  // meanwhile goes unnoticed.
  cache[key] = path;
  return path;
}

}  // namespace tarn::gdi
