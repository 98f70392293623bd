// Hook chains: the newest hook of a kind is called first and passes on
// through CallNextHookEx. The message-filter hooks serve the modal loops;
// the keyboard hook sees every key message that is read.
#include "platform/kernel/handle_table.h"
#include "platform/user/user_internal.h"

#include <algorithm>

namespace tarn::user {

namespace {

// Each kind of hook has its own list, newest first. call_hooks starts the first procedure only;
// that one decides whether the rest run, by calling CallNextHookEx with its handle, and running
// off the end gives 0. The older calls work on the same lists but identify a hook by its
// procedure, with DefHookProc calling the next one.
struct Hook {
  int kind;
  HOOKPROC proc;
  HHOOK handle;
};

constexpr int kFirstKind = WH_MSGFILTER, kLastKind = WH_SHELL;

// WH_MSGFILTER is -1, so the kind is shifted to start at index 0. Callers check the kind with
// valid_kind first, or loop over the valid range.
std::vector<Hook>& chain(int kind) {
  static std::vector<Hook> chains[kLastKind - kFirstKind + 1];
  return chains[kind - kFirstKind];
}

HHOOK g_next_handle = 0x0100;

bool valid_kind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }

LRESULT call_from(int kind, size_t index, int code, WPARAM wp, LPARAM lp) {
  auto& c = chain(kind);
  if (index >= c.size()) return 0;
  return c[index].proc(code, wp, lp);
}

}  // namespace

LRESULT call_hooks(int kind, int code, WPARAM wp, LPARAM lp) {
  if (!valid_kind(kind) || chain(kind).empty()) return 0;
  return call_from(kind, 0, code, wp, lp);
}

bool call_keyboard_hook(WPARAM vk, LPARAM lp, bool remove) {
  return call_hooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, vk, lp) != 0;
}

void reset_hooks() {
  for (int k = kFirstKind; k <= kLastKind; ++k) chain(k).clear();
}

}  // namespace tarn::user

using namespace tarn::user;

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, HTASK) {
  if (!valid_kind(kind) || !proc) return 0;
  HHOOK h = g_next_handle;
  g_next_handle += 4;
  // If the counter wraps, it starts again at its first value, so 0 stays free to mean failure.
  if (g_next_handle < 0x0100) g_next_handle = 0x0100;
  auto& c = chain(kind);
  c.insert(c.begin(), Hook{kind, proc, h});
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  for (int k = kFirstKind; k <= kLastKind; ++k) {
    auto& c = chain(k);
    auto it = std::find_if(c.begin(), c.end(), [&](const Hook& x) { return x.handle == hook; });
    if (it != c.end()) {
      c.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
  // The kind is not passed in, so all chains are searched for the handle. A hook that has been
  // removed is not found, and the result is 0.
  for (int k = kFirstKind; k <= kLastKind; ++k) {
    auto& c = chain(k);
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i].handle == hook) return call_from(k, i + 1, code, wp, lp);
  }
  return 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
  if (!msg) return FALSE;
  LPARAM lp = reinterpret_cast<LPARAM>(msg);
  // The system filter goes first; if it takes the message, the WH_MSGFILTER hooks do not see it.
  if (call_hooks(WH_SYSMSGFILTER, code, 0, lp)) return TRUE;
  return call_hooks(WH_MSGFILTER, code, 0, lp) ? TRUE : FALSE;
}

HOOKPROC SetWindowsHook(int kind, HOOKPROC proc) {
  if (!valid_kind(kind) || !proc) return nullptr;
  auto& c = chain(kind);
  // The former head is read before the new hook goes in front of it. The caller keeps it as the
  // procedure to hand to DefHookProc; null means the chain was empty.
  HOOKPROC next = c.empty() ? nullptr : c.front().proc;
  SetWindowsHookEx(kind, proc, 0, 0);
  return next;
}

BOOL UnhookWindowsHook(int kind, HOOKPROC proc) {
  if (!valid_kind(kind)) return FALSE;
  auto& c = chain(kind);
  // If the same procedure was set twice, the newest entry is the one removed.
  auto it = std::find_if(c.begin(), c.end(), [&](const Hook& x) { return x.proc == proc; });
  if (it == c.end()) return FALSE;
  c.erase(it);
  return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wp, LPARAM lp, HOOKPROC* next) {
  // A null next procedure is the end of the chain.
  if (!next || !*next) return 0;
  HOOKPROC p = *next;
  return p(code, wp, lp);
}
