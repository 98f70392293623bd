// Bitmap, icon and cursor files: reading both header kinds with and without
// the file header, giving the picture back as a file image, refusing
// damaged files, drawing through the cache, and choosing icon images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/library_fixture.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_icon_choice.h"

namespace {

using Bytes = std::string;

// Low byte first, as the headers of bitmaps and icons store their numbers.
void Put16(Bytes& b, unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void Put32(Bytes& b, unsigned v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A palette bitmap: `pixels` holds one colour index a pixel, top row first.
struct Dib {
  int w, h, bits;
  // The palette; its length sets how many entries File writes, and the values in pixels are
  // indexes into it.
  std::vector<COLORREF> table;
  std::vector<int> pixels;

  // Packs the indexes into file rows, bottom row first, each padded to four bytes. Four pixels of
  // 4 bits are 16 bits, which still take a full four-byte row.
  Bytes Bits() const {
    Bytes out;
    int rowBytes = ((w * bits + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
      Bytes row(rowBytes, '\0');
      for (int x = 0; x < w; ++x) {
        int v = pixels[y * w + x];
        // Two pixels share a byte, the left one in the high half: indexes 2 and 1 give 0x21.
        // One-bit pixels likewise start at the highest bit.
        if (bits == 4) row[x / 2] = char(row[x / 2] | (x % 2 ? v : v << 4));
        else if (bits == 1) row[x / 8] = char(row[x / 8] | (v << (7 - x % 8)));
        else row[x] = char(v);
      }
      out += row;
    }
    return out;
  }
  // The file's bytes: a 12-byte core header or a 40-byte info header, with
  // or without the 14-byte file header in front.
  Bytes File(bool core, bool fileHeader) const {
    Bytes body;
    if (core) {
      // The core header has 16-bit sizes and no fields for compression or colour count, so a
      // reader has to work out the table length from the bits per pixel.
      Put32(body, 12), Put16(body, w), Put16(body, h), Put16(body, 1), Put16(body, bits);
    } else {
      Put32(body, 40), Put32(body, w), Put32(body, h), Put16(body, 1), Put16(body, bits);
      Put32(body, 0), Put32(body, 0), Put32(body, 0), Put32(body, 0), Put32(body, 0), Put32(body, 0);
    }
    for (COLORREF c : table) {
      // Table entries are blue, green, red; an info header's table adds a fourth byte, which the
      // core table lacks.
      body += char(GetBValue(c)), body += char(GetGValue(c)), body += char(GetRValue(c));
      if (!core) body += '\0';
    }
    body += Bits();
    if (!fileHeader) return body;
    Bytes out = "BM";
    Put32(out, 14 + body.size());
    Put32(out, 0);
    // The offset of the pixels: everything in front of them. For 4 x 4 with 16 colours that is 14
    // + 40 + 64 = 118 with an info header and 14 + 12 + 48 = 74 with a core header.
    Put32(out, 14 + body.size() - Bits().size());
    return out + body;
  }
};

// A COLORREF keeps red in its lowest byte and blue in its third, so these read the other way round
// from web colours.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// 4 x 4, red with a blue 2 x 2 square at its top left, sixteen colours.
Dib Square() {
  // Each pixel starts as index 1, red; the loop then sets the top left four to index 2, blue.
  Dib d{4, 4, 4, std::vector<COLORREF>(16, 0), std::vector<int>(16, 1)};
  d.table[1] = kRed;
  d.table[2] = kBlue;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) d.pixels[y * 4 + x] = 2;
  return d;
}

// The block is returned unlocked and belongs to the caller, who has to free it.
HGLOBAL Block(const Bytes& b) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(b.size()));
  std::memcpy(GlobalLock(h), b.data(), b.size());
  GlobalUnlock(h);
  return h;
}

// Fetches a record's file image by size and then by bytes. The record stays with the caller; the
// buffer is freed here.
Bytes FileImage(HGLOBAL record) {
  DWORD size = PicBitmapGetSize(record);
  HGLOBAL out = GlobalAlloc(GMEM_MOVEABLE, size);
  EXPECT_EQ(size, PicBitmapGetBytes(record, GlobalLockFar(out), size));
  Bytes b(static_cast<const char*>(GlobalLock(out)), size);
  // Two unlocks for the two locks above, one taken for the far address and one for the pointer.
  GlobalUnlock(out);
  GlobalUnlock(out);
  GlobalFree(out);
  return b;
}

class PicFilesTest : public WindowLibraryTest {
 protected:
  tarn_test::ScratchDir dir;
  // Returns the full path for the loaders. A name used again replaces the former file, which the
  // loops below rely on.
  std::string Write(const std::string& name, const Bytes& b) {
    dir.write(name, b);
    return dir / name;
  }
};

TEST_F(PicFilesTest, EveryHeaderKindGivesTheSameBitmapFile) {
  Dib d = Square();
  // The form with an info header and a file header is what each of the four inputs should turn
  // into.
  Bytes expected = d.File(false, true);
  for (bool core : {false, true})
    for (bool fileHeader : {false, true}) {
      SCOPED_TRACE(testing::Message() << "core " << core << " file header " << fileHeader);
      HGLOBAL fromFile = PicBitmapFromFile(Write("pic.bmp", d.File(core, fileHeader)).c_str());
      ASSERT_NE(0, fromFile);
      BITMAPINFOHEADER info{};
      ASSERT_TRUE(PicBitmapGetInfo(fromFile, &info));
      EXPECT_EQ(40u, info.biSize);
      // The file leaves this field 0, so the reader has filled in the 16 colours that 4 bits a
      // pixel allow.
      EXPECT_EQ(16u, info.biClrUsed);
      Bytes image = FileImage(fromFile);
      EXPECT_EQ(118u, tarn::get32(image.data() + 10));  // 14 + 40 + 16 colours
      // The core table's colours arrive in four-byte entries.
      EXPECT_EQ(expected.substr(54), image.substr(54));
      EXPECT_EQ(core, PicBitmapGetPalette(fromFile) == 0) << "only a core header has no palette";
      PicBitmapFree(fromFile);

      Bytes bytes = d.File(core, fileHeader);
      HGLOBAL block = Block(bytes);
      HGLOBAL fromMemory = PicBitmapFromMemory(GlobalLockFar(block));
      ASSERT_NE(0, fromMemory);
      EXPECT_EQ(image, FileImage(fromMemory));
      // The loader may not convert the table or the header in place, since the block is the
      // caller's.
      EXPECT_EQ(0, std::memcmp(GlobalLock(block), bytes.data(), bytes.size())) << "the caller's bytes are kept";
      GlobalUnlock(block);
      GlobalUnlock(block);
      GlobalFree(block);
      PicBitmapFree(fromMemory);
    }
}

TEST_F(PicFilesTest, ACoreHeaderGivesNoPaletteAndAShortBufferGetsNothing) {
  HGLOBAL pic = PicBitmapFromFile(Write("core.bmp", Square().File(true, true)).c_str());
  ASSERT_NE(0, pic);
  EXPECT_EQ(0, PicBitmapGetPalette(pic));
  DWORD size = PicBitmapGetSize(pic);
  // File header, info header, 16 entries of four bytes and the pixels: 134 bytes. The core header
  // and its shorter table have been widened.
  EXPECT_EQ(14u + 40 + 64 + 16, size);  // four rows of four bytes
  HGLOBAL out = GlobalAlloc(GMEM_MOVEABLE, size);
  // One byte too few is enough for the call to return 0.
  EXPECT_EQ(0u, PicBitmapGetBytes(pic, GlobalLockFar(out), size - 1));
  EXPECT_EQ(size, PicBitmapGetBytes(pic, GlobalLockFar(out), size));
  GlobalFree(out);
  PicBitmapFree(pic);
}

TEST_F(PicFilesTest, DamagedFilesAreRefused) {
  Bytes good = Square().File(false, true);
  // Copies the good file and overwrites width bytes at an offset, low byte first, so each case
  // differs from a valid file in one field. The offsets count from the start of the file: 14
  // header size, 18 width, 22 height, 26 planes, 28 bits a pixel, 46 colours used.
  auto with = [&](int at, unsigned v, int width) {
    Bytes b = good;
    for (int i = 0; i < width; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"a header neither 12 nor 40 bytes", with(14, 20, 4)},
      {"no width", with(18, 0, 4)},
      {"a negative height", with(22, 0xFFFFFFFF, 4)},
      {"two planes", with(26, 2, 2)},
      {"three bits a pixel", with(28, 3, 2)},
      {"more colours than a table holds", with(46, 257, 4)},
      {"bits larger than any block", with(18, 0x7FFFFFFF, 4)},
      {"bits cut short", good.substr(0, good.size() - 1)},
      {"a colour table cut short", good.substr(0, 60)},
      {"nothing", Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, PicBitmapFromFile(Write("bad.bmp", c.file).c_str()));
    // A global block of no bytes has no memory to lock, so the empty case is tried with a single
    // zero byte.
    HGLOBAL block = Block(c.file.empty() ? Bytes(1, '\0') : c.file);
    // No length is passed, so the cut images can be refused only if the loader finds the size of
    // the block behind the address.
    EXPECT_EQ(0, PicBitmapFromMemory(GlobalLockFar(block)));
    GlobalFree(block);
  }
  EXPECT_EQ(0, PicBitmapFromFile((dir / "missing.bmp").c_str()));
  EXPECT_EQ(0, PicBitmapFromMemory(0));
}

class PicDrawTest : public PicFilesTest {
 protected:
  void SetUp() override {
    PicFilesTest::SetUp();
    screen = GetDC(0);
    target = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 16, 16);
    old = SelectObject(target, bitmap);
    // Loaded after the base fixture is set up, since Write and the loader need it; TearDown frees
    // the record before the base is taken down.
    pic = PicBitmapFromFile(Write("pic.bmp", Square().File(false, true)).c_str());
    ASSERT_NE(0, pic);
  }
  void TearDown() override {
    PicBitmapFree(pic);
    // The former bitmap goes back into the DC first, so that the fixture's own can be deleted.
    SelectObject(target, old);
    DeleteObject(bitmap);
    DeleteDC(target);
    ReleaseDC(0, screen);
    PicFilesTest::TearDown();
  }
  BOOL Draw(COLORREF transparent = 0, HBRUSH brush = 0, BOOL emboss = FALSE, int size = 8) {
    // Stretches the whole 4 x 4 image to a square of the given size. At the default 8 each source
    // pixel covers 2 x 2 target pixels.
    return PicBitmapDraw(target, 0, 0, size, size, pic, 0, 0, 4, 4, SRCCOPY, 0, transparent, brush, emboss, TRUE);
  }
  // Reads the handle of the cached bitmap straight from the record; 0 means that nothing is
  // cached.
  WORD Cached() {
    auto* r = static_cast<PicBitmap*>(GlobalLock(pic));
    WORD h = r->cachedBitmap;
    GlobalUnlock(pic);
    return h;
  }

