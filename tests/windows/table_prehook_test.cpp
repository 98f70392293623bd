// The least pre-hook of user-mode tables answers a fill's question: the
// table's own messages, which it never offers the host, it leaves alone.
#include <gtest/gtest.h>

#include "platform/user/user_constants.h"
#include "table/tbl_hook_passes.h"
#include "windows/tbl_messages.h"
#include "windows/table_prehook.h"

namespace {

TEST(TablePreHookLeast, LeavesTheTablesOwnMessagesToAFill) {
  struct Case {
    UINT message;
    bool alone;
  } cases[] = {{TBL_FetchRow, true}, {TBL_SetCellText, true}, {WM_SETTEXT, false}, {WM_LBUTTONDOWN, false}, {0x2007, false}};
  for (const Case& c : cases) {
    LRESULT answer = 0;
    BOOL handled = WndTablePreHookLeast(&answer, 0, TBL_QueryHookPasses, c.message, 0);
    EXPECT_EQ(c.alone, handled && answer == TBL_HookPassesAnswer) << c.message;
  }
}

}  // namespace
