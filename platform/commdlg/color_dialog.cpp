// ChooseColor: the basic and custom colour grids, and the mixing part with
// its hue and luminance fields and the RGB and HSL numbers.
#include "platform/commdlg/color_space.h"
#include "platform/commdlg/commdlg_internal.h"
#include "platform/user/controls.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace tarn::commdlg {

namespace {

// Runs the colour dialog behind ChooseColor, which checks the caller's record and then runs a
// ColorDialog whose handle receives the messages. Grid clicks, typed numbers, rainbow clicks and
// the hook's set-colour message all lead to set_current, which stores the colour, refreshes the
// number fields and asks for a repaint. current_ holds the RGB answer; hsl_ is kept beside it
// because RGB loses the hue of a grey. The caller's record gets the colour on OK, and the custom
// colours once the hook has let OK pass.
constexpr int kBasicCols = 8, kBasicRows = 6, kCustomCols = 8, kCustomRows = 2;

// Eight hues at five lightnesses, then a row of greys from black to white.
const std::array<COLORREF, 48>& basic_colors() {
  static const std::array<COLORREF, 48> table = [] {
    std::array<COLORREF, 48> t{};
    const int lums[] = {200, 160, 120, 80, 40};
    // Hues step by 30 at full saturation, so row 0, column 2 is hue 60, saturation 240, luminance
    // 200.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 8; ++col) t[static_cast<size_t>(row * 8 + col)] = hsl_to_rgb({col * 30, 240, lums[row]});
    for (int col = 0; col < 8; ++col) {
      // Whole-number steps that still reach both ends: column 0 gives 0, column 3 gives 109,
      // column 7 gives 255.
      BYTE v = static_cast<BYTE>(col * 255 / 7);
      t[static_cast<size_t>(40 + col)] = RGB(v, v, v);
    }
    return t;
  }();
  return table;
}

const int kMixIds[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ADD};

class ColorDialog : public DialogRun {
 public:
  explicit ColorDialog(CHOOSECOLOR* cc) : cc_(cc) {}
  BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) override;
  // Registered at run time, so ChooseColor must fill these in before the dialog runs.
  UINT msg_ok = 0, msg_setrgb = 0, msg_help = 0;

 private:
  void init();
  void open_mixing(bool open);
  // from_field: the number field typed in (left as it is); keep_hsl: hsl_
  // was set by the caller and holds more than the RGB value tells (a grey's hue).
  void set_current(COLORREF c, int from_field = 0, bool keep_hsl = false);
  void set_from_fields(int changed);
  void click(POINT p);
  void paint();
  RECT place(int id) const;
  static RECT cell(const RECT& area, int cols, int rows, int index);
  void paint_cells(HDC dc, const RECT& area, int cols, int rows, const COLORREF* colors, int selected);

  CHOOSECOLOR* cc_;
  COLORREF current_ = 0;
  Hsl hsl_;
  // A working copy of the caller's sixteen colours, so Cancel leaves theirs as they were.
  std::array<COLORREF, 16> custom_{};
  // -1 means no basic cell is marked. custom_sel_ stays within 0 to 15 and names the slot the next
  // added colour goes into.
  int basic_sel_ = -1, custom_sel_ = 0;
  // True while set_current writes the number fields, so the change notices those writes raise are
  // not taken for typing.
  bool updating_ = false;
  bool full_ = false;
  int full_width_ = 0;
};