  HDC screen = 0, target = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ old = 0;
  HGLOBAL pic = 0;
};

TEST_F(PicDrawTest, StretchesTheImageAndKeepsItsCacheWhileNothingChanges) {
  ASSERT_TRUE(Draw());
  EXPECT_EQ(kBlue, GetPixel(target, 0, 0) & 0xFFFFFF);
  // The blue 2 x 2 square, doubled, covers 0 to 3 in both directions; (4, 4) and (7, 0) lie just
  // outside it.
  EXPECT_EQ(kBlue, GetPixel(target, 3, 3) & 0xFFFFFF);
  EXPECT_EQ(kRed, GetPixel(target, 4, 4) & 0xFFFFFF);
  EXPECT_EQ(kRed, GetPixel(target, 7, 0) & 0xFFFFFF);
  WORD first = Cached();
  ASSERT_NE(0, first);
  ASSERT_TRUE(Draw());
  // The same handle again means the second drawing reused the cached bitmap.
  EXPECT_EQ(first, Cached());
  // A larger destination needs a larger cached bitmap.
  ASSERT_TRUE(Draw(0, 0, FALSE, 12));
  EXPECT_EQ(kRed, GetPixel(target, 11, 11) & 0xFFFFFF);
  PicBitmapSetCache(pic, FALSE);
  // Turning the cache off also lets go of the bitmap already held, not just of later ones.
  EXPECT_EQ(0, Cached());
  ASSERT_TRUE(Draw());
  EXPECT_EQ(0, Cached()) << "without the cache the image goes straight to the target";
  EXPECT_EQ(kBlue, GetPixel(target, 0, 0) & 0xFFFFFF);
}

