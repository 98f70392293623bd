// The cairo routines of the PDF writer, from the library opened when the
// first page is printed to a file: other runs never load it.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/kernel/late_library.h"

namespace tarn::printer {

#define TARN_CAIRO_CALLS(X) \
  X(cairo_, create) X(cairo_, debug_reset_static_data) X(cairo_, destroy) X(cairo_, format_stride_for_width) X(cairo_, get_source) \
  X(cairo_, image_surface_create_for_data) X(cairo_, move_to) X(cairo_, new_path) X(cairo_, paint) \
  X(cairo_, pattern_set_filter) X(cairo_, pdf_surface_create) X(cairo_, pdf_surface_set_size) \
  X(cairo_, restore) X(cairo_, save) X(cairo_, scale) X(cairo_, select_font_face) X(cairo_, set_font_size) \
  X(cairo_, set_source_rgb) X(cairo_, set_source_surface) X(cairo_, show_page) X(cairo_, show_text) \
  X(cairo_, status) X(cairo_, surface_destroy) X(cairo_, surface_finish) X(cairo_, surface_status) \
  X(cairo_, text_extents) X(cairo_, translate)

struct CairoCalls {
  TARN_CAIRO_CALLS(TARN_LATE_SLOT)
};

// Opens cairo on the first call; null when it is not installed.
const CairoCalls* open_cairo();
// The routines once open_cairo has answered them.
const CairoCalls& cairo();

}  // namespace tarn::printer
