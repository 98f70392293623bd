#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/error_box.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/numlib/ordinals.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/display/display_resources.h"
#include "platform/user/winhelp.h"
#include "shell/loop/help.h"
#include "shell/prefs/prefs.h"
#include "shell/print/print_outline.h"
#include "shell/print/print_record.h"
#include "windows/font_lists.h"
#include "platform/user/list_text.h"

namespace {

enum : int {
  kEntire = 1001,
  kSelection = 1002,
  kFontBox = 1003,
  kSizeBox = 1004,
  kLineNumbers = 1005,
  kDisplayAttributes = 1015,
  kCodeOnly = 1016,
  kCopies = 1014,
};
// The order is that of PrintMargin and kMarginKeys; one index serves all three.
constexpr int kMarginIds[] = {1010, 1011, 1012, 1013};  // left, right, top, bottom
// The title controls, in the record's title order.
constexpr int kTitleIds[] = {1007, 1019, 1017, 1020, 1018, 1021};
// The title keys and their string-table defaults, in the same order.
struct TitleKey {
  const char* key;
  // Zero means that the title has no default and stays empty.
  UINT defaultId;
};
constexpr TitleKey kTitleKeys[] = {{"PrintOutlineHeaderLeft", 0},    {"PrintOutlineFooterLeft", 0},
                                   {"PrintOutlineHeaderCenter", 2745}, {"PrintOutlineFooterCenter", 2746},
                                   {"PrintOutlineHeaderRight", 0},   {"PrintOutlineFooterRight", 2765}};
constexpr const char* kMarginKeys[] = {"PrintOutlineLeft", "PrintOutlineRight", "PrintOutlineTop",
                                       "PrintOutlineBottom"};
constexpr UINT kSystemFixedString = 2501, kSystemString = 2502, kNoFontString = 2406;
constexpr UINT kHelpContext = 10;
constexpr int kTitleChars = 131, kMarginChars = 9, kFaceChars = 32;

// LoadString returns 0 for a missing string, and the fallback is used then. Longer strings are cut
// to 63 characters.
std::string String(UINT id, const char* fallback) {
  char text[64];
  return LoadString(tarn::ProgramInstance(), id, text, sizeof text) > 0 ? text : fallback;
}

// A name without a preference key reads as empty text, just as ReadIntKey gives 0 for it.
std::string ReadKey(const char* name) {
  char text[140] = "";
  if (const PrefKey* key = PrefKeyByName(name)) PrefReadString(*key, text, sizeof text);
  return text;
}
int ReadIntKey(const char* name) {
  const PrefKey* key = PrefKeyByName(name);
  return key ? PrefReadInt(*key) : 0;
}
void WriteKey(const char* name, const std::string& text) {
  if (const PrefKey* key = PrefKeyByName(name)) PrefWriteString(*key, text.c_str());
}

// The default printer's information context; 0 without a printer.
HDC PrinterIC() {
  char device[NUMLIB_PRINTER_TEXT] = "", driver[NUMLIB_PRINTER_TEXT] = "", port[NUMLIB_PRINTER_TEXT] = "";
  if (!NumlibDefaultPrinter(device, driver, port)) return 0;
  // CreateIC wants the driver before the device, the reverse of the order in which they were
  // fetched. The caller deletes the context.
  return CreateIC(driver, device, port, nullptr);
}

// The point size of a font on the context: its height less the internal
// leading.
int PointsOf(HDC ic, HFONT font) {
  HGDIOBJ old = SelectObject(ic, font);
  TEXTMETRIC tm{};
  GetTextMetrics(ic, &tm);
  SelectObject(ic, old);
  int dpi = GetDeviceCaps(ic, LOGPIXELSY);
  // Adding half the resolution rounds to the nearest point. At 96 dpi a height of 16 with 3 of
  // leading gives (13 * 72 + 48) / 96 = 10.
  return dpi > 0 ? ((tm.tmHeight - tm.tmInternalLeading) * 72 + dpi / 2) / dpi : 0;
}

std::string ComboText(HWND box, LRESULT index) { return ComboBoxText(box, static_cast<int>(index)); }

// Starting at -1 searches the whole list. The match is of the full text but ignores case; without
// one the selection stays as it was.
bool SelectText(HWND box, const std::string& text) {
  LRESULT at = SendMessage(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) return false;
  SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  return true;
}

// Falls back in steps: the wanted size, then "10", then the first entry. Zero or less asks for the
// fallback directly.
void SelectSize(HWND sizes, int points) {
  if (points > 0 && SelectText(sizes, std::to_string(points))) return;
  if (!SelectText(sizes, "10")) SendMessage(sizes, CB_SETCURSEL, 0, 0);
}

// Rebuilds the size list for the selected face and picks a size. The index of the face last
// handled is kept in the record, so choosing the same face again leaves the list and the user's
// size untouched. Without a selection the list is just emptied.
void FontChanged(HWND dialog) {
  HWND faces = GetDlgItem(dialog, kFontBox), sizes = GetDlgItem(dialog, kSizeBox);
  auto index = static_cast<SHORT>(SendMessage(faces, CB_GETCURSEL, 0, 0));
  auto last = static_cast<SHORT>(PsWord(kPsLastFont));
  if (index < 0 || index != last) SendMessage(sizes, CB_RESETCONTENT, 0, 0);
  if (index < 0 || index == last) return;
  PsSetWord(kPsLastFont, static_cast<WORD>(index));
  std::string face = ComboText(faces, index);
  HDC ic = PrinterIC();
  bool fixed = face == String(kSystemFixedString, "System (Fixed)");
  // The two system entries are not looked up in the printer's size list; they get a single size,
  // measured from the font itself.
  if (fixed || face == String(kSystemString, "System")) {
    HFONT system = CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                              fixed ? FIXED_PITCH : VARIABLE_PITCH, "System");
    int points = ic && system ? PointsOf(ic, system) : 0;
    if (system) DeleteObject(system);
    SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(points).c_str()));
  } else if (HGLOBAL list = FrmEnumFontSizes(FONT_GetPrinter, face.c_str())) {
    if (const auto* p = static_cast<const BYTE*>(GlobalLock(list))) {
      // The block is a count followed by fixed-length entries, each beginning with its point size.
      // Inserting at -1 appends without sorting, which keeps the block's order; sorted as text,
      // "10" would come before "8".
      for (WORD i = 0, n = tarn::get16(p); i < n; ++i)
        SendMessage(sizes, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(std::to_string(tarn::get16(p + 2 + i * WND_SIZE_ENTRY_BYTES)).c_str()));
      GlobalUnlock(list);
    }
    GlobalFree(list);
  }
  // Size 0 names no particular size; the one the created font turns out to have becomes the
  // selection.
  HFONT font = ic ? MaiCreateFont(ic, face.c_str(), 0) : 0;
  if (!font) {
    SendMessage(sizes, CB_SETCURSEL, 0, 0);
  } else {
    SelectSize(sizes, PointsOf(ic, font));
    DeleteObject(font);
  }
  if (ic) DeleteDC(ic);
}

