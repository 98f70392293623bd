/*
 * Packs rows into a chain of byte blocks and decodes them again by index. A value is a type byte
 * followed by its payload, and a row never spans two blocks. add appends and notes the place of
 * every sixteenth row; view starts from such a mark, or from where the last view stopped. Decoded
 * text points into the blocks, so it ends with clear.
 */
#include "platform/dbclient/kept_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarn::dbclient {

namespace {

constexpr size_t kMarkEvery = 16;
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 256 * 1024;
// A byte at a block's end that sends the reader to the next block's start.
constexpr char kNextBlock = 7;
constexpr size_t kMaxVarint = 10;

// Seven bits a byte, lowest first, the high bit saying that more follow: 300 becomes AC 02.
char* put_varint(char* p, uint64_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<char>(v);
  return p;
}

const char* get_varint(const char* p, uint64_t& v) {
  v = 0;
  for (int shift = 0;; shift += 7) {
    auto b = static_cast<unsigned char>(*p++);
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return p;
  }
}

// Small negative and positive whole numbers both take few bytes.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3; the low bit carries the sign back.
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace

char* KeptRows::room(size_t need) {
  // One byte always stays free for the mark that ends a block.
  if (!blocks_.empty() && blocks_.back().size - used_ >= need + 1) return blocks_.back().bytes.get() + used_;
  size_t size = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, blocks_.back().size * 2);
  // A row too big for the doubled size gets a block of its own length plus the mark.
  size = std::max(size, need + 1);
  // Written before push_back, while back() and used_ still refer to the old block.
  if (!blocks_.empty()) blocks_.back().bytes[used_] = kNextBlock;
  blocks_.push_back(Block{std::make_unique<char[]>(size), size});
  used_ = 0;
  return blocks_.back().bytes.get();
}

void KeptRows::add(const RowView& row, int columns) {
  columns_ = columns;
  scratch_.resize(static_cast<size_t>(columns));
  size_t need = 0;
  for (int c = 0; c < columns; ++c) {
    Field& f = scratch_[c];
    f.type = row.type(c);
    need += 1;
    if (f.type == VType::Int) need += kMaxVarint;
    else if (f.type == VType::Real) need += sizeof(double);
    else if (f.type == VType::Text || f.type == VType::Blob) {
      f.s = row.bytes(c);
      need += kMaxVarint + f.s.size();
    }
  }
  char* start = room(need);
  // Taken after room, which may have moved on to a new block.
  if (count_ % kMarkEvery == 0) marks_.push_back(Place{blocks_.size() - 1, used_});
  char* p = start;
  for (int c = 0; c < columns; ++c) {
    VType t = scratch_[c].type;
    *p++ = static_cast<char>(t);
    switch (t) {
      case VType::Int: p = put_varint(p, zigzag(row.integer(c))); break;
      case VType::Real: {
        double d = row.real(c);
        std::memcpy(p, &d, sizeof d);
        p += sizeof d;
        break;
      }
      case VType::Text:
      case VType::Blob: {
        std::string_view s = scratch_[c].s;
        p = put_varint(p, s.size());
        if (!s.empty()) std::memcpy(p, s.data(), s.size());
        p += s.size();
        break;
      }
      case VType::Null: break;
    }
  }
  used_ += static_cast<size_t>(p - start);
  ++count_;
}

void KeptRows::clear() {
  blocks_.clear();
  marks_.clear();
  used_ = 0;
  count_ = 0;
  after_index_ = 0;
  after_ = Place{};
}

void KeptRows::read(Place& at, FieldRow& out) const {
  const char* p = blocks_[at.block].bytes.get() + at.offset;
  // A place after a block's last row stands on this mark; type bytes run from 0 to 4, so 7 cannot
  // be one.
  if (*p == kNextBlock) {
    ++at.block;
    p = blocks_[at.block].bytes.get();
  }
  const char* start = blocks_[at.block].bytes.get();
  out.fields.resize(static_cast<size_t>(columns_));
  for (Field& f : out.fields) {
    f.type = static_cast<VType>(*p++);
    switch (f.type) {
      case VType::Int: {
        uint64_t v;
        p = get_varint(p, v);
        f.i = unzigzag(v);
        break;
      }
      case VType::Real:
        std::memcpy(&f.d, p, sizeof f.d);
        p += sizeof f.d;
        break;
      case VType::Text:
      case VType::Blob: {
        uint64_t n;
        p = get_varint(p, n);
        f.s = std::string_view(p, static_cast<size_t>(n));
        p += n;
        break;
      }
      case VType::Null: break;
    }
  }
  at.offset = static_cast<size_t>(p - start);
}

// index must be below the row count. Row 37 starts at mark 2, which is row 32, and decodes five
// rows to pass over them; asking for row 38 next resumes at after_. That place stays good while
// rows are added, since the next row or the block's end mark is written exactly there.
void KeptRows::view(size_t index, FieldRow& out) const {
  Place at;
  if (index == after_index_ && index != 0) {
    at = after_;
  } else {
    at = marks_[index / kMarkEvery];
    for (size_t skip = index % kMarkEvery; skip; --skip) read(at, out);
  }
  read(at, out);
  after_index_ = index + 1;
  after_ = at;
}

}  // namespace tarn::dbclient
