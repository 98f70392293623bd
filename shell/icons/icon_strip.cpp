// The item-icon strip in its memory context, and transparent drawing of
// its cells through a mask.
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/icons/item_icons.h"

namespace {

HBITMAP g_strip = 0;
HDC g_strip_dc = 0;
HGDIOBJ g_strip_old = 0;
HINSTANCE g_deferred = 0;  // where the strip comes from on first use

// Scratch bitmaps for OedDrawIconCell, kept between calls and made again
// only when a larger cell is asked for.
HBITMAP g_mask = 0, g_image = 0;
int g_scratch_w = 0, g_scratch_h = 0;

void free_scratch() {
  if (g_mask) DeleteObject(g_mask);
  if (g_image) DeleteObject(g_image);
  g_mask = g_image = 0;
  g_scratch_w = g_scratch_h = 0;
}

bool ensure_scratch(int w, int h) {
  if (g_mask && g_image && w <= g_scratch_w && h <= g_scratch_h) return true;
  int nw = w > g_scratch_w ? w : g_scratch_w, nh = h > g_scratch_h ? h : g_scratch_h;
  free_scratch();
  HDC screen = GetDC(0);
  g_mask = CreateBitmap(nw, nh, 1, 1, nullptr);
  g_image = CreateCompatibleBitmap(screen, nw, nh);
  ReleaseDC(0, screen);
  if (!g_mask || !g_image) {
    free_scratch();
    return false;
  }
  g_scratch_w = nw;
  g_scratch_h = nh;
  return true;
}

}  // namespace

BOOL OedLoadItemIcons(HINSTANCE instance) {
  if (g_strip_dc) return TRUE;
  HBITMAP strip = LoadBitmap(instance, MAKEINTRESOURCE(125));
  if (!strip) return FALSE;
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  if (!dc) {
    DeleteObject(strip);
    return FALSE;
  }
  g_strip = strip;
  g_strip_dc = dc;
  g_strip_old = SelectObject(dc, strip);
  return TRUE;
}

void OedDeferItemIcons(HINSTANCE instance) { g_deferred = instance; }

void OedFreeItemIcons() {
  g_deferred = 0;
  if (g_strip_dc) {
    SelectObject(g_strip_dc, g_strip_old);
    DeleteDC(g_strip_dc);
  }
  if (g_strip) DeleteObject(g_strip);
  g_strip_dc = 0;
  g_strip = 0;
  g_strip_old = 0;
  free_scratch();
}

HDC OedItemIconContext() {
  if (!g_strip_dc && g_deferred) {
    // One try: a strip that cannot be loaded leaves the lines without icons.
    HINSTANCE from = g_deferred;
    g_deferred = 0;
    OedLoadItemIcons(from);
  }
  return g_strip_dc;
}

BOOL OedDrawIconCell(HDC dc, int x, int y, int width, int height, HDC source, int cellX, int cellY,
                     COLORREF transparent) {
  if (!dc || !source || width <= 0 || height <= 0) return FALSE;
  if (!ensure_scratch(width, height)) return FALSE;
  HDC mask_dc = CreateCompatibleDC(dc);
  HDC image_dc = CreateCompatibleDC(dc);
  if (!mask_dc || !image_dc) {
    if (mask_dc) DeleteDC(mask_dc);
    if (image_dc) DeleteDC(image_dc);
    return FALSE;
  }
  HGDIOBJ old_mask = SelectObject(mask_dc, g_mask);
  HGDIOBJ old_image = SelectObject(image_dc, g_image);

  // Mask: white where the cell has the transparent colour.
  COLORREF old_source_bk = SetBkColor(source, transparent);
  BitBlt(mask_dc, 0, 0, width, height, source, cellX, cellY, SRCCOPY);
  SetBkColor(source, old_source_bk);

  // Image: the cell with its transparent pixels black.
  BitBlt(image_dc, 0, 0, width, height, source, cellX, cellY, SRCCOPY);
  SetBkColor(image_dc, RGB(255, 255, 255));
  SetTextColor(image_dc, RGB(0, 0, 0));
  BitBlt(image_dc, 0, 0, width, height, mask_dc, 0, 0, 0x00220326);  // DSna

  // Target: keep what the mask lets through, then add the image.
  COLORREF old_bk = SetBkColor(dc, RGB(255, 255, 255));
  COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
  BitBlt(dc, x, y, width, height, mask_dc, 0, 0, SRCAND);
  BitBlt(dc, x, y, width, height, image_dc, 0, 0, SRCINVERT);
  SetBkColor(dc, old_bk);
  SetTextColor(dc, old_text);

  SelectObject(mask_dc, old_mask);
  SelectObject(image_dc, old_image);
  DeleteDC(mask_dc);
  DeleteDC(image_dc);
  return TRUE;
}
