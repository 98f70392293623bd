/*
 * Writes segments to files in their stored kinds, plain (0), run-length (1) and imploded (2), and
 * reads them back. A writer may fall back to plain, so the kind it reports, not the writer called,
 * selects the reader. Other tests feed damaged or oversized images to the readers, and squeeze the
 * in-memory implode and explode calls into buffers that are too small.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/files/kit.h"
#include "model/files/rle.h"
#include "model/memory.h"
#include "tests/model/files/file_fixture.h"

using namespace filetest;

namespace {

class SegIoTest : public FileTest {
 protected:
  // Writes the bytes with the writer, then reads them back with the
  // reader of the kind the writer reported.
  Bytes RoundTrip(DWORD (*writer)(HFILE, const BYTE*, DWORD, int*, DWORD*), const Bytes& seg, int* kind,
                  DWORD* written) {
    std::string path = Path("seg.bin");
    HFILE f = _lcreat(path.c_str(), 0);
    // The writer returns the size of the segment it took in, while written receives the bytes that
    // reached the file; the two differ for a packed segment.
    EXPECT_EQ(seg.size(), writer(f, seg.data(), static_cast<DWORD>(seg.size()), kind, written));
    _lclose(f);
    EXPECT_EQ(*written, ReadAll(path).size());
    f = _lopen(path.c_str(), OF_READ);
    Bytes back(seg.size());
    DWORD got = *kind == 0 ? static_cast<DWORD>(MemHugeRead(f, back.data(), static_cast<DWORD>(back.size())))
                : *kind == 1 ? SegReadRle(f, back.data(), static_cast<DWORD>(back.size()))
                             : SegReadExploded(f, back.data(), static_cast<DWORD>(back.size()));
    _lclose(f);
    EXPECT_EQ(seg.size(), got);
    return back;
  }
};

Bytes Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  // The values run from 1 to 255. Without zeros, run-length coding can only add control bytes:
  // 5000 such bytes would need 5334, so the writer goes plain.
  for (BYTE& x : b) x = static_cast<BYTE>(1 + rng() % 255);
  return b;
}

TEST_F(SegIoTest, EachWriterKeepsItsKindOnlyWhenThatMakesSense) {
  Bytes sparse(100000, 0);
  for (size_t i = 0; i < sparse.size(); i += 97) sparse[i] = static_cast<BYTE>(i);
  struct Case {
    const char* what;
    DWORD (*writer)(HFILE, const BYTE*, DWORD, int*, DWORD*);
    Bytes seg;
    int kind;
  } cases[] = {
      {"run-length over sparse data, chunks past 64 KB", SegWriteRle, sparse, 1},
      {"run-length that does not pay goes plain", SegWriteRle, Noise(5000, 1), 0},
      {"a segment of one byte goes plain", SegWriteRle, Bytes{7}, 0},
      {"imploded over sparse data", SegWriteImploded, sparse, 2},
      {"imploded is kept even when larger", SegWriteImploded, Noise(5000, 2), 2},
      {"a small segment under the run-length reader's small buffer", SegWriteRle, Bytes(300, 0), 1},
  };
  for (const Case& c : cases) {
    int kind = -1;
    DWORD written = 0;
    Bytes back = RoundTrip(c.writer, c.seg, &kind, &written);
    EXPECT_EQ(c.kind, kind) << c.what;
    EXPECT_TRUE(back == c.seg) << c.what;
    if (kind == 1) {
      // Run-length is kept only if it saves at least two bytes.
      EXPECT_LE(written + 2, c.seg.size()) << c.what;
    }
  }
  // With compression set to 0 even the imploding writer stores plain bytes. It comes after the
  // table because the setting would change the kinds expected there.
  AppFileSetCompression(0);
  int kind = -1;
  DWORD written = 0;
  EXPECT_TRUE(RoundTrip(SegWriteImploded, sparse, &kind, &written) == sparse);
  EXPECT_EQ(0, kind);
  EXPECT_EQ(sparse.size(), written);
}

TEST_F(SegIoTest, DamagedImagesFailTheReadAndStayInsideTheSegment) {
  Bytes seg(4000, 0);
  // A literal every seven bytes codes mostly as 0x16 0x5A, six zeros and one literal, so cutting
  // five bytes off the end always loses data.
  for (size_t i = 0; i < seg.size(); i += 7) seg[i] = 0x5A;
  Bytes code(seg.size() + seg.size() / 15 + 2);
  code.resize(RleEncode(seg.data(), code.data(), static_cast<DWORD>(seg.size())));
  Bytes overlong = code;
  overlong.push_back(0x3F);  // one group more than the segment holds
  overlong.insert(overlong.end(), {1, 2, 3});
  struct Case {
    const char* what;
    Bytes stored;
    DWORD size;
    bool ok;
  } cases[] = {
      {"whole", code, 4000, true},
      {"cut short", Bytes(code.begin(), code.end() - 5), 4000, false},
      {"asks for more than was coded", code, 4100, false},
      {"trailing bytes after a whole image are not read as the image", overlong, 4000, true},
      {"only zero-length groups", Bytes(600, 0x00), 4000, false},
      {"empty file", Bytes{}, 4000, false},
  };
  for (const Case& c : cases) {
    std::string path = Path("bad.bin");
    WriteAll(path, c.stored);
    HFILE f = _lopen(path.c_str(), OF_READ);
    // The 64 extra bytes are a guard area: a reader that ran past the segment would overwrite
    // their 0xEE.
    Bytes dst(c.size + 64, 0xEE);
    DWORD got = SegReadRle(f, dst.data(), c.size);
    _lclose(f);
    // A failed read returns 0, not the number of bytes it managed to decode.
    EXPECT_EQ(c.ok ? c.size : 0, got) << c.what;
    for (size_t i = c.size; i < dst.size(); ++i) ASSERT_EQ(0xEE, dst[i]) << c.what;
  }
  // An imploded stream that holds more than the segment is refused.
  Bytes big(8000, 0x11), packed(9000);
  // Packs 8000 bytes, which are then read into a segment of 4000; a return of 4000 would pass the
  // first half off as a complete segment.
  DWORD n = KitImplodeMemory(packed.data(), static_cast<DWORD>(packed.size()), big.data(), 8000);
  ASSERT_GT(n, 0u);
  packed.resize(n);
  std::string path = Path("imp.bin");
  WriteAll(path, packed);
  HFILE f = _lopen(path.c_str(), OF_READ);
  Bytes dst(4000);
  EXPECT_NE(4000u, SegReadExploded(f, dst.data(), 4000));
  _lclose(f);
}

TEST_F(SegIoTest, MemoryImplodeAnswersZeroWhenTheRoomIsShort) {
  Bytes text(3000);
  // The repeating nine-byte pattern packs well, so n is far below 3000 and n - 1 is a room exactly
  // one byte short.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<BYTE>("abcabcabd"[i % 9]);
  Bytes out(4000), back(3000);
  DWORD n = KitImplodeMemory(out.data(), 4000, text.data(), 3000);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, 3000u);
  EXPECT_EQ(3000u, KitExplodeMemory(back.data(), 3000, out.data(), n));
  EXPECT_TRUE(back == text);
  // Both directions are all or nothing: one byte too little room gives 0, as does an empty room or
  // an empty input.
  EXPECT_EQ(0u, KitImplodeMemory(out.data(), n - 1, text.data(), 3000));
  EXPECT_EQ(0u, KitExplodeMemory(back.data(), 2999, out.data(), n));
  EXPECT_EQ(0u, KitImplodeMemory(out.data(), 0, text.data(), 3000));
  EXPECT_EQ(0u, KitImplodeMemory(out.data(), 4000, text.data(), 0));
}

}  // namespace
