// The colour and font dialogs as the environment runs them: the colour
// dialog with the custom colours the program keeps for its whole run.
#include "platform/kernel/bytes.h"
#include "shell/find/dialog_state.h"
#include "shell/prefs/dialogs/pref_dialogs.h"

namespace {

constexpr int kCustomColors = 16;

// Before the editor dialog state exists the colours are kept here.
LPBYTE CustomColorBlock() {
  static BYTE spare[4 * kCustomColors];
  return EdcDialogState ? EdcDialogState + eds::CustomColors : spare;
}

}  // namespace

BOOL OedChooseColor(HWND owner, COLORREF* colour) {
  COLORREF custom[kCustomColors];
  LPBYTE block = CustomColorBlock();
  for (int i = 0; i < kCustomColors; ++i) custom[i] = tarn::get32(block + 4 * i);
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.lpCustColors = custom;
  cc.Flags = CC_FULLOPEN;
  BOOL ok = ChooseColor(&cc);
  for (int i = 0; i < kCustomColors; ++i) tarn::put32(block + 4 * i, custom[i]);
  if (ok && colour) *colour = cc.rgbResult;
  return ok;
}

BOOL OedChooseFont(HWND owner, LOGFONT* logFont, COLORREF* colour) {
  LOGFONT chosen{};
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &chosen;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_FORCEFONTEXIST;
  cf.nFontType = SCREEN_FONTTYPE;
  cf.rgbColors = colour ? *colour : 0;
  if (!ChooseFont(&cf)) return FALSE;
  if (logFont) *logFont = chosen;
  if (colour) *colour = cf.rgbColors;
  return TRUE;
}
