/*
 * Runs the system's common dialogs and carries their results back into the caller's Strings and
 * numbers. Open and Save As share RunFileDialog, which builds the filter list and start texts,
 * shows the dialog and stores path and name together. A Modal object in each dialog function
 * disables the application's windows and enables them again when it goes out of scope, so early
 * returns after it are covered too.
 */
#include "builtins/commdlg_builtins.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "builtins/dialogs.h"
#include "builtins/services.h"
#include "builtins/string_buffers.h"
#include "builtins/window_control.h"
#include "engine/arrays.h"
#include "platform/commdlg/commdlg.h"
#include "windows/fonts.h"

namespace {

constexpr DWORD kInvalidFileName = 0x3002;
constexpr size_t kMaxName = 255;

// Static, so the custom colours picked in one dialog are offered again in the next for as long as
// the program runs.
COLORREF customColours[16];

// The application's windows stay disabled while the dialog runs.
class Modal {
 public:
  // Members are initialised in the order of their declaration, so the focus is read before the
  // windows are disabled, which could take it away. Keep focus_ declared ahead of list_.
  Modal() : focus_(GetFocus()), list_(LibDisableAppWindows(0, 0, 0)) {}
  ~Modal() {
    LibDisableAppWindows(0, 1, list_);
    LibUpdateOwnWindows();
  }
  HWND focus() const { return focus_; }
  bool disabled() const { return list_ != 0; }

 private:
  HWND focus_;
  HLOCAL list_;
};

std::string TextOf(HSTRING* slot) {
  if (!slot || !*slot) return {};
  DWORD n = 0;
  LPCSTR p = HstrLock(*slot, &n);
  // At most 255 bytes are taken, which fits the 260-byte buffers of the file dialog with room for
  // the closing zero.
  std::string s = p ? std::string(p, std::min<DWORD>(n, kMaxName)) : std::string();
  HstrUnlock(*slot);
  // Cuts the text at its first zero byte, since a String may hold binary data or count its
  // terminator.
  s.resize(std::strlen(s.c_str()));
  return s;
}

// The filter texts as the dialog takes them: pairs ended by an empty text.
bool FilterList(LONG array, LONG count, std::string* out) {
  // Each filter is a description and a pattern, so an odd count is refused. A count of 0 is valid
  // and leaves the list empty.
  if (count < 0 || (count & 1)) return false;
  if (!count) return true;
  if (array <= 0 || array > 0xFFFF || ArrGetType(static_cast<WORD>(array)) != ARR_STRING) return false;
  LONG lower = 0;
  if (ArrGetInfo(static_cast<WORD>(array), nullptr, nullptr, &lower, nullptr) < count) return false;
  for (LONG i = 0; i < count; ++i) {
    HSTRING h = 0;
    WORD length = sizeof h;
    // Elements are counted from the array's own lower bound: with lower 1 and count 4, elements 1
    // to 4 are read.
    if (!ArrGetElement(&length, &h, lower + i, static_cast<WORD>(array))) return false;
    out->append(TextOf(&h));
    out->push_back('\0');
  }
  out->push_back('\0');
  return true;
}

BOOL RunFileDialog(bool open, HWND owner, LPCSTR title, LONG filters, LONG filterCount, LONG* filterIndex,
                   HSTRING* path, HSTRING* name) {
  std::string list;
  // The filters are checked before Modal exists, so a bad array returns without any window having
  // been disabled.
  if (!FilterList(filters, filterCount, &list)) return FALSE;
  std::string start = TextOf(path);
  std::string startName = open ? TextOf(name) : std::string();
  char file[260] = {}, fileTitle[260] = {};
  std::strncpy(file, start.c_str(), sizeof file - 1);
  std::strncpy(fileTitle, startName.c_str(), sizeof fileTitle - 1);
  Modal modal;
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner && IsWindow(owner) ? owner : 0;
  ofn.lpstrFilter = filterCount ? list.c_str() : nullptr;
  // Filter numbers start at 1, so a missing, zero or negative index selects the first pair.
  ofn.nFilterIndex = filterIndex && *filterIndex > 0 ? static_cast<DWORD>(*filterIndex) : 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = fileTitle;
  ofn.nMaxFileTitle = sizeof fileTitle;
  ofn.lpstrTitle = title && *title ? title : nullptr;
  ofn.Flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT);
  BOOL ok = open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
  // A start name the dialog rejects makes it fail before it is shown; it is then tried once more
  // with an empty name. A cancel by the user gives no such error code and is not repeated.
  if (!ok && file[0] && CommDlgExtendedError() == kInvalidFileName) {
    file[0] = '\0';
    ok = open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
  }
  if (ok) {
    // Path and name are stored as a pair: if either fails, both are emptied and the call reports
    // failure, leaving the filter index as it was.
    if (!LibStrSetText(path, file, static_cast<DWORD>(std::strlen(file))) ||
        !LibStrSetText(name, fileTitle, static_cast<DWORD>(std::strlen(fileTitle)))) {
      LibStrSetText(path, "", 0);
      LibStrSetText(name, "", 0);
      ok = FALSE;
    } else if (filterIndex) {
      *filterIndex = static_cast<LONG>(ofn.nFilterIndex);
    }
  }
  if (modal.disabled() && modal.focus()) {
    if (open) TevSetFocus(modal.focus());
    else SetFocus(modal.focus());
  }
  return ok;
}

}  // namespace

