// Windows of every registered item class: their property blocks, identity
// answers, and where they stand in the outline of containers.
#include <gtest/gtest.h>

#include "tests/windows/library_fixture.h"
#include "windows/class_table.h"
#include "windows/containers.h"
#include "windows/window_identity.h"

namespace {

using ItemWindows = WindowLibraryTest;

// An item type, a window class that serves it, and the size in bytes of the fixed part of its
// property block.
struct ClassCase {
  WORD type;
  const char* cls;
  BYTE fixed;
};
// Types 7, 8 and 9 appear with two classes each, so a type does not determine the class name.
const ClassCase kControls[] = {
    {4, "Tarn:Text", 2},      {5, "Tarn:Multi", 2},     {6, "Tarn:Push", 4},       {7, "Tarn:Radio", 2},
    {7, "Tarn:KPRadio", 2},   {8, "Tarn:Check", 2},     {8, "Tarn:KPCheck", 2},    {9, "Tarn:Group", 2},
    {9, "Tarn:KPGroup", 2},   {10, "Tarn:HScrl", 2},    {11, "Tarn:VScrl", 2},     {12, "Tarn:BkText", 2},
    {14, "Tarn:ListBox", 2},  {15, "Tarn:ComboBox", 6}, {16, "Tarn:Frame", 2},     {17, "Tarn:Line", 2},
    {18, "Tarn:Pict", 2},     {20, "Tarn:OptButton", 4}, {21, "Tarn:SpinField", 2}, {22, "Tarn:DefaultCustControl", 4},
};

TEST_F(ItemWindows, EveryControlClassMakesAnItemWindowWithItsBlock) {
  HWND form = Form();
  ASSERT_TRUE(form);
  EXPECT_EQ(1, WndGetItemType(form));
  EXPECT_EQ(28, WndPropFixedSize(form));
  int id = 100;
  for (const ClassCase& c : kControls) {
    // Ids count up from 100 in table order, which is how the Tarn:Text control is found again
    // after the loop.
    HWND w = Control(form, c.cls, c.type, WS_CHILD | WS_VISIBLE, id++);
    ASSERT_TRUE(w) << c.cls;
    EXPECT_TRUE(WndIsOwnWindow(w)) << c.cls;
    EXPECT_EQ(c.type, WndGetItemType(w)) << c.cls;
    EXPECT_EQ(c.fixed, WndPropFixedSize(w)) << c.cls;
    // A block without extension data is its fixed part plus 18 bytes: 20 for Tarn:Text, 22 for
    // Tarn:Push, 24 for Tarn:ComboBox.
    EXPECT_EQ(c.fixed + 18u, WndPropBlockSize(w)) << c.cls;
    EXPECT_EQ(WND_OF_VALIDATED, WndGetPropWord(w, WND_FIX_OBJECT_FLAGS)) << c.cls;
    EXPECT_TRUE(WndIsFormChildControl(w)) << c.cls;
    EXPECT_EQ(form, WndGetTopLevelItem(w)) << c.cls;
    EXPECT_TRUE(WndIsRunMode(w)) << c.cls;
    EXPECT_EQ(WndIsGraphicType(c.type), WndIsGraphicItem(w)) << c.cls;
  }
  // The base controls still work beneath the item classes.
  HWND field = GetDlgItem(form, 100);
  SetWindowText(field, "hello");
  char text[16];
  GetWindowText(field, text, sizeof text);
  EXPECT_STREQ("hello", text);
  // One block for the form and one for each of the 20 controls makes 21. Destroying the form
  // destroys its children, and their blocks must go with them.
  EXPECT_EQ(1 + static_cast<UINT>(std::size(kControls)), WndPropHeapCount());
  DestroyWindow(form);
  EXPECT_EQ(0u, WndPropHeapCount());
}

TEST_F(ItemWindows, DialogsToolBarsAndFramesAreTopLevelKinds) {
  HWND dialog = Make("Tarn:Dialog", 66, WS_POPUP, 0);
  HWND bar = Make("Tarn:FormToolBar", 270, WS_POPUP, 0);
  HWND mdi = Make("Tarn:MDIFrame", 19, WS_OVERLAPPED, 0);
  HWND acc = Make("Tarn:AccFrame", 403, WS_OVERLAPPED, 0);
  for (HWND w : {dialog, bar, mdi, acc}) {
    ASSERT_TRUE(w);
    EXPECT_EQ(28, WndPropFixedSize(w));
    // The user flag is asked of form classes only; the two frame windows pass by the second half
    // of the condition.
    EXPECT_TRUE(WndFormHasFlag(w, WND_FF_USER) || !WndIsFormClass(w));
  }
  EXPECT_TRUE(WndIsFormClass(dialog));
  EXPECT_TRUE(WndIsFormClass(bar));
  EXPECT_FALSE(WndIsFormClass(mdi));
  EXPECT_TRUE(WndIsTopLevelItem(dialog));
  EXPECT_TRUE(WndIsTopLevelItem(mdi));
  EXPECT_TRUE(WndIsTopLevelItem(acc));
  // Being a form class and being a top-level item are separate answers: the tool bar is the first
  // but not the second, and the MDI frame the reverse.
  EXPECT_FALSE(WndIsTopLevelItem(bar));
  // "Tarn:Dialog" finds the base procedure of the form's record.
  EXPECT_EQ(WndFindBaseProc(Form(), 1), WndFindBaseProc(dialog, 66));
  // Without this check the comparison above would also hold if both lookups found nothing.
  EXPECT_NE(nullptr, WndFindBaseProc(dialog, 66));
}

TEST_F(ItemWindows, ExtensionReadsDoNotGrowAndWritesGrowWithZeros) {
  HWND form = Form();
  HWND push = Control(form, "Tarn:Push", 6);
  EXPECT_EQ(0u, WndGetPropLongAt(push, WND_EXT_OWN_FONT));
  // Still 4 fixed bytes plus 18: the read above answered 0 without making room for the value.
  EXPECT_EQ(22u, WndPropBlockSize(push));
  EXPECT_EQ(0, WndSetPropWordAt(push, WND_EXT_OWN_FONT, 0x1234));
  // The write of one word takes the block from 22 to 74 bytes.
  EXPECT_EQ(2u + 4 + 50 + 18, WndPropBlockSize(push));
  EXPECT_EQ(0x1234, WndGetPropWordAt(push, WND_EXT_OWN_FONT));
  // Offset 20 lies in the space that was added but never written, so it must read as 0.
  EXPECT_EQ(0u, WndGetPropLongAt(push, 20));
  // Setters return the previous value. Only the low word had been written, so an old long of
  // 0x1234 shows that the bytes after it were zero.
  EXPECT_EQ(0x1234u, WndSetPropLongAt(push, WND_EXT_OWN_FONT, 0xABCD0001));
  EXPECT_EQ(0xABCD0001u, WndGetPropLongAt(push, WND_EXT_OWN_FONT));
  // Far beyond what a block may hold the write is dropped.
  EXPECT_EQ(0u, WndSetPropLongAt(push, 0xFFF0, 5));
  EXPECT_EQ(0u, WndGetPropLongAt(push, 0xFFF0));
}

TEST_F(ItemWindows, FixedOffsetsBeyondTheFixedPartAreNeitherReadNorWritten) {
  HWND form = Form();
  HWND text = Control(form, "Tarn:Text", 4);  // a fixed part of 2 bytes
  WndSetPropWordAt(text, 0, 0x7777);          // the extension starts right after it
  // Offset 2 is just past the fixed part, where the extension's first word lies. The 0x7777 read
  // back below shows that the write did not spill into it.
  EXPECT_EQ(0, WndSetPropWord(text, 2, 0x1111));
  EXPECT_EQ(0, WndGetPropWord(text, 2));
  // A long at offset 0 begins inside the 2-byte fixed part but ends beyond it. It is refused as a
  // whole, so the flags word keeps its value too.
  EXPECT_EQ(0, WndSetPropLong(text, 0, 0x22222222));
  EXPECT_EQ(0x7777, WndGetPropWordAt(text, 0));
  EXPECT_EQ(WND_OF_VALIDATED, WndGetPropWord(text, 0));
  // Form flags: the user-mode bit cannot be changed.
  WndSetFormFlags(form, 1, FALSE);
  EXPECT_TRUE(WndFormHasFlag(form, WND_FF_USER));
  WndSetFormFlags(form, WND_FF_GRID | WND_FF_ETCHED, TRUE);
  EXPECT_TRUE(WndFormHasFlag(form, WND_FF_ETCHED));
}

TEST_F(ItemWindows, RunModeFollowsTheTopLevelWindowOnceDesignWindowsExist) {
  HWND user = Form();
  HWND userField = Control(user, "Tarn:Text", 4);
  WndSetFormFlags(user, 0, TRUE);
  EXPECT_TRUE(WndIsRunMode(userField));
  // Created without the user flag, this form is a design window. From here on a control's mode has
  // to come from its own top-level window, so the two fields must answer differently.
  HWND design = Form(0);
  HWND designField = Control(design, "Tarn:Text", 4);
  EXPECT_TRUE(WndDesignWindowsExist());
  EXPECT_FALSE(WndIsRunMode(design));
  EXPECT_FALSE(WndIsRunMode(designField));
  EXPECT_TRUE(WndIsRunMode(userField));
  // Controls made in a design form do not start as validated, unlike those in a user-mode form.
  EXPECT_EQ(0, WndGetPropWord(designField, 0) & WND_OF_VALIDATED);
}

TEST_F(ItemWindows, ClassNameTestsMatchWholeNamesOnly) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  // The name begins with a real form class name, so a comparison by prefix would wrongly accept
  // it.
  wc.lpszClassName = "Tarn:FormX";
  RegisterClass(&wc);
  HWND longer = CreateWindow("Tarn:FormX", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  HWND edit = CreateWindow("EDIT", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  EXPECT_FALSE(WndIsFormClass(longer));
  EXPECT_FALSE(WndIsOwnWindow(longer));
  EXPECT_EQ(0, WndGetItemType(longer));
  EXPECT_TRUE(WndIsEditClass(edit));
}

TEST_F(ItemWindows, OutlineAndParentOfNestedContainers) {
  // Two separate trees: a frame holding a form as its client child, which holds a field, and a
  // plain form holding a push button.
  HWND acc = Make("Tarn:AccFrame", 403, WS_OVERLAPPED | WS_VISIBLE, 0, 0, WND_CREATE_USER, 0, 0, 500, 400);
  HWND inner = Make("Tarn:Form", 1, WS_CHILD | WS_VISIBLE, acc, WND_CLIENT_CHILD_ID);
  HWND field = Control(inner, "Tarn:Text", 4);
  HWND top = Form();
  HWND push = Control(top, "Tarn:Push", 6);
  struct Case {
    HWND window;
    BOOL topLevel;
    HWND topItem;
    BOOL clientChild;
    HWND container;
    BOOL formChild;
  } cases[] = {
      {acc, TRUE, acc, FALSE, 0, FALSE},
      {inner, TRUE, inner, TRUE, acc, FALSE},
      {field, FALSE, inner, FALSE, acc, TRUE},
      {top, TRUE, top, FALSE, 0, FALSE},
      {push, FALSE, top, FALSE, 0, TRUE},
  };
  // The nested field shows how the answers differ: its top-level item is the inner form, the
  // nearest one, while its container is the frame around that form. The inner form counts as top
  // level although it is a child window.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window type " << WndGetItemType(c.window));
    EXPECT_EQ(c.topLevel, WndIsTopLevelItem(c.window));
    EXPECT_EQ(c.topItem, WndGetTopLevelItem(c.window));
    EXPECT_EQ(c.clientChild, WndIsClientChild(c.window));
    EXPECT_EQ(c.container, WndGetContainerFrame(c.window));
    EXPECT_EQ(c.formChild, WndIsFormChildControl(c.window));
  }
  EXPECT_EQ(inner, WndGetClientChild(acc));
  EXPECT_TRUE(WndIsWindowContainer(acc));
  EXPECT_TRUE(WndIsPaletteOwner(acc));
  EXPECT_FALSE(WndIsPaletteOwner(inner));
  // The search goes past the inner form, which owns no palette, up to the frame.
  EXPECT_EQ(acc, WndGetPaletteOwner(field));
}

}  // namespace

namespace {

TEST_F(ItemWindows, TableWindowsAreItemWindowsByTheirOwnTag) {
  HWND form = Form();
  // Made by a plain CreateWindow with no creation data, so no item type is handed over and the
  // answers must come from the table window itself.
  HWND table = CreateWindow("Tarn:Table", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, form, 0, kInstance, nullptr);
  ASSERT_TRUE(table);
  EXPECT_TRUE(WndIsOwnWindow(table));
  EXPECT_TRUE(WndIsTableClass(table));
  EXPECT_TRUE(WndIsWindowContainer(table));
}

}  // namespace
