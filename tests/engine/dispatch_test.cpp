// Language messages to the Application Actions: the actions that answer,
// their result, the message levels and the run context around them.
#include "engine/dispatch.h"

#include <gtest/gtest.h>

#include "model/catch_frame.h"
#include "engine/engine.h"
#include "engine/run_context.h"
#include "engine/return_slots.h"
#include "model/item_find.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "tests/engine/run_world.h"

namespace {

using enginetest::Trace;

constexpr UINT TVM_User = 0x4000;
constexpr BYTE OP_RESEND = enginetest::OP_TRACE;  // here: sends the message on again, one level deeper
// Highest message depth the handler has seen. It outlives a single test, so SetUp clears it.
int deepest = 0;
// Notes the depth before sending on, because the send at the limit does not come back normally.
// Nothing here ends the recursion; it relies on the dispatcher's own limit.
void ResendHandler(const BYTE*) {
  if (RunMessageDepth > deepest) deepest = RunMessageDepth;
  RunSendToActions(0, TVM_User, 0, 0);
}
class DispatchTest : public enginetest::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    deepest = 0;
    HITEM globals = modeltest::AppendChild(app, itype::Globals);
    appActions = modeltest::AppendChild(globals, itype::AppActions);
    // Without this flag RunSendToActions sends nothing, as the test outside user mode shows.
    RunState.running = TRUE;
  }
  HITEM appActions = 0;
};

TEST_F(DispatchTest, TheApplicationActionsOfTheMessageRunAndAnswerTheirReturn) {
  Statements(appActions, "On 0x2001\n  Call 1\nOn 0x4001\n  Call 2\n  Return 42\n  Call 3");
  LRESULT result = 0;
  EXPECT_FALSE(RunDispatchMessage(0, TVM_AppStartup, 0, 0, &result));
  EXPECT_EQ(kNoReturnValue, result);
  EXPECT_TRUE(RunDispatchMessage(0, 0x4001, 0, 0, &result));
  EXPECT_EQ(42, result);
  EXPECT_EQ(42, RunSendToActions(0, 0x4001, 0, 0));
  // The startup message ran Call 1 and the two sends of 0x4001 ran Call 2 once each. Call 3 stands
  // after the Return and leaves no mark.
  EXPECT_EQ("122", Trace());
  // A message nothing answers runs nothing.
  EXPECT_FALSE(RunDispatchMessage(0, TVM_AppExit, 0, 0, &result));
  EXPECT_EQ(kNoReturnValue, result);
  EXPECT_EQ(0, RunMessageDepth);
  EXPECT_EQ(0, RunContextCount());
}

TEST_F(DispatchTest, OutsideUserModeNothingIsSent) {
  Statements(appActions, "On 0x2001\n  Call 1");
  RunState.running = FALSE;
  EXPECT_EQ(0, RunSendToActions(0, TVM_AppStartup, 0, 0));
  EXPECT_EQ("", Trace());
}

TEST_F(DispatchTest, FiftySixLevelsRunAndTheNextEndsTheRun) {
  RunSetOpcode(OP_RESEND, ResendHandler, 0, 0, 0, 0);
  HITEM on = Statements(appActions, "On 0x4000\n  Call 1");
  // Gives the item two levels below the On item a block with OP_RESEND at its root, so running the
  // action sends the same message again from inside itself.
  Code(ItemFirstRealChild(ItemFirstRealChild(on)), enginetest::Block(enginetest::Op(OP_RESEND, {enginetest::Num("0")}, 13)));
  // Starts at 1 so that the 0 expected below must have been written by the dispatch.
  LRESULT result = 1;
  EXPECT_FALSE(RunDispatchMessage(0, TVM_User, 0, 0, &result));
  EXPECT_EQ(kMaxMessageDepth, deepest);
  EXPECT_EQ(0, result);  // an error ended the actions with no outer frame
  EXPECT_EQ(1, modeltest::BoxCount());
  EXPECT_TRUE(RunState.stopRequested);
  EXPECT_EQ(0, RunMessageDepth);
  EXPECT_EQ(0, RunContextCount());
  EXPECT_FALSE(RunInCatchFrame());
}

