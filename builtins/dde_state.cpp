/*
 * Holds the shared DDE tables and the blocking half of a conversation. LibDdeSendData posts a
 * block and then sits in LibDdeWaitFor, which pumps messages until libDdeWait.acknowledged is set,
 * the timer fires or the run is stopped. The flag is set outside these functions, while messages
 * are being handled, so the pump must keep running for a wait to end early.
 */
#include "builtins/dde_state.h"

#include "builtins/dde_builtins.h"
#include "builtins/pause_quit.h"
#include "builtins/services.h"
#include "builtins/tev.h"
#include "model/catch_frame.h"
#include "model/run_state.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/dde.h"

#include <cstring>

std::array<LibDdeServer, 10> libDdeServers;
std::array<LibDdeSession, 10> libDdeSessions;
LibDdeWaitState libDdeWait;

namespace {
constexpr char kWaitClass[] = "Tarn:Hack";

HWND MakeWaitWindow() {
  WNDCLASS wc{};
  if (!GetClassInfo(tarn::ProgramInstance(), kWaitClass, &wc)) {
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = tarn::ProgramInstance();
    wc.lpszClassName = kWaitClass;
    RegisterClass(&wc);
  }
  return CreateWindow(kWaitClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, tarn::ProgramInstance(), nullptr);
}
}  // namespace

void LibDdeReset() {
  libDdeServers = {};
  libDdeSessions = {};
  libDdeWait = LibDdeWaitState{};
}

// A client of 0 finds a server's record that has no partner yet. The pointer leads into the shared
// array, so its contents can change during a wait.
LibDdeServer* LibDdeFindRecord(HWND server, HWND client) {
  for (auto& r : libDdeServers)
    if (r.server && r.server == server && r.client == client) return &r;
  return nullptr;
}

LibDdeSession* LibDdeFindSession(HWND client) {
  for (auto& s : libDdeSessions)
    if (s.client && s.client == client) return &s;
  return nullptr;
}

LibDdeSession* LibDdeFreeSession() {
  for (auto& s : libDdeSessions)
    if (!s.client) return &s;
  return nullptr;
}

std::string LibDdeAtomName(ATOM atom) {
  // Room for 40 characters, one more than a record takes, so an overlong name cannot be cut down
  // to match a 39-character one.
  char buffer[kDdeNameMax + 2] = {};
  UINT n = atom ? GlobalGetAtomName(atom, buffer, sizeof buffer) : 0;
  return std::string(buffer, n);
}

bool LibDdeIsOwnWindow(HWND window) {
  return window && IsWindow(window) && GetWindowWord(window, GWW_HINSTANCE) == tarn::ProgramInstance();
}

void LibDdeInitiate(HWND client, LPCSTR application, LPCSTR topic) {
  libDdeWait.acknowledged = false;
  ATOM app = GlobalAddAtom(application ? application : "");
  ATOM top = GlobalAddAtom(topic ? topic : "");
  libDdeWait.initiating = true;
  libDdeWait.application = application ? application : "";
  libDdeWait.topic = topic ? topic : "";
  // SendMessage returns after the windows have handled the broadcast, so the initiating flag
  // covers just that time and the atoms can be deleted afterwards.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, MAKELPARAM(app, top));
  libDdeWait.initiating = false;
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(top);
}

void LibDdeWaitFor(LONG timeout, HWND partner) {
  HWND window = MakeWaitWindow();
  if (!window) return;
  // The interval is held to 16 bits: 70000 becomes 65535.
  UINT interval = timeout > 0xFFFF ? 0xFFFF : static_cast<UINT>(static_cast<WORD>(timeout));
  SetTimer(window, 0, interval, nullptr);
  libDdeWait.acknowledged = false;
  // A message handled below may start another wait, so the outer partner is kept and put back on
  // leaving.
  HWND outer = libDdeWait.partner;
  libDdeWait.partner = partner;
  while (!libDdeWait.acknowledged) {
    MSG msg;
    bool timedOut = false;
    while (!libDdeWait.acknowledged && PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (RunState.stopRequested) {
        // This exit bypasses the cleanup at the end, so the timer, window and partner are dealt
        // with first.
        KillTimer(window, 0);
        DestroyWindow(window);
        libDdeWait.partner = outer;
        if (RunInCatchFrame()) {
          TevQuit();
          return;
        }
        RunThrow(-1);
      }
      if (msg.message == WM_TIMER && msg.hwnd == window) {
        timedOut = true;
        break;
      }
      LibTranslateMessage(&msg);
    }
    if (timedOut || libDdeWait.acknowledged) break;
    // An empty queue with nothing to come (a stopped clock) ends the wait too.
    if (!LibPeekMessageWait(TRUE) && !RunState.stopRequested) break;
    // The stop test runs only after a message is taken; this empty one makes sure the inner loop
    // gets there.
    if (RunState.stopRequested) PostMessage(window, WM_NULL, 0, 0);
  }
  KillTimer(window, 0);
  DestroyWindow(window);
  libDdeWait.partner = outer;
}

BOOL LibDdeSendData(HWND client, HWND server, LPCSTR text, const std::string& item, LONG timeout) {
  size_t n = text ? std::strlen(text) : 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(n + 8));
  auto* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return FALSE;
  }
  // DDE_FRELEASE leaves the receiver to free the block.
  WORD flags = DDE_FRELEASE | DDE_FACKREQ;
  p[0] = static_cast<char>(flags);
  p[1] = static_cast<char>(flags >> 8);
  p[2] = static_cast<char>(kDdeText);
  p[3] = 0;
  if (n) std::memcpy(p + 4, text, n);
  // Copies CR, LF and the terminator: "abc" fills bytes 4 to 6 and these take 7 to 9 of 11.
  std::memcpy(p + 4 + n, "\r\n", 3);
  GlobalUnlock(block);
  ATOM atom = GlobalAddAtom(item.c_str());
  if (!PostMessage(client, WM_DDE_DATA, server, MAKELPARAM(block, atom))) {
    // Nobody will free the block: the send failed.
    GlobalFree(block);
    if (atom) GlobalDeleteAtom(atom);
    return FALSE;
  }
  LibDdeWaitFor(timeout, client);
  // TRUE means posted, even if the wait timed out.
  return TRUE;
}

void LibDdePostAck(HWND to, HWND from, WORD atomOrBlock, bool positive) {
  PostMessage(to, WM_DDE_ACK, from, MAKELPARAM(positive ? DDE_FACK : 0, atomOrBlock));
}
