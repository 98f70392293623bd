/*
 * Runs the client side of a conversation: a lasting session advised of one item, and one-off
 * requests and executes that terminate when their wait is over. Starting, requesting and executing
 * all broadcast an initiate first, during which the message handler fills the client's session,
 * then post their own message and sit in LibDdeWaitFor until the handler marks libDdeWait or the
 * time is up. The wait runs other messages, which may clear the session, so it is looked up again
 * afterwards.
 */
#include "builtins/dde_builtins.h"
#include "builtins/dde_state.h"
#include "builtins/str_result.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dde.h"
#include "table/run_builtins.h"
#include "windows/window_identity.h"

#include <cstring>

namespace {

void Terminate(HWND client, LibDdeSession* s) {
  if (s && s->server) PostMessage(s->server, WM_DDE_TERMINATE, client, 0);
  if (s) *s = LibDdeSession{};
}

// The session the acknowledgement of an initiate filled, null when none came.
LibDdeSession* Initiate(HWND client, LPCSTR application, LPCSTR topic) {
  if (!LibDdeIsOwnWindow(client)) return nullptr;
  LibDdeInitiate(client, application, topic);
  // The broadcast is sent, not posted, so an answering server has already set the flag and the
  // session when it returns.
  return libDdeWait.acknowledged ? LibDdeFindSession(client) : nullptr;
}

}  // namespace

BOOL TevDDEStartSession(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout) {
  LibDdeSession* s = Initiate(client, application, topic);
  if (!s) return FALSE;
  HWND server = s->server;
  HGLOBAL options = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 4);
  auto* p = options ? static_cast<BYTE*>(GlobalLock(options)) : nullptr;
  if (!p) {
    if (options) GlobalFree(options);
    return FALSE;
  }
  // The flags and the format's high byte stay zero from the allocation; the server accepts no
  // other format.
  p[2] = static_cast<BYTE>(kDdeText);
  GlobalUnlock(options);
  // The advised item is kept so that the unadvise names it.
  s->item = item ? item : "";
  ATOM atom = GlobalAddAtom(s->item.c_str());
  if (!PostMessage(server, WM_DDE_ADVISE, client, MAKELPARAM(options, atom))) {
    GlobalDeleteAtom(atom);
    GlobalFree(options);
    return FALSE;
  }
  LibDdeWaitFor(timeout, server);
  // The wait may have destroyed the client. For a child of a table the current row is kept, and
  // later data is written to that row.
  if (IsWindow(client) && WndIsTableClass(GetParent(client))) {
    if (LibDdeSession* now = LibDdeFindSession(client)) now->row = TevTblQueryContext(GetParent(client));
  }
  return libDdeWait.acknowledged;
}

BOOL TevDDEStopSession(HWND client) {
  LibDdeSession* s = LibDdeFindSession(client);
  if (!s) return FALSE;
  ATOM atom = GlobalAddAtom(s->item.c_str());
  if (!PostMessage(s->server, WM_DDE_UNADVISE, client, MAKELPARAM(0, atom))) {
    GlobalDeleteAtom(atom);
    return FALSE;
  }
  *s = LibDdeSession{};
  return TRUE;
}

BOOL TevDDERequest(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout, HSTRING* out) {
  LibDdeSession* s = Initiate(client, application, topic);
  if (!s) return FALSE;
  ATOM atom = GlobalAddAtom(item ? item : "");
  if (!PostMessage(s->server, WM_DDE_REQUEST, client, MAKELPARAM(kDdeText, atom))) {
    GlobalDeleteAtom(atom);
    return FALSE;
  }
  // The post only queued the request, so no data is handled before these are set. With
  // awaitingData on, the handler stores the text here instead of putting it in the client window.
  libDdeWait.hasData = false;
  libDdeWait.awaitingData = true;
  LibDdeWaitFor(timeout, s->server);
  libDdeWait.awaitingData = false;
  BOOL ok = FALSE;
  // The flag decides, not the text, so an empty value is still an answer.
  if (libDdeWait.hasData) {
    LibStrGive(out, libDdeWait.data, 1);
    libDdeWait.data.clear();
    libDdeWait.hasData = false;
    ok = TRUE;
  }
  Terminate(client, LibDdeFindSession(client));
  return ok;
}

BOOL TevDDESendExecute(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout, LPCSTR command) {
  (void)item;
  // A message handled during the wait may ask for another execute, which is refused.
  if (libDdeWait.executing) return FALSE;
  libDdeWait.executing = true;
  LibDdeSession* s = Initiate(client, application, topic);
  if (!s) {
    libDdeWait.executing = false;
    return FALSE;
  }
  size_t n = command ? std::strlen(command) : 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(n + 1));
  auto* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (p) {
    if (n) std::memcpy(p, command, n);
    GlobalUnlock(block);
  }
  if (!p || !PostMessage(s->server, WM_DDE_EXECUTE, client, MAKELPARAM(0, block))) {
    if (block) GlobalFree(block);
    libDdeWait.executing = false;
    return FALSE;
  }
  LibDdeWaitFor(timeout, s->server);
  // The server has read the command, or the time is up: the block is ours.
  GlobalFree(block);
  Terminate(client, LibDdeFindSession(client));
  libDdeWait.executing = false;
  return TRUE;
}
