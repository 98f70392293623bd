/*
 * Collects face names or point sizes from GDI font enumeration into one growing global block and
 * hands its handle to the caller. The enumerating functions create an empty list, ForEachDevice
 * opens an information context per requested device, and EnumFonts drives a callback that builds
 * an entry for Insert. A ListParam carries the state between them, so display and printer results
 * merge into one list.
 */
#include "windows/font_lists.h"

#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "windows/containers.h"
#include "windows/fonts.h"
#include "windows/host_callbacks.h"

namespace {
const WORD kStandardSizes[] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 30, 36, 40, 48, 72};

struct ListParam {
  HGLOBAL list;
  HDC dc;
  // Starts TRUE and is cleared once a font that is not raster turns up; FALSE makes
  // FrmEnumFontSizes return the standard sizes.
  BOOL scalable;
  BOOL failed;
};

// Inserts an entry in order unless an equal one is there; the block keeps a
// zeroed entry at its end. FALSE when it could not grow.
template <typename Less>
bool Insert(ListParam* p, const BYTE* entry, size_t width, Less less) {
  BYTE* base = static_cast<BYTE*>(GlobalLock(p->list));
  if (!base) return false;
  WORD count = tarn::get16(base);
  WORD at = 0;
  while (at < count && less(base + 2 + at * width, entry)) ++at;
  // The scan stopped at the first entry not less than the new one, so if the new one is not less
  // either, they are equal.
  if (at < count && !less(entry, base + 2 + at * width)) {
    GlobalUnlock(p->list);
    return true;
  }
  // Unlocked first, since a locked movable block cannot move to grow. Any pointer into it is stale
  // afterwards.
  GlobalUnlock(p->list);
  // Room for the new entry and the zeroed end: 3 sizes grow from 2 + 4 * 52 = 210 to 262 bytes.
  HGLOBAL grown = GlobalReAlloc(p->list, 2 + (count + 2) * width, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) return false;
  p->list = grown;
  base = static_cast<BYTE*>(GlobalLock(p->list));
  std::memmove(base + 2 + (at + 1) * width, base + 2 + at * width, (count - at) * width);
  std::memcpy(base + 2 + at * width, entry, width);
  tarn::put16(base, static_cast<WORD>(count + 1));
  GlobalUnlock(p->list);
  return true;
}

bool FaceLess(const BYTE* a, const BYTE* b) {
  return lstrcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) < 0;
}
// Only the points word counts, so of two heights that round to the same size the first one's
// LOGFONT stays.
bool SizeLess(const BYTE* a, const BYTE* b) { return tarn::get16(a) < tarn::get16(b); }

int CALLBACK AddFaceName(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
  auto* p = reinterpret_cast<ListParam*>(data);
  BYTE entry[WND_FACE_BYTES] = {};
  lstrcpyn(reinterpret_cast<char*>(entry), lf->lfFaceName, WND_FACE_BYTES);
  if (!Insert(p, entry, WND_FACE_BYTES, FaceLess)) {
    p->failed = TRUE;
    return 0;
  }
  return 1;
}

int CALLBACK AddFontSize(const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
  auto* p = reinterpret_cast<ListParam*>(data);
  if (!(type & RASTER_FONTTYPE)) {
    p->scalable = FALSE;
    return 1;
  }
  BYTE entry[WND_SIZE_ENTRY_BYTES] = {};
  // Internal leading is not part of the point size: 16 pixels with 3 of leading leave 13, which is
  // 10 points at 96 dpi.
  tarn::put16(entry, static_cast<WORD>(WndPixelsToPoints(p->dc, tm->tmHeight - tm->tmInternalLeading)));
  // The cap of 50 keeps the LOGFONT inside the 52-byte entry, behind the points word.
  std::memcpy(entry + 2, lf, sizeof *lf < 50 ? sizeof *lf : 50);
  if (!Insert(p, entry, WND_SIZE_ENTRY_BYTES, SizeLess)) {
    p->failed = TRUE;
    return 0;
  }
  return 1;
}

HGLOBAL NewList(size_t width) { return WndGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 + width); }

// The information contexts of the devices the flags ask for.
template <typename Visit>
void ForEachDevice(WORD flags, Visit visit) {
  if (flags & FONT_GetScreen) {
    if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
      visit(ic);
      DeleteDC(ic);
    }
  }
  char device[80] = {}, driver[80] = {}, port[80] = {};
  if ((flags & FONT_GetPrinter) && WndHostDefaultPrinter(device, driver, port)) {
    if (HDC ic = CreateIC(driver, device, port, nullptr)) {
      visit(ic);
      DeleteDC(ic);
    }
  }
}

WORD Count(HGLOBAL list) {
  auto* base = static_cast<BYTE*>(GlobalLock(list));
  WORD n = base ? tarn::get16(base) : 0;
  GlobalUnlock(list);
  return n;
}
}  // namespace

HGLOBAL WndNewSizeList() {
  const WORD n = sizeof kStandardSizes / sizeof kStandardSizes[0];
  HGLOBAL list = WndGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 + (n + 1) * WND_SIZE_ENTRY_BYTES);
  auto* base = static_cast<BYTE*>(GlobalLock(list));
  if (!base) return 0;
  tarn::put16(base, n);
  for (WORD i = 0; i < n; ++i) tarn::put16(base + 2 + i * WND_SIZE_ENTRY_BYTES, kStandardSizes[i]);
  GlobalUnlock(list);
  return list;
}

HGLOBAL FrmEnumFontNames(WORD flags) {
  ListParam p{NewList(WND_FACE_BYTES), 0, TRUE, FALSE};
  if (!p.list) return 0;
  ForEachDevice(flags, [&](HDC ic) {
    p.failed = FALSE;
    EnumFonts(ic, nullptr, AddFaceName, reinterpret_cast<LPARAM>(&p));
  });
  if (!Count(p.list)) {
    GlobalFree(p.list);
    return 0;
  }
  return p.list;
}

HGLOBAL FrmEnumFontSizes(WORD flags, LPCSTR face) {
  ListParam p{NewList(WND_SIZE_ENTRY_BYTES), 0, TRUE, FALSE};
  if (!p.list) return 0;
  ForEachDevice(flags, [&](HDC ic) {
    // Set before enumerating, because AddFontSize converts heights with this device's resolution.
    p.dc = ic;
    EnumFonts(ic, face, AddFontSize, reinterpret_cast<LPARAM>(&p));
  });
  // One scalable font on either device discards the raster sizes gathered so far. An unknown face
  // leaves the flag TRUE and the list empty, giving 0.
  if (!p.scalable) {
    GlobalFree(p.list);
    return WndNewSizeList();
  }
  if (!Count(p.list)) {
    GlobalFree(p.list);
    return 0;
  }
  return p.list;
}
