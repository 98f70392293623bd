// GDI's exports by name: what a control library draws with.
#include "platform/gdi/gdi_exports.h"

#include <iterator>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"

namespace {
// Casts a function of whatever signature to FARPROC, so that functions with different parameters
// fit in one table. The signature is lost here, and whoever calls through the pointer must cast it
// back to the right one.
template <class F>
FARPROC P(F f) {
  return tarn::AsFarProc(f);
}

// Since P erases the signatures, the compiler cannot notice a name paired with the wrong function;
// check both columns when adding a row.
const PlatformExport kGdi[] = {
    {"SaveDC", 0, P(SaveDC)},
    {"RestoreDC", 0, P(RestoreDC)},
    {"SetTextColor", 0, P(SetTextColor)},
    {"SetBkColor", 0, P(SetBkColor)},
    {"SetBkMode", 0, P(SetBkMode)},
    {"CreatePen", 0, P(CreatePen)},
    {"CreateSolidBrush", 0, P(CreateSolidBrush)},
    {"CreateFontIndirect", 0, P(CreateFontIndirect)},
    {"GetStockObject", 0, P(GetStockObject)},
    {"SelectObject", 0, P(SelectObject)},
    {"DeleteObject", 0, P(DeleteObject)},
    {"SetPixel", 0, P(SetPixel)},
    {"MoveTo", 0, P(MoveTo)},
    {"LineTo", 0, P(LineTo)},
    {"Polygon", 0, P(Polygon)},
    {"Rectangle", 0, P(Rectangle)},
    {"RoundRect", 0, P(RoundRect)},
    {"Ellipse", 0, P(Ellipse)},
    {"Arc", 0, P(Arc)},
    {"Pie", 0, P(Pie)},
    {"PatBlt", 0, P(PatBlt)},
    {"GetTextMetrics", 0, P(GetTextMetrics)},
    {"GetTextExtent", 0, P(GetTextExtent)},
    {"TextOut", 0, P(TextOut)},
    {"ExtTextOut", 0, P(ExtTextOut)},
    {"SetRect", 0, P(SetRect)},
    {"SetRectEmpty", 0, P(SetRectEmpty)},
    {"CopyRect", 0, P(CopyRect)},
    {"IsRectEmpty", 0, P(IsRectEmpty)},
    {"PtInRect", 0, P(PtInRect)},
    {"OffsetRect", 0, P(OffsetRect)},
    {"InflateRect", 0, P(InflateRect)},
    {"IntersectRect", 0, P(IntersectRect)},
    {"UnionRect", 0, P(UnionRect)},
};
}  // namespace

namespace tarn {
void RegisterGdiExports() {
  // The static initialiser runs on the first call only, which makes repeated calls harmless. A
  // failed registration is therefore not tried again either.
  static const bool done = RegisterPlatformModule("GDI", kGdi, std::size(kGdi)) != 0;
  (void)done;
}
}  // namespace tarn
