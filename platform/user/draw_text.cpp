// DrawText and GrayString: lines broken at words or at line ends, tabs,
// the & prefix underlining the next character, alignment and measuring.
#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"
#include "platform/user/user_internal.h"

#include <cstring>
#include <string>
#include <vector>

namespace tarn::user {

namespace {

// DrawText cuts its text into lines, measures them and then either reports the size or draws them
// one by one; GrayString draws into a bitmap and copies a pattern of its pixels. Lines keep their
// & marks until strip_prefix removes them, just before measuring or drawing, so that widths agree
// with what is shown. The measuring of lines and of underline positions goes through width_of with
// the caller's flags, which keeps tabs consistent between the two.
struct Line {
  std::string text;   // prefixes removed
  int underline = -1; // index in text of the character after a single &
};

// With prefixes on, "Save &As" becomes "Save As" with the underline at 5, and && becomes one plain
// &. Of several single marks the last one wins; a trailing & is dropped and underlines nothing.
Line strip_prefix(const std::string& s, bool prefix) {
  Line l;
  if (!prefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        l.text += '&';
        ++i;
        continue;
      }
      if (i + 1 < s.size()) l.underline = static_cast<int>(l.text.size());
      continue;
    }
    l.text += s[i];
  }
  return l;
}

int tab_width(HDC dc, UINT flags) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int n = (flags & DT_TABSTOP) ? ((flags >> 8) & 0xFF) : 8;
  // Both factors are held to at least 1, so the tab width is never zero.
  return std::max(1, n) * std::max<int>(1, tm.tmAveCharWidth);
}

int width_of(HDC dc, const std::string& s, UINT flags) {
  if (s.empty()) return 0;
  if (flags & DT_EXPANDTABS) {
    int tw = tab_width(dc, flags);
    return LOWORD(GetTabbedTextExtent(dc, s.c_str(), static_cast<int>(s.size()), 1, &tw));
  }
  return LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(s.size())));
}

