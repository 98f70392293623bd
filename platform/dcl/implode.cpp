// Implode: LZ77 over a sliding window with hash chains on byte pairs and one
// step of lazy matching, coded with the fixed tables of the format.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_codes.h"
#include "platform/dcl/work_area.h"

#include <cstdint>
#include <cstring>

namespace dcl {
namespace {

constexpr unsigned kBlock = 2048;  // the window slides by this much
constexpr unsigned kWindowSize = kMaxDictSize + kBlock + kMaxMatch;
constexpr unsigned kHashSize = 4096;
constexpr uint16_t kNil = 0xFFFF;
constexpr unsigned kOutSize = 2048;
// Candidates tried per position: past 16 the images of the outline shrink
// by under 3% for four times the time.
constexpr unsigned kMaxChain = 16;
constexpr unsigned kNoLazyLength = 32;  // a match this long is taken at once

static_assert(kWindowSize < kNil, "window positions must fit the chain entries");

struct ImplodeState {
  DclReadFn read;
  DclWriteFn write;
  void* param;
  unsigned dict_size;
  unsigned dict_bits;
  bool eof;
  bool aborted;
  unsigned end;  // bytes in the window
  uint64_t bits;
  unsigned bit_count;
  unsigned out_len;
  uint16_t head[kHashSize];
  uint16_t prev[kWindowSize];
  uint8_t window[kWindowSize];
  uint8_t out[kOutSize];
};

struct Match {
  unsigned length;
  unsigned distance;
};

void FlushOut(ImplodeState& s) {
  if (s.out_len == 0 || s.aborted) return;
  UINT size = static_cast<UINT>(s.out_len);
  UINT taken = s.write(reinterpret_cast<char*>(s.out), &size, s.param);
  if (taken < s.out_len) s.aborted = true;
  s.out_len = 0;
}

void PutBits(ImplodeState& s, unsigned value, unsigned n) {
  s.bits |= uint64_t{value} << s.bit_count;
  s.bit_count += n;
  while (s.bit_count >= 8) {
    s.out[s.out_len++] = static_cast<uint8_t>(s.bits);
    s.bits >>= 8;
    s.bit_count -= 8;
    if (s.out_len == kOutSize) FlushOut(s);
  }
}

void PutCode(ImplodeState& s, const Code& c) { PutBits(s, c.bits, c.length); }

void EmitLiteral(ImplodeState& s, uint8_t b) { PutBits(s, unsigned{b} << 1, 9); }

void EmitLength(ImplodeState& s, unsigned length) {
  unsigned sym = kLengthSymbolOf[length];
  PutBits(s, 1, 1);
  PutCode(s, kLengthCodes[sym]);
  PutBits(s, length - kLengthBase[sym], kLengthExtraBits[sym]);
}

void EmitMatch(ImplodeState& s, const Match& m) {
  EmitLength(s, m.length);
  unsigned low_bits = m.length == 2 ? kShortMatchLowBits : s.dict_bits;
  unsigned d = m.distance - 1;
  PutCode(s, kDistanceCodes[d >> low_bits]);
  PutBits(s, d & ((1u << low_bits) - 1), low_bits);
}

void Fill(ImplodeState& s) {
  while (!s.eof && !s.aborted && s.end < kWindowSize) {
    UINT ask = static_cast<UINT>(kWindowSize - s.end);
    UINT got = s.read(reinterpret_cast<char*>(s.window + s.end), &ask, s.param);
    if (got > kWindowSize - s.end) s.aborted = true;
    if (got == 0 || s.aborted) s.eof = true;
    else s.end += got;
  }
}

uint16_t Slid(uint16_t v) { return v == kNil || v < kBlock ? kNil : static_cast<uint16_t>(v - kBlock); }

void Slide(ImplodeState& s, unsigned& pos) {
  std::memmove(s.window, s.window + kBlock, s.end - kBlock);
  for (unsigned i = 0; i + kBlock < kWindowSize; ++i) s.prev[i] = Slid(s.prev[i + kBlock]);
  for (auto& h : s.head) h = Slid(h);
  s.end -= kBlock;
  pos -= kBlock;
}

// Keeps a full maximal match ahead of pos until the input ends.
void EnsureLookahead(ImplodeState& s, unsigned& pos) {
  while (!s.eof && s.end - pos < kMaxMatch) {
    if (s.end == kWindowSize) Slide(s, pos);
    Fill(s);
  }
}

unsigned Hash(const uint8_t* p) { return ((unsigned{p[0]} << 4) ^ p[1]) & (kHashSize - 1); }

void Insert(ImplodeState& s, unsigned pos) {
  if (pos + 1 >= s.end) return;
  unsigned h = Hash(s.window + pos);
  s.prev[pos] = s.head[h];
  s.head[h] = static_cast<uint16_t>(pos);
}

Match FindMatch(const ImplodeState& s, unsigned pos) {
  Match best{0, 0};
  unsigned avail = s.end - pos;
  if (avail < kMinMatch) return best;
  unsigned max_len = avail < kMaxMatch ? avail : kMaxMatch;
  unsigned limit = pos > s.dict_size ? pos - s.dict_size : 0;
  const uint8_t* here = s.window + pos;
  unsigned best_len = 1;
  unsigned chain = kMaxChain;
  for (uint16_t c = s.head[Hash(here)]; c != kNil && c >= limit && chain-- > 0; c = s.prev[c]) {
    const uint8_t* there = s.window + c;
    if (there[best_len] != here[best_len] || there[0] != here[0] || there[1] != here[1]) continue;
    unsigned len = 2;
    while (len < max_len && there[len] == here[len]) ++len;
    unsigned distance = pos - c;
    if (len == 2 && distance > kShortMatchMaxDistance) continue;
    if (len > best_len) {
      best_len = len;
      best = Match{len, distance};
      if (len == max_len) break;
    }
  }
  return best;
}

void InsertRange(ImplodeState& s, unsigned from, unsigned to) {
  for (unsigned p = from; p < to; ++p) Insert(s, p);
}

void Compress(ImplodeState& s) {
  unsigned pos = 0;
  bool pending = false;  // a match found at pos - 1 waits for the lazy check
  Match prev{0, 0};
  for (;;) {
    EnsureLookahead(s, pos);
    if (s.aborted || pos >= s.end) break;
    Match m = FindMatch(s, pos);
    Insert(s, pos);
    if (pending) {
      if (m.length <= prev.length) {
        EmitMatch(s, prev);
        unsigned next = pos - 1 + prev.length;
        InsertRange(s, pos + 1, next);
        pos = next;
        pending = false;
        continue;
      }
      EmitLiteral(s, s.window[pos - 1]);
      pending = false;
    }
    if (m.length >= kNoLazyLength) {
      EmitMatch(s, m);
      InsertRange(s, pos + 1, pos + m.length);
      pos += m.length;
    } else if (m.length >= kMinMatch) {
      prev = m;
      pending = true;
      ++pos;
    } else {
      EmitLiteral(s, s.window[pos]);
      ++pos;
    }
  }
  if (pending) EmitMatch(s, prev);
  EmitLength(s, kEndLength);
  if (s.bit_count > 0) PutBits(s, 0, 8 - s.bit_count);
  FlushOut(s);
}

}  // namespace
}  // namespace dcl

