/*
 * Prints by drawing into a page-sized pixmap and handing finished pages to PdfWriter. GDI asks the
 * driver's capabilities, draws on its surface and sends it printer escapes: STARTDOC opens the
 * job, NEWFRAME or a round of NEXTBAND calls writes a page, ENDDOC publishes the file. Texts drawn
 * meanwhile are collected beside the pixels and go out with their page. A refused or failed page
 * leaves the job aborted until ENDDOC or ABORTDOC resets it.
 */
#include "platform/printer/pdf_driver.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/windows_dir.h"
#include "platform/printer/devmode.h"
#include "platform/printer/pdf_writer.h"
#include "platform/printer/printer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tarn::printer {

namespace {

constexpr int kMaxBands = 64;

// One path shared by all printers of the program; empty until a document with pages is finished.
std::string& last_document() {
  static std::string path;
  return path;
}

// Must list the same codes as the cases of escape(), since QUERYESCSUPPORT answers from this table
// alone.
const int kEscapes[] = {NEWFRAME,        ABORTDOC,          NEXTBAND,          DRAFTMODE,    QUERYESCSUPPORT,
                        SETABORTPROC,    STARTDOC,          ENDDOC,            GETPHYSPAGESIZE, GETPRINTINGOFFSET,
                        GETSCALINGFACTOR, SETCOPYCOUNT};

// An escape's integer input: 16 bits when two bytes are given.
bool read_int(int in_size, const void* in, int& v) {
  if (!in) return false;
  if (in_size == 2) v = static_cast<int16_t>(get16(in));
  else if (in_size >= static_cast<int>(sizeof(int))) std::memcpy(&v, in, sizeof v);
  else return false;
  return true;
}

// A document name as a file name: no folders, no characters that paths
// or shells treat specially, not empty, not hidden.
std::string file_stem(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || std::strchr("/\\:*?\"<>|", c)) c = '_';
  // Trimming follows the replacement, so " ../a. " becomes "_a"; a name of dots and spaces alone
  // ends as "Document".
  size_t b = name.find_first_not_of(" ."), e = name.find_last_not_of(" .");
  name = b == std::string::npos ? "" : name.substr(b, e - b + 1);
  if (name.size() > 100) name.resize(100);
  return name.empty() ? "Document" : name;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

std::string unique_path(const std::string& folder, const std::string& stem) {
  std::string p = folder + "/" + stem + ".pdf";
  // The writer creates the ".part" file exclusively and fails if it exists, so that name counts as
  // taken too: with "Report.pdf.part" present the answer is "Report (2).pdf". Nothing is reserved
  // here.
  for (int i = 2; exists(p) || exists(p + ".part"); ++i) p = folder + "/" + stem + " (" + std::to_string(i) + ").pdf";
  return p;
}

class PdfPrinter : public gdi::DeviceDriver {
 public:
  PdfPrinter(const DevMode& dm, const std::string& port, bool info_only) : dm_(dm), port_(port) {
    std::string sec = dm.device + "," + port;
    // The 16-bit cast makes a stored 65535 count as -1, which clamps to 1 band.
    bands_ = std::clamp(static_cast<int>(static_cast<int16_t>(GetProfileInt(sec.c_str(), "Bands", 1))), 1, kMaxBands);
    copies_ = dm.copies;
    // An information context gets no pixels: surface() then answers null and STARTDOC fails.
    if (!info_only) {
      surface_ = gdi::Pixmap(dm_.width_px(), dm_.height_px(), mono(), gdi::kMonoWhite);
      surface_ok_ = true;
    }
  }

  int device_caps(int index) const override {
    switch (index) {
      case DRIVERVERSION: return 0x0100;
      case TECHNOLOGY: return DT_RASPRINTER;
      // Tenths of a millimetre rounded to whole ones: the letter width 2159 gives 216.
      case HORZSIZE: return (width_mm10() + 5) / 10;
      case VERTSIZE: return (height_mm10() + 5) / 10;
      case HORZRES: return dm_.width_px();
      case VERTRES: return dm_.height_px();
      case BITSPIXEL: return mono() ? 1 : 32;
      case PLANES: return 1;
      case NUMBRUSHES: return -1;
      case NUMPENS: return -1;
      case NUMCOLORS: return mono() ? 2 : -1;
      case CURVECAPS: return 0xFF;
      case LINECAPS: return 0xFE;
      case POLYGONALCAPS: return 0xFF;
      case TEXTCAPS: return TC_CP_STROKE | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
      case CLIPCAPS: return CP_RECTANGLE;
      case RASTERCAPS:
        return RC_BITBLT | RC_BANDING | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
      case ASPECTX: case ASPECTY: return dm_.dpi;
      case ASPECTXY: return (dm_.dpi * 1414 + 500) / 1000;
      case LOGPIXELSX: case LOGPIXELSY: return dm_.dpi;
      case COLORRES: return mono() ? 1 : 24;
      default: return 0;
    }
  }

