// The outline, list, menu and variable-pitch fonts and the enhanced forms
// of the outline and list fonts.
#include <cstring>

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/user.h"
#include "shell/display/display_prefs.h"
#include "shell/display/display_resources.h"
#include "shell/display/display_internal.h"
#include "windows/windows.h"
#include "model/app_record.h"
#include "platform/kernel/bytes.h"

namespace {

// Builds the display's fonts from the stored preferences, measures them, and keeps handles and
// sizes in maiDisplay. A font is made from a face and a size, with a stock font in reserve when
// that fails. The enhancement fonts are copies of the outline and list fonts with a changed
// weight, slant or underline, so they are made after those two and made again when those change. A
// caller that asks for a repaint gets it only when a comparison with the earlier fonts or colours
// finds a difference.
constexpr UINT kFaceSystemFixed = 2501;
constexpr UINT kFaceSystem = 2502;

// The name is taken from the string table, and the fallback serves only when that string cannot be
// loaded. Letter case does not matter.
bool IsFace(LPCSTR face, UINT id, LPCSTR fallback) {
  char name[40];
  if (!LoadString(tarn::ProgramInstance(), id, name, sizeof name)) lstrcpyn(name, fallback, sizeof name);
  return !lstrcmpi(face, name);
}

// A null font gives an all-zero record.
LOGFONT LogFontOf(HFONT f) {
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  if (f) GetObject(f, sizeof lf, &lf);
  return lf;
}

// Compares the records, not the handles: a font made anew has another handle even when nothing
// about it changed.
bool SameFont(HFONT a, HFONT b) {
  LOGFONT la = LogFontOf(a), lb = LogFontOf(b);
  return std::memcmp(&la, &lb, sizeof la) == 0;
}

void DeleteFont(HFONT f) {
  if (f) DeleteObject(f);
}

struct Metrics {
  int charWidth, lineHeight, extLeading;
};

// The old font is selected back because a font must not be deleted while a context still holds it.
// The line height includes the external leading: a height of 13 and a leading of 2 give 15.
Metrics Measure(HDC ic, HFONT f) {
  HGDIOBJ old = SelectObject(ic, f);
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  SelectObject(ic, old);
  return {tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading, tm.tmExternalLeading};
}

// The font of a face and size, or the fallback stock font.
HFONT FontOrStock(HDC ic, LPCSTR face, int points, int stock) {
  // An empty face goes straight to the stock font. That handle may later pass through DeleteFont
  // like the others, since deleting a stock object does no harm.
  HFONT f = face[0] ? MaiCreateFont(ic, face, points) : 0;
  return f ? f : static_cast<HFONT>(GetStockObject(stock));
}

// Applies one enhancement text to a font record.
void ApplyEnhancement(LOGFONT& lf, LPCSTR text) {
  // "Color" matches none of these and leaves the record unchanged; MaiCreateEnhancementFonts turns
  // it into a text colour instead.
  if (!lstrcmp(text, "Bold")) lf.lfWeight = FW_BOLD;
  else if (!lstrcmp(text, "Italic")) lf.lfItalic = 1;
  else if (!lstrcmp(text, "Underline")) lf.lfUnderline = 1;
}

// Replaces *slot with a font made from the record; TRUE when it differs
// from the one it replaces.
bool ReplaceFont(HFONT* slot, const LOGFONT& lf) {
  // The new font is made before the old one goes, so a failure leaves the slot with a usable font.
  HFONT f = CreateFontIndirect(&lf);
  if (!f) return false;
  // Has to come before the deletion, as the comparison reads the old font's record. An empty slot
  // counts as a change.
  bool changed = !*slot || !SameFont(*slot, f);
  DeleteFont(*slot);
  *slot = f;
  return changed;
}

}  // namespace

// Both System names take their height from MaiSystemFontHeight and ignore the points. The caller
// owns the font returned.
HFONT MaiCreateFont(HDC ic, LPCSTR face, int points) {
  (void)ic;
  if (!face) return 0;
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  int height;
  if (IsFace(face, kFaceSystem, "System")) {
    lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
    height = MaiSystemFontHeight();
    lf.lfPitchAndFamily = VARIABLE_PITCH;
  } else if (IsFace(face, kFaceSystemFixed, "System (Fixed)")) {
    lstrcpyn(lf.lfFaceName, "System", LF_FACESIZE);
    height = MaiSystemFontHeight();
    lf.lfPitchAndFamily = FIXED_PITCH;
  } else {
    lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
    height = WndPointsToPixels(points);
    lf.lfPitchAndFamily = DEFAULT_PITCH;
  }
  // A negative height asks for the character height; a positive one would mean the whole cell,
  // internal leading included.
  lf.lfHeight = -height;
  lf.lfWeight = 400;
  // Looked up by the face name, which must therefore be in the record by now.
  lf.lfCharSet = WndGetFontCharSet(lf.lfFaceName);
  return CreateFontIndirect(&lf);
}

