/*
 * Combines pattern, source and destination pixels bit by bit under a ternary raster operation, and
 * fills regions with it. fill_region walks the bands and spans of a region, has the Pattern write
 * its colours for a span into a buffer, and passes that to rop_row. rop_row has direct loops for
 * common operations and falls back to rop3 for the others. Once the pixels are written, the
 * target's screen, if it has one, is told which box changed.
 */
#include "platform/gdi/raster.h"

#include "platform/display/display.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarn::gdi {

void Target::changed(const RECT& r) const {
  if (screen) screen->invalidate(r);
}

Target target_of(Pixmap& pm) {
  Target t;
  t.px = pm.px.empty() ? nullptr : pm.px.data();
  t.width = pm.width;
  t.height = pm.height;
  t.stride = pm.width;
  t.mono = pm.mono;
  return t;
}

// Builds the result as an OR of minterms: each set bit of the index selects the bit positions
// where P, S and D match that bit's number. Index 0xC0 sets bits 6 and 7, which together make P &
// S.
uint32_t rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(index & (1 << bit))) continue;
    uint32_t term = ((bit & 4) ? p : ~p) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
    r |= term;
  }
  return r & 0x00FFFFFF;
}

uint8_t rop3_from_rop2(int rop2) {
  // ROP2 modes count from 1, so mode less 1 is the truth table. Mode 13 gives 12, bits 2 and 3,
  // hence P whatever D is, and the loop spreads that to 0xF0.
  int table = (rop2 - 1) & 15;  // bit (P << 1 | D)
  uint8_t idx = 0;
  for (int bit = 0; bit < 8; ++bit) {
    int p = (bit >> 2) & 1, d = bit & 1;
    if (table & (1 << (p << 1 | d))) idx |= static_cast<uint8_t>(1 << bit);
  }
  return idx;
}

// An input matters when flipping it changes some result, so each test compares the half of the
// index where the input is 1 with the half where it is 0. For S, 0xCC gives 0x33 against 0, while
// 0xF0 gives 0x30 twice.
bool rop_uses_source(uint8_t i) { return ((i >> 2) & 0x33) != (i & 0x33); }
bool rop_uses_pattern(uint8_t i) { return ((i >> 4) & 0x0F) != (i & 0x0F); }
bool rop_uses_dest(uint8_t i) { return ((i >> 1) & 0x55) != (i & 0x55); }

void rop_row(uint8_t index, uint32_t* d, const uint32_t* p, const uint32_t* s, int n) {
  constexpr uint32_t M = 0x00FFFFFF;
  switch (index) {
    case 0x00: std::fill(d, d + n, 0u); return;
    case 0xFF: std::fill(d, d + n, M); return;
    case 0xAA: return;
    case 0x55: for (int i = 0; i < n; ++i) d[i] = ~d[i] & M; return;
    case 0xCC: std::memcpy(d, s, n * sizeof(uint32_t)); return;
    case 0x33: for (int i = 0; i < n; ++i) d[i] = ~s[i] & M; return;
    case 0x88: for (int i = 0; i < n; ++i) d[i] &= s[i]; return;
    case 0xEE: for (int i = 0; i < n; ++i) d[i] |= s[i]; return;
    case 0x66: for (int i = 0; i < n; ++i) d[i] ^= s[i]; return;
    case 0x44: for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i] & M; return;
    case 0xBB: for (int i = 0; i < n; ++i) d[i] = (~s[i] | d[i]) & M; return;
    case 0x22: for (int i = 0; i < n; ++i) d[i] &= ~s[i]; return;
    case 0xF0: std::memcpy(d, p, n * sizeof(uint32_t)); return;
    case 0x0F: for (int i = 0; i < n; ++i) d[i] = ~p[i] & M; return;
    case 0x5A: for (int i = 0; i < n; ++i) d[i] ^= p[i]; return;
    case 0xA0: for (int i = 0; i < n; ++i) d[i] &= p[i]; return;
    case 0xFA: for (int i = 0; i < n; ++i) d[i] |= p[i]; return;
    case 0xC0: for (int i = 0; i < n; ++i) d[i] = p[i] & s[i]; return;
    // Source bits of 1 keep the destination and bits of 0 take the pattern; 0xE2 is the reverse.
    case 0xB8: for (int i = 0; i < n; ++i) d[i] = ((d[i] ^ p[i]) & s[i]) ^ p[i]; return;
    case 0xE2: for (int i = 0; i < n; ++i) d[i] = ((p[i] ^ d[i]) & s[i]) ^ d[i]; return;
    default: break;
  }
  static const uint32_t zero[1] = {0};
  for (int i = 0; i < n; ++i) d[i] = rop3(index, p ? p[i] : zero[0], s ? s[i] : zero[0], d[i]);
}

void Pattern::fill_row(uint32_t* out, int x, int y, int n) const {
  if (solid) {
    std::fill(out, out + n, color);
    return;
  }
  // Masking with 7 wraps coordinates left of or above the origin correctly too: -1 becomes 7.
  const uint32_t* r = cells + ((y - org_y) & 7) * 8;
  for (int i = 0; i < n; ++i) out[i] = r[(x + i - org_x) & 7];
}

Pattern solid_pattern(uint32_t pixel) {
  Pattern p;
  p.color = pixel;
  return p;
}

void fill_region(const Target& t, const Region& rgn, const Pattern& pat, uint8_t index) {
  if (!t.valid() || pat.none || rgn.empty()) return;
  bool need_p = rop_uses_pattern(index);
  bool need_s = rop_uses_source(index);  // no source here: S is black
  std::vector<uint32_t> pbuf, sbuf, keep;
  for (const Band& b : rgn.bands()) {
    for (int y = b.top; y < b.bottom; ++y) {
      uint32_t* row = t.row(y);
      for (const Span& s : b.spans) {
        int n = s.x1 - s.x0;
        if (static_cast<int>(pbuf.size()) < n) pbuf.resize(n);
        if (need_s && static_cast<int>(sbuf.size()) < n) sbuf.resize(n, 0);
        if (need_p) pat.fill_row(pbuf.data(), s.x0, y, n);
        const uint32_t* src = need_s ? sbuf.data() : nullptr;
        if (!pat.masked) {
          rop_row(index, row + s.x0, pbuf.data(), src, n);
          continue;
        }
        // The operation runs over the whole span, so the old pixels are saved first and put back
        // where the mask has gaps.
        keep.assign(row + s.x0, row + s.x1);
        rop_row(index, row + s.x0, pbuf.data(), src, n);
        for (int i = 0; i < n; ++i)
          if (!pat.draws(s.x0 + i, y)) row[s.x0 + i] = keep[i];
      }
    }
  }
  t.changed(rgn.box());
}

uint32_t mono_from_pixel(uint32_t p) {
  // The threshold is about half of 765: 0x808080 sums to 384 and turns white, 0x7F7F7F sums to 381
  // and turns black.
  int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum >= 384 ? kMonoWhite : kMonoBlack;
}

}  // namespace tarn::gdi
