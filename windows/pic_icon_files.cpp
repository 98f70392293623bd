// Icons and cursors from icon (.ICO) and cursor (.CUR) files and images.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/user/user.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_icon_choice.h"
#include "windows/pic_source.h"

using tarn::get16;
using tarn::get32;

namespace {

constexpr WORD kTypeIcon = 1, kTypeCursor = 2;
constexpr DWORD kMaxImageRead = 65535;
constexpr DWORD kInfoBytes = 40;

// NUMCOLORS is -1 on displays deeper than 8 bits a pixel; that negative value is passed on and
// PicChooseIconImage treats it as a case of its own. Without an information context 16 colours are
// assumed.
int DisplayColours() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int n = ic ? GetDeviceCaps(ic, NUMCOLORS) : 16;
  if (ic) DeleteDC(ic);
  return n;
}

// Bytes in a row rounded up to a multiple of pad bytes. A monochrome row of 40 pixels takes 8
// bytes with pad 4 (DIB) and 6 with pad 2 (device bitmap).
DWORD RowBytes(int width, int bits, int pad) {
  return static_cast<DWORD>(((width * bits + pad * 8 - 1) / (pad * 8)) * pad);
}

// A monochrome device bitmap's bits (rows padded to 16 bits, top down)
// from DIB bits (rows padded to 32 bits, bottom up).
std::vector<BYTE> MonoDeviceBits(HDC dc, const BYTE* dibBits, int w, int h) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info{};
  info.header.biSize = kInfoBytes;
  info.header.biWidth = w;
  info.header.biHeight = h;
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  // Entry 0 stays black from the zeroed structure and entry 1 is white, so a 1 bit in the DIB
  // remains a 1 bit in the monochrome bitmap.
  info.colours[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
  std::vector<BYTE> out(RowBytes(w, 1, 2) * h);
  HBITMAP bm = CreateBitmap(w, h, 1, 1, nullptr);
  if (!bm) return {};
  // GDI does the conversion: SetDIBits takes the bottom-up, 32-bit padded rows, and GetBitmapBits
  // hands them back top down with 16-bit padding. An empty result tells the caller that no bitmap
  // could be made.
  SetDIBits(dc, bm, 0, static_cast<UINT>(h), dibBits, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  GetBitmapBits(bm, static_cast<LONG>(out.size()), out.data());
  DeleteObject(bm);
  return out;
}

// Makes the icon or cursor of one image: a 40-byte info header whose
// height is twice the picture's, its colour table, the XOR image and the
// 1-bit AND mask.
HICON MakeFromImage(HINSTANCE instance, const std::vector<BYTE>& image, bool cursor, int hotX, int hotY, int* width,
                    int* height) {
  if (image.size() < kInfoBytes || get32(image.data()) != kInfoBytes) return 0;
  int w = static_cast<int>(static_cast<LONG>(get32(image.data() + 4)));
  // The stored height counts the XOR and AND images together, so 64 means a picture 32 high.
  int h = static_cast<int>(static_cast<LONG>(get32(image.data() + 8))) / 2;
  WORD planes = get16(image.data() + 12), bits = get16(image.data() + 14);
  if (w <= 0 || h <= 0 || w > 256 || h > 256 || planes != 1) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  // A full table is expected for the bit count, 4 bytes a colour: 4 << 4 is 64 bytes for 16
  // colours. At 24 bits there is none.
  DWORD table = bits <= 8 ? 4u << bits : 0;
  DWORD xorBytes = RowBytes(w, bits * planes, 4) * h, andBytes = RowBytes(w, 1, 4) * h;
  // A 32 x 32 image at 4 bits needs 40 + 64 + 512 + 128 = 744 bytes. Longer data is accepted and
  // its tail ignored; shorter data would let the conversions read past the vector.
  if (image.size() < kInfoBytes + table + xorBytes + andBytes) return 0;
  const BYTE* xorBits = image.data() + kInfoBytes + table;
  const BYTE* andBits = xorBits + xorBytes;

  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return 0;
  HICON result = 0;
  std::vector<BYTE> andDevice = MonoDeviceBits(dc, andBits, w, h);
  if (cursor) {
    std::vector<BYTE> xorDevice = MonoDeviceBits(dc, xorBits, w, h);
    if (!andDevice.empty() && !xorDevice.empty())
      result = CreateCursor(instance, hotX, hotY, w, h, andDevice.data(), xorDevice.data());
  } else {
    // Header and table are copied because the image is const and the header must change:
    // CreateDIBitmap has to see the XOR image's height alone, or it would take the AND mask for
    // more rows. The stored image size no longer fits either, and 0 is allowed for uncompressed
    // bits.
    std::vector<BYTE> info(image.begin(), image.begin() + kInfoBytes + table);
    tarn::put32(info.data() + 8, static_cast<DWORD>(h));
    tarn::put32(info.data() + 20, 0);
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    HBITMAP colour = CreateDIBitmap(dc, &bmi->bmiHeader, CBM_INIT, xorBits, bmi, DIB_RGB_COLORS);
    // The bitmap is in the display's own format, so its planes and bits a pixel, not those of the
    // file, size the buffer and go to CreateIcon.
    BITMAP bm{};
    if (colour && GetObject(colour, sizeof bm, &bm) && !andDevice.empty()) {
      std::vector<BYTE> xorDevice(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight * bm.bmPlanes);
      GetBitmapBits(colour, static_cast<LONG>(xorDevice.size()), xorDevice.data());
      result = CreateIcon(instance, w, h, bm.bmPlanes, bm.bmBitsPixel, andDevice.data(), xorDevice.data());
    }
    if (colour) DeleteObject(colour);
  }
  DeleteDC(dc);
  // The caller's width and height are touched only when a handle was made.
  if (result) {
    if (width) *width = w;
    if (height) *height = h;
  }
  return result;
}

// Reads the header, directory and the chosen image, then makes the handle.
// wantType 0 takes either kind.
HICON LoadFrom(PicSource& src, HINSTANCE instance, WORD wantType, BOOL* isIcon, int* width, int* height) {
  BYTE header[6];
  if (!src.Read(header, sizeof header) || get16(header) != 0) return 0;
  WORD type = get16(header + 2), count = get16(header + 4);
  // A file with no entries is refused here, as is one of the wrong type when the caller asked for
  // a particular one.
  if ((type != kTypeIcon && type != kTypeCursor) || (wantType && type != wantType) || !count) return 0;
  std::vector<BYTE> dir(static_cast<size_t>(count) * kIconDirEntryBytes);
  if (!src.Read(dir.data(), static_cast<DWORD>(dir.size()))) return 0;
  bool cursor = type == kTypeCursor;
  int chosen = cursor ? PicChooseCursorImage(dir.data(), count, GetSystemMetrics(SM_CXCURSOR),
                                             GetSystemMetrics(SM_CYCURSOR))
                      : PicChooseIconImage(dir.data(), count, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), DisplayColours());
  if (chosen < 0) return 0;
  const BYTE* e = dir.data() + chosen * kIconDirEntryBytes;
  // The offset counts from the start of the icon file, which is also how Seek counts, so it needs
  // no adjustment.
  DWORD size = get32(e + 8), offset = get32(e + 12);
  // A longer image is cut to its first 65535 bytes; MakeFromImage then refuses it if the picture
  // needs more than that.
  if (size > kMaxImageRead) size = kMaxImageRead;
  std::vector<BYTE> image(size);
  if (!size || !src.Seek(offset) || !src.Read(image.data(), size)) return 0;
  // Words 4 and 6 of the entry are the hot spot in a cursor file; MakeFromImage uses them only
  // when making a cursor.
  HICON h = MakeFromImage(instance, image, cursor, get16(e + 4), get16(e + 6), width, height);
  if (h && isIcon) *isIcon = !cursor;
  return h;
}

