// Measuring and drawing the owner-drawn entries of the attribute popups.
#pragma once

#include <string>

#include "model/item.h"

struct AttrMenuFontInfo {
  HFONT font = 0;   // 0: the system font
  HFONT bold = 0;
  int charWidth = 8;
  int lineHeight = 16;
  int leading = 0;
};
AttrMenuFontInfo AttrMenuFontMetrics();

// WM_MEASUREITEM and WM_DRAWITEM of the owner window; TRUE.
LRESULT AttrMenuOwnerDraw(UINT message, LPARAM record);
// The check bitmap drawn in the menu text colour at the point.
void AttrDrawCheck(HDC dc, POINT at);
// The text an entry shows (its label, value or command text); empty for
// swatches, blanks and in-place editors.
std::string AttrEntryText(DWORD itemData, UINT id);
// A menu text without its '&' marks ("&&" keeps one).
std::string AttrStripAmpersands(const std::string& text);
