/*
 * Receives the DDE messages of both ends of a conversation and keeps the shared tables in step
 * with them. As server, a window binds a record to the client that initiates, marks it as
 * advising, and passes requests and commands on to the application. As client, it turns an
 * acknowledgement into a session or the end of a wait, and takes in data. The built-ins block in
 * LibDdeWaitFor, so the flags set here in libDdeWait are what lets them go on.
 */
#include "builtins/dde_builtins.h"
#include "builtins/dde_state.h"
#include "builtins/window_family.h"
#include "engine/engine.h"
#include "engine/host_shell.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dde.h"
#include "table/run_builtins.h"
#include "windows/window_identity.h"

#include <string>
#include <vector>

namespace {

void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  RunDispatchMessage(window, message, wParam, lParam, &r);
}

void Answer(HWND window, HWND client, LibDdeServer& r) {
  r.client = client;
  ATOM a = GlobalAddAtom(r.application.c_str());
  ATOM t = GlobalAddAtom(r.topic.c_str());
  // Sent rather than posted: the client takes this as the answer to its initiate only while its
  // broadcast is still running. The client deletes both atoms.
  SendMessage(client, WM_DDE_ACK, window, MAKELPARAM(a, t));
}

void Initiate(HWND window, HWND client, ATOM appAtom, ATOM topicAtom) {
  std::string app = LibDdeAtomName(appAtom);
  if (app.empty()) return;
  std::string topic = LibDdeAtomName(topicAtom);
  // The matches are taken before any is copied, so that a copy made here
  // does not answer a second time.
  std::vector<size_t> matches;
  for (size_t i = 0; i < libDdeServers.size(); ++i) {
    const auto& r = libDdeServers[i];
    if (r.server == window && r.application == app && r.topic == topic) matches.push_back(i);
  }
  // True when a matching record of this item is free or already held by this client, so that a
  // busy one needs no copy. With two records of one item, one busy and one free, the free one
  // answers; a single busy record is copied into an empty slot.
  auto answeredBy = [&](const std::string& item) {
    for (size_t i : matches)
      if (libDdeServers[i].item == item && (!libDdeServers[i].client || libDdeServers[i].client == client)) return true;
    return false;
  };
  for (size_t i : matches) {
    LibDdeServer& r = libDdeServers[i];
    if (!r.client || r.client == client) {
      Answer(window, client, r);
      continue;
    }
    // Another client talks to this record: a record of the same item that
    // is free answers instead, else a copy, else (none free) no answer.
    if (answeredBy(r.item)) continue;
    for (auto& f : libDdeServers)
      if (!f.server) {
        f = r;
        // The new client has not advised yet, whatever the copied record's client did.
        f.advising = false;
        Answer(window, client, f);
        break;
      }
  }
}

// During a broadcast the two words are the application and topic atoms; otherwise the low word
// holds the status and the high word the item or block.
void Ack(HWND window, HWND server, WORD low, WORD high) {
  if (!libDdeWait.initiating) {
    // Only the partner a wait waits for ends it; a late answer of an
    // earlier conversation does not.
    if (!libDdeWait.partner || libDdeWait.partner == server) libDdeWait.acknowledged = true;
    return;
  }
  LibDdeSession* s = LibDdeFindSession(window);
  // A client that already has a session reuses its slot, so it holds one at most.
  if (!s) s = LibDdeFreeSession();
  if (!s) {
    LibDdePostAck(server, window, low, false);
  } else if (LibDdeAtomName(low) == libDdeWait.application && LibDdeAtomName(high) == libDdeWait.topic) {
    *s = LibDdeSession{window, server, 0, {}};
    libDdeWait.acknowledged = true;
  }
  // These are the references the server added for its answer; the initiating side drops its own
  // after the broadcast.
  GlobalDeleteAtom(low);
  GlobalDeleteAtom(high);
}

