// What the standard controls share: their own state per window, the
// notifications to the parent, the colours asked of it, fonts and the
// 3-D edges of the Windows 3.x look.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tarn::user::ctl {

// State kept for each window of one control class: made on WM_NCCREATE,
// dropped on WM_NCDESTROY. A window procedure holds its window's state
// while it runs, so that a parent that destroys the control from a
// notification leaves it nothing freed to touch.
template <class T>
class StateTable {
 public:
  std::shared_ptr<T> get(HWND hwnd) {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second;
  }
  T* make(HWND hwnd) {
    auto& p = map_[hwnd];
    p = std::make_shared<T>();
    return p.get();
  }
  void drop(HWND hwnd) { map_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::shared_ptr<T>> map_;
};

DWORD style_of(HWND hwnd);
// WM_COMMAND to the parent: the id in wParam, the control and the code in lParam.
void notify_parent(HWND hwnd, int code);
// WM_CTLCOLOR to the parent (the control itself answers when it has none):
// colours set in the DC, the background brush answered.
HBRUSH ctl_color(HWND hwnd, HDC dc, int type);
// The control's font (0: the system font) selected in the DC; answers the old one.
HFONT select_font(HDC dc, HFONT font);
// Height of a line in the font, with its external leading when asked.
int line_height(HDC dc, bool leading = false);
int text_width(HDC dc, const char* s, int n);
// Edges of the raised look: highlight on the top and left, shadow below and
// right, `width` pixels deep.
void draw_raised(HDC dc, const RECT& r, int width, bool pushed);
void fill_sys(HDC dc, const RECT& r, int color_index);
void frame_sys(HDC dc, const RECT& r, int color_index);
// The window's client rectangle.
RECT client_of(HWND hwnd);
// The id that WM_COMMAND and the owner-draw records carry.
UINT ctl_id(HWND hwnd);

// Font messages, answered alike by every control; true when handled.
bool font_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, HFONT& font, LRESULT& result);

// Registration of each class (a system class, once).
void register_button();
void register_static();
void register_edit();
void register_listbox();
void register_combobox();
void register_scrollbar();
void register_system(const char* name, WNDPROC proc, UINT style, HCURSOR cursor);

}  // namespace tarn::user::ctl