  gdi::Pixmap* surface() override { return surface_ok_ ? &surface_ : nullptr; }

  // A banded page keeps the texts of each band that its pixels keep.
  void text_drawn(const RECT& box, const std::string& text) override {
    if (job_ != Job::Open) return;
    // A program may repeat the page's drawing for each band, so a text belongs only to the band
    // holding its top edge. With 1000 rows in 3 bands, a box from 320 to 350 is kept in band 0 and
    // skipped in band 1, which starts at 333.
    if (bands_ > 1 && band_ >= 0 && (box.top < band_top(band_) || box.top >= band_top(band_ + 1))) return;
    texts_.push_back(PageText{box.left, box.top, box.right, box.bottom, text});
  }

  int escape(HDC hdc, int code, int in_size, const void* in, void* out) override {
    switch (code) {
      case QUERYESCSUPPORT: {
        int q;
        if (!read_int(in_size, in, q)) return 0;
        return std::find(std::begin(kEscapes), std::end(kEscapes), q) != std::end(kEscapes);
      }
      case SETABORTPROC:
        abort_proc_ = reinterpret_cast<ABORTPROC>(const_cast<void*>(in));
        return 1;
      case STARTDOC: return start_doc(in_size, static_cast<const char*>(in));
      case NEWFRAME: return new_frame(hdc);
      case NEXTBAND: return next_band(hdc, static_cast<RECT*>(out));
      case ENDDOC: return end_doc();
      case ABORTDOC:
        reset_job();
        return 1;
      case DRAFTMODE: {
        int v;
        if (!read_int(in_size, in, v)) return SP_ERROR;
        draft_ = v != 0;
        return 1;
      }
      case SETCOPYCOUNT: {
        int v;
        if (!read_int(in_size, in, v)) return SP_ERROR;
        // 0 becomes 1 and 500 becomes 99; the caller reads back the count really used. It holds
        // until reset_job restores the count from the settings.
        copies_ = std::clamp(v, 1, kMaxCopies);
        if (out) std::memcpy(out, &copies_, sizeof copies_);
        return 1;
      }
      case GETPHYSPAGESIZE: return put_point(out, dm_.width_px(), dm_.height_px());
      // PDF pages have no unprintable edge.
      case GETPRINTINGOFFSET: return put_point(out, 0, 0);
      case GETSCALINGFACTOR: return put_point(out, 0, 0);
      default: return 0;
    }
  }

 private:
  // Aborted means the file is already discarded but the program has not yet sent ENDDOC or
  // ABORTDOC; page calls answer SP_APPABORT until then.
  enum class Job { Idle, Open, Aborted };

  bool mono() const { return dm_.color == DMCOLOR_MONOCHROME; }
  int width_mm10() const { return dm_.orientation == DMORIENT_LANDSCAPE ? dm_.paper_length : dm_.paper_width; }
  int height_mm10() const { return dm_.orientation == DMORIENT_LANDSCAPE ? dm_.paper_width : dm_.paper_length; }

  static int put_point(void* out, int x, int y) {
    if (!out) return SP_ERROR;
    POINT p{x, y};
    std::memcpy(out, &p, sizeof p);
    return 1;
  }

  int start_doc(int in_size, const char* name) {
    if (!surface_ok_ || job_ != Job::Idle) return SP_ERROR;
    // A positive size bounds the name, which then needs no terminating zero; otherwise it must
    // have one.
    std::string doc = name ? (in_size > 0 ? std::string(name, strnlen(name, in_size)) : std::string(name)) : "";
    std::string folder = PdfFolder(dm_.device, port_);
    if (!MakeDirectories(folder)) return SP_ERROR;
    if (!writer_.open(unique_path(folder, file_stem(doc)))) return SP_ERROR;
    job_ = Job::Open;
    band_ = -1;
    texts_.clear();
    clear(surface_);
    return 1;
  }

  // The abort procedure decides between bands and pages; FALSE cancels
  // the document.
  bool keep_going(HDC hdc) {
    if (abort_proc_ && !abort_proc_(hdc, 0)) {
      writer_.discard();
      job_ = Job::Aborted;
      return false;
    }
    return true;
  }

  int job_error() const { return job_ == Job::Aborted ? SP_APPABORT : SP_ERROR; }

  // Each band ends where the next begins, and the last ends at the surface's height: 1000 rows in
  // 3 bands start at 0, 333 and 666, and band_top(3) is 1000. The product is taken in 64 bits so
  // that it does not overflow.
  int band_top(int b) const { return static_cast<int>(static_cast<long long>(surface_.height) * b / bands_); }

