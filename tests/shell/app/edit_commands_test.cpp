// The Edit and Outline menus on outline items, driven through the frame's
// commands: copy, paste and undo, cut and undo, clear and undo, moving;
// each leaves the application, saved in text form, as it was.
#include "app_fixture.h"

#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"
#include "shell/app/file_open.h"
#include "shell/frame/edit_commands.h"
#include "shell/views/view_redraw.h"

namespace {

using apptest::AppTest;

class EditCommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start("sample.apt"));
    original = Saved();
    variables = ItemFindByTypePath(0, 29, 124, 223);
    ASSERT_TRUE(variables);
    ASSERT_EQ(2, Children(variables));
  }
  // The application in text form, as Save writes it.
  std::string Saved() {
    EXPECT_TRUE(OedSaveApplication(FALSE));
    return apptest::ReadFile(Path("sample.apt"));
  }
  static int Children(HITEM h) {
    int n = 0;
    for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) ++n;
    return n;
  }
  static void Select(HITEM h) {
    ASSERT_TRUE(OedSelectItem(h, 1, 0));
    ASSERT_EQ(h, FirstMarked());
  }
  void Command(UINT id) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    tarn::user::pump_until_idle();
  }
  std::string original;
  HITEM variables = 0;
};

TEST_F(EditCommandsTest, CopyPasteAndUndoOfItems) {
  Select(ItemFirstChild(variables));
  Command(505);  // Copy
  EXPECT_TRUE(IsClipboardFormatAvailable(cfOutline));
  EXPECT_EQ(0, undoKind) << "a copy changes nothing";
  Command(516);  // Paste, after the selection
  EXPECT_EQ(3, Children(variables));
  EXPECT_EQ(kUndoPaste, undoKind);
  Command(524);  // Undo Paste
  EXPECT_EQ(2, Children(variables));
  EXPECT_EQ(original, Saved());

  // The clipboard's text is the items in the outline's text form.
  ASSERT_TRUE(OpenClipboard(hwndOutlineFrame));
  HGLOBAL text = GetClipboardData(CF_TEXT);
  std::string s = text ? static_cast<const char*>(GlobalLock(text)) : "";
  if (text) GlobalUnlock(text);
  CloseClipboard();
  EXPECT_NE(std::string::npos, s.find("String: sCustomer")) << s;
}

TEST_F(EditCommandsTest, CutAndClearAreUndoneInPlace) {
  struct Case {
    UINT command;
    WORD undo;
    int which;  // 0 the first variable (no previous sibling), 1 the second
  };
  for (const Case& c : {Case{506, kUndoCut, 0}, Case{506, kUndoCut, 1}, Case{503, kUndoClear, 0},
                        Case{503, kUndoClear, 1}}) {
    SCOPED_TRACE(testing::Message() << c.command << " of variable " << c.which);
    HITEM item = ItemFirstChild(variables);
    if (c.which) item = ItemNextSibling(item);
    Select(item);
    Command(c.command);
    EXPECT_EQ(1, Children(variables));
    EXPECT_EQ(c.undo, undoKind);
    Command(524);
    EXPECT_EQ(2, Children(variables));
    EXPECT_EQ(0, undoKind);
    EXPECT_EQ(original, Saved());
  }
  // A cut item pastes back from the clipboard.
  Select(ItemNextSibling(ItemFirstChild(variables)));
  Command(506);
  Select(ItemFirstChild(variables));
  Command(516);
  EXPECT_EQ(original, Saved());
}

TEST_F(EditCommandsTest, MovingDownAndUpRestoresTheOrder) {
  Select(ItemFirstChild(variables));
  Command(582);  // Move Down
  std::string moved = Saved();
  EXPECT_NE(original, moved);
  EXPECT_LT(moved.find("nVisits"), moved.find("sCustomer"));
  Command(583);  // Move Up: the moved item is still the selection
  EXPECT_EQ(original, Saved());
  // Nothing follows the last variable: Move Down keeps everything.
  Select(ItemNextSibling(ItemFirstChild(variables)));
  Command(582);
  EXPECT_EQ(original, Saved());
}

TEST_F(EditCommandsTest, TheEditMenuSaysWhatUndoWouldDo) {
  HMENU edit = GetSubMenu(GetMenu(hwndOutlineFrame), 1);
  ASSERT_EQ(524u, GetMenuItemID(edit, 0));
  auto open = [&] {
    SendMessage(hwndOutlineFrame, WM_INITMENUPOPUP, edit, MAKELPARAM(1, 0));
    char label[64] = "";
    GetMenuString(edit, 524, label, sizeof label, MF_BYCOMMAND);
    // Up to the accelerator, which the OldAccelerators preference chooses.
    std::string l = label;
    return l.substr(0, l.find('\t'));
  };
  auto grayed = [&](UINT id) { return (GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  Select(ItemFirstChild(variables));
  EXPECT_EQ("&Undo", open());
  EXPECT_TRUE(grayed(524));
  EXPECT_FALSE(grayed(506));
  EXPECT_FALSE(grayed(505));
  Command(506);
  EXPECT_EQ("&Undo Cut", open());
  EXPECT_FALSE(grayed(524));
  EXPECT_FALSE(grayed(516)) << "the cut items can be pasted";
  Command(524);
  Command(503);
  EXPECT_EQ("&Undo Clear", open());
  Command(524);
  EXPECT_EQ(original, Saved());
}

}  // namespace

namespace {

// Once another line is selected after a paste, Undo no longer takes the
// marked lines for the pasted ones: nothing the developer selected since
// is deleted.
TEST_F(EditCommandsTest, UndoPasteAfterANewSelectionDeletesNothing) {
  Select(ItemFirstChild(variables));
  Command(505);
  Command(516);
  ASSERT_EQ(3, Children(variables));
  ASSERT_EQ(kUndoPaste, undoKind);
  HITEM functions = ItemFindByTypePath(0, 29, 124, 134);
  ASSERT_TRUE(functions);
  Select(functions);
  Command(524);
  EXPECT_TRUE(ItemPtr(functions) && ItemFindByTypePath(0, 29, 124, 134) == functions) << "the selection is kept";
  EXPECT_EQ(3, Children(variables)) << "the paste stays";
}

}  // namespace
