/*
 * Paints one fixed picture onto a device context: a desktop colour with three mock windows holding
 * shapes, font samples, and buttons, bitmaps and an icon. draw_test_scene works from top to bottom
 * and uses window_frame and bevel for the chrome and text for plain strings. All steps share the
 * state of the one context, so a colour, mode, pen or brush set by one step stays in force until a
 * later one changes it. Each created object is deselected before it is deleted, and stock objects
 * take its place or the previous one comes back.
 */
#include "test_scene.h"

#include "platform/gdi/gdi.h"

#include <cstdio>
#include <cstring>

namespace {

void text(HDC dc, int x, int y, const char* s) { TextOut(dc, x, y, s, static_cast<int>(std::strlen(s))); }

// The edge is one continuous path. LineTo leaves out its end point, so the second pen starts on
// the top right pixel, while the bottom left pixel keeps the colour of the first pen. Swapping the
// two pens turns a raised box into a sunken one.
void bevel(HDC dc, RECT r, bool raised) {
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &r, face);
  DeleteObject(face);
  HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(dc, raised ? light : dark);
  MoveTo(dc, r.left, r.bottom - 1);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, raised ? dark : light);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

// Leaves the context changed for the caller: transparent background mode, the system font and
// black text. For {10, 10, 330, 250} the caption is {11, 11, 329, 30} and the client area {11, 30,
// 329, 249}, so the black frame stays visible around both.
void window_frame(HDC dc, RECT r, const char* title) {
  HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &r, frame);
  DeleteObject(frame);
  RECT cap{r.left + 1, r.top + 1, r.right - 1, r.top + 20};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
  FillRect(dc, &cap, blue);
  DeleteObject(blue);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE sz;
  GetTextExtentPoint(dc, title, static_cast<int>(std::strlen(title)), &sz);
  text(dc, (cap.left + cap.right - sz.cx) / 2, cap.top + 2, title);
  RECT client{r.left + 1, cap.bottom, r.right - 1, r.bottom - 1};
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
}

}  // namespace