BOOL InitDialog(HWND dialog) {
  // The stored settings; the face and size default to the outline font's.
  std::string face = ReadKey("PrintOutlineFont");
  // Without a stored face the outline font's name is used; the size below falls back to the same
  // preference on its own, when the stored number is not positive.
  if (face.empty()) {
    char outline[kFaceChars + 1] = "";
    MaiPrefGetString(kPrefOutlineFont, outline, sizeof outline);
    face = outline;
  }
  PsSetText(kPsFontName, kPsFontNameBytes, face.c_str());
  int size = ReadIntKey("PrintOutlineFontSize");
  if (size <= 0) size = MaiPrefGetInt(kPrefOutlineFont);
  PsSetWord(kPsSelectionOnly, static_cast<WORD>(ReadIntKey("PrintOutlineSelection")));
  PsSetWord(kPsCopies, static_cast<WORD>(ReadIntKey("PrintOutlineCopies")));
  for (int m = 0; m < 4; ++m)
    PsSetText(static_cast<WORD>(kPsLeftMargin + m * kPsMarginBytes), kPsMarginBytes, ReadKey(kMarginKeys[m]).c_str());
  for (int t = 0; t < kPsTitleCount; ++t)
    PsSetText(static_cast<WORD>(kPsTitles + t * kPsTitleBytes), kPsTitleBytes, ReadKey(kTitleKeys[t].key).c_str());
  // Read back as signed this is -1, which matches no list index, so the first FontChanged fills
  // the sizes even for entry 0.
  PsSetWord(kPsLastFont, 0xFFFF);

  BYTE* hdr = OutlCurrentHeader();
  // Without marked items there is nothing to select from, so the choice is disabled and a stored
  // selection setting is overridden for this run.
  if (!hdr || !tarn::get32(hdr + ohdr::hItemMarkParent)) {
    EnableWindow(GetDlgItem(dialog, kSelection), FALSE);
    PsSetWord(kPsSelectionOnly, 0);
  }
  CheckRadioButton(dialog, kEntire, kSelection, PsWord(kPsSelectionOnly) ? kSelection : kEntire);
  SetDlgItemInt(dialog, kCopies, PsWord(kPsCopies), FALSE);
  for (int m = 0; m < 4; ++m) SetDlgItemText(dialog, kMarginIds[m], PsMargin(static_cast<PrintMargin>(m)));
  for (int t = 0; t < kPsTitleCount; ++t) {
    auto title = static_cast<PrintTitle>(t);
    // A title that reads back empty takes its default, so clearing a title that has one lasts only
    // until the dialog is next opened.
    if (!*PsTitle(title) && kTitleKeys[t].defaultId)
      PsSetText(static_cast<WORD>(kPsTitles + t * kPsTitleBytes), kPsTitleBytes,
                String(kTitleKeys[t].defaultId, "").c_str());
    SetDlgItemText(dialog, kTitleIds[t], PsTitle(title));
  }
  // These three boxes have no preference key. Their state comes from the record and lasts only as
  // long as it does.
  CheckDlgButton(dialog, kCodeOnly, PsWord(kPsCodeOnly) != 0);
  CheckDlgButton(dialog, kDisplayAttributes, PsWord(kPsDisplayAttributes) != 0);
  CheckDlgButton(dialog, kLineNumbers, PsWord(kPsLineNumbers) != 0);

  HGLOBAL names = FrmEnumFontNames(FONT_GetPrinter);
  const auto* list = names ? static_cast<const BYTE*>(GlobalLock(names)) : nullptr;
  // Without a face list the two font boxes stay empty, while the controls above are already
  // filled.
  if (!list) {
    if (names) GlobalFree(names);
    return FALSE;
  }
  HWND faces = GetDlgItem(dialog, kFontBox);
  std::string system = String(kSystemString, "System"), first;
  for (WORD i = 0, n = tarn::get16(list); i < n; ++i) {
    // The extra byte keeps the entry terminated when a face fills its whole slot.
    char entry[WND_FACE_BYTES + 1] = "";
    std::memcpy(entry, list + 2 + i * WND_FACE_BYTES, WND_FACE_BYTES);
    if (i == 0) first = entry;
    // The printer's one "System" face is offered twice, the second time under the fixed-pitch name
    // that FontChanged and the user tell apart.
    if (entry == system)
      SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(String(kSystemFixedString, "System (Fixed)").c_str()));
    SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  GlobalUnlock(names);
  GlobalFree(names);
  bool found = SelectText(faces, face);
  // An unavailable face gives way to Arial, and that to the first face in the list.
  if (!found && !SelectText(faces, "Arial")) SelectText(faces, first);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the size list has to be built by a direct call.
  FontChanged(dialog);
  HWND sizes = GetDlgItem(dialog, kSizeBox);
  // The stored size belongs to the stored face; with a substitute face it is ignored and 10 is
  // tried.
  if (found) SelectSize(sizes, size);
  else SelectSize(sizes, 0);
  return TRUE;
}

