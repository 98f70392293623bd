// What user-mode tables take when no designer installs its table hooks:
// a column window's messages are offered to the host's pre-filter and
// post-filter, so that its message actions (its own and its class's) run.
#include "windows/table_prehook.h"

#include "model/type_info.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"

namespace {
// The language's messages and the window system's; the table's own range
// between them stays with the table.
bool Offered(UINT message) { return message < 1024 || message >= 1224; }
}  // namespace

BOOL WndTablePreHookLeast(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // What it never offers a fill may do without it (the row fetch, cell texts).
  if (message == TBL_QueryHookPasses) {
    *result = Offered(static_cast<UINT>(wParam)) ? 0 : TBL_HookPassesAnswer;
    return *result != 0;
  }
  if (!Offered(message) || WndGetItemType(window) != itype::TableColumn) return FALSE;
  if (WndHostPreFilter(result, window, message, wParam, lParam)) return TRUE;
  return IsWindow(window) && WndHostPostFilter(result, window, message, wParam, lParam);
}

void WndInstallTableRunHooks(HWND table) {
  SendMessage(table, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&WndTablePreHookLeast));
  SendMessage(table, TBL_SetHook, TBL_HookPreNotLive, reinterpret_cast<LPARAM>(&WndTablePreHookLeast));
}
