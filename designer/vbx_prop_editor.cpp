#include "designer/vbx_prop_editor.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "windows/vbx_controls.h"
#include "windows/vbx_prop_editor.h"
#include "platform/user/list_text.h"

namespace {

constexpr UINT kPropertyPage = 4105;  // a control's own page for a property

// The position in the list is the property's numeric value, so the order matters: value 11 selects
// the Hourglass entry.
const char* const kMousePointers[] = {"0 - (Default)", "1  - Arrow",     "2  - Cross",      "3  - I-Beam",
                                      "4  - Icon",     "5  - Size",      "6  - Size NE SW", "7  - Size N S",
                                      "8  - Size NW SE", "9  - Size W E", "10 - Up Arrow",  "11 - Hourglass",
                                      "12 - No Drop"};
const char* const kBorderStyles[] = {"0 -  None", "1  - Fixed Single"};
const char* const kBooleans[] = {"0 - False", "1 - True"};

// What one open dialog remembers between calls. property is -1 until a name is selected, and the
// choosers rely on name, type and property coming from the same selection.
struct EditorState {
  int property = -1;
  WORD type = 0;
  WORD flags = 0;
  std::string name;
  int editor = 0;
  // List selection saved while the events view is up; -1 means nothing was selected, the same
  // value as LB_ERR.
  int lastListPosition = -1;
  LONG lastNumber = 0;
  // Already resolved to RGB, even for a system colour, because the colour chooser starts from it.
  COLORREF lastColour = 0;
};
// Map references survive the insertion of other entries, so VbxEditorSelect can hold one while it
// calls VbxEditorShow, which looks the entry up again.
std::map<HWND, EditorState> states;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// format must contain exactly one %s, which receives the dialog's item text.
void SetTitle(HWND dialog, const char* format) {
  char title[300];
  wsprintf(title, format, VbxDialogItemText(dialog).c_str());
  SetWindowText(dialog, title);
}

// Empties the combo box first, so values of the previously selected property do not remain.
// selected is a zero-based index; one outside the list leaves nothing selected.
void FillList(HWND dialog, const char* const* texts, int count, int selected) {
  HWND list = Item(dialog, VBXDLG_VALUE_LIST);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
  SendMessage(list, CB_SETCURSEL, selected, 0);
}

void ShowText(HWND dialog, const std::string& text, int editor) {
  SetDlgItemText(dialog, VBXDLG_VALUE_TEXT, text.c_str());
  VbxEditorShow(dialog, editor);
}

// A colour below zero is a system colour by its index.
COLORREF ColourOf(LONG value) { return value < 0 ? GetSysColor(value & 0xFF) : static_cast<COLORREF>(value); }

// The width of 8 includes the 0x prefix, so 255 gives 0x0000ff. The # flag adds no prefix to zero,
// so black gives 00000000.
std::string ColourText(COLORREF c) {
  char text[32];
  std::snprintf(text, sizeof text, "%#08lx", static_cast<unsigned long>(c));
  return text;
}

BOOL Init(HWND dialog) { return VbxEditorInit(dialog); }
void End(HWND dialog) { states.erase(dialog); }

}  // namespace

// Uses find instead of the index operator, so asking about an unknown dialog does not create an
// entry.
int VbxEditorCurrent(HWND dialog) {
  auto it = states.find(dialog);
  return it == states.end() ? 0 : it->second.editor;
}

// The state is reset before the control is checked, so a dialog without a control still starts
// from a clean record and the result is TRUE.
BOOL VbxEditorInit(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  states[dialog] = EditorState{};
  if (!c) return TRUE;
  RECT r;
  GetWindowRect(c->window(), &r);
  // Puts the dialog 15 pixels right of and below the control's top left corner; the zero size is
  // ignored because of SWP_NOSIZE.
  SetWindowPos(dialog, 0, r.left + 15, r.top + 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  SetTitle(dialog, "Properties for : %s ");
  HWND list = Item(dialog, VBXDLG_PROPERTIES);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // Unsettable properties are left out, so a list position is not a property index.
  for (int p = 0; p < c->propCount(); ++p)
    if (VbxIsPropertySettable(p, c)) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->propName(p)));
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EnableWindow(Item(dialog, VBXDLG_EVENTS), c->eventCount() > 0);
  for (int id : {VBXDLG_VALUE_LIST, VBXDLG_CHOOSE, VBXDLG_VALUE_TEXT}) ShowWindow(Item(dialog, id), SW_HIDE);
  return TRUE;
}

