// Server windows: an object of a class that answers messages has a hidden
// window of its own, through which the program asks the server for data
// while the object lives. Its "Native" data names that window.
#include <cstring>
#include <map>

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/oleobj/objects_internal.h"
#include "platform/user/clipboard.h"

namespace tarn::oleobj {
namespace {

constexpr char kServerClass[] = "KOBJ21:Server";
std::map<HWND, DWORD> g_windows;  // window -> object

LRESULT ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_USER) return DefWindowProc(window, message, wParam, lParam);
  auto it = g_windows.find(window);
  Object* o = it == g_windows.end() ? nullptr : find(it->second);
  if (!o || !o->server || !o->server->message || !o->state) return 0;
  return o->server->message(o->state, message, wParam, lParam);
}

}  // namespace

void open_server_window(Object& o) {
  if (o.window || !o.server || !o.server->message || !o.state) return;
  WNDCLASS known{};
  if (!GetClassInfo(0, kServerClass, &known)) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = kServerClass;
    RegisterClass(&wc);
  }
  o.window = CreateWindow(kServerClass, o.className.c_str(), WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  if (o.window) g_windows[o.window] = o.handle;
}

void close_server_window(Object& o) {
  if (!o.window) return;
  HWND w = o.window;
  o.window = 0;
  g_windows.erase(w);
  if (IsWindow(w)) DestroyWindow(w);
}

}  // namespace tarn::oleobj

using namespace tarn::oleobj;

HGLOBAL KOOMGETDATA(DWORD object, UINT format) {
  Object* o = find(object);
  if (!o || !format || format != RegisterClipboardFormat("Native") || !o->window) return 0;
  DWORD size = o->server && o->state ? o->server->save(o->state, nullptr, 0) : 0;
  HGLOBAL block = GlobalAlloc(GHND, 2 + size);
  BYTE* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  tarn::put16(p, o->window);
  if (size && o->server->save(o->state, p + 2, size) != size) std::memset(p + 2, 0, size);
  GlobalUnlock(block);
  return block;
}
