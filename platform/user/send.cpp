// Sending messages: a direct, re-entrant call of the window procedure, as
// within one Windows 3.x task. Procedures get 32-bit tokens for the LONG
// forms of GWL_WNDPROC and GCL_WNDPROC.
#include "platform/user/user_internal.h"

#include <unordered_map>

namespace tarn::user {

namespace {

// Tokens look like far addresses of a code segment that does not exist.
constexpr LONG kTokenBase = 0x7E000000;

std::vector<WNDPROC>& token_procs() {
  static std::vector<WNDPROC> v;
  return v;
}
std::unordered_map<WNDPROC, LONG>& proc_tokens() {
  static std::unordered_map<WNDPROC, LONG> m;
  return m;
}

int g_send_depth = 0;

}  // namespace

LONG proc_token(WNDPROC proc) {
  if (!proc) return 0;
  auto& m = proc_tokens();
  auto it = m.find(proc);
  if (it != m.end()) return it->second;
  token_procs().push_back(proc);
  LONG t = kTokenBase + static_cast<LONG>(token_procs().size());
  m[proc] = t;
  return t;
}

WNDPROC proc_from_token(LONG token) {
  LONG i = token - kTokenBase;
  if (i <= 0 || i > static_cast<LONG>(token_procs().size())) return nullptr;
  return token_procs()[i - 1];
}

int send_depth() { return g_send_depth; }

}  // namespace tarn::user

using namespace tarn::user;

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A token from GetWindowLong stands for its procedure.
  uintptr_t v = reinterpret_cast<uintptr_t>(proc);
  if (v <= 0xFFFFFFFFu) {
    if (WNDPROC p = proc_from_token(static_cast<LONG>(v))) proc = p;
    else if (v < 0x10000) return 0;
  }
  if (!proc) return 0;
  ++g_send_depth;
  struct Leave { ~Leave() { --g_send_depth; } } leave;
  return proc(hwnd, msg, wp, lp);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd == HWND_BROADCAST) {
    // Broadcast to every top-level window.
    std::vector<HWND> tops = desktop().children;
    for (HWND h : tops)
      if (IsWindow(h)) SendMessage(h, msg, wp, lp);
    return 0;
  }
  Window* w = get_window(hwnd);
  if (!w) return 0;
  return CallWindowProc(w->proc, hwnd, msg, wp, lp);
}

// One task: no message ever comes from another task's SendMessage.
BOOL InSendMessage() { return FALSE; }
void ReplyMessage(LRESULT) {}
