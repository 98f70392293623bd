/*
 * Loads cursors, icons and bitmaps from the program's resources and decides what happens when one
 * is missing: a cursor becomes the system arrow, a bitmap a new 16 x 16 one, and an icon comes
 * back as 0. Bitmaps made as substitutes go into a shared list, so the shutdown routine deletes
 * those and leaves loaded ones to their holders.
 */
#include "shell/app/pictures.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

std::vector<HBITMAP> g_standIns;

std::string NameOf(LPCSTR name) {
  // A numeric id is a small number in pointer form and must not be read as text.
  if (IS_INTRESOURCE(name)) return std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  return std::string("\"") + name + "\"";
}

// Said once: the first missing picture stands for the rest.
void SayStandIn(const char* kind, LPCSTR name) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "tarnwick: the program does not carry all its pictures yet (%s %s is missing); stand-ins are used\n",
               kind, NameOf(name).c_str());
}

}  // namespace

HCURSOR MaiLoadCursor(HINSTANCE instance, LPCSTR name) {
  if (HCURSOR c = LoadCursor(instance, name)) return c;
  SayStandIn("cursor", name);
  return LoadCursor(0, IDC_ARROW);
}

HICON MaiLoadIcon(HINSTANCE instance, LPCSTR name) {
  if (HICON i = LoadIcon(instance, name)) return i;
  return 0;
}

HBITMAP MaiLoadCarriedBitmap(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResource(instance, name, RT_BITMAP);
  if (!res) return 0;
  HGLOBAL loaded = LoadResource(instance, res);
  const BYTE* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  DWORD size = SizeofResource(instance, res);
  HBITMAP bm = 0;
  if (bytes && size >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // Longer headers pass; the old 12-byte kind is refused and gives 0.
    if (header.biSize >= sizeof header && header.biSize < size) {
      // A bitmap resource has no file header, so the pixels follow the colour table: 4 bits per
      // pixel with biClrUsed 0 gives 16 colours and bitsAt 40 + 16 * 4 = 104.
      DWORD colors = header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
      DWORD bitsAt = header.biSize + colors * 4;
      if (bitsAt < size) {
        HDC screen = GetDC(0);
        bm = CreateDIBitmap(screen, &header, CBM_INIT, bytes + bitsAt, reinterpret_cast<const BITMAPINFO*>(bytes),
                            DIB_RGB_COLORS);
        ReleaseDC(0, screen);
      }
    }
  }
  if (loaded) FreeResource(loaded);
  return bm;
}

HBITMAP MaiLoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (HBITMAP bm = MaiLoadCarriedBitmap(instance, name)) return bm;
  SayStandIn("bitmap", name);
  HDC screen = GetDC(0);
  HBITMAP bm = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(0, screen);
  if (bm) g_standIns.push_back(bm);
  return bm;
}

void MaiFreeStandInPictures() {
  for (HBITMAP bm : g_standIns) DeleteObject(bm);
  g_standIns.clear();
}
