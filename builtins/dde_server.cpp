#include "builtins/dde_builtins.h"
#include "builtins/dde_state.h"
#include "platform/user/dde.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
bool Fits(LPCSTR name) { return name && std::strlen(name) <= kDdeNameMax; }
}  // namespace

// Names that do not fit a record are refused rather than cut, so that a
// conversation never answers for a name it was not given.
BOOL TevDDEStartServer(HWND window, LPCSTR application, LPCSTR topic, LPCSTR item) {
  if (!LibDdeIsOwnWindow(window) || !Fits(application) || !Fits(topic) || !Fits(item)) return FALSE;
  for (auto& r : libDdeServers) {
    if (r.server) continue;
    r = LibDdeServer{window, 0, false, application, topic, item};
    return TRUE;
  }
  return FALSE;
}

BOOL TevDDEStopServer(HWND window) {
  BOOL any = FALSE;
  for (auto& r : libDdeServers) {
    if (!window || r.server != window) continue;
    if (r.client) PostMessage(r.client, WM_DDE_TERMINATE, window, 0);
    r = LibDdeServer{};
    any = TRUE;
  }
  return any;
}

BOOL TevDDESendToClient(HWND server, LPCSTR text, HWND client, LONG timeout) {
  if (!server) return FALSE;
  if (client) {
    LibDdeServer* r = LibDdeFindRecord(server, client);
    if (!r) return FALSE;
    std::string item = r->item;
    return LibDdeSendData(client, server, text, item, timeout);
  }
  // The records may change during a send's wait: collect the partners first.
  std::vector<std::pair<HWND, std::string>> partners;
  for (auto& r : libDdeServers)
    if (r.server == server && r.client && r.advising) partners.emplace_back(r.client, r.item);
  BOOL any = FALSE;
  for (auto& [to, item] : partners)
    if (LibDdeSendData(to, server, text, item, timeout)) any = TRUE;
  return any;
}