// The buffer has room for chars characters and the zero; the string is then shortened to what the
// control really held.
std::string ItemText(HWND dialog, int id, int chars) {
  std::string text(static_cast<size_t>(chars) + 1, '\0');
  GetDlgItemText(dialog, id, text.data(), chars + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Copies every control except face and size, which Ok stores only after testing the font.
void TakeSettings(HWND dialog) {
  PsSetWord(kPsSelectionOnly, IsDlgButtonChecked(dialog, kSelection) != 0);
  PsSetWord(kPsLineNumbers, IsDlgButtonChecked(dialog, kLineNumbers) != 0);
  for (int t = 0; t < kPsTitleCount; ++t)
    PsSetText(static_cast<WORD>(kPsTitles + t * kPsTitleBytes), kPsTitleBytes,
              ItemText(dialog, kTitleIds[t], kTitleChars).c_str());
  PsSetWord(kPsCodeOnly, IsDlgButtonChecked(dialog, kCodeOnly) != 0);
  PsSetWord(kPsDisplayAttributes, IsDlgButtonChecked(dialog, kDisplayAttributes) != 0);
  for (int m = 0; m < 4; ++m)
    PsSetText(static_cast<WORD>(kPsLeftMargin + m * kPsMarginBytes), kPsMarginBytes,
              ItemText(dialog, kMarginIds[m], kMarginChars).c_str());
  BOOL ok = FALSE;
  PsSetWord(kPsCopies, static_cast<WORD>(GetDlgItemInt(dialog, kCopies, &ok, FALSE)));
}

// Writes from the record, not the controls, so TakeSettings and the font fields must have been
// stored before.
void WriteSettings() {
  WriteKey("PrintOutlineFont", PsText(kPsFontName));
  WriteKey("PrintOutlineFontSize", PsText(kPsFontSize));
  WriteKey("PrintOutlineSelection", std::to_string(PsWord(kPsSelectionOnly)));
  WriteKey("PrintOutlineCopies", std::to_string(PsWord(kPsCopies)));
  for (int m = 0; m < 4; ++m) WriteKey(kMarginKeys[m], PsMargin(static_cast<PrintMargin>(m)));
  // The quotes keep leading and trailing blanks.
  for (int t = 0; t < kPsTitleCount; ++t)
    WriteKey(kTitleKeys[t].key, std::string("\"") + PsTitle(static_cast<PrintTitle>(t)) + "\"");
}

// The chosen face and size must yield a font on the default printer before the dialog may close.
// If not, a message names the face and the dialog stays open; the record already holds the other
// settings by then, but the preferences are unchanged.
void Ok(HWND dialog) {
  TakeSettings(dialog);
  HWND faces = GetDlgItem(dialog, kFontBox), sizes = GetDlgItem(dialog, kSizeBox);
  std::string face = ComboText(faces, SendMessage(faces, CB_GETCURSEL, 0, 0));
  std::string size = ComboText(sizes, SendMessage(sizes, CB_GETCURSEL, 0, 0));
  HDC ic = PrinterIC();
  HFONT font = ic ? MaiCreateFont(ic, face.c_str(), std::atoi(size.c_str())) : 0;
  // The font was never selected into the context, so it outlives it and can be tested afterwards.
  if (ic) DeleteDC(ic);
  if (!font) {
    ErrMessageBox(dialog, kNoFontString, MB_OK | MB_ICONEXCLAMATION, face.c_str());
    SetFocus(faces);
    return;
  }
  DeleteObject(font);
  PsSetText(kPsFontName, kPsFontNameBytes, face.c_str());
  PsSetText(kPsFontSize, kPsFontSizeBytes, size.c_str());
  WriteSettings();
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL DLGPRINTOUTLINE(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    // Filling the controls needs the settings record; without it they are left as the template
    // made them.
    case WM_INITDIALOG: return OedPrintSettings ? InitDialog(dialog) : FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kFontBox:
          // Other notifications from the face box count as handled but do nothing.
          if (HIWORD(wParam) == CBN_SELCHANGE) FontChanged(dialog);
          return TRUE;
        case IDOK: Ok(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    case kMaiHelpMessage: MAIWINHELP(HELP_CONTEXT, kHelpContext); return TRUE;
    default: return FALSE;
  }
}
