// System colours: the Windows 3.x default scheme, changed by SetSysColors.
#include "platform/user/user_internal.h"

namespace tarn::user {
namespace {

constexpr COLORREF kDefaultScheme[COLOR_ENDCOLORS + 1] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

COLORREF g_colors[COLOR_ENDCOLORS + 1];
bool g_init = false;

void init() {
  if (g_init) return;
  for (int i = 0; i <= COLOR_ENDCOLORS; ++i) g_colors[i] = kDefaultScheme[i];
  g_init = true;
}

}  // namespace

void reset_sys_colors() {
  g_init = false;
  init();
  sys_color_brushes_changed();
}

}  // namespace tarn::user

using namespace tarn::user;

COLORREF GetSysColor(int index) {
  init();
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return g_colors[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  init();
  if (count <= 0 || !indexes || !colors) return;
  for (int i = 0; i < count; ++i)
    if (indexes[i] >= 0 && indexes[i] <= COLOR_ENDCOLORS) g_colors[indexes[i]] = colors[i] & 0x00FFFFFF;
  sys_color_brushes_changed();
  // Every top-level window hears of it, then the screen is drawn again.
  std::vector<HWND> tops = desktop().children;
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  redraw_everything();
}