// Gives a control's rectangle in the dialog's client coordinates, the ones clicks and painting
// use. A template without the control yields an empty rectangle, which no click hits and no paint
// loop enters.
RECT ColorDialog::place(int id) const {
  RECT r{0, 0, 0, 0};
  if (HWND h = GetDlgItem(dlg, id)) {
    GetWindowRect(h, &r);
    MapWindowPoints(0, dlg, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

// Cells are numbered row by row. The division drops the remainder: an area 100 wide with 8 columns
// has cells of 12, and the last 4 pixels belong to none.
RECT ColorDialog::cell(const RECT& area, int cols, int rows, int index) {
  int w = (area.right - area.left) / cols, h = (area.bottom - area.top) / rows;
  int col = index % cols, row = index / cols;
  RECT r{area.left + col * w, area.top + row * h, area.left + (col + 1) * w, area.top + (row + 1) * h};
  return r;
}

void ColorDialog::init() {
  for (size_t i = 0; i < 16; ++i) custom_[i] = cc_->lpCustColors[i] & 0xFFFFFF;
  RECT client;
  GetClientRect(dlg, &client);
  // Must be read before open_mixing narrows the window, as this is the width it later restores.
  full_width_ = client.right;
  if (HWND mix = GetDlgItem(dlg, COLOR_MIX)) EnableWindow(mix, !(cc_->Flags & CC_PREVENTFULLOPEN));
  if (HWND help = GetDlgItem(dlg, pshHelp)) {
    if (!(cc_->Flags & CC_SHOWHELP)) {
      ShowWindow(help, SW_HIDE);
      EnableWindow(help, FALSE);
    }
  }
  for (int id : {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE})
    SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 3, 0);
  open_mixing((cc_->Flags & CC_FULLOPEN) && !(cc_->Flags & CC_PREVENTFULLOPEN));
  set_current((cc_->Flags & CC_RGBINIT) ? cc_->rgbResult & 0xFFFFFF : RGB(0, 0, 0));
  // Needs current_ from the call above. The default black is found at index 40, the first grey.
  auto it = std::find(basic_colors().begin(), basic_colors().end(), current_);
  basic_sel_ = it == basic_colors().end() ? -1 : static_cast<int>(it - basic_colors().begin());
}

void ColorDialog::open_mixing(bool open) {
  full_ = open;
  for (int id : kMixIds)
    if (HWND h = GetDlgItem(dlg, id)) EnableWindow(h, open);
  // Closed, the dialog ends at the right edge of the grids' part.
  RECT mix = place(COLOR_MIX), box = place(COLOR_BOX1);
  int left_edge = std::max(mix.right, box.right);
  // Neither control is in the template, so there is no edge to cut at and the size stays.
  if (left_edge <= 0) return;
  RECT win, client;
  GetWindowRect(dlg, &win);
  GetClientRect(dlg, &client);
  // Closed, the right margin equals the left one: an edge at 140 and a grid starting at 4 give a
  // client width of 144.
  int want = open ? full_width_ : std::min(full_width_, left_edge + box.left);
  // Window width less client width is the frame, which is added to the wanted client width.
  SetWindowPos(dlg, 0, 0, 0, win.right - win.left + want - client.right, win.bottom - win.top,
               SWP_NOMOVE | SWP_NOZORDER);
  if (HWND mix_button = GetDlgItem(dlg, COLOR_MIX); mix_button && open) EnableWindow(mix_button, FALSE);
}

// Every colour change ends here. It leaves the grid selections alone, so callers set those
// themselves.
void ColorDialog::set_current(COLORREF c, int from_field, bool keep_hsl) {
  current_ = c & 0xFFFFFF;
  if (!keep_hsl) hsl_ = rgb_to_hsl(current_);
  updating_ = true;
  const std::pair<int, int> fields[] = {{COLOR_HUE, hsl_.h},           {COLOR_SAT, hsl_.s},
                                        {COLOR_LUM, hsl_.l},           {COLOR_RED, GetRValue(current_)},
                                        {COLOR_GREEN, GetGValue(current_)}, {COLOR_BLUE, GetBValue(current_)}};
  // The field being typed in is skipped, as rewriting it would disturb the user's half-finished
  // text.
  for (auto [id, v] : fields)
    if (id != from_field && GetDlgItem(dlg, id)) SetDlgItemInt(dlg, id, static_cast<UINT>(v), FALSE);
  updating_ = false;
  InvalidateRect(dlg, nullptr, FALSE);
}

void ColorDialog::set_from_fields(int changed) {
  if (updating_) return;
  auto read = [this](int id, int max) {
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    // Too large a number is cut to the maximum; text that is no number gives -1, and the callers
    // then keep the old colour.
    return ok ? std::min<int>(static_cast<int>(v), max) : -1;
  };
  // Relies on the red, green and blue ids being numbered from COLOR_RED up, with hue, saturation
  // and luminance below it.
  if (changed >= COLOR_RED) {
    int r = read(COLOR_RED, 255), g = read(COLOR_GREEN, 255), b = read(COLOR_BLUE, 255);
    if (r < 0 || g < 0 || b < 0) return;
    set_current(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)), changed);
  } else {
    int h = read(COLOR_HUE, 239), s = read(COLOR_SAT, 240), l = read(COLOR_LUM, 240);
    if (h < 0 || s < 0 || l < 0) return;
    hsl_ = {h, s, l};
    // hsl_ is kept as typed; working it out again from RGB would reset the hue to 0 whenever the
    // saturation is 0.
    set_current(hsl_to_rgb(hsl_), changed, true);
  }
  basic_sel_ = -1;
}

