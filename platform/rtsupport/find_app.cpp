// Finding a running application by its name.
#include "platform/kernel/strings.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/user.h"

#include <cctype>

namespace {

// Compares without regard to case. The cast to unsigned char matters because tolower is undefined
// for negative char values.
bool same(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "C:\APPS\ORDERS.APP" -> "ORDERS".
std::string base_name(const std::string& path) {
  size_t s = path.find_last_of("/\\:");
  std::string b = s == std::string::npos ? path : path.substr(s + 1);
  // The cut is at the first dot, not the last: "ORDERS.OLD.APP" gives "ORDERS".
  size_t dot = b.find('.');
  return dot == std::string::npos ? b : b.substr(0, dot);
}

// A title names the application when it is the name, or the name is one
// side of its " - ": "Orders - Customers" and "Tarnwick - Orders".
bool title_names(const std::string& title, const std::string& name) {
  if (same(title, name)) return true;
  // Only the first dash splits the title: "A - B - C" is tried as "A" and as "B - C", so "B" alone
  // does not match.
  size_t dash = title.find(" - ");
  if (dash == std::string::npos) return false;
  return same(title.substr(0, dash), name) || same(title.substr(dash + 3), name);
}

// Carried through EnumWindows by address: visit reads the name and leaves its two candidate
// windows here.
struct Search {
  std::string name;
  bool is_running_app = false;
  HWND found = 0;
  HWND first_visible = 0;
};

BOOL CALLBACK visit(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  if (GetWindow(hwnd, GW_OWNER)) return TRUE;  // dialogs and tool windows belong to another
  char buf[256];
  int n = GetWindowText(hwnd, buf, sizeof buf);
  if (title_names(std::string(buf, n > 0 ? n : 0), s->name)) {
    s->found = hwnd;
    return FALSE;
  }
  // Remembers only the first visible unowned window, as a fallback; the walk goes on because a
  // later title may still match.
  if (!s->first_visible && IsWindowVisible(hwnd)) s->first_visible = hwnd;
  return TRUE;
}

}  // namespace

HWND TqFindApp(LPCSTR name, WORD flag) {
  if (!name || !*name) return 0;
  Search s;
  s.name = name;
  const std::string& running = tarn::rtsupport::app_path();
  // The recorded path counts as the wanted application when the whole strings or the bare names
  // agree, so "orders" matches "C:\APPS\ORDERS.APP".
  s.is_running_app = tarn::rtsupport::app_running() && !running.empty() &&
                     (same(running, s.name) || same(base_name(running), base_name(s.name)));
  EnumWindows(visit, reinterpret_cast<LPARAM>(&s));
  // A title match wins. The first visible window is used only when the name is that of the
  // recorded running application, since otherwise it could belong to anything.
  HWND w = s.found ? s.found : (s.is_running_app ? s.first_visible : 0);
  if (w && flag) {
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    SetActiveWindow(w);
  }
  return w;
}