// Only the desktop fill follows width and height. The mock windows have fixed places reaching to x
// 760 and y 390, so a smaller surface cuts them off.
void draw_test_scene(HDC dc, int width, int height) {
  RECT all{0, 0, width, height};
  HBRUSH desk = CreateSolidBrush(RGB(0, 128, 128));
  FillRect(dc, &all, desk);
  DeleteObject(desk);

  // Shapes.
  window_frame(dc, RECT{10, 10, 330, 250}, "Shapes");
  HPEN thick = CreatePen(PS_SOLID, 3, RGB(128, 0, 0));
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  SelectObject(dc, thick);
  SelectObject(dc, yellow);
  Rectangle(dc, 20, 40, 90, 90);
  Ellipse(dc, 100, 40, 170, 90);
  RoundRect(dc, 180, 40, 250, 90, 20, 20);
  // The centre is (290, 70), with the radials pointing right and up. Arcs run counterclockwise by
  // default, which makes this the upper right quarter.
  Pie(dc, 260, 40, 320, 100, 320, 70, 290, 40);
  HPEN inside = CreatePen(PS_INSIDEFRAME, 5, RGB(0, 0, 255));
  SelectObject(dc, inside);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
  SelectObject(dc, hatch);
  Chord(dc, 20, 100, 100, 160, 20, 150, 100, 110);
  // The points visit every second tip of a pentagram, so the outline crosses itself. WINDING fills
  // the middle too; the same star moved 70 pixels right is drawn with ALTERNATE, which leaves the
  // middle empty.
  POINT star[] = {{150, 100}, {170, 160}, {115, 122}, {185, 122}, {130, 160}};
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  SetPolyFillMode(dc, ALTERNATE);
  POINT star2[] = {{220, 100}, {240, 160}, {185, 122}, {255, 122}, {200, 160}};
  Polygon(dc, star2, 5);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Arc(dc, 260, 110, 320, 160, 260, 135, 320, 135);
  int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int i = 0; i < 5; ++i) {
    HPEN p = CreatePen(styles[i], 1, RGB(0, 0, 0));
    HGDIOBJ o = SelectObject(dc, p);
    MoveTo(dc, 20, 175 + i * 6);
    LineTo(dc, 160, 175 + i * 6);
    SelectObject(dc, o);
    DeleteObject(p);
  }
  for (int i = 0; i < 6; ++i) {
    HBRUSH h = CreateHatchBrush(i, RGB(0, 0, 0));
    RECT r{170 + i * 25, 170, 192 + i * 25, 200};
    FillRect(dc, &r, h);
    DeleteObject(h);
  }
  RECT focus{20, 210, 150, 235};
  DrawFocusRect(dc, &focus);
  text(dc, 30, 214, "Focus");
  RECT inv{170, 210, 320, 235};
  InvertRect(dc, &inv);
  // With the stock pen selected above and the stock brush here, none of the four created objects
  // is still in use when it is deleted.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(thick);
  DeleteObject(inside);
  DeleteObject(yellow);
  DeleteObject(hatch);

  // Text in every mapped face.
  window_frame(dc, RECT{340, 10, 760, 390}, "Fonts");
  const char* faces[] = {"System", "Fixedsys", "Terminal", "MS Sans Serif", "Helv", "Courier", "MS Serif",
                         "Tms Rmn", "Arial", "Times New Roman", "Courier New"};
  int y = 36;
  SetBkMode(dc, OPAQUE);
  for (const char* face : faces) {
    // The two-letter test matches only "System", which asks for height 0, the default size. The
    // other faces ask for a character height of 13 pixels.
    HFONT f = CreateFont(face[0] == 'S' && face[1] == 'y' ? 0 : -13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                         0, 0, face);
    HGDIOBJ o = SelectObject(dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    char line[160];
    std::snprintf(line, sizeof line, "%s %s: The quick brown fox 0123 (h%d a%d)", face,
                  (tm.tmPitchAndFamily & TMPF_TRUETYPE) ? "TT" : "raster", tm.tmHeight, tm.tmAveCharWidth);
    text(dc, 350, y, line);
    // Each line moves down by its own font's height, so a face with height 16 and no external
    // leading advances y by 18. What follows in this window is placed relative to the final y.
    y += tm.tmHeight + tm.tmExternalLeading + 2;
    SelectObject(dc, o);
    DeleteObject(f);
  }
  HFONT deco = CreateFont(-20, 0, 0, 0, FW_BOLD, 1, 1, 1, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
  SelectObject(dc, deco);
  SetTextColor(dc, RGB(128, 0, 128));
  text(dc, 350, y + 4, "Bold italic, underlined, struck out");
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(deco);
  SetTextColor(dc, RGB(0, 0, 0));
  // Tab stops count from the origin 350 passed below, so the columns start at x 430 and 510.
  int tabs[] = {80, 160};
  SetBkColor(dc, RGB(255, 255, 192));
  TabbedTextOut(dc, 350, y + 34, "Name\tType\tSize", 14, 2, tabs, 350);
  TabbedTextOut(dc, 350, y + 52, "CUSTOMER\tTable\t12", 17, 2, tabs, 350);
  SetBkColor(dc, RGB(255, 255, 255));
  RECT clip{350, y + 74, 450, y + 90};
  SetBkColor(dc, RGB(192, 192, 255));
  ExtTextOut(dc, 352, y + 75, ETO_CLIPPED | ETO_OPAQUE, &clip, "Clipped to a box of 100 pixels", 30, nullptr);
  SetBkColor(dc, RGB(255, 255, 255));

  // Controls drawn the 3.x way, and a bitmap stretched.
  window_frame(dc, RECT{10, 260, 330, 390}, "Bitmaps");
  bevel(dc, RECT{20, 290, 100, 315}, true);
  SetBkMode(dc, TRANSPARENT);
  text(dc, 40, 294, "OK");
  bevel(dc, RECT{110, 290, 190, 315}, false);
  text(dc, 122, 294, "Cancel");
  HBITMAP checker = CreateBitmap(8, 8, 1, 1, nullptr);
  BYTE bits[16];
  // Rows of a bitmap are padded to 16 bits, so each 8 pixel row takes one data byte and one zero
  // byte, 16 bytes in all. Alternating 0x55 and 0xAA gives a checkerboard.
  for (int i = 0; i < 8; ++i) bits[2 * i] = (i & 1) ? 0xAA : 0x55, bits[2 * i + 1] = 0;
  SetBitmapBits(checker, 16, bits);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ om = SelectObject(mem, checker);
  // A monochrome source takes its colours from the target: 0 bits become the text colour and 1
  // bits the background colour. Each source pixel grows to 8 by 8.
  SetTextColor(dc, RGB(128, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, 200, 285, 64, 64, mem, 0, 0, 8, 8, SRCCOPY);
  SetTextColor(dc, RGB(0, 0, 0));
  SelectObject(mem, om);
  DeleteDC(mem);
  HBRUSH pat = CreatePatternBrush(checker);
  HGDIOBJ ob = SelectObject(dc, pat);
  PatBlt(dc, 270, 285, 50, 64, PATCOPY);
  SelectObject(dc, ob);
  DeleteObject(pat);
  DeleteObject(checker);
  BYTE and_mask[32 * 4], xor_mask[32 * 4];
  for (int r = 0; r < 32; ++r)
    for (int b = 0; b < 4; ++b) {
      // The disc is tested once per byte, so its edge moves in steps of 8 pixels. The outer bytes
      // have dx 12 or -12 and lie inside for rows 8 to 24, the inner ones for rows 2 to 30.
      // Outside, AND 0xFF with XOR 0x00 leaves the screen as it is.
      int dx = b * 8 - 12, dy = r - 16;
      bool in = dx * dx + dy * dy < 220;
      and_mask[r * 4 + b] = in ? 0x00 : 0xFF;
      xor_mask[r * 4 + b] = in ? static_cast<BYTE>(r & 4 ? 0xF0 : 0x0F) : 0x00;
    }
  HICON icon = CreateIcon(0, 32, 32, 1, 1, and_mask, xor_mask);
  DrawIcon(dc, 30, 330, icon);
  DestroyIcon(icon);
}