void ColorDialog::click(POINT p) {
  RECT basic = place(COLOR_BOX1), custom = place(COLOR_CUSTOM1);
  for (int i = 0; i < kBasicCols * kBasicRows; ++i) {
    RECT c = cell(basic, kBasicCols, kBasicRows, i);
    if (PtInRect(&c, p)) {
      basic_sel_ = i;
      set_current(basic_colors()[static_cast<size_t>(i)]);
      return;
    }
  }
  for (int i = 0; i < kCustomCols * kCustomRows; ++i) {
    RECT c = cell(custom, kCustomCols, kCustomRows, i);
    if (PtInRect(&c, p)) {
      custom_sel_ = i;
      basic_sel_ = -1;
      set_current(custom_[static_cast<size_t>(i)]);
      return;
    }
  }
  if (!full_) return;
  RECT rainbow = place(COLOR_RAINBOW), lum = place(COLOR_LUMSCROLL);
  // The size tests keep the divisors below from being zero.
  if (PtInRect(&rainbow, p) && rainbow.right > rainbow.left + 1 && rainbow.bottom > rainbow.top + 1) {
    hsl_.h = std::min(239, (p.x - rainbow.left) * 240 / (rainbow.right - rainbow.left));
    // Dividing by the height less one lets the bottom row reach 0: with height 101, offset 100
    // gives 240 - 24000 / 100 = 0.
    hsl_.s = 240 - (p.y - rainbow.top) * 240 / (rainbow.bottom - rainbow.top - 1);
    if (hsl_.l == 0 || hsl_.l == 240) hsl_.l = 120;  // black or white has no hue to show
    basic_sel_ = -1;
    set_current(hsl_to_rgb(hsl_), 0, true);
  } else if (PtInRect(&lum, p) && lum.bottom > lum.top + 1) {
    hsl_.l = 240 - (p.y - lum.top) * 240 / (lum.bottom - lum.top - 1);
    basic_sel_ = -1;
    set_current(hsl_to_rgb(hsl_), 0, true);
  }
}

void ColorDialog::paint_cells(HDC dc, const RECT& area, int cols, int rows, const COLORREF* colors, int selected) {
  if (area.right <= area.left) return;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < cols * rows; ++i) {
    RECT c = cell(area, cols, rows, i);
    // The gap left around each colour makes room for the second frame that marks the selected
    // cell.
    InflateRect(&c, -2, -2);
    FrameRect(dc, &c, black);
    InflateRect(&c, -1, -1);
    HBRUSH b = CreateSolidBrush(colors[i]);
    FillRect(dc, &c, b);
    DeleteObject(b);
    if (i == selected) {
      RECT s = cell(area, cols, rows, i);
      FrameRect(dc, &s, black);
    }
  }
}