// The three value editors are recorded in the state. The two view modes return early, so
// VbxEditorCurrent still reports the last value editor, and an unknown mode just hides the value
// controls.
void VbxEditorShow(HWND dialog, int mode) {
  EditorState& s = states[dialog];
  for (int id : {VBXDLG_VALUE_LIST, VBXDLG_CHOOSE, VBXDLG_VALUE_TEXT}) ShowWindow(Item(dialog, id), SW_HIDE);
  switch (mode) {
    case VBX_EDITOR_TEXT: ShowWindow(Item(dialog, VBXDLG_VALUE_TEXT), SW_SHOW); break;
    case VBX_EDITOR_TEXT_CHOOSE:
      ShowWindow(Item(dialog, VBXDLG_VALUE_TEXT), SW_SHOW);
      ShowWindow(Item(dialog, VBXDLG_CHOOSE), SW_SHOW);
      break;
    case VBX_EDITOR_LIST: ShowWindow(Item(dialog, VBXDLG_VALUE_LIST), SW_SHOW); break;
    case VBX_SHOW_EVENTS:
      s.lastListPosition = static_cast<int>(SendMessage(Item(dialog, VBXDLG_PROPERTIES), LB_GETCURSEL, 0, 0));
      ShowWindow(Item(dialog, VBXDLG_PROPERTIES), SW_HIDE);
      ShowWindow(Item(dialog, VBXDLG_EVENTS_LIST), SW_SHOW);
      SetDlgItemText(dialog, VBXDLG_EVENTS, "Properties");
      SetDlgItemText(dialog, VBXDLG_LABEL, "Events :");
      SetTitle(dialog, "Events for : %s ");
      return;
    case VBX_SHOW_PROPERTIES:
      ShowWindow(Item(dialog, VBXDLG_EVENTS_LIST), SW_HIDE);
      ShowWindow(Item(dialog, VBXDLG_PROPERTIES), SW_SHOW);
      SendMessage(Item(dialog, VBXDLG_PROPERTIES), LB_SETCURSEL, static_cast<WPARAM>(s.lastListPosition), 0);
      SetTitle(dialog, "Properties for : %s ");
      SetDlgItemText(dialog, VBXDLG_EVENTS, "Events");
      SetDlgItemText(dialog, VBXDLG_LABEL, "Value :");
      // LB_SETCURSEL sends no selection notification, and the value controls were hidden on entry,
      // so the value must be read and shown again explicitly.
      if (s.lastListPosition >= 0) VbxEditorSelect(dialog);
      return;
    default: return;
  }
  s.editor = mode;
}

void VbxEditorSelect(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  if (!c) return;
  EditorState& s = states[dialog];
  HWND list = Item(dialog, VBXDLG_PROPERTIES);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (at < 0) return;
  s.name = ListBoxText(list, at);
  s.property = c->propIndex(s.name.c_str());
  s.type = c->propType(s.property);
  s.flags = c->propFlags(s.property);
  if (s.property < 0) return;
  if (HWND page = static_cast<HWND>(SendMessage(c->window(), kPropertyPage, s.property, 0)); page && IsWindow(page)) {
    ShowWindow(page, SW_SHOW);
    return;
  }
  LONG number = 0;
  std::string text;
  char buffer[64];
  if (!lstrcmpi(s.name.c_str(), "MousePointer")) {
    c->getNumber(s.property, &number);
    FillList(dialog, kMousePointers, 13, number);
    VbxEditorShow(dialog, VBX_EDITOR_LIST);
    return;
  }
  if (!lstrcmpi(s.name.c_str(), "BorderStyle")) {
    c->getNumber(s.property, &number);
    FillList(dialog, kBorderStyles, 2, number);
    VbxEditorShow(dialog, VBX_EDITOR_LIST);
    return;
  }
  if (!lstrcmpi(s.name.c_str(), "FontName")) {
    c->getText(s.property, &text);
    ShowText(dialog, text, VBX_EDITOR_TEXT_CHOOSE);
    return;
  }
  switch (s.type) {
    case VBX_DT_HSZ:
      c->getText(s.property, &text);
      ShowText(dialog, text == " " ? "" : text, VBX_EDITOR_TEXT);
      break;
    case VBX_DT_SHORT:
      c->getNumber(s.property, &number);
      std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(number));
      ShowText(dialog, buffer, VBX_EDITOR_TEXT);
      break;
    case VBX_DT_LONG:
      c->getNumber(s.property, &number);
      std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(static_cast<DWORD>(number)));
      ShowText(dialog, buffer, VBX_EDITOR_TEXT);
      break;
    case VBX_DT_BOOL:
      c->getNumber(s.property, &number);
      FillList(dialog, kBooleans, 2, number ? 1 : 0);
      VbxEditorShow(dialog, VBX_EDITOR_LIST);
      break;
    case VBX_DT_COLOR:
      c->getNumber(s.property, &number);
      s.lastColour = ColourOf(number);
      ShowText(dialog, ColourText(s.lastColour), VBX_EDITOR_TEXT_CHOOSE);
      break;
    case VBX_DT_ENUM: {
      c->getNumber(s.property, &number);
      HWND values = Item(dialog, VBXDLG_VALUE_LIST);
      SendMessage(values, CB_RESETCONTENT, 0, 0);
      for (int v = 0; v <= c->enumMax(s.property); ++v)
        SendMessage(values, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->enumName(s.property, v)));
      SendMessage(values, CB_SETCURSEL, number, 0);
      VbxEditorShow(dialog, VBX_EDITOR_LIST);
      break;
    }
    case VBX_DT_REAL: {
      float f = 0;
      c->getReal(s.property, &f);
      std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(f));
      ShowText(dialog, buffer, VBX_EDITOR_TEXT);
      break;
    }
    case VBX_DT_PICTURE: {
      WORD picture = 0;
      c->getPicture(s.property, &picture);
      static const char* const kKinds[] = {"(None)", "(Bitmap)", "(Metafile)", "(Icon)"};
      WORD kind = tarn::vbx::PictureType(picture);
      ShowText(dialog, kKinds[kind < 4 ? kind : 0], VBX_EDITOR_TEXT_CHOOSE);
      break;
    }
    default: ShowText(dialog, "DT_DONT_KNOW", VBX_EDITOR_TEXT); break;
  }
  s.lastNumber = number;
}

