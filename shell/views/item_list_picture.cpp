// Entries of picture lists: a check mark, a button picture with its
// caption, and a text; the Define Toolbar dialog's groups and tools.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "shell/display/display_resources.h"
#include "shell/views/item_list_parts.h"
#include "shell/views/item_lists.h"

namespace {

constexpr int kCheckBitmap = 100;
constexpr int kCaptionChars = 20;
// Source pixels that are black take the brush, white ones leave the entry.
constexpr DWORD kRopBrushWhereBlack = 0x00B8074A;

// Copies part of a bitmap through a temporary memory DC; without a bitmap or DC nothing is drawn.
// The old bitmap is selected back before the DC is deleted, so the caller's stays free for other
// use.
void Blit(HDC dc, HBITMAP bitmap, int x, int y, int w, int h, int sx, int sy) {
  if (!bitmap) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, w, h, mem, sx, sy, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The check bitmap of the attribute menus; its size answers the indent
// even where no check is drawn.
SIZE CheckSize(HBITMAP check) {
  // Zeroed, so a missing bitmap has size 0 by 0 and the indent shrinks to its fixed part.
  BITMAP bm{};
  if (check) GetObject(check, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// The check mark in the entry's text colour, centred on the entry's height.
void DrawCheck(HDC dc, HBITMAP check, const RECT& r) {
  SIZE s = CheckSize(check);
  HDC mem = check ? CreateCompatibleDC(dc) : 0;
  // This also covers a missing check bitmap, for which mem stays 0.
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, check);
  // A monochrome source is converted with the DC's text and background colours. Black and white
  // keep its pixels as the raster operation expects, while the former text colour moves into the
  // brush; the caller must therefore have set that colour before.
  COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(text);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  BitBlt(dc, r.left, r.top + (r.bottom - r.top - s.cy) / 2, s.cx, s.cy, mem, 0, 0, kRopBrushWhereBlack);
  // The brush has to leave the DC before it can be deleted.
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The button as it looks on a bar: the frame, the face inside it and the
// caption in black.
void DrawPicture(HDC dc, const OedListPicture& p, int x, int y, UINT captionId, const RECT* captionRect) {
  Blit(dc, p.frame, x, y, p.size.cx, p.size.cy, p.frameAt.x, p.frameAt.y);
  // faceRect is relative to the frame's corner, while frameAt and faceAt are positions within the
  // source bitmaps.
  Blit(dc, p.face, x + p.faceRect.left, y + p.faceRect.top, p.faceRect.right - p.faceRect.left,
       p.faceRect.bottom - p.faceRect.top, p.faceAt.x, p.faceAt.y);
  // The caption needs both its string id and its rectangle; without either the button stays blank.
  if (!captionId || !captionRect) return;
  char caption[kCaptionChars + 1] = "";
  LoadString(tarn::ProgramInstance(), captionId, caption, sizeof caption);
  RECT cr = *captionRect;
  OffsetRect(&cr, x, y);
  COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
  // DT_NOCLIP lets a caption wider than its rectangle run over the edge instead of being cut.
  DrawText(dc, caption, -1, &cr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  SetTextColor(dc, old);
}

}  // namespace

// Draws an entry from left to right as check, picture and text. The check's width is reserved
// whether or not it is drawn, so checked and unchecked entries line up.
void OedPictureListOwnerDraw(HWND list, UINT message, LPARAM structure, LPCSTR text, BOOL withPicture,
                             const OedListPicture* picture, UINT captionId, const RECT* captionRect, WORD flags,
                             BOOL withCheck) {
  // The flag alone is not enough: without a picture record the entry is measured and drawn as
  // plain text.
  bool pictured = withPicture && picture;
  if (message == WM_MEASUREITEM) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(structure);
    // A picture 22 high asks for 24, though never less than one line of the list font.
    if (m) m->itemHeight = static_cast<UINT>(itemlist::AtLeastOneLine((pictured ? picture->size.cy : 0) + 2));
    return;
  }
  auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(structure);
  if (message != WM_DRAWITEM || !d || d->itemID == static_cast<UINT>(-1)) return;
  UINT action = d->itemAction;
  if (!(action & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  bool focusOnly = !itemlist::HasStyle(list, WS_BORDER) && (d->itemState & ODS_FOCUS);
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  // Only the focus changed: the inverting rectangle is drawn or erased over the entry as it
  // stands.
  if (!(action & (ODA_DRAWENTIRE | ODA_SELECT))) {
    if (!focusOnly) OedDrawListFocus(list, dc, &r);
    return;
  }
  if (!focusOnly) itemlist::FillEntry(dc, r, selected);
  HFONT font = (flags & kItemListBold) ? maiDisplay.hfontListBold : maiDisplay.hfontList;
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  COLORREF oldText = SetTextColor(dc, GetSysColor(focusOnly || selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  int oldMode = SetBkMode(dc, TRANSPARENT);

  HBITMAP check = LoadBitmap(tarn::ProgramInstance(), MAKEINTRESOURCE(kCheckBitmap));
  // Loaded for every entry, checked or not, because its width sets the indent. A check 13 wide
  // gives 17: text alone then starts at 19, and after a picture 24 wide at 17 + 24 + 4 = 45.
  int indent = CheckSize(check).cx + 4;
  if (withCheck) DrawCheck(dc, check, r);
  if (check) DeleteObject(check);
  int x = r.left + indent + 2;
  if (pictured) {
    int top = r.top + (r.bottom - r.top - picture->size.cy) / 2;
    DrawPicture(dc, *picture, r.left + indent, top, captionId, captionRect);
    x = r.left + indent + picture->size.cx + 4;
  }
  // An entry with the bold flag gets no text beside the picture; its font serves the button's
  // caption alone.
  if (!(flags & kItemListBold) && text && *text) {
    RECT tr{x, r.top, r.right, r.bottom};
    DrawText(dc, text, -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  if (d->itemState & ODS_FOCUS) OedDrawListFocus(list, dc, &r);

  // The DC goes back as it came; the font is restored only if one was selected.
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  if (oldFont) SelectObject(dc, oldFont);
}