void ColorDialog::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  paint_cells(dc, place(COLOR_BOX1), kBasicCols, kBasicRows, basic_colors().data(), basic_sel_);
  paint_cells(dc, place(COLOR_CUSTOM1), kCustomCols, kCustomRows, custom_.data(), custom_sel_);
  if (full_) {
    RECT rainbow = place(COLOR_RAINBOW);
    // Drawn in tiles of 4 by 4 pixels, cut off at the edges, to need fewer brushes. Luminance is
    // fixed at 120, since the strip beside it shows that part.
    for (int y = rainbow.top; y < rainbow.bottom; y += 4)
      for (int x = rainbow.left; x < rainbow.right; x += 4) {
        int h = std::min(239, (x - rainbow.left) * 240 / std::max(1, static_cast<int>(rainbow.right - rainbow.left)));
        int s = 240 - (y - rainbow.top) * 240 / std::max(1, static_cast<int>(rainbow.bottom - rainbow.top));
        RECT r{x, y, std::min(x + 4, static_cast<int>(rainbow.right)), std::min(y + 4, static_cast<int>(rainbow.bottom))};
        HBRUSH b = CreateSolidBrush(hsl_to_rgb({h, s, 120}));
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
    RECT lum = place(COLOR_LUMSCROLL);
    for (int y = lum.top; y < lum.bottom; y += 2) {
      int l = 240 - (y - lum.top) * 240 / std::max(1, static_cast<int>(lum.bottom - lum.top));
      RECT r{lum.left, y, lum.right, std::min(y + 2, static_cast<int>(lum.bottom))};
      // The strip shows the current hue and saturation at each luminance, so it changes with every
      // new colour.
      HBRUSH b = CreateSolidBrush(hsl_to_rgb({hsl_.h, hsl_.s, l}));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    RECT cur = place(COLOR_CURRENT);
    if (cur.right > cur.left) {
      FrameRect(dc, &cur, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&cur, -1, -1);
      HBRUSH b = CreateSolidBrush(current_);
      FillRect(dc, &cur, b);
      DeleteObject(b);
    }
  }
  EndPaint(dlg, &ps);
}

BOOL ColorDialog::handle(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  // A registered message has no constant value and cannot be a case label. The first test keeps an
  // unset 0 from matching message 0.
  if (msg_setrgb && msg == msg_setrgb) {
    basic_sel_ = -1;
    set_current(static_cast<COLORREF>(lp));
    return TRUE;
  }
  switch (msg) {
    case WM_INITDIALOG:
      init();
      return TRUE;
    case WM_PAINT:
      paint();
      return TRUE;
    case WM_LBUTTONDOWN:
      // The casts to SHORT keep the sign of coordinates left of or above the client area.
      click(POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lp))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lp)))});
      return TRUE;
    case WM_COMMAND: {
      // The control's id comes in wParam and the notice code in the high word of lParam.
      int code = HIWORD(static_cast<DWORD>(lp));
      switch (wp) {
        case IDOK:
          // Stored before the hook is asked, so the hook can read the chosen colour from the
          // record.
          cc_->rgbResult = current_;
          if (hook && msg_ok && call_hook(msg_ok, 0, reinterpret_cast<LPARAM>(cc_))) return TRUE;
          for (size_t i = 0; i < 16; ++i) cc_->lpCustColors[i] = custom_[i];
          EndDialog(d, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
          return TRUE;
        case COLOR_MIX:
          if (!(cc_->Flags & CC_PREVENTFULLOPEN)) {
            open_mixing(true);
            // The button just pressed is now disabled, so the focus moves on to a usable field.
            if (HWND red = GetDlgItem(d, COLOR_RED)) SetFocus(red);
          }
          return TRUE;
        case COLOR_ADD:
          custom_[static_cast<size_t>(custom_sel_)] = current_;
          // Moves to the next slot, and from 15 back to 0, so repeated adding fills the grid and
          // then overwrites the oldest slots in turn.
          custom_sel_ = (custom_sel_ + 1) % 16;
          InvalidateRect(d, nullptr, FALSE);
          return TRUE;
        case pshHelp:
          if (code == BN_CLICKED && msg_help)
            SendMessage(cc_->hwndOwner, msg_help, d, reinterpret_cast<LPARAM>(cc_));
          return TRUE;
        case COLOR_HUE:
        case COLOR_SAT:
        case COLOR_LUM:
        case COLOR_RED:
        case COLOR_GREEN:
        case COLOR_BLUE:
          if (code == EN_CHANGE) set_from_fields(static_cast<int>(wp));
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

}  // namespace tarn::commdlg

BOOL WINAPI ChooseColor(CHOOSECOLOR* cc) {
  using namespace tarn::commdlg;
  set_error(0);
  if (!cc) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  // Checked before the other fields are read, as their places depend on the record's layout.
  if (cc->lStructSize != sizeof(CHOOSECOLOR)) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Required because init reads sixteen colours from it and OK writes them back.
  if (!cc->lpCustColors) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  TemplateSource source;
  if (!check_template_and_hook(cc->Flags & CC_ENABLETEMPLATE, cc->Flags & CC_ENABLETEMPLATEHANDLE, cc->hInstance,
                               cc->lpTemplateName, cc->Flags & CC_ENABLEHOOK, cc->lpfnHook, source, COLORDLGORD))
    return FALSE;
  ColorDialog dlg(cc);
  if (cc->Flags & CC_ENABLEHOOK) {
    dlg.hook = cc->lpfnHook;
    dlg.hook_init = reinterpret_cast<LPARAM>(cc);
  }
  if (!(dlg.msg_ok = registered(COLOROKSTRING)) || !(dlg.msg_setrgb = registered(SETRGBSTRING)) ||
      !(dlg.msg_help = registered(HELPMSGSTRING)))
    return FALSE;
  int r = dlg.run(cc->hwndOwner, source);
  // With -1 the error run has set must stay for CommDlgExtendedError. Cancel answers FALSE with
  // error 0.
  if (r != -1) set_error(0);  // nothing a hook's own dialogs left behind
  return r == IDOK;
}