TEST_F(PicDrawTest, ATransparentColourShowsTheBrush) {
  HBRUSH green = CreateSolidBrush(kGreen);
  ASSERT_TRUE(Draw(kRed, green));
  EXPECT_EQ(kBlue, GetPixel(target, 1, 1) & 0xFFFFFF);
  // A red pixel of the source takes the brush's colour, while the blue square keeps its own.
  EXPECT_EQ(kGreen, GetPixel(target, 6, 6) & 0xFFFFFF);
  // Drawing again without the brush rebuilds the cache: red comes back.
  ASSERT_TRUE(Draw());
  EXPECT_EQ(kRed, GetPixel(target, 6, 6) & 0xFFFFFF);
  DeleteObject(green);
}

TEST_F(PicDrawTest, EmbossingPaintsTheBackgroundAsTheButtonFace) {
  ASSERT_TRUE(Draw(0, 0, TRUE));
  COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
  EXPECT_EQ(face, GetPixel(target, 1, 1) & 0xFFFFFF);  // the top-left colour is the background
  // The square's edges take the highlight and the shadow, never its colour.
  bool edge = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      COLORREF c = GetPixel(target, x, y) & 0xFFFFFF;
      EXPECT_NE(kBlue, c);
      // Red is neither the background nor an edge colour here, so it may not show up anywhere in
      // the embossed picture.
      EXPECT_NE(kRed, c);
      // A single pixel in the shadow or the highlight colour is enough, as the test does not fix
      // where the edges fall.
      edge |= c == (GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF) || c == (GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
    }
  EXPECT_TRUE(edge);
}

