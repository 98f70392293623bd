// Dropped files: the drop handle and its queries, and the delivery of the
// desktop's drops to the window under the pointer.
#include "platform/user/shell_drop.h"

#include "platform/display/desktop_exchange.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"

#include <cstring>

namespace tarn::user {

namespace {

// A drop travels as one global memory block: a header with the offset of the names, the client
// point and an outside flag, then the zero-terminated names and a closing zero. Desktop drops
// reach deliver_dropped_files, which finds an accepting window, builds the block and posts it with
// WM_DROPFILES. The receiver reads it through the query functions and ends with DragFinish, which
// frees it.
constexpr size_t kHeader = 8;

void on_desktop_drop(const std::vector<std::string>& paths) {
  POINT pt;
  GetCursorPos(&pt);
  deliver_dropped_files(paths, pt);
}

// The names of a drop, each with its zero; null when the block is bad.
const char* names(HDROP drop, const BYTE*& base, DWORD& size) {
  base = static_cast<const BYTE*>(GlobalLock(drop));
  if (!base) return nullptr;
  size = GlobalSize(drop);
  WORD off = get16(base);
  // The last byte must be zero, so that a scan of the names ends inside the block. On success the
  // block stays locked and the caller must unlock it; on failure it is unlocked here.
  if (size < kHeader || off < kHeader || off >= size || base[size - 1] != 0) {
    GlobalUnlock(drop);
    return nullptr;
  }
  return reinterpret_cast<const char*>(base + off);
}

}  // namespace

bool deliver_dropped_files(const std::vector<std::string>& paths, POINT screen_pt) {
  if (paths.empty()) return false;
  HWND target = WindowFromPoint(screen_pt);
  // A child that does not accept files passes the drop up to its parent. The climb stops at the
  // first window that is not a child, so owners are not asked.
  while (target && !(GetWindowLong(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
    target = (GetWindowLong(target, GWL_STYLE) & WS_CHILD) ? GetParent(target) : 0;
  if (!target) return false;
  // The extra byte is the zero that closes the list, supplied by the zero-filled allocation. Two
  // names of 5 characters need 9 + 6 + 6 = 21 bytes.
  size_t bytes = kHeader + 1;
  for (const std::string& p : paths) bytes += p.size() + 1;
  if (bytes > 0xFFFF) return false;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(bytes));
  if (!h) return false;
  BYTE* p = static_cast<BYTE*>(GlobalLock(h));
  POINT client = screen_pt;
  ScreenToClient(target, &client);
  RECT rc;
  GetClientRect(target, &rc);
  put16(p, kHeader);
  put16(p + 2, static_cast<WORD>(client.x));
  put16(p + 4, static_cast<WORD>(client.y));
  put16(p + 6, PtInRect(&rc, client) ? 0 : 1);
  size_t at = kHeader;
  for (const std::string& s : paths) {
    memcpy(p + at, s.c_str(), s.size() + 1);
    at += s.size() + 1;
  }
  GlobalUnlock(h);
  // Once posted, the block belongs to the receiver; if the post fails, nobody else will free it.
  if (!PostMessage(target, WM_DROPFILES, h, 0)) {
    GlobalFree(h);
    return false;
  }
  return true;
}

}  // namespace tarn::user

using namespace tarn::user;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  static bool listening = false;
  if (!IsWindow(hwnd)) return;
  // The desktop's sink is set once, at the first call with a valid window, and serves all windows;
  // the style bit then decides which of them get drops.
  if (!listening) {
    tarn::display::set_drop_sink(on_desktop_drop);
    listening = true;
  }
  LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size) {
  const BYTE* base;
  DWORD total;
  const char* s = names(drop, base, total);
  if (!s) return 0;
  const char* end = reinterpret_cast<const char*>(base + total);
  UINT n = 0, result = 0;
  bool found = false;
  while (s < end && *s) {
    size_t len = strnlen(s, static_cast<size_t>(end - s));
    if (n == index) {
      found = true;
      if (!buf) {
        result = static_cast<UINT>(len);
      } else if (size > 0) {
        // The name is cut to leave room for its zero: "REPORT.TXT" with a size of 5 gives "REPO"
        // and returns 4. Without a buffer the full length is returned, not counting the zero.
        size_t c = std::min<size_t>(len, size - 1);
        memcpy(buf, s, c);
        buf[c] = 0;
        result = static_cast<UINT>(c);
      }
      break;
    }
    s += len + 1;
    ++n;
  }
  GlobalUnlock(drop);
  // For this index the loop has run through the list, and n is the number of names.
  if (index == 0xFFFF) return n;
  return found ? result : 0;
}

BOOL DragQueryPoint(HDROP drop, POINT* pt) {
  const BYTE* base = static_cast<const BYTE*>(GlobalLock(drop));
  if (!base) return FALSE;
  BOOL in_client = FALSE;
  if (GlobalSize(drop) >= kHeader) {
    // The coordinates are read as signed, since a point outside the client area can be negative.
    // The point is filled in even when the result is FALSE.
    if (pt) *pt = POINT{tarn::gets16(base + 2), tarn::gets16(base + 4)};
    in_client = tarn::get16(base + 6) == 0;
  }
  GlobalUnlock(drop);
  return in_client;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }
