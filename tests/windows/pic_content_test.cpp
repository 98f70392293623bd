// Pictures held by picture windows: the picture messages, frames, fitting
// and the round trip of the bitmap file image.
#include "windows/pic_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/kernel/global_memory.h"
#include "tests/windows/library_fixture.h"
#include "windows/palette_manager.h"
#include "windows/lib_startup.h"
#include "windows/pic_palette.h"

namespace {

using Bytes = std::string;
// Writes the low byte first, as bitmap headers need; 54 becomes 36 00 in hexadecimal.
void Put16(Bytes& b, unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void Put32(Bytes& b, unsigned v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// A 24-bit bitmap file; colour(x, y) with y from the top.
Bytes Bmp(int w, int h, const std::function<COLORREF(int, int)>& colour) {
  // Row length rounded up to four bytes: 2 pixels are 48 bits, (48 + 31) / 32 = 2 words, so 8
  // bytes with two of padding.
  int row = ((w * 24 + 31) / 32) * 4;
  Bytes bits;
  // The file keeps its bottom row first, so y runs downwards while the caller's function still
  // counts from the top.
  for (int y = h - 1; y >= 0; --y) {
    Bytes r(row, '\0');
    for (int x = 0; x < w; ++x) {
      COLORREF c = colour(x, y);
      r[3 * x] = char(GetBValue(c)), r[3 * x + 1] = char(GetGValue(c)), r[3 * x + 2] = char(GetRValue(c));
    }
    bits += r;
  }
  Bytes out = "BM";
  Put32(out, 54 + bits.size()), Put32(out, 0), Put32(out, 54);
  Put32(out, 40), Put32(out, w), Put32(out, h), Put16(out, 1), Put16(out, 24);
  // Six zero fields follow the bit count, the image size among them. An image read back has that
  // size filled in, so the round trip test leaves this field out of its comparison.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  return out + bits;
}

class PicContentTest : public WindowLibraryTest {
 protected:
  void TearDown() override {
    // SetBitmap and the round trip test each leave their block locked once, which is undone here
    // before it is freed.
    for (HGLOBAL h : blocks) GlobalUnlock(h), GlobalFree(h);
    WindowLibraryTest::TearDown();
  }
  HWND Picture() { return Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, Form(), 50, WND_CREATE_USER, 0, 0, 100, 100); }
  // Sets a bitmap from a file image in a global block.
  LRESULT SetBitmap(HWND pic, const Bytes& file) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(file.size()));
    void* p = GlobalLock(h);
    std::memcpy(p, file.data(), file.size());
    blocks.push_back(h);
    // The message carries the address and the byte count, so the picture can tell when an image is
    // cut short.
    PicNewContent n{static_cast<WORD>(PIC_KIND_BITMAP | 2), p, static_cast<DWORD>(file.size())};
    return SendMessage(pic, PIC_SETCONTENT, 0, reinterpret_cast<LPARAM>(&n));
  }
  // The window word at 4 identifies the picture's content; PicGetContent turns it into the record,
  // which lets a test read fields that no message returns.
  static const PicContent* Content(HWND pic) { return PicGetContent(static_cast<WORD>(GetWindowWord(pic, 4))); }
  // Draws the picture's content into a white 100 x 100 bitmap.
  struct Canvas {
    HDC screen, dc;
    HBITMAP bits;
    HGDIOBJ old;
    HBRUSH white;
    Canvas() {
      screen = GetDC(0);
      dc = CreateCompatibleDC(screen);
      // Made to match the screen and not the memory DC, which starts out with a monochrome bitmap
      // and would give a monochrome one.
      bits = CreateCompatibleBitmap(screen, 100, 100);
      old = SelectObject(dc, bits);
      white = CreateSolidBrush(kWhite);
    }
    ~Canvas() {
      SelectObject(dc, old);
      // The bitmap can be deleted now that the former one is selected back; one still selected
      // into a DC cannot.
      DeleteObject(bits);
      DeleteDC(dc);
      DeleteObject(white);
      ReleaseDC(0, screen);
    }
    // The top byte of a COLORREF is masked off, so the result compares equal to a plain RGB value.
    COLORREF At(int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }
  };
  // The canvas is not painted beforehand, so the white that tests find around a picture comes from
  // the brush passed here.
  void Draw(HWND pic, Canvas& c, RECT r) { PicDraw(pic, static_cast<WORD>(GetWindowWord(pic, 4)), c.dc, c.white, &r, FALSE, FALSE); }
  std::vector<HGLOBAL> blocks;
};

TEST_F(PicContentTest, WithoutARecordThePictureAnswersAsEmpty) {
  HWND pic = Picture();
  ASSERT_TRUE(pic);
  // 0xFFFF stands for a picture with no record at all, which differs from PIC_KIND_EMPTY, a record
  // that holds no picture.
  EXPECT_EQ(0xFFFF, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_EQ(PIC_NO_TRANSPARENT, SendMessage(pic, PIC_GETTRANSPARENT, 0, 0));
  EXPECT_EQ(0, SendMessage(pic, PIC_GETFIT, 0, 0));
  PicNewContent clear{PIC_KIND_EMPTY, nullptr, 0};
  // Clearing a picture without a record succeeds and still makes no record.
  EXPECT_TRUE(SendMessage(pic, PIC_SETCONTENT, 0, reinterpret_cast<LPARAM>(&clear)));
  EXPECT_EQ(0xFFFF, SendMessage(pic, PIC_GETKIND, 0, 0));
  // The modified flag makes a record only when it is set.
  EXPECT_EQ(0, SendMessage(pic, PIC_SETMODIFIED, 0, 0));
  EXPECT_EQ(0xFFFF, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_EQ(1, SendMessage(pic, PIC_SETMODIFIED, 1, 0));
  EXPECT_EQ(PIC_KIND_EMPTY, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_EQ(1, SendMessage(pic, PIC_GETMODIFIED, 0, 0));
  // Fit: made at 1, 100 %, then as set.
  WORD scale[2] = {};
  EXPECT_EQ(PIC_FIT_SCALE, SendMessage(pic, PIC_GETFIT, 0, reinterpret_cast<LPARAM>(scale)));
  EXPECT_EQ(100, scale[0]);
  // The low word is the horizontal percentage and the high word the vertical one; they come back
  // as scale[0] and scale[1].
  SendMessage(pic, PIC_SETFIT, PIC_FIT_BEST, MAKELPARAM(200, 50));
  EXPECT_EQ(PIC_FIT_BEST, SendMessage(pic, PIC_GETFIT, 0, reinterpret_cast<LPARAM>(scale)));
  EXPECT_EQ(200, scale[0]);
  EXPECT_EQ(50, scale[1]);
}

TEST_F(PicContentTest, ABitmapRoundTripsAndDamagedImagesLeaveItEmpty) {
  HWND pic = Picture();
  // Five pixels take 15 bytes plus one of padding, so the image is 54 + 3 * 16 = 102 bytes. Each
  // pixel has its own colour, which would show swapped rows or columns.
  Bytes file = Bmp(5, 3, [](int x, int y) { return RGB(x * 40, y * 80, 7); });
  ASSERT_TRUE(SetBitmap(pic, file));
  EXPECT_EQ(PIC_KIND_BITMAP, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_NE(0, SendMessage(pic, PIC_GETHANDLE, 0, 0));
  ASSERT_EQ(static_cast<LRESULT>(file.size()), SendMessage(pic, PIC_GETDATASIZE, 0, 0));
  HGLOBAL out = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(file.size()));
  void* p = GlobalLock(out);
  blocks.push_back(out);
  PicDataBuffer small{0, p, 10}, whole{0, p, static_cast<DWORD>(file.size())};
  // A buffer that is too small yields 0 rather than a partial image.
  EXPECT_EQ(0, SendMessage(pic, PIC_GETDATA, 0, reinterpret_cast<LPARAM>(&small)));
  ASSERT_EQ(static_cast<LRESULT>(file.size()), SendMessage(pic, PIC_GETDATA, 0, reinterpret_cast<LPARAM>(&whole)));
  // The same header (the written one fills in the image size) and pixels.
  Bytes back(static_cast<const char*>(p), file.size());
  EXPECT_EQ(file.substr(0, 2), back.substr(0, 2));
  // Bytes 14 to 33 run from the header size to the compression field. The comparison stops before
  // the image size at 34, which is 0 in the file and filled in on return.
  EXPECT_EQ(file.substr(14, 20), back.substr(14, 20));
  EXPECT_EQ(file.substr(54), back.substr(54));

  // Transparent colours: a plain colour is kept, the default colour clears.
  SendMessage(pic, PIC_SETTRANSPARENT, 0, RGB(1, 2, 3));
  EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(SendMessage(pic, PIC_GETTRANSPARENT, 0, 0)));
  SendMessage(pic, PIC_SETTRANSPARENT, 0, 0x30000000);
  EXPECT_EQ(PIC_NO_TRANSPARENT, SendMessage(pic, PIC_GETTRANSPARENT, 0, 0));

  // Forty bytes leave 26 of the 40 in the info header, so not even the header is complete.
  Bytes damaged = file.substr(0, 40);
  EXPECT_FALSE(SetBitmap(pic, damaged));
  // Unlike a failed paste, a failed PIC_SETCONTENT does not keep the former bitmap: the picture
  // ends up empty and without a handle.
  EXPECT_EQ(PIC_KIND_EMPTY, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_EQ(0, SendMessage(pic, PIC_GETHANDLE, 0, 0));
  DestroyWindow(GetParent(pic));
}

TEST_F(PicContentTest, FramesAndFitsPlaceThePicture) {
  HWND pic = Picture();
  // Three frames of 32 rows, each followed by a separator row.
  ASSERT_TRUE(SetBitmap(pic, Bmp(32, 99, [](int, int y) {
    // Rows 32, 65 and 98 are the black separators; rows 0 to 31 are red, 33 to 64 green and 66 to
    // 97 blue.
    if (y % 33 == 32) return RGB(0, 0, 0);
    return y < 32 ? kRed : y < 65 ? kGreen : kBlue;
  })));
  SendMessage(pic, PIC_SETFRAMES, 3, 0);
  // 99 rows over 3 frames give 33 each, less one separator row: 32.
  EXPECT_EQ(32, Content(pic)->frameHeight);
  // Frames count from 0, so 2 is the blue one.
  SendMessage(pic, PIC_SETFRAME, 2, 0);
  SendMessage(pic, PIC_SETFIT, PIC_FIT_STRETCH, MAKELPARAM(100, 100));
  {
    Canvas c;
    Draw(pic, c, RECT{0, 0, 64, 64});
    // The 32 x 32 frame is doubled to 64 x 64. Blue at both corners shows that neither a separator
    // nor the green frame gets into the drawing.
    for (POINT p : {POINT{0, 0}, POINT{63, 63}, POINT{30, 31}, POINT{30, 33}}) EXPECT_EQ(kBlue, c.At(p.x, p.y));
  }

  // Best fit of 100 x 50 into 60 x 60: 60 x 30 at y + 15.
  ASSERT_TRUE(SetBitmap(pic, Bmp(100, 50, [](int, int) { return kRed; })));
  // Back to a single frame, so that the full 100 x 50 image is fitted.
  SendMessage(pic, PIC_SETFRAMES, 1, 0);
  SendMessage(pic, PIC_SETFRAME, 0, 0);
  SendMessage(pic, PIC_SETFIT, PIC_FIT_BEST, MAKELPARAM(100, 100));
  {
    Canvas c;
    Draw(pic, c, RECT{0, 0, 60, 60});
    // The factor is the smaller of 60 / 100 and 60 / 50, so 0.6. The spare 30 rows are halved,
    // which puts the picture on rows 15 to 44; the checks sit on either side of both edges.
    EXPECT_EQ(kWhite, c.At(30, 14));
    EXPECT_EQ(kRed, c.At(30, 15));
    EXPECT_EQ(kRed, c.At(59, 44));
    EXPECT_EQ(kWhite, c.At(30, 45));
  }
  // Scale 200 % by 50 % of 40 x 40, centred in 100 x 100: 80 x 20 at (10, 40).
  ASSERT_TRUE(SetBitmap(pic, Bmp(40, 40, [](int, int) { return kRed; })));
  SendMessage(pic, PIC_SETFIT, PIC_FIT_SCALE, MAKELPARAM(200, 50));
  {
    Canvas c;
    Draw(pic, c, RECT{0, 0, 100, 100});
    // 40 x 2 is 80 wide and 40 / 2 is 20 high, with margins of (100 - 80) / 2 = 10 and (100 - 20)
    // / 2 = 40. Red covers columns 10 to 89 and rows 40 to 59.
    EXPECT_EQ(kRed, c.At(10, 40));
    EXPECT_EQ(kRed, c.At(89, 59));
    EXPECT_EQ(kWhite, c.At(9, 40));
    EXPECT_EQ(kWhite, c.At(90, 59));
    EXPECT_EQ(kWhite, c.At(50, 60));
  }
}

TEST_F(PicContentTest, TheDefaultPaletteHoldsSevenColoursAndTheCube) {
  HPALETTE p = PicDefaultPalette();
  ASSERT_TRUE(p);
  // Without a buffer the call returns the number of entries: 7 full colours and a cube of 8 x 8 x
  // 4 = 256.
  ASSERT_EQ(263u, GetPaletteEntries(p, 0, 0, nullptr));
  PALETTEENTRY e[263];
  GetPaletteEntries(p, 0, 263, e);
  auto rgb = [](const PALETTEENTRY& x) { return RGB(x.peRed, x.peGreen, x.peBlue); };
  const COLORREF full[7] = {kWhite, RGB(0, 255, 255), RGB(255, 0, 255), kBlue, RGB(255, 255, 0), kGreen, kRed};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(full[i], rgb(e[i])) << i;
  EXPECT_EQ(RGB(0, 0, 0), rgb(e[7]));
  // From entry 7 on, red changes fastest in steps of 32, green moves on every 8 entries, and blue
  // every 64 entries in steps of 64. The last one, 7 + 255, is 7 * 32, 7 * 32 and 3 * 64.
  EXPECT_EQ(RGB(32, 0, 0), rgb(e[8]));
  EXPECT_EQ(RGB(0, 32, 0), rgb(e[15]));
  EXPECT_EQ(RGB(0, 0, 64), rgb(e[7 + 64]));
  EXPECT_EQ(RGB(224, 224, 192), rgb(e[262]));
}

TEST_F(PicContentTest, BitmapsGivenAndTakenAreToldToThePaletteOwner) {
  if (!wndSys.manyColours) GTEST_SKIP() << "a display of 16 colours has no palettes";
  HWND pic = Picture();
  HWND form = GetParent(pic);
  MSG m;
  // Removes notices left from creating the windows, so that the lists below start empty.
  while (PeekMessage(&m, form, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE)) {
  }
  // Takes the waiting notices off the form's queue and returns their codes in order. Dispatching
  // each one matters, because later notices depend on what the owner has taken in.
  auto notices = [form] {
    std::vector<WPARAM> codes;
    MSG msg;
    while (PeekMessage(&msg, form, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE)) {
      codes.push_back(msg.wParam);
      DispatchMessage(&msg);  // the owner takes the picture as its palette source
    }
    return codes;
  };
  Bytes file = Bmp(2, 2, [](int, int) { return kRed; });
  ASSERT_TRUE(SetBitmap(pic, file));
  EXPECT_EQ(std::vector<WPARAM>{1}, notices());
  // Starts at a value other than 0, so the check shows that the message wrote to it.
  WORD copy = 7;
  EXPECT_NE(0, SendMessage(pic, PIC_GETPALETTE, 0, reinterpret_cast<LPARAM>(&copy)));
  EXPECT_EQ(0, copy);
  ASSERT_TRUE(SetBitmap(pic, file));
  // Replacing a bitmap the owner already knows is told with another code than the first one, and
  // with a single notice.
  EXPECT_EQ(std::vector<WPARAM>{4}, notices());
  DestroyWindow(pic);
  // The form outlives its child, so the notice about the lost picture can still be read from its
  // queue.
  EXPECT_EQ(std::vector<WPARAM>{2}, notices());
}

}  // namespace