BOOL TevDlgChooseColor(HWND owner, LONG* colour) {
  Modal modal;
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner && IsWindow(owner) ? owner : 0;
  // Without CC_RGBINIT the dialog does not start from a given colour; the caller's value is
  // written on OK and not read.
  cc.rgbResult = 0;
  cc.lpCustColors = customColours;
  cc.Flags = CC_FULLOPEN;
  BOOL ok = ChooseColor(&cc);
  if (ok && colour) *colour = static_cast<LONG>(cc.rgbResult);
  if (modal.focus() && IsWindow(modal.focus())) SetFocus(modal.focus());
  return ok;
}

BOOL TevDlgChooseFont(HWND owner, HSTRING* face, LONG* size, LONG* enhancement, LONG* colour) {
  Modal modal;
  LOGFONT lf{};
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner && IsWindow(owner) ? owner : 0;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
  cf.nFontType = SCREEN_FONTTYPE;
  // The colour is the one argument that is read as a start value; face, size and enhancement are
  // just filled in after OK.
  cf.rgbColors = colour ? static_cast<COLORREF>(*colour) : 0;
  BOOL ok = ChooseFont(&cf);
  if (ok) {
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    if (face) LibStrSetText(face, lf.lfFaceName, static_cast<DWORD>(std::strlen(lf.lfFaceName)));
    if (colour) *colour = static_cast<LONG>(cf.rgbColors);
    LONG enh = 0;
    if (lf.lfItalic) enh |= FONT_EnhItalic;
    // Bold means a weight of exactly 700; other weights, such as 600 or 900, are not reported as
    // bold.
    if (lf.lfWeight == 700) enh |= FONT_EnhBold;
    if (lf.lfUnderline) enh |= FONT_EnhUnderline;
    if (lf.lfStrikeOut) enh |= FONT_EnhStrikeOut;
    if (enhancement) *enhancement = enh;
    if (size) {
      HDC dc = GetDC(0);
      *size = WndPixelsToPoints(dc, lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
      ReleaseDC(0, dc);
    }
  }
  if (modal.focus() && IsWindow(modal.focus())) SetFocus(modal.focus());
  return ok;
}

BOOL TevDlgOpenFile(HWND owner, LPCSTR title, LONG filters, LONG filterCount, LONG* filterIndex, HSTRING* path,
                    HSTRING* name) {
  return RunFileDialog(true, owner, title, filters, filterCount, filterIndex, path, name);
}

BOOL TevDlgSaveFile(HWND owner, LPCSTR title, LONG filters, LONG filterCount, LONG* filterIndex, HSTRING* path,
                    HSTRING* name) {
  return RunFileDialog(false, owner, title, filters, filterCount, filterIndex, path, name);
}