HICON LoadFromFile(LPCSTR fileName, HINSTANCE instance, WORD wantType, BOOL* isIcon, int* width, int* height) {
  OFSTRUCT of{};
  HFILE f = fileName ? OpenFile(fileName, &of, OF_READ) : HFILE_ERROR;
  if (f == HFILE_ERROR) return 0;
  PicFileSource src(f);
  HICON h = src.Ok() ? LoadFrom(src, instance, wantType, isIcon, width, height) : 0;
  _lclose(f);
  return h;
}

// The size difference from (cx, cy) of the entries nearest to it; a later
// entry wins a tie.
void BestSize(const BYTE* dir, int count, int cx, int cy, int* dx, int* dy) {
  *dx = 1000, *dy = 1000;
  // An entry replaces the best so far only if it is no worse in both directions. For 32 x 32 with
  // entries of 16 and 48 square, the differences are -16 and then 16; the later one wins, and only
  // 48 x 48 entries match afterwards. With no entries both stay 1000.
  for (int i = 0; i < count; ++i) {
    const BYTE* e = dir + i * kIconDirEntryBytes;
    int ex = e[0] - cx, ey = e[1] - cy;
    if (std::abs(ex) <= std::abs(*dx) && std::abs(ey) <= std::abs(*dy)) *dx = ex, *dy = ey;
  }
}

}  // namespace

