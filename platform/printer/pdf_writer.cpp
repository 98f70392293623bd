#include "platform/printer/pdf_writer.h"
#include "platform/gdi/fonts.h"
#include "platform/printer/cairo_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tarn::printer {

struct PdfWriter::Impl {
  cairo_surface_t* surface = nullptr;
  std::string temp;
  // Sticky: once set, add_page refuses and finish fails, until finish or discard clears it.
  bool failed = false;

  void close() {
    if (surface) {
      cairo().surface_finish(surface);
      if (cairo().surface_status(surface) != CAIRO_STATUS_SUCCESS) failed = true;
      cairo().surface_destroy(surface);
      surface = nullptr;
    }
  }
};

PdfWriter::PdfWriter() : impl_(std::make_unique<Impl>()) {}
PdfWriter::~PdfWriter() { discard(); }

bool PdfWriter::open(const std::string& path) {
  discard();
  std::string temp = path + ".part";
  // O_EXCL makes creation fail if the file exists, so two writers cannot hold the same name. The
  // descriptor is closed at once; the file stays as the reservation and cairo later opens it by
  // name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  path_ = path;
  impl_->temp = temp;
  return true;
}

namespace {
// The text layer's fonts stay cached in the drawing library until the
// program ends; they are given back before the font library's own end
// (registered earlier, so run later), which would otherwise strand them.
void ReleaseFontCachesAtExit() {
  static const bool registered = [] {
    gdi::start_fontconfig();
    return std::atexit(cairo().debug_reset_static_data) == 0;
  }();
  (void)registered;
}
}  // namespace

namespace {
// Gives the temporary file its final name without replacing a file.
bool publish(const std::string& temp, const std::string& path, std::string* written) {
  std::string stem = path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0 ? path.substr(0, path.size() - 4)
                                                                                      : path;
  std::string target = path;
  for (int i = 2; i < 10000; ++i) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
      *written = target;
      return true;
    }
    if (errno != EEXIST) return false;
    target = stem + " (" + std::to_string(i) + ").pdf";
  }
  return false;
}
}  // namespace

bool PdfWriter::add_page(const gdi::Pixmap& page, int dpi, const std::vector<PageText>& texts) {
  if (path_.empty() || impl_->failed || page.width <= 0 || page.height <= 0 || dpi <= 0) return false;
  double w_pt = page.width * 72.0 / dpi, h_pt = page.height * 72.0 / dpi;
  if (!impl_->surface) {
    if (!open_cairo()) {
      impl_->failed = true;
      return false;
    }
    impl_->surface = cairo().pdf_surface_create(impl_->temp.c_str(), w_pt, h_pt);
    if (cairo().surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
      impl_->failed = true;
      return false;
    }
  } else {
    cairo().pdf_surface_set_size(impl_->surface, w_pt, h_pt);
  }
  // Pixels are 0x00RRGGBB in native order, which is cairo's RGB24.
  int stride = cairo().format_stride_for_width(CAIRO_FORMAT_RGB24, page.width);
  if (stride != page.width * 4) return impl_->failed = true, false;
  cairo_surface_t* img = cairo().image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.px.data())), CAIRO_FORMAT_RGB24, page.width,
      page.height, stride);
  cairo_t* cr = cairo().create(impl_->surface);
  cairo().scale(cr, 72.0 / dpi, 72.0 / dpi);
  // The text layer lies under the picture, which covers it.
  if (!texts.empty()) ReleaseFontCachesAtExit();
  cairo().select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo().set_source_rgb(cr, 0, 0, 0);
  for (const PageText& t : texts) {
    // Each text fills the box it was drawn in, so that its words keep their places.
    double height = std::max(1, t.bottom - t.top), width = std::max(1, t.right - t.left);
    cairo().set_font_size(cr, height);
    cairo_text_extents_t e;
    cairo().text_extents(cr, t.text.c_str(), &e);
    cairo().save(cr);
    cairo().translate(cr, t.left, t.top + height * 0.8);
    if (e.x_advance > 0) cairo().scale(cr, width / e.x_advance, 1);
    cairo().move_to(cr, 0, 0);
    cairo().show_text(cr, t.text.c_str());
    cairo().restore(cr);
  }
  cairo().new_path(cr);
  cairo().set_source_surface(cr, img, 0, 0);
  // Printer pixels stay sharp: no smoothing between them.
  cairo().pattern_set_filter(cairo().get_source(cr), CAIRO_FILTER_NEAREST);
  cairo().paint(cr);
  cairo().show_page(cr);
  bool ok = cairo().status(cr) == CAIRO_STATUS_SUCCESS;
  cairo().destroy(cr);
  cairo().surface_destroy(img);
  if (!ok) return impl_->failed = true, false;
  ++pages_;
  return true;
}

bool PdfWriter::finish() {
  impl_->close();
  bool ok = !impl_->failed && pages_ > 0 && !path_.empty();
  written_.clear();
  if (ok) ok = publish(impl_->temp, path_, &written_);
  if (!impl_->temp.empty()) std::remove(impl_->temp.c_str());
  impl_->temp.clear();
  impl_->failed = false;
  path_.clear();
  pages_ = 0;
  return ok;
}

// Does nothing harmful when no document is open, so open, the destructor and the driver call it
// freely.
void PdfWriter::discard() {
  impl_->close();
  if (!impl_->temp.empty()) std::remove(impl_->temp.c_str());
  impl_->temp.clear();
  impl_->failed = false;
  path_.clear();
  pages_ = 0;
}

}  // namespace tarn::printer