// An icon or cursor file: one image a size, each w x w, 16 colours, its
// XOR image all colour index `index`, the AND mask clear.
Bytes IconFile(WORD type, const std::vector<int>& sizes, const std::vector<int>& colours, int index = 2) {
  std::vector<Bytes> images;
  for (size_t i = 0; i < sizes.size(); ++i) {
    int w = sizes[i];
    Dib d{w, w, 4, std::vector<COLORREF>(16, 0), std::vector<int>(w * w, index)};
    d.table[2] = kBlue;
    Bytes img;
    // The height in an icon's header counts the XOR image and the AND mask together, so it is
    // twice the real one.
    Put32(img, 40), Put32(img, w), Put32(img, 2 * w), Put16(img, 1), Put16(img, 4);
    for (int k = 0; k < 6; ++k) Put32(img, 0);
    for (COLORREF c : d.table) img += char(GetBValue(c)), img += char(GetGValue(c)), img += char(GetRValue(c)), img += '\0';
    img += d.Bits();
    // The mask has one bit a pixel in rows padded to four bytes: 64 bytes for 16 x 16 and 128 for
    // 32 x 32. Zero bits let the XOR image show.
    img += Bytes(static_cast<size_t>(((w + 31) / 32) * 4 * w), '\0');
    images.push_back(img);
  }
  Bytes out;
  Put16(out, 0), Put16(out, type), Put16(out, static_cast<unsigned>(sizes.size()));
  // The images follow the 6-byte header and one 16-byte entry for each of them, so with two images
  // the first starts at 38.
  unsigned offset = 6 + 16 * static_cast<unsigned>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    out += char(sizes[i]), out += char(sizes[i]), out += char(colours[i]), out += '\0';
    Put16(out, 3), Put16(out, 5);  // a cursor's hot spot
    Put32(out, static_cast<unsigned>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const Bytes& img : images) out += img;
  return out;
}

TEST_F(PicFilesTest, IconsTakeTheImageOfTheSystemSize) {
  // The 32 x 32 image stands second, so a loader that simply took the first entry would fail.
  std::string ico = Write("two.ico", IconFile(1, {16, 32}, {16, 16}));
  int w = 0, h = 0;
  HICON icon = PicLoadIconFile(0, ico.c_str(), &w, &h);
  ASSERT_NE(0, icon);
  EXPECT_EQ(32, w);
  EXPECT_EQ(32, h);
  // Drawn, the XOR image's colour shows where the AND mask is clear.
  HDC screen = GetDC(0), mem = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(mem, bm);
  // Starts from white, so the blue found below must come from the icon.
  PatBlt(mem, 0, 0, 32, 32, WHITENESS);
  DrawIcon(mem, 0, 0, icon);
  EXPECT_EQ(kBlue, GetPixel(mem, 10, 10) & 0xFFFFFF);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  DestroyIcon(icon);

  Bytes bytes = IconFile(1, {16, 32}, {16, 16});
  HGLOBAL block = Block(bytes);
  // Reset, so that the 32 left over from the file loader cannot satisfy the check.
  w = 0;
  icon = PicLoadIconFromMemory(0, GlobalLockFar(block), &w, &h);
  EXPECT_NE(0, icon);
  EXPECT_EQ(32, w);
  DestroyIcon(icon);
  GlobalFree(block);
}