  // Keeps the rows of the current band: each band's pixels are what was
  // drawn while it was the band, as a banding printer would print them.
  void keep_band() {
    if (bands_ == 1) return;
    int top = band_top(band_), bottom = band_top(band_ + 1);
    std::copy(surface_.row(top), surface_.row(top) + static_cast<size_t>(bottom - top) * surface_.width,
              page_.row(top));
  }

  int emit(const gdi::Pixmap& page) {
    std::vector<PageText> texts;
    // Taken out of texts_ first, so the next page starts without them even when writing fails.
    texts.swap(texts_);
    // Copies come out uncollated: two copies of pages 1 and 2 are written 1, 1, 2, 2.
    for (int i = 0; i < copies_; ++i)
      if (!writer_.add_page(page, dm_.dpi, texts)) {
        writer_.discard();
        job_ = Job::Aborted;
        return SP_OUTOFDISK;
      }
    return 1;
  }

  static void clear(gdi::Pixmap& pm) { std::fill(pm.px.begin(), pm.px.end(), gdi::kMonoWhite); }

  int new_frame(HDC hdc) {
    if (job_ != Job::Open) return job_error();
    int r;
    // NEWFRAME in the middle of banding prints the bands reached so far; the rest of page_ is
    // still white.
    if (band_ >= 0 && bands_ > 1) {
      keep_band();
      r = emit(page_);
    } else {
      r = emit(surface_);
    }
    band_ = -1;
    clear(surface_);
    if (r < 0) return r;
    return keep_going(hdc) ? 1 : SP_APPABORT;
  }

  // Each call closes the band before it and opens the next. With 2 bands the first call answers
  // the upper half, the second keeps it and answers the lower, and the third writes the page and
  // answers an empty rectangle; the call after that starts a new page.
  int next_band(HDC hdc, RECT* band) {
    if (job_ != Job::Open || !band) return job_error();
    if (band_ < 0) {
      if (bands_ > 1) {
        // keep_band copies whole rows by surface_'s width, so page_ must have the same size.
        if (page_.width != surface_.width || page_.height != surface_.height)
          page_ = gdi::Pixmap(surface_.width, surface_.height, surface_.mono, gdi::kMonoWhite);
        clear(page_);
      }
    } else {
      keep_band();
      if (band_ + 1 == bands_) {
        // The page is done: an empty band tells the caller so.
        int r = emit(bands_ > 1 ? page_ : surface_);
        band_ = -1;
        clear(surface_);
        *band = RECT{0, 0, 0, 0};
        if (r < 0) return r;
        return 1;
      }
    }
    ++band_;
    clear(surface_);
    if (!keep_going(hdc)) return SP_APPABORT;
    *band = RECT{0, band_top(band_), surface_.width, band_top(band_ + 1)};
    return 1;
  }

  int end_doc() {
    if (job_ != Job::Open) {
      int r = job_error();
      reset_job();
      return r;
    }
    // A page still being banded was never finished: it is not printed.
    bool had_pages = writer_.pages() > 0;
    // finish() zeroes the page count, so had_pages has to be read before it.
    bool ok = writer_.finish();
    if (ok && had_pages) last_document() = writer_.written();
    reset_job();
    // finish() also answers false for a document without pages; that counts as success here, and
    // no file is made.
    return ok || !had_pages ? 1 : SP_OUTOFDISK;
  }

  // The only way back to Idle, for finished and failed jobs alike. After a successful finish() the
  // discard finds no temporary file, so the published PDF stays.
  void reset_job() {
    writer_.discard();
    texts_.clear();
    job_ = Job::Idle;
    band_ = -1;
    copies_ = dm_.copies;
    if (surface_ok_) clear(surface_);
  }

  DevMode dm_;
  std::string port_;
  int bands_ = 1;
  int copies_ = 1;
  [[maybe_unused]] bool draft_ = false;  // a PDF page looks the same either way
  ABORTPROC abort_proc_ = nullptr;
  gdi::Pixmap surface_;
  bool surface_ok_ = false;
  gdi::Pixmap page_;  // bands kept so far, when the page has several
  PdfWriter writer_;
  std::vector<PageText> texts_;  // the text layer of the page being drawn
  Job job_ = Job::Idle;
  int band_ = -1;  // the band being drawn, -1 between pages
};

}  // namespace

std::string LastPdfDocument() { return last_document(); }

std::unique_ptr<gdi::DeviceDriver> make_pdf_driver(const std::string& device, const std::string& port,
                                                   const void* init_data, bool info_only) {
  // Stored settings come first, so that the record overrides just the fields it marks and the rest
  // keep their WIN.INI values.
  DevMode dm = load_settings(device, port);
  if (init_data) merge_devmode(static_cast<const BYTE*>(init_data), dm);
  return std::make_unique<PdfPrinter>(dm, port, info_only);
}

}  // namespace tarn::printer
