// ChooseFont: face, style and size lists with their typed texts, the
// effects and colour, the sample, and the LOGFONT that comes back.
#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dos_names.h"
#include "platform/commdlg/font_list.h"
#include "platform/user/controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarn::commdlg {

namespace {

// Runs the font choice from the caller's CHOOSEFONT to the LOGFONT it fills. ChooseFont checks the
// structure, gathers the faces and hands both to a FontDialog, whose handle() gets the messages.
// The texts of the three combo boxes are the state: read_choice parses them anew for the sample,
// for WM_CHOOSEFONT_GETLOGFONT and for OK, and to_logfont turns the result into a LOGFONT. The
// style and size lists depend on the face text, so the face must be set before they are filled.
// The dialog writes to the CHOOSEFONT on OK alone.
struct NamedColor {
  const char* name;
  COLORREF rgb;
};
// init() adds these to the colour combo with the RGB value as item data, so a template that sorts
// the list still gives back the right colour.
const NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The order is relied on: read_choice takes index 1 and 3 as italic and 2 and up as bold, and
// loops over exactly four entries.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

bool equal_nocase(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

class FontDialog : public DialogRun {
 public:
  FontDialog(CHOOSEFONT* cf, std::vector<FontFace> faces) : cf_(cf), faces_(std::move(faces)) {}
  BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) override;
  UINT msg_help = 0;

 private:
  struct Choice {
    std::string face;
    // Points into faces_, so it stays valid only while that vector is left unchanged; null for a
    // typed name that is not in the list.
    const FontFace* known = nullptr;
    bool bold = false, italic = false;
    std::string style;
    int points = 0;
  };
  void init();
  void fill_styles();
  void fill_sizes();
  const FontFace* face_named(const std::string& name) const;
  // The choice as the lists and their texts hold it; false (after a box)
  // when a text may not be taken.
  bool read_choice(Choice& c, bool report);
  void to_logfont(const Choice& c, LOGFONT& lf) const;
  int device_logpix() const;
  void paint();
  void select_text(int id, const std::string& text);

  CHOOSEFONT* cf_;
  std::vector<FontFace> faces_;
  int logpix_ = 96;
};

const FontFace* FontDialog::face_named(const std::string& name) const {
  for (const auto& f : faces_)
    if (equal_nocase(f.name, name)) return &f;
  return nullptr;
}

int FontDialog::device_logpix() const {
  // Printer faces alone are measured on the printer, all others on the screen.
  if ((cf_->Flags & CF_PRINTERFONTS) && !(cf_->Flags & CF_SCREENFONTS) && cf_->hDC)
    return GetDeviceCaps(cf_->hDC, LOGPIXELSY);
  return logpix_;
}

// Picks the entry that equals text without regard to case, and puts text in as typed text when
// there is none. A size missing from its list thus survives, as 13 points does between 12 and 14.
void FontDialog::select_text(int id, const std::string& text) {
  HWND combo = GetDlgItem(dlg, id);
  if (!combo) return;
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[64] = "";
    // CB_GETLBTEXT takes no buffer size, so an entry of 64 characters or more is skipped: 63 and
    // the terminator just fit.
    if (SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof buf)) continue;
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    if (equal_nocase(buf, text)) {
      SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
  SetWindowText(combo, text.c_str());
}

void FontDialog::init() {
  HDC screen = GetDC(0);
  logpix_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  if (HWND faces = GetDlgItem(dlg, cmb1))
    for (const auto& f : faces_) SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
  bool effects = cf_->Flags & CF_EFFECTS;
  for (int id : {grp1, chx1, chx2, stc4, cmb4})
    if (HWND h = GetDlgItem(dlg, id)) {
      ShowWindow(h, effects ? SW_SHOW : SW_HIDE);
      EnableWindow(h, effects);
    }
  if (HWND apply = GetDlgItem(dlg, psh3)) {
    ShowWindow(apply, (cf_->Flags & CF_APPLY) ? SW_SHOW : SW_HIDE);
    EnableWindow(apply, (cf_->Flags & CF_APPLY) != 0);
  }
  if (HWND help = GetDlgItem(dlg, pshHelp)) {
    ShowWindow(help, (cf_->Flags & CF_SHOWHELP) ? SW_SHOW : SW_HIDE);
    EnableWindow(help, (cf_->Flags & CF_SHOWHELP) != 0);
  }
  if (HWND colors = GetDlgItem(dlg, cmb4)) {
    int sel = -1;
    for (const auto& c : kColors) {
      int at = static_cast<int>(SendMessage(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name)));
      SendMessage(colors, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.rgb));
      if (c.rgb == (cf_->rgbColors & 0xFFFFFF)) sel = at;
    }
    if (sel < 0) {  // the caller's own colour stays choosable
      sel = static_cast<int>(SendMessage(colors, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom")));
      SendMessage(colors, CB_SETITEMDATA, static_cast<WPARAM>(sel), static_cast<LPARAM>(cf_->rgbColors & 0xFFFFFF));
    }
    SendMessage(colors, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
  }

  // The starting choice: the caller's LOGFONT and style, or the first face
  // at its regular style and 10 points.
  std::string face = faces_.empty() ? "" : faces_[0].name;
  std::string style = "Regular";
  int points = 10;
  const LOGFONT* lf = cf_->lpLogFont;
  if (cf_->Flags & CF_INITTOLOGFONTSTRUCT) {
    if (lf->lfFaceName[0]) face = std::string(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
    bool bold = lf->lfWeight >= FW_BOLD, italic = lf->lfItalic != 0;
    style = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
    // The sign of lfHeight is dropped, so -16 at 96 dpi gives 16 * 72 / 96 = 12 points; a height
    // of 0 leaves the default 10.
    if (lf->lfHeight != 0) points = mul_div(std::abs(lf->lfHeight), 72, device_logpix());
    if (effects) {
      CheckDlgButton(dlg, chx1, lf->lfStrikeOut ? 1 : 0);
      CheckDlgButton(dlg, chx2, lf->lfUnderline ? 1 : 0);
    }
  }
  if ((cf_->Flags & CF_USESTYLE) && cf_->lpszStyle && *cf_->lpszStyle) style = cf_->lpszStyle;
  // std::clamp needs a lower bound that is not above the upper one; ChooseFont has refused other
  // limits before the dialog is made.
  if (cf_->Flags & CF_LIMITSIZE) points = std::clamp(points, cf_->nSizeMin, cf_->nSizeMax);
  // The face goes in first because fill_styles and fill_sizes read it back from cmb1.
  if (!(cf_->Flags & CF_NOFACESEL)) select_text(cmb1, face);
  fill_styles();
  fill_sizes();
  if (!(cf_->Flags & CF_NOSTYLESEL)) select_text(cmb2, style);
  if (!(cf_->Flags & CF_NOSIZESEL)) select_text(cmb3, std::to_string(points));
}

// Rebuilds the style list for the face named in cmb1. The old text is saved before the reset and
// put back after it, even when the new list lacks it, through select_text's fallback.
void FontDialog::fill_styles() {
  HWND styles = GetDlgItem(dlg, cmb2);
  if (!styles) return;
  std::string keep = item_text(dlg, cmb2);
  SendMessage(styles, CB_RESETCONTENT, 0, 0);
  const FontFace* f = face_named(item_text(dlg, cmb1));
  for (const char* s : kStyles) {
    // Without simulations only the styles the face's files hold are offered.
    bool own = !f || f->styles.empty() || std::find(f->styles.begin(), f->styles.end(), s) != f->styles.end();
    // A face that is unknown or has no recorded styles counts as holding all four, so the list is
    // not left empty for it.
    if ((cf_->Flags & CF_NOSIMULATIONS) && !own) continue;
    SendMessage(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  if (!keep.empty()) select_text(cmb2, keep);
}

void FontDialog::fill_sizes() {
  HWND sizes = GetDlgItem(dlg, cmb3);
  if (!sizes) return;
  std::string keep = item_text(dlg, cmb3);
  SendMessage(sizes, CB_RESETCONTENT, 0, 0);
  const FontFace* f = face_named(item_text(dlg, cmb1));
  // A raster face offers the sizes found on its device; a scalable or unknown face, or a raster
  // one with none found, gets the standard list.
  const std::vector<int>& list = f && f->raster && !f->points.empty() ? f->points : scalable_points();
  for (int p : list) {
    if ((cf_->Flags & CF_LIMITSIZE) && (p < cf_->nSizeMin || p > cf_->nSizeMax)) continue;
    SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(p).c_str()));
  }
  if (!keep.empty()) select_text(cmb3, keep);
}

// Reads the three texts into c and checks them in turn: face, style, size. The first one that
// fails ends the reading with c partly filled, so c may be used only after true. With report false
// the refusal is silent, which lets the sample repaint while a text is half typed.
bool FontDialog::read_choice(Choice& c, bool report) {
  auto refuse = [&](int id, const std::string& text) {
    if (report) {
      box(dlg, text, MB_OK | MB_ICONEXCLAMATION);
      if (HWND h = GetDlgItem(dlg, id)) SetFocus(h);
    }
    return false;
  };
  c.face = item_text(dlg, cmb1);
  // For a text of blanks alone find_first_not_of gives npos, and erase(0, npos) empties it, so it
  // is refused below as no name.
  c.face.erase(0, c.face.find_first_not_of(' '));
  while (!c.face.empty() && c.face.back() == ' ') c.face.pop_back();
  c.known = face_named(c.face);
  if (c.known) c.face = c.known->name;
  bool force = cf_->Flags & CF_FORCEFONTEXIST;
  if (c.face.empty() || (force && !c.known))
    return refuse(cmb1, "There is no font with that name.\nChoose a font from the list of fonts.");
  if (c.face.size() >= LF_FACESIZE) return refuse(cmb1, "The font name is too long.");
  std::string style = item_text(dlg, cmb2);
  int style_index = -1;
  for (int i = 0; i < 4; ++i)
    if (equal_nocase(style, kStyles[i])) style_index = i;
  if (style_index < 0) {
    if (force && !style.empty())
      return refuse(cmb2, "There is no style of this font with that name.\nChoose a style from the list of styles.");
    // An empty style, or an unknown one without CF_FORCEFONTEXIST, counts as Regular.
    style_index = 0;
  }
  c.style = kStyles[style_index];
  c.italic = style_index == 1 || style_index == 3;
  c.bold = style_index >= 2;
  std::string size = item_text(dlg, cmb3);
  char* end = nullptr;
  long pts = size.empty() ? 0 : std::strtol(size.c_str(), &end, 10);
  while (end && *end == ' ') ++end;
  // The number must reach to the end of the text but for trailing blanks: "12 " is taken as 12,
  // while "12.5" stops at the point and is refused, as are 0 and 1000.
  if (size.empty() || !end || *end || pts <= 0 || pts > 999) return refuse(cmb3, "Size must be a number.");
  if ((cf_->Flags & CF_LIMITSIZE) && (pts < cf_->nSizeMin || pts > cf_->nSizeMax))
    return refuse(cmb3, "Size must be between " + std::to_string(cf_->nSizeMin) + " and " +
                            std::to_string(cf_->nSizeMax) + " points.");
  c.points = static_cast<int>(pts);
  return true;
}

// Builds the LOGFONT from nothing, so fields not set here are zero whatever the caller had in
// them.
void FontDialog::to_logfont(const Choice& c, LOGFONT& lf) const {
  lf = LOGFONT{};
  // A negative height asks for the character height without internal leading: 12 points at 300 dpi
  // give -(12 * 300 / 72) = -50.
  lf.lfHeight = -mul_div(c.points, device_logpix(), 72);
  lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = c.italic ? 1 : 0;
  if (cf_->Flags & CF_EFFECTS) {
    lf.lfUnderline = IsDlgButtonChecked(dlg, chx2) ? 1 : 0;
    lf.lfStrikeOut = IsDlgButtonChecked(dlg, chx1) ? 1 : 0;
  }
  lf.lfCharSet = c.known ? c.known->charset : ANSI_CHARSET;
  lf.lfPitchAndFamily = c.known ? c.known->pitch_family : 0;
  // The structure was zeroed above, so the last byte, left uncopied, ends the name.
  std::strncpy(lf.lfFaceName, c.face.c_str(), LF_FACESIZE - 1);
}

// Draws the sample straight onto the dialog, within the rectangle of stc5. BeginPaint and EndPaint
// run even when the texts give no valid choice, since they validate the window and WM_PAINT would
// otherwise keep coming.
void FontDialog::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  HWND sample = GetDlgItem(dlg, stc5);
  Choice c;
  if (sample && read_choice(c, false)) {
    RECT r;
    GetWindowRect(sample, &r);
    MapWindowPoints(0, dlg, reinterpret_cast<POINT*>(&r), 2);
    LOGFONT lf;
    to_logfont(c, lf);
    // The sample is on the screen, so the height from to_logfont, which may be in printer dots, is
    // worked out again: 12 points at 96 dpi give -16.
    lf.lfHeight = -mul_div(c.points, logpix_, 72);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    COLORREF color = RGB(0, 0, 0);
    if (HWND colors = GetDlgItem(dlg, cmb4); colors && (cf_->Flags & CF_EFFECTS)) {
      int sel = static_cast<int>(SendMessage(colors, CB_GETCURSEL, 0, 0));
      if (sel >= 0) color = static_cast<COLORREF>(SendMessage(colors, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    }
    SetTextColor(dc, color);
    DrawText(dc, "AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  EndPaint(dlg, &ps);
}

BOOL FontDialog::handle(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      init();
      return TRUE;
    case WM_PAINT:
      paint();
      return TRUE;
    // Writes the current choice to the LOGFONT at lp without showing a box. The message's result
    // goes into DWL_MSGRESULT, as the TRUE returned here only says that it was handled.
    case WM_CHOOSEFONT_GETLOGFONT: {
      Choice c;
      if (!lp || !read_choice(c, false)) return FALSE;
      to_logfont(c, *reinterpret_cast<LOGFONT*>(lp));
      SetWindowLong(d, DWL_MSGRESULT, 1);
      return TRUE;
    }
    case WM_COMMAND: {
      int code = HIWORD(static_cast<DWORD>(lp));
      switch (wp) {
        case IDOK: {
          Choice c;
          if (!read_choice(c, true)) return TRUE;
          to_logfont(c, *cf_->lpLogFont);
          // In tenths of a point, so 12 points become 120.
          cf_->iPointSize = c.points * 10;
          if (cf_->Flags & CF_EFFECTS) {
            int sel = static_cast<int>(SendDlgItemMessage(d, cmb4, CB_GETCURSEL, 0, 0));
            if (sel >= 0)
              cf_->rgbColors = static_cast<COLORREF>(SendDlgItemMessage(d, cmb4, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
          }
          UINT type = c.known ? c.known->type : 0;
          if (c.bold) type |= BOLD_FONTTYPE;
          if (c.italic) type |= ITALIC_FONTTYPE;
          if (!c.bold && !c.italic) type |= REGULAR_FONTTYPE;
          // A style counts as simulated only when the face is known, has recorded styles and lacks
          // the chosen one.
          bool has_style = !c.known || c.known->styles.empty() ||
                           std::find(c.known->styles.begin(), c.known->styles.end(), c.style) != c.known->styles.end();
          if (!has_style) type |= SIMULATED_FONTTYPE;
          cf_->nFontType = type;
          if ((cf_->Flags & CF_USESTYLE) && cf_->lpszStyle) {
            // The caller's buffer must hold LF_FACESIZE bytes: strncpy fills it up to the last but
            // one, and the line below ends it.
            std::strncpy(cf_->lpszStyle, c.style.c_str(), LF_FACESIZE - 1);
            cf_->lpszStyle[LF_FACESIZE - 1] = 0;
          }
          EndDialog(d, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
          return TRUE;
        case pshHelp:
          if (code == BN_CLICKED && msg_help)
            SendMessage(cf_->hwndOwner, msg_help, d, reinterpret_cast<LPARAM>(cf_));
          return TRUE;
        case cmb1:
          if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
            if (code == CBN_SELCHANGE) {
              // The edit of a simple combo box follows the list after this.
              int sel = static_cast<int>(SendDlgItemMessage(d, cmb1, CB_GETCURSEL, 0, 0));
              char buf[LF_FACESIZE] = "";
              if (sel >= 0 && SendDlgItemMessage(d, cmb1, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < LF_FACESIZE) {
                SendDlgItemMessage(d, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
                SetDlgItemText(d, cmb1, buf);
              }
            }
            fill_styles();
            fill_sizes();
          }
          [[fallthrough]];
        case cmb2:
        case cmb3:
        case cmb4:
        case chx1:
        case chx2:
          if (HWND sample = GetDlgItem(d, stc5)) {
            RECT r;
            GetWindowRect(sample, &r);
            MapWindowPoints(0, d, reinterpret_cast<POINT*>(&r), 2);
            InvalidateRect(d, &r, TRUE);
          }
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

}  // namespace tarn::commdlg

// Returns TRUE for OK alone. The error is cleared on entry and again after a dialog that ran, so
// cancelling reports 0, while a run that returns -1 keeps the code it left.
BOOL WINAPI ChooseFont(CHOOSEFONT* cf) {
  using namespace tarn::commdlg;
  set_error(0);
  if (!cf) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (cf->lStructSize != sizeof(CHOOSEFONT)) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cf->lpLogFont) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    set_error(CFERR_MAXLESSTHANMIN);
    return FALSE;
  }
  TemplateSource source;
  if (!check_template_and_hook(cf->Flags & CF_ENABLETEMPLATE, cf->Flags & CF_ENABLETEMPLATEHANDLE, cf->hInstance,
                               cf->lpTemplateName, cf->Flags & CF_ENABLEHOOK, cf->lpfnHook, source, FONTDLGORD))
    return FALSE;
  std::vector<FontFace> faces = list_faces(cf->Flags, cf->hDC);
  if (faces.empty()) {
    set_error(CFERR_NOFONTS);
    return FALSE;
  }
  FontDialog dlg(cf, std::move(faces));
  if (cf->Flags & CF_ENABLEHOOK) {
    dlg.hook = cf->lpfnHook;
    dlg.hook_init = reinterpret_cast<LPARAM>(cf);
  }
  if (!(dlg.msg_help = registered(HELPMSGSTRING))) return FALSE;
  int r = dlg.run(cf->hwndOwner, source);
  if (r != -1) set_error(0);  // nothing a hook's own dialogs left behind
  return r == IDOK;
}
