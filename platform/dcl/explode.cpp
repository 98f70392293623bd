// Explode: decodes one imploded stream. Every field is checked against the
// bits actually present, every back reference against the bytes produced so
// far, so a corrupt stream ends in CMP_BAD_DATA and never reads or writes
// outside the state. Each token consumes at least one input bit, so the work
// is bounded by the input.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_codes.h"
#include "platform/dcl/work_area.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace dcl {
namespace {

constexpr unsigned kInSize = 2048;
constexpr unsigned kFlushSize = 8192;
// The dictionary stays in front of the bytes not yet written out; a match
// may run past the flush mark by at most one maximal length.
constexpr unsigned kWindowSize = kMaxDictSize + kFlushSize + kMaxMatch;

struct ExplodeState {
  DclReadFn read;
  DclWriteFn write;
  void* param;
  bool eof;
  bool aborted;
  unsigned in_pos;
  unsigned in_end;
  uint64_t bits;
  unsigned bit_count;
  unsigned out_pos;      // next byte of the window to fill
  unsigned out_flushed;  // bytes of the window before this are written out
  uint64_t produced;
  uint8_t in[kInSize];
  uint8_t window[kWindowSize];
};

bool Refill(ExplodeState& s) {
  if (s.eof) return false;
  UINT size = kInSize;
  UINT got = s.read(reinterpret_cast<char*>(s.in), &size, s.param);
  if (got > kInSize) s.aborted = true;
  if (got == 0 || got > kInSize) {
    s.eof = true;
    return false;
  }
  s.in_pos = 0;
  s.in_end = got;
  return true;
}

// Tops the bit register up to at least 32 bits while input lasts. With
// eight bytes at hand they go in at once: the bits above the count are
// then those of the next byte, which the next top-up puts in the same
// places again.
void FillBits(ExplodeState& s) {
  if (std::endian::native == std::endian::little && s.in_end - s.in_pos >= 8) {
    uint64_t next;
    std::memcpy(&next, s.in + s.in_pos, sizeof next);
    s.bits |= next << s.bit_count;
    s.in_pos += (63 - s.bit_count) >> 3;
    s.bit_count |= 56;
    return;
  }
  while (s.bit_count <= 56) {
    if (s.in_pos == s.in_end && !Refill(s)) return;
    s.bits |= uint64_t{s.in[s.in_pos++]} << s.bit_count;
    s.bit_count += 8;
  }
}

bool TakeBits(ExplodeState& s, unsigned n, unsigned* value) {
  if (s.bit_count < n) {
    FillBits(s);
    if (s.bit_count < n) return false;
  }
  *value = static_cast<unsigned>(s.bits & ((uint64_t{1} << n) - 1));
  s.bits >>= n;
  s.bit_count -= n;
  return true;
}

bool TakeSymbol(ExplodeState& s, const std::array<LutEntry, 256>& lut, unsigned* symbol) {
  if (s.bit_count < 8) FillBits(s);
  // Past the end of the input the register reads as zeros; the length
  // check below refuses a code that would need them.
  const LutEntry& e = lut[s.bits & 0xFF];
  if (e.length > s.bit_count) return false;
  s.bits >>= e.length;
  s.bit_count -= e.length;
  *symbol = e.symbol;
  return true;
}

bool WriteOut(ExplodeState& s) {
  unsigned n = s.out_pos - s.out_flushed;
  if (n == 0 || s.aborted) return !s.aborted;
  UINT size = static_cast<UINT>(n);
  UINT taken = s.write(reinterpret_cast<char*>(s.window + s.out_flushed), &size, s.param);
  if (taken < n) {
    s.aborted = true;
    return false;
  }
  s.out_flushed = s.out_pos;
  return true;
}

// Writes out the pending bytes and keeps the last dictionary's worth.
bool FlushAndSlide(ExplodeState& s) {
  if (!WriteOut(s)) return false;
  std::memmove(s.window, s.window + s.out_pos - kMaxDictSize, kMaxDictSize);
  s.out_pos = s.out_flushed = kMaxDictSize;
  return true;
}

UINT Failure(const ExplodeState& s) { return s.aborted ? CMP_ABORT : CMP_BAD_DATA; }

UINT Run(ExplodeState& s) {
  unsigned mode, dict_bits;
  if (!TakeBits(s, 8, &mode) || !TakeBits(s, 8, &dict_bits)) return Failure(s);
  if (mode != CMP_BINARY) return CMP_INVALID_MODE;
  if (dict_bits < 4 || dict_bits > 6) return CMP_INVALID_DICTSIZE;

  for (;;) {
    if (s.bit_count < 32) FillBits(s);
    uint64_t bits = s.bits;
    if (s.bit_count >= 9 && (bits & 1) == 0) {
      // A literal, its clear flag bit and its eight bits taken together.
      s.bits = bits >> 9;
      s.bit_count -= 9;
      s.window[s.out_pos++] = static_cast<uint8_t>(bits >> 1);
      ++s.produced;
      if (s.out_pos >= kMaxDictSize + kFlushSize && !FlushAndSlide(s)) return CMP_ABORT;
      continue;
    }
    unsigned flag;
    if (!TakeBits(s, 1, &flag)) return Failure(s);
    if (flag == 0) {
      unsigned literal;
      if (!TakeBits(s, 8, &literal)) return Failure(s);
      s.window[s.out_pos++] = static_cast<uint8_t>(literal);
      ++s.produced;
    } else {
      unsigned sym, extra;
      if (!TakeSymbol(s, kLengthLut, &sym) || !TakeBits(s, kLengthExtraBits[sym], &extra))
        return Failure(s);
      unsigned length = kLengthBase[sym] + extra;
      if (length == kEndLength) break;
      unsigned low_bits = length == 2 ? kShortMatchLowBits : dict_bits;
      unsigned high, low;
      if (!TakeSymbol(s, kDistanceLut, &high) || !TakeBits(s, low_bits, &low))
        return Failure(s);
      unsigned distance = ((high << low_bits) | low) + 1;
      if (distance > s.produced) return CMP_BAD_DATA;
      uint8_t* dst = s.window + s.out_pos;
      const uint8_t* src = dst - distance;
      if (distance >= length) {
        std::memcpy(dst, src, length);
      } else {
        for (unsigned i = 0; i < length; ++i) dst[i] = src[i];
      }
      s.out_pos += length;
      s.produced += length;
    }
    if (s.out_pos >= kMaxDictSize + kFlushSize && !FlushAndSlide(s)) return CMP_ABORT;
  }
  return WriteOut(s) ? CMP_NO_ERROR : CMP_ABORT;
}

}  // namespace
}  // namespace dcl

UINT explode(DclReadFn read_fn, DclWriteFn write_fn, char* work_buf, void* param) {
  using dcl::ExplodeState;
  if (read_fn == nullptr || write_fn == nullptr) return CMP_ABORT;
  ExplodeState* s = dcl::PlaceState<ExplodeState>(work_buf);
  if (s == nullptr) return CMP_ABORT;
  s->read = read_fn;
  s->write = write_fn;
  s->param = param;
  s->eof = s->aborted = false;
  s->in_pos = s->in_end = 0;
  s->bits = 0;
  s->bit_count = 0;
  s->out_pos = s->out_flushed = 0;
  s->produced = 0;
  return dcl::Run(*s);
}
