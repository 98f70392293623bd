// System metrics of the Windows 3.x look on a VGA-class screen, and the
// double-click settings.
#include "platform/user/user_internal.h"

namespace tarn::user {
namespace {
// Answers GetSystemMetrics from fixed pixel sizes, except for the screen size, read at each call,
// and the button swap, which reflects the flag SwapMouseButton sets. The double-click time is a
// separate setting with its own getter and setter.
UINT g_dblclk_time = 500;
bool g_swapped = false;
}  // namespace
}  // namespace tarn::user

using namespace tarn::user;

int GetSystemMetrics(int index) {
  int sw = screen_width(), sh = screen_height();
  switch (index) {
    case SM_CXSCREEN: return sw;
    case SM_CYSCREEN: return sh;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return sw;
    // The screen height less the 20 pixels of SM_CYCAPTION, so 480 gives 460; change both
    // together.
    case SM_CYFULLSCREEN: return sh - 20;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return g_swapped ? 1 : 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 64;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    // An unknown index cannot be told from a metric whose value is 0.
    default: return 0;
  }
}

UINT GetDoubleClickTime() { return g_dblclk_time; }
// Zero restores the default of 500 milliseconds.
void SetDoubleClickTime(UINT ms) { g_dblclk_time = ms ? ms : 500; }

// Answers the previous setting, so a caller can put it back.
BOOL SwapMouseButton(BOOL swap) {
  BOOL old = g_swapped;
  g_swapped = swap != 0;
  return old;
}
