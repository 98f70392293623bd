// The colours and enhancements of breakpoint, included and comment lines as
// the Outline Text dialog offers them: the names, the lists and the entries
// with their colour swatches.
#include <cstring>

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/prefs/prefs.h"

namespace {

constexpr int kStyleTextBytes = 30;

// The leading 0 is the combo box handle, which the dialog fills in each time it opens; the control
// id and the two preference keys are fixed.
OedLineStyle lineStyles[] = {
    {0, kOtsBreakList, kPrefBreakEnhancement, kPrefBreakColor},
    {0, kOtsIncludeList, kPrefIncludedEnhancement, kPrefIncludedColor},
    {0, kOtsCommentList, kPrefCommentsEnhancement, kPrefCommentsColor},
};

// The buffer is emptied before loading, so callers that ignore the result get an empty name rather
// than leftover text.
BOOL LoadName(UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return FALSE;
  buffer[0] = 0;
  return LoadString(tarn::ProgramInstance(), id, buffer, size) > 0;
}

// The first entry that names a colour.
int FirstColorEntry(HWND list) {
  // Enhancement entries carry kOedNoColor and come first, so the scan stops at the first real
  // colour; without one it answers the count.
  int n = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (static_cast<DWORD>(SendMessage(list, CB_GETITEMDATA, i, 0)) != kOedNoColor) return i;
  return n;
}

}  // namespace

COLORREF OedColorOfIndex(int index) { return MaiColorOfIndex(index); }

// An index out of range leaves the buffer untouched, while a string that fails to load leaves it
// empty.
BOOL OedColorName(int index, LPSTR buffer, int size) {
  if (index < 0 || index >= kOedLineColors) return FALSE;
  return LoadName(kOedColorNameBase + static_cast<UINT>(index), buffer, size);
}

BOOL OedEnhancementName(int index, LPSTR buffer, int size) {
  if (index < 0 || index >= kOedEnhancements) return FALSE;
  return LoadName(kOedEnhancementNameBase + static_cast<UINT>(index), buffer, size);
}

void OedEnableDlgItem(HWND dialog, int id, BOOL enable) { EnableWindow(GetDlgItem(dialog, id), enable); }

// Hands out the shared table itself, not a copy, so list handles written by the dialog are seen by
// later callers; count may be null.
OedLineStyle* OedLineStyles(int* count) {
  if (count) *count = static_cast<int>(sizeof lineStyles / sizeof lineStyles[0]);
  return lineStyles;
}

// Enhancements go in first, then colours in index order. The list must keep that order, because a
// colour is stored as its distance from the first colour entry.
void OedFillLineStyleList(HWND list) {
  char name[kStyleTextBytes];
  for (int i = 0; i < kOedEnhancements; ++i) {
    OedEnhancementName(i, name, sizeof name);
    LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (at >= 0) SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(kOedNoColor));
  }
  for (int i = 0; i < kOedLineColors; ++i) {
    OedColorName(i, name, sizeof name);
    LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (at >= 0) SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(OedColorOfIndex(i)));
  }
}

void OedSelectLineStyle(const OedLineStyle& row) {
  char text[kStyleTextBytes] = "", color[kStyleTextBytes] = "";
  MaiPrefGetString(row.enhancementKey, text, sizeof text);
  LoadName(kOedColorEnhancement, color, sizeof color);
  int entry = 0;
  // The stored enhancement is either the special word for a colour, with the index under the
  // colour key, or the name of an enhancement entry.
  if (!lstrcmp(text, color)) {
    int index = MaiPrefGetInt(row.colorKey);
    // An index past the table draws black; the list shows it so.
    if (index < 0 || index >= kOedLineColors) index = 6;
    // With 4 enhancements ahead of the colours, index 2 selects entry 6.
    entry = FirstColorEntry(row.list) + index;
  } else {
    // This search matches prefixes, so an empty text is not trusted to it; that or no match
    // selects the first entry.
    LRESULT found = SendMessage(row.list, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (text[0] && found >= 0) entry = static_cast<int>(found);
  }
  SendMessage(row.list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void OedStoreLineStyle(const OedLineStyle& row) {
  LRESULT sel = SendMessage(row.list, CB_GETCURSEL, 0, 0);
  // Nothing is selected, so both preferences keep their values.
  if (sel < 0) return;
  if (static_cast<DWORD>(SendMessage(row.list, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) != kOedNoColor) {
    char color[kStyleTextBytes] = "";
    LoadName(kOedColorEnhancement, color, sizeof color);
    // The reverse of OedSelectLineStyle: entry 6 with the first colour at 4 stores 2.
    EdcWriteProfileInt(row.colorKey, static_cast<int>(sel) - FirstColorEntry(row.list));
    EdcWriteProfileString(row.enhancementKey, color);
    return;
  }
  char text[kStyleTextBytes] = "";
  // A text of 30 characters or more would not fit with its terminator, so the preference is left
  // as it was.
  if (SendMessage(row.list, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) >= kStyleTextBytes) return;
  SendMessage(row.list, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  // The colour key keeps its former index, which is ignored while an enhancement is stored.
  EdcWriteProfileString(row.enhancementKey, text);
}

void OedDrawColorEntry(const DRAWITEMSTRUCT* item) {
  if (!item || item->itemID == 0xFFFF) return;
  int height = item->rcItem.bottom - item->rcItem.top;
  bool colour = static_cast<DWORD>(item->itemData) != kOedNoColor;
  // Changes of selection or focus alone do not repaint the swatch; the text call below runs for
  // every action.
  if (colour && (item->itemAction & ODA_DRAWENTIRE)) {
    // For an entry 16 high, the square of 16 shrinks to a 14 frame and a 12 fill, and the text
    // call gets 16 + 3 = 19.
    RECT swatch = {item->rcItem.left, item->rcItem.top, item->rcItem.left + height, item->rcItem.bottom};
    InflateRect(&swatch, -1, -1);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(item->hDC, &swatch, black);
    InflateRect(&swatch, -1, -1);
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(item->itemData));
    FillRect(item->hDC, &swatch, fill);
    DeleteObject(fill);
  }
  KpDrawItemText(item, colour ? height + 3 : 0);
}