BOOL MaiCreateOutlineFonts(BOOL repaint) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return TRUE;
  char face[40];
  int points = 0;
  DisplayOutlineFontPref(face, &points);
  HFONT f = FontOrStock(ic, face, points, SYSTEM_FONT);
  // Compared while the old font still exists. The first creation is no change and causes no
  // repaint.
  bool changed = maiDisplay.hfontOutline && !SameFont(maiDisplay.hfontOutline, f);
  DeleteFont(maiDisplay.hfontOutline);
  maiDisplay.hfontOutline = f;
  Metrics m = Measure(ic, f);
  maiDisplay.outlineCharWidth = m.charWidth;
  maiDisplay.outlineLineHeight = m.lineHeight;
  maiDisplay.outlineExtLeading = m.extLeading;

  char cust[40];
  DisplayProfileString("CustFont", "Helv", cust, sizeof cust);
  int size = DisplayProfileInt("CustFontSize", 8);
  HFONT list = FontOrStock(ic, cust, size, SYSTEM_FONT);
  DeleteFont(maiDisplay.hfontList);
  maiDisplay.hfontList = list;
  Metrics lm = Measure(ic, list);
  maiDisplay.listCharWidth = lm.charWidth;
  maiDisplay.listLineHeight = lm.lineHeight;
  DeleteDC(ic);
  if (changed && repaint) MaiRepaintFrame(TRUE);
  return TRUE;
}

BOOL MaiCreateCustomFonts() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return TRUE;
  char cust[28];
  DisplayProfileString("CustFont", "Helv", cust, sizeof cust);
  int size = DisplayProfileInt("CustFontSize", 8);
  // Both slots hold the same handle when the bold font could not be made; the test keeps it from
  // being deleted twice.
  if (maiDisplay.hfontMenuBold != maiDisplay.hfontMenu) DeleteFont(maiDisplay.hfontMenuBold);
  maiDisplay.hfontMenuBold = 0;
  DeleteFont(maiDisplay.hfontMenu);
  maiDisplay.hfontMenu = FontOrStock(ic, cust, size, SYSTEM_FONT);
  Metrics m = Measure(ic, maiDisplay.hfontMenu);
  maiDisplay.menuCharWidth = m.charWidth;
  maiDisplay.menuLineHeight = m.lineHeight;
  maiDisplay.menuExtLeading = m.extLeading;
  LOGFONT lf = LogFontOf(maiDisplay.hfontMenu);
  lf.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirect(&lf);
  maiDisplay.hfontMenuBold = bold ? bold : maiDisplay.hfontMenu;

  char var[28];
  DisplayProfileString("TarnVarPitchFont", "", var, sizeof var);
  int varSize = DisplayProfileInt("TarnVarPitchFontSize", 0);
  HFONT old = maiDisplay.hfontVarPitch;
  maiDisplay.hfontVarPitch = FontOrStock(ic, var, varSize, ANSI_VAR_FONT);
  DeleteFont(old);
  // The record holds its own copy of the handle, which would otherwise still name the font just
  // deleted.
  if (RunAppRecord) tarn::put16(RunAppRecord + arVariablePitchFont, maiDisplay.hfontVarPitch);
  DeleteDC(ic);
  return TRUE;
}

BOOL MaiCreateEnhancementFonts(BOOL repaint) {
  char text[3][30];
  int index[3];
  for (int i = 0; i < 3; ++i) DisplayEnhancementPref(i, text[i], &index[i]);
  const char* included = text[0];
  const char* brk = text[1];
  const char* comment = text[2];

  bool changed = false;
  LOGFONT base = LogFontOf(maiDisplay.hfontOutline);
  LOGFONT lf = base;
  ApplyEnhancement(lf, included);
  // The right side of |= runs every time, so the later fonts are replaced even after a change was
  // found.
  changed |= ReplaceFont(&maiDisplay.hfontIncluded, lf);
  lf = base;
  ApplyEnhancement(lf, brk);
  changed |= ReplaceFont(&maiDisplay.hfontBreak, lf);
  lf = base;
  ApplyEnhancement(lf, comment);
  changed |= ReplaceFont(&maiDisplay.hfontComment, lf);
  // The two enhancements add up: "Bold" for included and "Italic" for breakpoints give a bold
  // italic font.
  lf = base;
  ApplyEnhancement(lf, included);
  ApplyEnhancement(lf, brk);
  changed |= ReplaceFont(&maiDisplay.hfontIncludedBreak, lf);

  LOGFONT listBase = LogFontOf(maiDisplay.hfontList);
  lf = listBase;
  ApplyEnhancement(lf, included);
  changed |= ReplaceFont(&maiDisplay.hfontListIncluded, lf);
  lf = listBase;
  lf.lfWeight = FW_BOLD;
  changed |= ReplaceFont(&maiDisplay.hfontListBold, lf);

  COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
  // The stored index counts only together with "Color"; otherwise the item takes the window text
  // colour.
  auto colorOf = [&](int i) { return !lstrcmp(text[i], "Color") ? MaiColorOfIndex(index[i]) : textColor; };
  COLORREF inc = colorOf(0), bk = colorOf(1), com = colorOf(2);
  if (inc != maiDisplay.includedColor || bk != maiDisplay.breakColor || com != maiDisplay.commentColor) {
    maiDisplay.includedColor = inc;
    maiDisplay.breakColor = bk;
    maiDisplay.commentColor = com;
    changed = true;
  }
  if (changed && repaint) MaiRepaintFrame(TRUE);
  return TRUE;
}