int PicChooseIconImage(const BYTE* dir, int count, int cx, int cy, int displayColours) {
  int dx, dy;
  BestSize(dir, count, cx, cy, &dx, &dy);
  int chosen = -1, best = 0;
  for (int i = 0; i < count; ++i) {
    const BYTE* e = dir + i * kIconDirEntryBytes;
    // The signed differences must match, so an entry equally far off on the other side of the
    // wanted size is passed over.
    if (e[0] - cx != dx || e[1] - cy != dy) continue;
    int c;
    if (displayColours < 0) {
      // More colours than a table holds: the entry with the most colours
      // (0 stands for 256), counted down so that smaller is better.
      c = 256 - (e[2] ? e[2] : 256);
    } else {
      c = displayColours - e[2];
    }
    // The smallest difference of zero or more wins, and such an entry beats one with more colours
    // than the display. If all have more, the one least above is taken: for 2 display colours,
    // entries of 16 and 8 give -14 and -6, so the 8 is chosen. Equal differences keep the earlier
    // entry.
    if (chosen < 0 || (c >= 0 && (c < best || best < 0)) || (best < 0 && c > best)) chosen = i, best = c;
  }
  return chosen;
}

// Colours play no part here: the first entry with the size found by BestSize is taken.
int PicChooseCursorImage(const BYTE* dir, int count, int cx, int cy) {
  int dx, dy;
  BestSize(dir, count, cx, cy, &dx, &dy);
  for (int i = 0; i < count; ++i) {
    const BYTE* e = dir + i * kIconDirEntryBytes;
    if (e[0] - cx == dx && e[1] - cy == dy) return i;
  }
  return -1;
}

HICON PicLoadIconFile(HINSTANCE instance, LPCSTR fileName, int* width, int* height) {
  return LoadFromFile(fileName, instance, kTypeIcon, nullptr, width, height);
}

// A bad address yields a source without bytes, so the first read in LoadFrom fails and the result
// is 0.
HICON PicLoadIconFromMemory(HINSTANCE instance, FARADDR image, int* width, int* height) {
  PicMemorySource src(image);
  return LoadFrom(src, instance, kTypeIcon, nullptr, width, height);
}

// Takes either kind of file; isIcon, if given, tells which one it was and is left unchanged on
// failure.
HCURSOR PicLoadCursorFile(HINSTANCE instance, LPCSTR fileName, BOOL* isIcon, int* width, int* height) {
  return LoadFromFile(fileName, instance, 0, isIcon, width, height);
}

HCURSOR PicLoadIconCursorFromMemory(HINSTANCE instance, FARADDR image, BOOL* isIcon, int* width, int* height) {
  PicMemorySource src(image);
  return LoadFrom(src, instance, 0, isIcon, width, height);
}
