// Messages of item windows: a control's On actions run with the control as
// hWndItem and its form as hWndForm, reached through the layer's
// pre-filter; a window without actions for the message runs nothing.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/engine.h"
#include "model/class_model.h"
#include "model/data_records.h"
#include "model/item_insert.h"
#include "model/item_record.h"
#include "model/property_records.h"
#include "platform/kernel/bytes.h"
#include "platform/ctrls/kctrl.h"
#include "platform/user/test_support.h"
#include "tests/engine/run_world.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"

namespace {

constexpr UINT TVM_Click = 0x2006;
constexpr BYTE OP_SNAP = enginetest::OP_TRACE;  // here: notes the window registers
HWND seenItem = 0, seenForm = 0;
void Snap(const BYTE*) {
  seenItem = RunRegs.hWndItem;
  seenForm = RunRegs.hWndForm;
}

class WindowDispatchTest : public enginetest::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    WndClearHostCallbacks();
    ASSERT_TRUE(WndLibStartup(0, 0, 0));
    ASSERT_TRUE(RunWindowLayerStart(0));
    RunSetOpcode(OP_SNAP, Snap, 0, 0, 0, 0);
    seenItem = seenForm = 0;
    RunState.running = TRUE;
  }
  void TearDown() override {
    RunState.running = FALSE;
    tarn::user::reset_for_tests();
    WndLibShutdown(TRUE);
    WndClearHostCallbacks();
    RunWorld::TearDown();
  }
  static HWND Make(LPCSTR cls, WORD type, DWORD style, HWND parent, int id) {
    WndCreateParams p{type, WND_CREATE_USER};
    return CreateWindow(cls, "", style, 0, 0, 100, 30, parent, static_cast<HMENU>(id), 0, &p);
  }
};

TEST_F(WindowDispatchTest, AControlsClickRunsItsActionsForItsForm) {
  HITEM formItem = ItemInsert(app, ItemLastChild(app), itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
  HITEM buttonItem = modeltest::AppendChild(formItem, itype::PushButton);
  HITEM actions = Statements(modeltest::AppendChild(buttonItem, itype::OnActions), "On 0x2006\n  Call 1\n  Return 7");
  Code(ItemFirstRealChild(ItemFirstRealChild(actions)), enginetest::Block(enginetest::Op(OP_SNAP, {enginetest::Num("0")}, 13)));
  HWND form = Make("Tarn:Form", itype::FormWindow, WS_OVERLAPPED | WS_VISIBLE, 0, 0);
  HWND button = Make("Tarn:Push", itype::PushButton, WS_CHILD | WS_VISIBLE, form, 100);
  ASSERT_TRUE(form && button);
  WndSetPropLongAt(button, 0, buttonItem);
  WndSetPropLongAt(button, 4, ItemFirstRealChild(actions));
  // Posted as the language's built-ins post it, taken by the window's own
  // procedure.
  PostMessage(button, TVM_Click, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(7, DispatchMessage(&m));
  EXPECT_EQ(button, seenItem);
  EXPECT_EQ(form, seenForm);
  // The form has no actions for it: nothing runs, the default answers.
  LRESULT r = 0;
  EXPECT_FALSE(RunDispatchMessage(form, TVM_Click, 0, 0, &r));
  EXPECT_EQ(kNoReturnValue, r);
  EXPECT_EQ(0, RunRegs.hWndItem);  // the context is back after each dispatch
}

// The class message table read for a window is kept for it; once the
// window is destroyed, its handle (a later window may be given it again)
// no longer finds that table.
TEST_F(WindowDispatchTest, AClassMessageTableGoesWithItsWindow) {
  HITEM classes = modeltest::AppendChild(modeltest::AppendChild(app, itype::Globals), itype::ClassDefines);
  HITEM cls = modeltest::AppendChild(classes, itype::ClassFormWindow);
  ASSERT_TRUE(ItemStoreAttr(cls, DK_TEXT, "clsAnswering", 13));
  BYTE table[2 + kClsMsgEntryBytes] = {};
  tarn::put16(table, 1);
  tarn::put16(table + 2, TVM_Click);
  tarn::put32(table + 6, 0xAAAA0001);
  ASSERT_TRUE(ItemStoreAttr(cls, DK_CLASS_MSGS, table, sizeof table));
  HITEM formItem = ItemInsert(app, ItemLastChild(app), itype::FormWindow, nullptr, TRUE, FALSE, FALSE);
  ItemSetClassRef(formItem, TRUE);
  ASSERT_TRUE(ItemSetField(formItem, itype::ClassName, DK_TEXT, "clsAnswering", 13));
  HWND form = Make("Tarn:Form", itype::FormWindow, WS_OVERLAPPED | WS_VISIBLE, 0, 0);
  ASSERT_TRUE(form);
  WndSetPropLongAt(form, 0, formItem);
  DWORD action = 0;
  ASSERT_TRUE(ClsLookupMessageCached(form, TVM_Click, &action, nullptr, nullptr));
  EXPECT_EQ(0xAAAA0001u, action);
  DestroyWindow(form);
  ASSERT_FALSE(IsWindow(form));
  EXPECT_FALSE(ClsLookupMessageCached(form, TVM_Click, &action, nullptr, nullptr));
}

}  // namespace
