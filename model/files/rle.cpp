/*
 * Packs zero runs and literals in one pass and unpacks them group by group; neither side keeps
 * state between calls. The encoder fills in a group's literal count only when it closes it, and
 * holds back a zero met among literals until the next byte shows whether it starts a run.
 */
#include "model/files/rle.h"

#include <cstring>

DWORD RleEncode(const BYTE* src, BYTE* dst, DWORD n) {
  DWORD out = 0;
  DWORD ctrl = 0;  // position of the open group's control byte
  unsigned lits = 0, zeros = 0, zeroPos = 0;
  auto close = [&](unsigned count) {
    dst[ctrl] = static_cast<BYTE>(dst[ctrl] | (count << 4));
    lits = 0;
  };
  for (DWORD i = 0; i < n; ++i) {
    BYTE b = src[i];
    if (b != 0) {
      if (lits == 0) {
        ctrl = out;
        dst[out++] = static_cast<BYTE>(zeros);
        dst[out++] = b;
        lits = 1;
        zeros = 0;
        zeroPos = 0;
      } else {
        if (zeros == 1) dst[out++] = 0;  // the tentative zero stays a literal
        zeros = 0;
        dst[out++] = b;
        ++lits;
      }
      if (lits == 15) {
        if (zeroPos == 0 || (i + 1 < n && src[i + 1] == 0)) {
          close(15);
        } else {
          // Split at the zero literal: it becomes the next control byte.
          unsigned p = zeroPos;
          // With the zero as literal 6 of 15, this group closes with 5, the zero's byte turns into
          // control byte 1, and the 9 literals behind it stay in the new open group without
          // moving.
          close(p - 1);
          ctrl += p;
          dst[ctrl] = 1;
          lits = 15 - p;
          zeroPos = 0;
        }
      }
    } else if (lits == 0) {
      if (++zeros == 15) {
        dst[out++] = 0x0F;
        zeros = 0;
      }
    } else if (zeros == 0 && lits != 14) {
      ++lits;
      zeroPos = lits;
      zeros = 1;
    } else {
      // A tentative zero leaves the count and joins the new run: lits 8 with zeros 1 closes at 7,
      // and the run stands at 2.
      close(lits - zeros);
      ++zeros;
    }
  }
  if (lits > 0) {
    if (zeros) dst[out++] = 0;
    close(lits);
  } else if (zeros > 0) {
    dst[out++] = static_cast<BYTE>(zeros);
  }
  return out;
}

void RleDecode(BYTE* dst, DWORD room, const BYTE* src, DWORD avail, DWORD* consumed, DWORD* produced) {
  DWORD in = 0, out = 0;
  while (out < room && in < avail) {
    BYTE c = src[in];
    DWORD z = c & 0x0F, l = c >> 4;
    if (avail - in - 1 < l || room - out < z + l) break;
    std::memset(dst + out, 0, z);
    std::memcpy(dst + out + z, src + in + 1, l);
    out += z + l;
    in += 1 + l;
  }
  *consumed = in;
  *produced = out;
}