TEST_F(PicFilesTest, IconAndCursorLoadersTellTheKindsApart) {
  std::string cur = Write("one.cur", IconFile(2, {32}, {2}, 1));
  std::string ico = Write("one.ico", IconFile(1, {32}, {16}));
  int w = 0, h = 0;
  // The icon loader refuses a cursor file, while the cursor loader takes both kinds and reports
  // which one it found.
  EXPECT_EQ(0, PicLoadIconFile(0, cur.c_str(), &w, &h));
  // Neither TRUE nor FALSE, so the checks show that the loader set it.
  BOOL isIcon = 2;
  HCURSOR c = PicLoadCursorFile(0, ico.c_str(), &isIcon, &w, &h);
  ASSERT_NE(0, c);
  EXPECT_EQ(TRUE, isIcon);
  DestroyIcon(c);
  c = PicLoadCursorFile(0, cur.c_str(), &isIcon, &w, &h);
  ASSERT_NE(0, c);
  EXPECT_EQ(FALSE, isIcon);
  DestroyCursor(c);
  // Damage: a wrong type word, a directory cut short, an image out of the file.
  Bytes bad = IconFile(1, {32}, {16});
  // Byte 2 is the low byte of the type word, which becomes 3 and so is neither an icon (1) nor a
  // cursor (2).
  bad[2] = 3;
  EXPECT_EQ(0, PicLoadIconFile(0, Write("bad.ico", bad).c_str(), &w, &h));
  // Twelve bytes hold the 6-byte header and just 6 of the 16 bytes of the entry.
  EXPECT_EQ(0, PicLoadIconFile(0, Write("bad.ico", IconFile(1, {32}, {16}).substr(0, 12)).c_str(), &w, &h));
  bad = IconFile(1, {32}, {16});
  // The image offset sits 12 bytes into the entry. It changes from 22 to 240, and 240 plus the 744
  // bytes of the image runs past the 766 bytes of the file.
  bad[6 + 12] = char(0xF0);
  EXPECT_EQ(0, PicLoadIconFile(0, Write("bad.ico", bad).c_str(), &w, &h));
}

TEST(PicIconChoice, SizeFirstThenTheColoursTheDisplayShows) {
  // Builds directory entries from pairs of size and colour count, without the 6-byte file header.
  // Width and height are equal, and the other bytes stay zero.
  auto dir = [](std::vector<std::pair<int, int>> entries) {
    std::vector<BYTE> d(entries.size() * kIconDirEntryBytes, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
      d[i * kIconDirEntryBytes] = d[i * kIconDirEntryBytes + 1] = static_cast<BYTE>(entries[i].first);
      d[i * kIconDirEntryBytes + 2] = static_cast<BYTE>(entries[i].second);
    }
    return d;
  };
  struct Case {
    std::vector<std::pair<int, int>> entries;
    // A display value of -1 leaves the colours unlimited: among the three 32 x 32 images the one
    // with 256 then wins over 16 and 2.
    int displayColours, chosen;
  } cases[] = {
      {{{16, 16}, {32, 16}}, 16, 1},
      {{{32, 16}, {32, 2}}, 16, 0},
      {{{32, 2}, {32, 16}}, 16, 1},
      {{{32, 0}, {32, 16}}, 16, 1},  // 0: 256 colours, more than the display
      {{{32, 2}, {32, 16}, {32, 0}}, -1, 2},
      {{{48, 16}, {16, 16}}, 16, 1},  // equally near: the later one
  };
  for (const Case& c : cases) {
    std::vector<BYTE> d = dir(c.entries);
    // The wanted size is 32 x 32. Size decides first: 48 and 16 are both 16 away from it, and the
    // tie goes to the later entry.
    EXPECT_EQ(c.chosen, PicChooseIconImage(d.data(), static_cast<int>(c.entries.size()), 32, 32, c.displayColours));
  }
  std::vector<BYTE> d = dir({{16, 2}, {32, 2}, {32, 2}});
  // Among cursors of the same size the first one wins, here entry 1 and not 2.
  EXPECT_EQ(1, PicChooseCursorImage(d.data(), 3, 32, 32));
}

}  // namespace