UINT implode(DclReadFn read_fn, DclWriteFn write_fn, char* work_buf, void* param,
             UINT* type, UINT* dict_size) {
  using dcl::ImplodeState;
  if (type == nullptr || *type != CMP_BINARY) return CMP_INVALID_MODE;
  if (dict_size == nullptr || dcl::DictBitsFor(*dict_size) == 0) return CMP_INVALID_DICTSIZE;
  if (read_fn == nullptr || write_fn == nullptr) return CMP_ABORT;
  ImplodeState* s = dcl::PlaceState<ImplodeState>(work_buf);
  if (s == nullptr) return CMP_ABORT;
  s->read = read_fn;
  s->write = write_fn;
  s->param = param;
  s->dict_size = *dict_size;
  s->dict_bits = dcl::DictBitsFor(*dict_size);
  s->eof = s->aborted = false;
  s->end = 0;
  s->bits = 0;
  s->bit_count = 0;
  s->out_len = 0;
  // prev needs no clearing: a chain reaches only positions Insert has set.
  for (auto& h : s->head) h = dcl::kNil;
  s->out[s->out_len++] = CMP_BINARY;
  s->out[s->out_len++] = static_cast<uint8_t>(s->dict_bits);
  dcl::Compress(*s);
  return s->aborted ? CMP_ABORT : CMP_NO_ERROR;
}
