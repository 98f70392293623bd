// Which item icon an owner-drawn list entry shows: the entry is drawn by
// its owner into a white bitmap, and its icon column is compared with the
// strip's cell drawn at each height of the entry.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "shell/icons/item_icons.h"

namespace testsupport {

class EntryBitmap {
 public:
  // `fill` is the raster operation that paints the bitmap first.
  explicit EntryBitmap(int w, int h, DWORD fill = WHITENESS) : w_(w), h_(h) {
    HDC screen = GetDC(0);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, w, h, fill);
  }
  ~EntryBitmap() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  std::vector<COLORREF> Block(int x0, int x1) const {
    std::vector<COLORREF> out;
    for (int y = 0; y < h_; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(At(x, y));
    return out;
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  // Whether any pixel in columns [from, to) and rows [top, bottom) is not
  // white; bottom -1 is the bitmap's last row.
  bool Ink(int from, int to, int top = 0, int bottom = -1) const {
    if (bottom < 0) bottom = h_;
    for (int x = from; x < to; ++x)
      for (int y = top; y < bottom; ++y)
        if (At(x, y) != 0xFFFFFF) return true;
    return false;
  }
  int height() const { return h_; }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Entry `index` of the owner-drawn list `id`, drawn unselected by the
// window that owns it; TRUE when its left icon column shows `cell`.
inline bool EntryShowsIcon(HWND owner, int id, int index, POINT cell) {
  HWND list = GetDlgItem(owner, id);
  constexpr int kColumns = 22;
  int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  if (h <= iconCellHeight) h = iconCellHeight + 2;
  EntryBitmap drawn(200, h);
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_LISTBOX;
  d.CtlID = static_cast<UINT>(id);
  d.itemID = static_cast<UINT>(index);
  d.itemAction = ODA_DRAWENTIRE;
  d.hwndItem = list;
  d.hDC = drawn.dc();
  d.rcItem = RECT{0, 0, 200, h};
  d.itemData = static_cast<DWORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  SendMessage(owner, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&d));
  std::vector<COLORREF> got = drawn.Block(0, kColumns);
  for (int y = 0; y + iconCellHeight <= h; ++y) {
    EntryBitmap expected(200, h);
    OedDrawIconCell(expected.dc(), iconCellWidth / 4, y, iconCellWidth, iconCellHeight, OedItemIconContext(), cell.x,
                    cell.y, iconTransparentColor);
    if (expected.Block(0, kColumns) == got) return true;
  }
  return false;
}

}  // namespace testsupport