void Data(HWND window, HWND server, HGLOBAL block, ATOM item) {
  LibDdeSession* s = LibDdeFindSession(window);
  if (!s || s->server != server) return;
  WORD flags = 0, format = 0;
  std::string text;
  if (!tarn::user::dde_read_block(block, flags, format, &text)) return;
  text = text.substr(0, text.find('\0'));
  // The sender ends its text with a line break: "abc\r\n" has 5 characters, the one at index 3 is
  // '\r', and 3 remain.
  if (text.size() >= 2 && (text[text.size() - 2] == '\r' || text[text.size() - 2] == '\n')) text.resize(text.size() - 2);
  if (libDdeWait.awaitingData) {
    libDdeWait.data = text;
    libDdeWait.hasData = true;
    libDdeWait.acknowledged = true;
  } else {
    HWND table = GetParent(window);
    // The row noted when the session started is made current first, so the text lands there.
    if (table && WndIsTableClass(table)) TevTblSetContext(table, s->row);
    TevSetWindowText(window, text.c_str());
  }
  // The acknowledgement ends the server's wait, and the block may go because its text was copied
  // above.
  if (flags & DDE_FACKREQ) LibDdePostAck(server, window, item, true);
  if (flags & DDE_FRELEASE) GlobalFree(block);
  // Setting the text can run application code that destroys the window.
  if (IsWindow(window)) Dispatch(window, TVM_DDE_DataChange, 0, 0);
}

}  // namespace

BOOL LibDdeWndProc(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (result) *result = 0;
  HWND peer = static_cast<HWND>(wParam);
  // Conversations are held only with this program's own windows.
  if (!LibDdeIsOwnWindow(peer) || !LibDdeIsOwnWindow(window)) return FALSE;
  WORD low = LOWORD(static_cast<DWORD>(lParam));
  WORD high = HIWORD(static_cast<DWORD>(lParam));
  switch (message) {
    case WM_DDE_INITIATE: Initiate(window, peer, low, high); break;
    // Either end can get this: a client that is done sends it to the server, a stopped server to
    // its clients.
    case WM_DDE_TERMINATE:
      if (LibDdeSession* s = LibDdeFindSession(window)) *s = LibDdeSession{};
      // The server's record is free for the next client.
      if (LibDdeServer* r = LibDdeFindRecord(window, peer)) {
        r->client = 0;
        r->advising = false;
      }
      break;
    case WM_DDE_ADVISE: {
      LibDdeServer* r = LibDdeFindRecord(window, peer);
      if (!r) break;
      WORD flags = 0, format = 0;
      bool ok = tarn::user::dde_read_block(static_cast<HGLOBAL>(low), flags, format, nullptr) && format == kDdeText &&
                LibDdeAtomName(high) == r->item;
      if (ok) r->advising = true;
      LibDdePostAck(peer, window, high, ok);
      // An accepted options block belongs to the server; a refused one is not freed here.
      if (ok) GlobalFree(static_cast<HGLOBAL>(low));
      break;
    }
    case WM_DDE_UNADVISE: {
      LibDdeServer* r = LibDdeFindRecord(window, peer);
      if (!r) break;
      // A client that stops its session sends no terminate, so the record is freed for others
      // here.
      r->client = 0;
      r->advising = false;
      LibDdePostAck(peer, window, high, LibDdeAtomName(high) == r->item);
      break;
    }
    case WM_DDE_ACK: Ack(window, peer, low, high); break;
    case WM_DDE_DATA: Data(window, peer, static_cast<HGLOBAL>(low), high); break;
    case WM_DDE_REQUEST: {
      LibDdeServer* r = LibDdeFindRecord(window, peer);
      // The application supplies the data itself; a request for another item or format gets no
      // reply.
      if (r && low == kDdeText && LibDdeAtomName(high) == r->item) Dispatch(window, TVM_DDE_ClientRequest, peer, 0);
      break;
    }
    case WM_DDE_EXECUTE:
      Dispatch(window, TVM_DDE_ClientExecute, peer, lParam);
      // The client waits for this answer; it frees the command block.
      if (IsWindow(peer)) LibDdePostAck(peer, window, high, true);
      break;
    default: break;
  }
  return FALSE;
}

void LibInstallDdeHandler() {
  // The other services are read and written back unchanged.
  RunShellServices s = RunShell();
  s.ddeWindowProc = LibDdeWndProc;
  RunSetShellServices(s);
}
