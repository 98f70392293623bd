// The Options Box's settings dialog: box or bar, orientation, the bar's
// side and the list content.
#include "editors/options_box.h"

#include "model/marks.h"
#include "platform/user/controls.h"

namespace {

enum : int {
  kBox = 6501,
  kBar = 6502,
  kClass = 6503,
  kGlobals = 6504,
  kStandard = 6505,
  kVertical = 6506,
  kHorizontal = 6507,
  kRight = 6508,
  kLeft = 6509,
  kLocation = 6510,
};
constexpr UINT kHelpInDialog = 0x83FF;
constexpr int kHelpContext = 65;

// The side can be chosen only for a bar. This runs at the start and after each click on box or
// bar, so the controls follow the choice.
void enable_location(HWND dlg) {
  BOOL bar = IsDlgButtonChecked(dlg, kBar);
  for (int id : {kLocation, kLeft, kRight}) EnableWindow(GetDlgItem(dlg, id), bar);
}

void init(HWND dlg) {
  // Element 3 holds the style bits and element 0 the content bits. accept writes the same two
  // back.
  WORD style = OptionsBoxSettings[3], word = OptionsBoxSettings[0];
  CheckRadioButton(dlg, kBox, kBar, style & kOptStyleBar ? kBar : kBox);
  CheckRadioButton(dlg, kRight, kLeft, style & kOptStyleLeft ? kLeft : kRight);
  CheckRadioButton(dlg, kVertical, kHorizontal, style & kOptStyleVertical ? kVertical : kHorizontal);
  // The combined bit ticks both this box and the next one, whichever single bits are set.
  CheckDlgButton(dlg, kStandard, (word & (kOptContentStandard | kOptContentBoth)) != 0);
  CheckDlgButton(dlg, kClass, (word & (kOptContentClass | kOptContentBoth)) != 0);
  CheckDlgButton(dlg, kGlobals, (word & kOptContentGlobals) != 0);
  enable_location(dlg);
}

// Keeps the old values so that the comparisons at the end can pick the smallest update the change
// needs.
void accept(HWND dlg) {
  WORD oldStyle = OptionsBoxSettings[3], oldWord = OptionsBoxSettings[0];
  bool bar = IsDlgButtonChecked(dlg, kBar);
  // Clears the six low bits that the three radio pairs fill again below, and leaves the higher
  // bits as they were.
  WORD style = oldStyle & ~WORD(0x3F);
  style |= bar ? kOptStyleBar : kOptStyleBox;
  style |= IsDlgButtonChecked(dlg, kLeft) ? kOptStyleLeft : kOptStyleRight;
  style |= IsDlgButtonChecked(dlg, kVertical) ? kOptStyleVertical : kOptStyleHorizontal;
  bool standard = IsDlgButtonChecked(dlg, kStandard), cls = IsDlgButtonChecked(dlg, kClass);
  WORD word = oldWord & ~WORD(0x08C0 | kOptContentGlobals);
  if (standard) word |= kOptContentStandard;
  if (cls) word |= kOptContentClass;
  // With both boxes ticked, the two single bits and the combined bit are all set.
  if (standard && cls) word |= kOptContentBoth;
  if (IsDlgButtonChecked(dlg, kGlobals)) word |= kOptContentGlobals;
  OptionsBoxSettings[3] = style;
  OptionsBoxSettings[0] = word;
  // Saving comes before any window work, because the branch that makes the box again returns
  // early.
  OptBoxSaveSettings();
  HWND box = OptBoxWindow();
  if ((style & 3) != (oldStyle & 3)) {
    // The box is made again in its new style.
    if (box) DestroyWindow(box);
    OptBoxShowAgain();
    return;
  }
  if (box && (style & 0x0C) != (oldStyle & 0x0C)) OptBoxLayout(box);
  if (bar && (style & 0x30) != (oldStyle & 0x30)) OptBoxRelayoutFrame();
  // The list is refreshed only if its content setting changed and there is a current item.
  if (box && word != oldWord && OutlCurrentItem()) OptBoxRefresh();
}

}  // namespace

BOOL OEDDLGFNOPTSSETTINGSBOX(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: init(hwnd); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          accept(hwnd);
          EndDialog(hwnd, 1);
          return TRUE;
        case IDCANCEL: EndDialog(hwnd, 0); return TRUE;
        case kBox:
        case kBar: enable_location(hwnd); return TRUE;
        default: return FALSE;
      }
    case kHelpInDialog: OptBoxHelpContext(kHelpContext); return TRUE;
    default: return FALSE;
  }
}