// Needs an earlier selection. Only the font name, colours and pictures have a chooser; other
// properties fall through without effect.
void VbxEditorChoose(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  auto it = states.find(dialog);
  if (!c || it == states.end() || it->second.property < 0) return;
  EditorState& s = it->second;
  if (!lstrcmpi(s.name.c_str(), "FontName")) {
    VbxEditorChooseFont(dialog);
  } else if (s.type == VBX_DT_COLOR) {
    // Static, so the custom colours the user mixes last from one use of the chooser to the next.
    static COLORREF custom[16] = {};
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = dialog;
    cc.rgbResult = s.lastColour;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (!ChooseColor(&cc)) return;
    // The chooser returns a plain RGB value, so a property that held a system colour index becomes
    // a fixed colour.
    c->setNumber(s.property, static_cast<LONG>(cc.rgbResult));
    c->refresh();
    s.lastColour = cc.rgbResult;
    SetDlgItemText(dialog, VBXDLG_VALUE_TEXT, ColourText(cc.rgbResult).c_str());
  } else if (s.type == VBX_DT_PICTURE) {
    VbxEditorChoosePicture(dialog);
  }
}

void VbxEditorChooseFont(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  if (!c) return;
  LOGFONT lf{};
  std::string face;
  int p = c->propIndex("FontName");
  // Starts the chooser from the control's current face, cut to the size of lfFaceName including
  // its terminator; without a face it starts from System.
  if (p >= 0 && c->getText(p, &face) && !face.empty()) lstrcpyn(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  else lstrcpy(lf.lfFaceName, "System");
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = dialog;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  if (!ChooseFont(&cf)) return;
  // A control need not have all the font properties; those it lacks are skipped.
  auto setBool = [c](const char* name, bool on) {
    int i = c->propIndex(name);
    if (i >= 0) c->setNumber(i, on ? 1 : 0);
  };
  if (p >= 0) c->setText(p, lf.lfFaceName);
  int size = c->propIndex("FontSize");
  // iPointSize is in tenths of a point, so 120 becomes 12.0.
  if (size >= 0) c->setReal(size, static_cast<float>(cf.iPointSize) / 10.0f);
  setBool("FontItalic", lf.lfItalic);
  setBool("FontUnderline", lf.lfUnderline);
  setBool("FontStrikeThru", lf.lfStrikeOut);
  setBool("FontBold", lf.lfWeight == 700);
  SetDlgItemText(dialog, VBXDLG_VALUE_TEXT, lf.lfFaceName);
}

void VbxEditorChoosePicture(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  auto it = states.find(dialog);
  if (!c || it == states.end()) return;
  char file[260] = {};
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  // Pairs of description and pattern; the literal's own terminator supplies the second zero that
  // ends the list.
  ofn.lpstrFilter = "Bitmap (*.bmp)\0*.bmp\0Icon (*.ico)\0*.ico\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "bmp";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileName(&ofn)) return;
  const char* dot = std::strrchr(file, '.');
  int p = it->second.property;
  // The extension, compared without case, decides how the file is loaded, not the filter chosen.
  // The shown text changes only if loading succeeds; other extensions leave the property alone.
  if (dot && !lstrcmpi(dot + 1, "BMP") && VbxSetPictureFromFile(p, file, 0, c))
    SetDlgItemText(dialog, VBXDLG_VALUE_TEXT, "(Bitmap)");
  else if (dot && !lstrcmpi(dot + 1, "ICO") && VbxSetPictureFromIconFile(p, file, 0, c))
    SetDlgItemText(dialog, VBXDLG_VALUE_TEXT, "(Icon)");
}

void VbxPropEditorInstall() {
  // Static, so the pointer handed over stays valid after the return.
  static const VbxEditorRoutines r = {Init, VbxEditorShow, VbxEditorSelect, VbxEditorChoose, End};
  VbxInstallEditorRoutines(&r);
}
