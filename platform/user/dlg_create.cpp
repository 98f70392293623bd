// Making dialogs from templates: dialog units from the dialog's font, the
// controls by class name (the program's own classes too), WM_SETFONT and
// WM_INITDIALOG; CreateDialog and its forms.
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dlg_internal.h"

#include <algorithm>
#include <string>

namespace tarn::user::dlg {

namespace {

// Average character width and height of a font on the screen.
void font_units(HFONT font, int& bx, int& by) {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  bx = std::max<int>(1, tm.tmAveCharWidth);
  by = std::max<int>(1, tm.tmHeight);
}

HFONT make_font(const DialogTemplate& t) {
  HDC dc = GetDC(0);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(0, dc);
  int height = -((t.point_size * dpi + 36) / 72);
  return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                    t.face.c_str());
}

RECT to_pixels(int x, int y, int cx, int cy, int bx, int by) {
  RECT r{x * bx / 4, y * by / 8, (x + cx) * bx / 4, (y + cy) * by / 8};
  return r;
}

std::string ordinal_name(WORD id) { return "#" + std::to_string(id); }

}  // namespace

HWND create_from_template(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init,
                          bool modal) {
  register_dialog_class();
  HFONT font = 0;
  bool own_font = false;
  if ((t.style & DS_SETFONT) && !t.face.empty()) {
    font = make_font(t);
    own_font = font != 0;
  }
  int bx, by;
  font_units(font, bx, by);

  DWORD style = t.style;
  DWORD exstyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  HMENU menu = 0;
  if (!(style & WS_CHILD) && (t.menu_is_ordinal || !t.menu.empty()))
    menu = load_dialog_menu(inst, t);

  // The template gives the client area; the frame goes around it.
  RECT r = to_pixels(t.x, t.y, t.cx, t.cy, bx, by);
  AdjustWindowRectEx(&r, style & ~WS_VISIBLE, menu != 0, exstyle);
  if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && owner) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    OffsetRect(&r, o.x, o.y);
  }
  if (!(style & WS_CHILD)) {
    // Keep the whole dialog on the screen.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int dx = 0, dy = 0;
    if (r.right > sw) dx = sw - r.right;
    if (r.bottom > sh) dy = sh - r.bottom;
    OffsetRect(&r, dx, dy);
    if (r.left < 0) OffsetRect(&r, -r.left, 0);
    if (r.top < 0) OffsetRect(&r, 0, -r.top);
  }

  LPCSTR cls = t.cls.empty() ? MAKEINTRESOURCE(DIALOG_CLASS_ATOM) : t.cls.c_str();
  HWND dlg = CreateWindowEx(exstyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, owner, menu, inst, nullptr);
  if (!dlg) {
    if (menu) destroy_dialog_menu(menu);
    if (own_font) DeleteObject(font);
    return 0;
  }
  DialogState* s = make_state(dlg);
  s->proc = proc;
  s->font = font;
  s->own_font = own_font;
  s->base_x = bx;
  s->base_y = by;
  s->modal = modal;
  if (font) SendMessage(dlg, WM_SETFONT, font, 0);

  for (const DialogItem& it : t.items) {
    RECT cr = to_pixels(it.x, it.y, it.cx, it.cy, bx, by);
    std::string text = it.text_is_ordinal ? ordinal_name(it.text_ordinal) : it.text;
    HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, it.cls.c_str(), text.c_str(), it.style | WS_CHILD,
                              cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, dlg, it.id, inst, nullptr);
    if (!ctl) {
      // A control that cannot be made fails the dialog as a whole.
      DestroyWindow(dlg);
      return 0;
    }
    if (font) SendMessage(ctl, WM_SETFONT, font, 0);
    if (!s->def_id && (dlg_code(ctl) & DLGC_DEFPUSHBUTTON)) s->def_id = it.id;
  }

  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  if (SendMessage(dlg, WM_INITDIALOG, first, init)) {
    if (!IsWindow(dlg)) return 0;
    if (DialogState* st = state(dlg)) st->focus = first;
  }
  if (!IsWindow(dlg)) return 0;
  // A modal dialog is shown by its loop; EndDialog may already have run.
  if ((style & WS_VISIBLE) && !modal) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

}  // namespace tarn::user::dlg

using namespace tarn::user;
using namespace tarn::user::dlg;

namespace {

// The bytes of a named dialog resource.
bool load_template(HINSTANCE inst, LPCSTR name, DialogTemplate& t) {
  HRSRC res = FindResource(inst, name, RT_DIALOG);
  if (!res) return false;
  HGLOBAL h = LoadResource(inst, res);
  if (!h) return false;
  const BYTE* data = static_cast<const BYTE*>(LockResource(h));
  bool ok = parse_dialog_template(data, SizeofResource(inst, res), t);
  UnlockResource(h);
  FreeResource(h);
  return ok;
}

// A template in the program's memory has no stated size: it is read up to
// its own end, within 64 KB as a segment would allow.
constexpr size_t kMemoryTemplateLimit = 0x10000;

}  // namespace

HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(inst, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  DialogTemplate t;
  if (!load_template(inst, name, t)) return 0;
  return create_from_template(inst, t, owner, proc, init, false);
}

HWND CreateDialogIndirect(HINSTANCE inst, const void* dialog_template, HWND owner, DLGPROC proc) {
  return CreateDialogIndirectParam(inst, dialog_template, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, const void* dialog_template, HWND owner, DLGPROC proc,
                               LPARAM init) {
  DialogTemplate t;
  if (!parse_dialog_template(static_cast<const BYTE*>(dialog_template), kMemoryTemplateLimit, t)) return 0;
  return create_from_template(inst, t, owner, proc, init, false);
}

int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(inst, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  DialogTemplate t;
  if (!load_template(inst, name, t)) return -1;
  return run_dialog(inst, t, owner, proc, init);
}

int DialogBoxIndirect(HINSTANCE inst, HGLOBAL dialog_template, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(inst, dialog_template, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE inst, HGLOBAL dialog_template, HWND owner, DLGPROC proc, LPARAM init) {
  const BYTE* data = static_cast<const BYTE*>(GlobalLock(dialog_template));
  if (!data) return -1;
  DialogTemplate t;
  bool ok = parse_dialog_template(data, GlobalSize(dialog_template), t);
  GlobalUnlock(dialog_template);
  if (!ok) return -1;
  return run_dialog(inst, t, owner, proc, init);
}
