#include "shell/frame/default_places.h"

#include <algorithm>

#include "model/item_find.h"
#include "model/type_info.h"
#include "shell/views/view_state.h"
#include "windows/item_attrs.h"

namespace {

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

// Where the views are, on the screen: the frame's client area without its
// menu bar, tool bar and status bar.
bool frame_client(RECT* r) {
  HWND frame = frame_window();
  if (!frame || !IsWindow(frame) || IsIconic(frame) || !IsWindow(hwndMDIClient)) return false;
  GetWindowRect(hwndMDIClient, r);
  return r->right > r->left && r->bottom > r->top;
}

RECT window_rect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

}  // namespace

void OedPlaceDesignWindowByDefault(HWND window, BOOL withSize, int nth) {
  RECT client;
  if (!window || IsIconic(window) || IsZoomed(window) || !frame_client(&client)) return;
  RECT now = window_rect(window);
  int width = client.right - client.left, height = client.bottom - client.top;
  int w = now.right - now.left, h = now.bottom - now.top;
  if (withSize) {
    w = std::min(w, width * 2 / 3);
    h = std::min(h, height * 2 / 3);
  }
  int step = GetSystemMetrics(SM_CYCAPTION);
  int shift = (nth % 4) * step;
  int x = std::max(client.left + width / 3, client.right - w - 3 * step) + shift;
  int y = client.top + step + shift;
  SetWindowPos(window, 0, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (withSize ? 0 : SWP_NOSIZE));
}

BOOL OedToolWindowPlaceIsDefault(WORD positionType) {
  HITEM place = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, static_cast<int>(positionType));
  if (!place) return TRUE;
  LONG v = 0;
  return !WndAttrCoord(place, itype::WindowLeft, &v) || !WndAttrCoord(place, itype::WindowTop, &v);
}

void OedPlaceToolWindowByDefault(HWND window, WORD positionType) {
  RECT client;
  if (!window || !frame_client(&client)) return;
  RECT now = window_rect(window);
  int w = now.right - now.left, h = now.bottom - now.top;
  RECT frame = window_rect(frame_window());
  int screen = GetSystemMetrics(SM_CXSCREEN);
  int x = frame.right + w <= screen ? frame.right : client.right - w;
  int y = client.top;
  // The Options Box goes to the bottom, clear of the tool palette.
  if (positionType == itype::OptionsPosition) y = std::max(client.top, static_cast<int>(client.bottom) - h);
  SetWindowPos(window, 0, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}
