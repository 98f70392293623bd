// Writes page bitmaps as a PDF document, one image per page at the
// printer's resolution, over the page's texts. The file is written under a temporary name and
// renamed when the document is complete, so an aborted or failed job
// leaves no half file behind.
#pragma once

#include "platform/gdi/pixmap.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn::printer {

// A text drawn on a page, in page pixels: it goes into the page's text
// layer, under the page's picture, so that the document can be searched.
struct PageText {
  int left, top, right, bottom;
  std::string text;
};

class PdfWriter {
 public:
  PdfWriter();
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // The final path. "<path>.part" is created at once, so that another
  // document cannot take the same name; false when it cannot be.
  bool open(const std::string& path);
  // One page of page.width x page.height pixels at dpi, with its texts.
  bool add_page(const gdi::Pixmap& page, int dpi, const std::vector<PageText>& texts = {});
  // Completes the file under its final name, or "<name> (2).pdf" and so on
  // when a file of that name appeared meanwhile (an existing file is never
  // replaced); false (and no file) on a write error or when no page was
  // added.
  bool finish();
  // The name the last finish() completed the file under; empty after a
  // failed one.
  const std::string& written() const { return written_; }
  // Drops the document.
  void discard();
  int pages() const { return pages_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::string written_;
  int pages_ = 0;
};

}  // namespace tarn::printer
