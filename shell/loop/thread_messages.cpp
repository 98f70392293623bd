/*
 * Remembers the message, wParam and lParam of each successful windowless post of the run and
 * matches incoming messages against them.
 */
#include "shell/loop/thread_messages.h"

#include "model/run_state.h"

#include <algorithm>
#include <vector>

namespace {

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Posted>& owed() {
  static std::vector<Posted> list;
  return list;
}

}  // namespace

BOOL MaiPostToAppActions(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!RunState.running) return FALSE;
  if (!PostAppMessage(GetCurrentTask(), message, wParam, lParam)) return FALSE;
  owed().push_back(Posted{message, wParam, lParam});
  return TRUE;
}

BOOL MaiTakeAppThreadMessage(const MSG* msg) {
  if (!msg || msg->hwnd) return FALSE;
  auto& list = owed();
  auto it = std::find_if(list.begin(), list.end(), [&](const Posted& p) {
    return p.message == msg->message && p.wParam == msg->wParam && p.lParam == msg->lParam;
  });
  if (it == list.end()) return FALSE;
  // Removes one entry only: two identical posts leave two entries, so two such messages are
  // accepted and a third is refused.
  list.erase(it);
  return TRUE;
}

void MaiForgetAppThreadMessages() { owed().clear(); }
