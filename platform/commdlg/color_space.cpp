// RGB and HSL on the colour dialog's scale.
#include "platform/commdlg/color_space.h"

#include <algorithm>
#include <cmath>

namespace tarn::commdlg {

namespace {
// Converts between RGB bytes and whole numbers on the dialog's scale, working in fractions of 0 to
// 1 between. Both directions round, so a round trip can shift a value slightly.
constexpr double kScale = 240.0;

double hue_channel(double p, double q, double t) {
  // The callers go at most a third of a turn outside 0 to 1, so one correction is enough.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

int scaled(double v) { return static_cast<int>(std::lround(v * kScale)); }
// The small step keeps values such as 127.5 from falling below the half.
BYTE byte_of(double v) { return static_cast<BYTE>(std::clamp(std::lround(v * 255 + 1e-9), 0L, 255L)); }
}  // namespace

Hsl rgb_to_hsl(COLORREF rgb) {
  double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double l = (mx + mn) / 2;
  Hsl out;
  out.l = scaled(l);
  if (mx == mn) return out;  // grey: no hue, no saturation
  double d = mx - mn;
  // Neither divisor can be zero here, as equal channels have already returned.
  double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  double h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
  // A hue just below a full turn rounds to 240 and wraps to 0, as RGB(255, 0, 1) does.
  out.h = scaled(h / 6) % 240;
  out.s = std::clamp(scaled(s), 0, 240);
  return out;
}

COLORREF hsl_to_rgb(Hsl c) {
  double h = std::clamp(c.h, 0, 239) / kScale, s = std::clamp(c.s, 0, 240) / kScale,
         l = std::clamp(c.l, 0, 240) / kScale;
  // Without saturation the hue plays no part.
  if (s == 0) return RGB(byte_of(l), byte_of(l), byte_of(l));
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double p = 2 * l - q;
  return RGB(byte_of(hue_channel(p, q, h + 1.0 / 3)), byte_of(hue_channel(p, q, h)),
             byte_of(hue_channel(p, q, h - 1.0 / 3)));
}

}  // namespace tarn::commdlg
