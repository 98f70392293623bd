// Implode: LZ77 over a sliding window with one step of lazy matching, coded
// with the fixed tables of the format. Matches of three bytes and more come
// from hash chains on byte triples; a match of two, which pays only close
// by, is the pair's last place, so pairs need no chains of their own.
#include "platform/dcl/dcl.h"
#include "platform/dcl/dcl_codes.h"
#include "platform/dcl/work_area.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace dcl {
namespace {

constexpr unsigned kBlock = 2048;  // the window slides by this much
constexpr unsigned kWindowSize = kMaxDictSize + kBlock + kMaxMatch;
constexpr unsigned kHashSize = 4096;      // triples
constexpr unsigned kPairHashSize = 2048;
constexpr uint16_t kNil = 0xFFFF;
constexpr unsigned kOutSize = 2048;
// Candidates tried per position with the 1024-byte dictionary, twice as
// many for each doubling: a larger dictionary costs more bits a match and
// pays only through the farther matches. On the segments of an outline 16
// give images 1.2% smaller than 8 for 7% more time.
constexpr unsigned kBaseChain = 8;
// A match this long is taken at once: waiting for a longer one at the next
// byte pays only behind a match of two (on the segments of an outline the
// images are 0.2% larger than when waiting behind matches up to 31 bytes,
// for a fifth less time).
constexpr unsigned kNoLazyLength = 3;
constexpr unsigned kNiceLength = 32;  // the search ends at a match this long

static_assert(kWindowSize < kNil, "window positions must fit the chain entries");

struct ImplodeState {
  DclReadFn read;
  DclWriteFn write;
  void* param;
  unsigned dict_size;
  unsigned dict_bits;
  unsigned max_chain;
  bool eof;
  bool aborted;
  unsigned end;  // bytes in the window
  uint64_t bits;
  unsigned bit_count;
  unsigned out_len;
  uint16_t head[kHashSize];
  uint16_t last_pair[kPairHashSize];
  uint16_t prev[kWindowSize];
  uint8_t window[kWindowSize];
  uint8_t out[kOutSize];
};

// The distance counts back from the match's own start, so a match waiting in Compress stays valid
// when Slide moves the window.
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

// Bits gather low bit first in a 64-bit word and leave it four bytes at a
// time; no token is longer than 30 bits.
void PutBits(ImplodeState& s, unsigned value, unsigned n) {
  s.bits |= uint64_t{value} << s.bit_count;
  s.bit_count += n;
  if (s.bit_count < 32) return;
  uint32_t word = static_cast<uint32_t>(s.bits);
  for (int i = 0; i < 4; ++i) s.out[s.out_len++] = static_cast<uint8_t>(word >> (8 * i));
  s.bits >>= 32;
  s.bit_count -= 32;
  if (s.out_len + 4 > kOutSize) FlushOut(s);
}

// The bits still gathered, padded with zeros to whole bytes.
void PutRest(ImplodeState& s) {
  for (; s.bit_count > 0; s.bit_count = s.bit_count > 8 ? s.bit_count - 8 : 0) {
    s.out[s.out_len++] = static_cast<uint8_t>(s.bits);
    s.bits >>= 8;
    if (s.out_len == kOutSize) FlushOut(s);
  }
}

// The flag bit 0 leaves first, then the byte: 0x41 is sent as the 9-bit value 0x82.
void EmitLiteral(ImplodeState& s, uint8_t b) { PutBits(s, unsigned{b} << 1, 9); }

// The flag, length code and extra bits of every length as one field.
struct LengthField {
  uint16_t bits;
  uint8_t length;
};

constexpr std::array<LengthField, kEndLength + 1> MakeLengthFields() {
  std::array<LengthField, kEndLength + 1> fields{};
  for (unsigned len = kMinMatch; len <= kEndLength; ++len) {
    unsigned sym = kLengthSymbolOf[len];
    const Code& c = kLengthCodes[sym];
    unsigned bits = 1u | unsigned{c.bits} << 1 | (len - kLengthBase[sym]) << (1 + c.length);
    fields[len] = LengthField{static_cast<uint16_t>(bits),
                              static_cast<uint8_t>(1 + c.length + kLengthExtraBits[sym])};
  }
  return fields;
}

constexpr auto kLengthFields = MakeLengthFields();

void EmitLength(ImplodeState& s, unsigned length) {
  PutBits(s, kLengthFields[length].bits, kLengthFields[length].length);
}

void EmitMatch(ImplodeState& s, const Match& m) {
  const LengthField& lf = kLengthFields[m.length];
  unsigned low_bits = m.length == 2 ? kShortMatchLowBits : s.dict_bits;
  unsigned d = m.distance - 1;
  const Code& dc = kDistanceCodes[d >> low_bits];
  unsigned dist = unsigned{dc.bits} | (d & ((1u << low_bits) - 1)) << dc.length;
  PutBits(s, unsigned{lf.bits} | dist << lf.length, lf.length + dc.length + low_bits);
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

// Position 3000 becomes 952, while 2047 leaves the window and becomes kNil, which cuts the chain
// there.
uint16_t Slid(uint16_t v) { return v == kNil || v < kBlock ? kNil : static_cast<uint16_t>(v - kBlock); }

void Slide(ImplodeState& s, unsigned& pos) {
  std::memmove(s.window, s.window + kBlock, s.end - kBlock);
  for (unsigned i = 0; i + kBlock < kWindowSize; ++i) s.prev[i] = Slid(s.prev[i + kBlock]);
  for (auto& h : s.head) h = Slid(h);
  for (auto& h : s.last_pair) h = Slid(h);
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

// The three bytes at p in one word, the first highest.
unsigned Triple(const uint8_t* p) { return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2]; }
unsigned TripleHash(unsigned triple) { return (triple * 0x9E3779B1u) >> 20; }
unsigned PairHash(unsigned triple) { return ((triple >> 8) * 0x9E3779B1u) >> 21; }
unsigned PairHash(const uint8_t* p) { return ((unsigned{p[0]} << 8 | p[1]) * 0x9E3779B1u) >> 21; }

// The hashes of the pair and the triple at a position.
struct Hashes {
  unsigned pair;
  unsigned triple;
};

Hashes HashesAt(const ImplodeState& s, unsigned pos) {
  const uint8_t* p = s.window + pos;
  if (pos + 2 < s.end) {
    unsigned t = Triple(p);
    return Hashes{PairHash(t), TripleHash(t)};
  }
  return Hashes{pos + 1 < s.end ? PairHash(p) : 0, 0};
}

void Insert(ImplodeState& s, unsigned pos, Hashes h) {
  if (pos + 1 >= s.end) return;
  s.last_pair[h.pair] = static_cast<uint16_t>(pos);
  if (pos + 2 >= s.end) return;
  s.prev[pos] = s.head[h.triple];
  s.head[h.triple] = static_cast<uint16_t>(pos);
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes that agree from len on, up to max_len.
unsigned MatchLength(const uint8_t* a, const uint8_t* b, unsigned len, unsigned max_len) {
  while (len + 8 <= max_len) {
    uint64_t diff = Load64(a + len) ^ Load64(b + len);
    if (diff) return len + static_cast<unsigned>(__builtin_ctzll(diff)) / 8;
    len += 8;
  }
  while (len < max_len && a[len] == b[len]) ++len;
  return len;
}

// The longest match at pos within chain candidates; a match of two only
// when there is none longer.
Match FindMatch(const ImplodeState& s, unsigned pos, Hashes h, unsigned chain) {
  Match best{0, 0};
  unsigned avail = s.end - pos;
  if (avail < kMinMatch) return best;
  unsigned max_len = avail < kMaxMatch ? avail : kMaxMatch;
  unsigned limit = pos > s.dict_size ? pos - s.dict_size : 0;
  const uint8_t* here = s.window + pos;
  if (avail > kMinMatch) {
    unsigned best_len = kMinMatch;
    for (uint16_t c = s.head[h.triple]; c != kNil && c >= limit && chain-- > 0; c = s.prev[c]) {
      const uint8_t* there = s.window + c;
      if (there[best_len] != here[best_len] || there[0] != here[0] || there[1] != here[1]) continue;
      unsigned len = MatchLength(there, here, 2, max_len);
      if (len > best_len) {
        best_len = len;
        best = Match{len, pos - c};
        if (len >= kNiceLength || len == max_len) break;
      }
    }
    if (best.length) return best;
  }
  uint16_t c = s.last_pair[h.pair];
  if (c != kNil && pos - c <= kShortMatchMaxDistance && s.window[c] == here[0] && s.window[c + 1] == here[1])
    best = Match{kMinMatch, pos - c};
  return best;
}

void InsertRange(ImplodeState& s, unsigned from, unsigned to) {
  // Up to two bytes before the end every position has its pair and triple.
  unsigned whole = s.end > 2 ? std::min(to, s.end - 2) : from;
  unsigned p = from;
  for (; p < whole; ++p) {
    unsigned t = Triple(s.window + p);
    s.last_pair[PairHash(t)] = static_cast<uint16_t>(p);
    unsigned h = TripleHash(t);
    s.prev[p] = s.head[h];
    s.head[h] = static_cast<uint16_t>(p);
  }
  for (; p < to; ++p) Insert(s, p, HashesAt(s, p));
}

void Compress(ImplodeState& s) {
  unsigned pos = 0;
  bool pending = false;  // a match found at pos - 1 waits for the lazy check
  Match prev{0, 0};
  for (;;) {
    EnsureLookahead(s, pos);
    if (s.aborted || pos >= s.end) break;
    Hashes h = HashesAt(s, pos);
    Match m = FindMatch(s, pos, h, s.max_chain);
    Insert(s, pos, h);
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
  PutRest(s);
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
  s->max_chain = dcl::kBaseChain << (s->dict_bits - 4);
  s->eof = s->aborted = false;
  s->end = 0;
  s->bits = 0;
  s->bit_count = 0;
  s->out_len = 0;
  // prev needs no clearing: a chain reaches only positions Insert has set.
  for (auto& h : s->head) h = dcl::kNil;
  for (auto& h : s->last_pair) h = dcl::kNil;
  s->out[s->out_len++] = CMP_BINARY;
  s->out[s->out_len++] = static_cast<uint8_t>(s->dict_bits);
  dcl::Compress(*s);
  return s->aborted ? CMP_ABORT : CMP_NO_ERROR;
}
