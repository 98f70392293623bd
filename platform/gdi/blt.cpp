#include "platform/gdi/blt.h"

#include <algorithm>
#include <vector>

namespace tarn::gdi {

namespace {
constexpr uint8_t kSrcCopy = 0xCC;
}  // namespace

void blt(const Canvas& c, int dx, int dy, int dw, int dh, const BltSource* src, int sx, int sy, int sw, int sh,
         uint8_t rop) {
  if (!dw || !dh) return;
  // Mirroring: a negative size on one side only flips the image.
  bool flip_x = (dw < 0) != (sw < 0), flip_y = (dh < 0) != (sh < 0);
  if (dw < 0) { dx += dw; dw = -dw; }
  if (dh < 0) { dy += dh; dh = -dh; }
  if (sw < 0) { sx += sw; sw = -sw; }
  if (sh < 0) { sy += sh; sh = -sh; }
  bool use_src = src && rop_uses_source(rop);
  bool use_pat = rop_uses_pattern(rop);
  if (rop_uses_source(rop) && !src) return;
  if (use_src && (!sw || !sh)) return;

  Region area = c.clip & Region::from_rect(dx, dy, dx + dw, dy + dh);
  if (area.empty()) return;
  Pattern pat = use_pat ? brush_pattern(*c.dc, c.t, c.dc->st.brush) : Pattern{};
  if (use_pat && pat.none) pat = solid_pattern(0);  // a null brush reads as black

  // Colours of monochrome sources in the destination, and of colour sources
  // in a monochrome destination.
  uint32_t fg = dc_pixel(*c.dc, c.t, c.dc->st.text), bg = dc_pixel(*c.dc, c.t, c.dc->st.bk);
  bool same_surface = use_src && src->px == c.t.px;
  std::vector<uint32_t> copy;
  BltSource s;
  if (use_src) {
    s = *src;
    if (same_surface) {
      // Overlapping copies read the source as it was before the call: only
      // the source rectangle (inside the surface) is kept aside, and the
      // source becomes that buffer, with the rest of the surface outside it.
      int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
      int x1 = std::min(sx + sw, src->width), y1 = std::min(sy + sh, src->height);
      int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
      copy.resize(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y) {
        const uint32_t* from = src->px + static_cast<size_t>(y0 + y) * src->stride + x0;
        std::copy(from, from + w, copy.data() + static_cast<size_t>(y) * w);
      }
      s.px = copy.data();
      s.width = w;
      s.height = h;
      s.stride = w;
      sx -= x0;
      sy -= y0;
    }
  }
  bool stretch = use_src && (sw != dw || sh != dh);
  int mode = c.dc->st.stretch_mode;
  std::vector<uint32_t> pbuf, sbuf, keep;
  std::vector<uint8_t> valid;
  for (const Band& band : area.bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      int oy = y - dy;
      int srow0 = 0, srow1 = 0;  // source rows [srow0, srow1) that make this row
      if (use_src) {
        int ry = flip_y ? dh - 1 - oy : oy;
        srow0 = sy + static_cast<int>(static_cast<long long>(ry) * sh / dh);
        srow1 = sy + static_cast<int>(static_cast<long long>(ry + 1) * sh / dh);
        if (srow1 <= srow0 || mode == COLORONCOLOR) srow1 = srow0 + 1;
      }
      uint32_t* row = c.t.row(y);
      for (const Span& sp : band.spans) {
        int n = sp.x1 - sp.x0;
        if (static_cast<int>(pbuf.size()) < n) {
          pbuf.resize(n);
          sbuf.resize(n);
          valid.resize(n);
        }
        if (use_pat) pat.fill_row(pbuf.data(), sp.x0, y, n);
        bool all_valid = true;
        if (use_src && !stretch && !flip_x) {
          // One source pixel for each destination pixel.
          const uint32_t* srow =
              srow0 >= 0 && srow0 < s.height ? s.px + static_cast<size_t>(srow0) * s.stride : nullptr;
          int c0 = sx + sp.x0 - dx;
          // A span read whole from a source of the same format needs no
          // pixel-by-pixel look; a plain copy goes straight to the row.
          if (srow && c0 >= 0 && c0 + n <= s.width && s.mono == c.t.mono) {
            if (rop == kSrcCopy) {
              std::copy(srow + c0, srow + c0 + n, row + sp.x0);
              continue;
            }
            std::copy(srow + c0, srow + c0 + n, sbuf.data());
          } else {
            for (int i = 0; i < n; ++i) {
              int xx = c0 + i;
              bool ok = srow && xx >= 0 && xx < s.width;
              uint32_t v = ok ? srow[xx] : 0;
              valid[i] = ok;
              all_valid = all_valid && ok;
              if (s.mono && !c.t.mono) v = v ? bg : fg;
              else if (!s.mono && c.t.mono) v = s.has_bk ? (v == s.bk ? kMonoWhite : kMonoBlack) : mono_from_pixel(v);
              sbuf[i] = v;
            }
          }
        } else if (use_src) {
          for (int i = 0; i < n; ++i) {
            int ox = sp.x0 + i - dx;
            int rx = flip_x ? dw - 1 - ox : ox;
            int c0 = sx + static_cast<int>(static_cast<long long>(rx) * sw / dw);
            int c1 = stretch ? sx + static_cast<int>(static_cast<long long>(rx + 1) * sw / dw) : c0 + 1;
            if (c1 <= c0 || mode == COLORONCOLOR) c1 = c0 + 1;
            uint32_t v = 0;
            bool ok = false;
            for (int yy = srow0; yy < srow1; ++yy) {
              if (yy < 0 || yy >= s.height) continue;
              const uint32_t* srow = s.px + static_cast<size_t>(yy) * s.stride;
              for (int xx = c0; xx < c1; ++xx) {
                if (xx < 0 || xx >= s.width) continue;
                uint32_t p = srow[xx];
                // Shrinking: black wins with BLACKONWHITE, white with WHITEONBLACK.
                if (!ok) v = p;
                else if (mode == BLACKONWHITE) v &= p;
                else v |= p;
                ok = true;
              }
            }
            valid[i] = ok;
            all_valid = all_valid && ok;
            if (s.mono && !c.t.mono) v = v ? bg : fg;
            else if (!s.mono && c.t.mono) v = s.has_bk ? (v == s.bk ? kMonoWhite : kMonoBlack) : mono_from_pixel(v);
            sbuf[i] = v;
          }
        }
        bool masked = pat.masked && use_pat;
        if (all_valid && !masked) {
          rop_row(rop, row + sp.x0, pbuf.data(), sbuf.data(), n);
          continue;
        }
        keep.assign(row + sp.x0, row + sp.x1);
        rop_row(rop, row + sp.x0, pbuf.data(), sbuf.data(), n);
        for (int i = 0; i < n; ++i)
          if ((use_src && !valid[i]) || (masked && !pat.draws(sp.x0 + i, y))) row[sp.x0 + i] = keep[i];
      }
    }
  }
  c.t.changed(area.box());
}

}  // namespace tarn::gdi