// Splits at line ends (unless single line) and, with DT_WORDBREAK, where a
// word would pass the right edge.
std::vector<std::string> split(HDC dc, const std::string& text, UINT flags, int width) {
  std::vector<std::string> out;
  std::vector<std::string> paras;
  if (flags & DT_SINGLELINE) {
    paras.push_back(text);
  } else {
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\r' || c == '\n') {
        paras.push_back(cur);
        cur.clear();
        // A CR LF pair is one line end, while a lone CR or LF is one each: "a\r\n\nb" gives "a",
        // an empty line and "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        cur += c;
      }
    }
    // The rest is added even when empty, so empty text still makes one line.
    paras.push_back(cur);
  }
  if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) return paras;
  bool prefix = !(flags & DT_NOPREFIX);
  for (const std::string& p : paras) {
    std::string line;
    size_t i = 0;
    if (p.empty()) out.push_back("");
    while (i < p.size()) {
      size_t j = i;
      while (j < p.size() && p[j] != ' ') ++j;
      std::string word = p.substr(i, j - i);
      std::string trial = line.empty() ? word : line + " " + word;
      // Words are added while the line fits, measured without the & marks. The test for an empty
      // line lets a word wider than the rectangle stand on a line of its own instead of leaving an
      // empty line before it.
      if (!line.empty() && width_of(dc, strip_prefix(trial, prefix).text, flags) > width) {
        out.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      i = j;
      while (i < p.size() && p[i] == ' ') ++i;
    }
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace

}  // namespace tarn::user

using namespace tarn::user;

int DrawText(HDC dc, LPCSTR str, int count, RECT* r, UINT flags) {
  if (!str || !r) return 0;
  // A negative count means that the text ends at its zero.
  std::string text = count < 0 ? std::string(str) : std::string(str, static_cast<size_t>(count));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int lh = tm.tmHeight + ((flags & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  int width = r->right - r->left;
  bool prefix = !(flags & DT_NOPREFIX);
  std::vector<std::string> lines = split(dc, text, flags, width);
  int total = lh * static_cast<int>(lines.size());
  int maxw = 0;
  for (auto& l : lines) maxw = std::max(maxw, width_of(dc, strip_prefix(l, prefix).text, flags));
  // Measuring leaves the left and top alone, moves the right and bottom edges to fit the text, and
  // returns before the context is touched.
  if (flags & DT_CALCRECT) {
    r->right = r->left + maxw;
    r->bottom = r->top + total;
    return total;
  }
  int y = r->top;
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER) y = r->top + (r->bottom - r->top - lh) / 2;
    else if (flags & DT_BOTTOM) y = r->bottom - lh;
  }
  // The saved state lets RestoreDC take the clipping away again at the end.
  int saved = SaveDC(dc);
  if (!(flags & DT_NOCLIP)) IntersectClipRect(dc, r->left, r->top, r->right, r->bottom);
  int tw = tab_width(dc, flags);
  for (auto& raw : lines) {
    Line l = strip_prefix(raw, prefix);
    int w = width_of(dc, l.text, flags);
    int x = r->left;
    // A line wider than the rectangle gets a negative offset and runs out on both sides alike:
    // width 50 and text 80 give -15.
    if (flags & DT_CENTER) x = r->left + (width - w) / 2;
    else if (flags & DT_RIGHT) x = r->right - w;
    // The last argument makes the tab stops count from the start of the line, as they do when the
    // line is measured.
    if (flags & DT_EXPANDTABS) TabbedTextOut(dc, x, y, l.text.c_str(), static_cast<int>(l.text.size()), 1, &tw, x);
    else TextOut(dc, x, y, l.text.c_str(), static_cast<int>(l.text.size()));
    if (l.underline >= 0) {
      // The bar starts after the width of the text before the marked character, is as wide as that
      // character and lies one pixel high just below the baseline.
      int ux = x + width_of(dc, l.text.substr(0, l.underline), flags);
      int uw = width_of(dc, l.text.substr(l.underline, 1), flags);
      int uy = y + tm.tmAscent + 1;
      HBRUSH b = CreateSolidBrush(GetTextColor(dc));
      RECT u{ux, uy, ux + uw, uy + 1};
      FillRect(dc, &u, b);
      DeleteObject(b);
    }
    y += lh;
  }
  RestoreDC(dc, saved);
  return total;
}

// The text is drawn into a bitmap of its own, origin at its top left, and
// what was drawn comes out on every other pixel in the text colour: dimmed
// by pattern, so that it shows on any background, also on the gray-text
// colour itself.
BOOL GrayString(HDC dc, HBRUSH, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int cx, int cy) {
  auto* s = reinterpret_cast<const char*>(data);
  if (!proc && !s) return FALSE;
  // A count of zero means zero-terminated text, but only without a callback; a callback gets the
  // count as given, since its data need not be text.
  int n = proc ? count : (count ? count : static_cast<int>(strlen(s)));
  // Only text can be measured here. One missing dimension replaces both, and with a callback the
  // caller has to give the size, or nothing is drawn.
  if ((cx <= 0 || cy <= 0) && !proc) {
    DWORD extent = GetTextExtent(dc, s, n);
    cx = LOWORD(extent);
    cy = HIWORD(extent);
  }
  if (cx <= 0 || cy <= 0) return TRUE;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, cx, cy) : 0;
  if (!bitmap) {
    if (mem) DeleteDC(mem);
    return FALSE;
  }
  HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
  RECT all{0, 0, cx, cy};
  // The copy below takes every pixel that is not white as drawn, so the bitmap must start out
  // white.
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The context's font, read by swapping a stock font in and back.
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  HGDIOBJ oldFont = SelectObject(mem, font);
  SetTextColor(mem, RGB(0, 0, 0));
  SetBkMode(mem, TRANSPARENT);
  BOOL ok = proc ? proc(mem, data, count) : TextOut(mem, 0, 0, s, n);
  if (ok) {
    COLORREF ink = GetTextColor(dc);
    // Pixels are chosen where the sum of the target coordinates is even, so the pattern does not
    // depend on where the string starts. With x = 3 and y = 0, row 0 begins at px 1 (target 4, 0)
    // and row 1 at px 0 (target 3, 1).
    for (int py = 0; py < cy; ++py)
      for (int px = (x + py + y) & 1; px < cx; px += 2)
        if (GetPixel(mem, px, py) != RGB(255, 255, 255)) SetPixel(dc, x + px, y + py, ink);
  }
  // The old objects go back first, because a bitmap cannot be deleted properly while it is
  // selected into a context.
  SelectObject(mem, oldFont);
  SelectObject(mem, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(mem);
  return ok;
}