TEST_F(DispatchTest, TheContextStackRefusesItsHundredAndFirstRecord) {
  for (int i = 1; i <= kRunContextRecords; ++i) {
    // Each record saves a different window, 1 for the first and kRunContextRecords for the last,
    // which lets the checks tell the records apart.
    RunRegs.hWndItem = static_cast<HWND>(i);
    RunPushContext();
    ASSERT_FALSE(RunContextOverflowed()) << i;
  }
  RunRegs.hWndItem = 999;
  RunPushContext();
  EXPECT_TRUE(RunContextOverflowed());
  EXPECT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ(kRunContextRecords, RunContextCount());
  // Index 0 is the newest record, so it holds the last window pushed, and the valid indexes end at
  // kRunContextRecords - 1.
  EXPECT_EQ(HWND(kRunContextRecords), RunGetContextAt(0)->hWndItem);
  EXPECT_EQ(nullptr, RunGetContextAt(kRunContextRecords));
  RunPopContext();  // the refused push's pop loads nothing
  EXPECT_FALSE(RunContextOverflowed());
  EXPECT_EQ(HWND(999), RunRegs.hWndItem);
  for (int i = 0; i < kRunContextRecords; ++i) RunPopContext();
  // The last pop loads the record pushed first, which saved window 1.
  EXPECT_EQ(HWND(1), RunRegs.hWndItem);
}

TEST_F(DispatchTest, TheSystemVariablesFollowTheContextInAndOut) {
  // A globals block with the five system variables bound at their places.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  RunRegs.globals = GlobalLockFar(h);
  // The offsets must not overlap: the Number read back for wParam starts at 6 and takes 13 bytes,
  // so the one for lParam starts at 19.
  RunSysVars = RunSystemVarBinding{TRUE, 0, 2, 4, 6, 19};
  BYTE* g = static_cast<BYTE*>(FarResolve(RunRegs.globals, 64));
  static BYTE seen[64];
  // Copies the block while the message is being handled, since the outer values are back once the
  // send returns. The buffer is static so that a lambda without captures can reach it.
  RunSetOpcode(OP_RESEND, [](const BYTE*) { std::memcpy(seen, FarResolve(RunRegs.globals, 64), 64); }, 0, 0, 0, 0);
  HITEM on = Statements(appActions, "On 0x4000\n  Call 1");
  Code(ItemFirstRealChild(ItemFirstRealChild(on)), enginetest::Block(enginetest::Op(OP_RESEND, {enginetest::Num("0")}, 13)));
  // Outer values that differ from the 7 and -8 sent below, so a missed restore would show.
  RunCtx.wParam = 5;
  RunCtx.lParam = 6;
  RunStoreSystemVars();
  RunSendToActions(0, TVM_User, 7, -8);
  int32_t w = 0, l = 0;
  Tools().toLong(reinterpret_cast<const NUMBER*>(seen + 6), &w);
  Tools().toLong(reinterpret_cast<const NUMBER*>(seen + 19), &l);
  EXPECT_EQ(7, w);
  EXPECT_EQ(-8, l);
  Tools().toLong(reinterpret_cast<const NUMBER*>(g + 6), &w);
  Tools().toLong(reinterpret_cast<const NUMBER*>(g + 19), &l);
  EXPECT_EQ(5, w);  // the outer context's values are back
  EXPECT_EQ(6, l);
  // The binding and the globals register are cleared before the block is freed, so neither still
  // refers to its memory.
  RunSysVars = RunSystemVarBinding{};
  RunRegs.globals = 0;
  GlobalUnlock(h);
  GlobalFree(h);
}

}  // namespace
