// The Edit menu's object entries on a picture item of the application, and
// the object's life with the application: stored in the picture it is saved
// and opens again, an open object is updated (asked) before a save, and a
// new object that never reported dies when the application is closed.
#include <algorithm>
#include <cstring>

#include "app_fixture.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/oleobj/oleobj.h"
#include "shell/app/file_open.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/ole_edit_commands.h"
#include "shell/views/view_redraw.h"
#include "windows/item_create.h"
#include "windows/ole_objects.h"

namespace {

using apptest::AppTest;

// The tests drive a picture item's object entries through the frame's own menu, commands and file
// functions. Each test starts from a small outline written to disk, opened, and given a live form
// window, because the object's description is asked of the picture's window and not of the item.
// The fixture keeps the form and picture item handles; ShowForm finds them again whenever the
// application has been reopened. Work by the object's server arrives through the message queue, so
// results are read after pump_until_idle, and the last test leaves that pump out on purpose.
constexpr UINT kPasteFrom = 820, kPasteSpecial = 821, kLinks = 822, kInsertObject = 823, kPasteLink = 836;

class OleEditTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The server entry is on disk before reset_servers and before Start, so a lookup made after
    // the reset can find the class Shape and the test server.
    apptest::WriteFile(Path("WIN.INI"), std::string("[Object Servers]\nShape=") + TARN_TEST_OLESERVER + "\n");
    tarn::oleobj::reset_servers();
    apptest::WriteFile(Path("ole.apt"),
                       ".head 0 +  Application Description: a picture that takes an object\n"
                       ".head 1 -  Outline Version - 4.0.22\n.head 1 +  Global Declarations\n.head 2 -  Variables\n"
                       ".head 1 +  Form Window: frmMain\n.head 2 -  Title: Objects\n.head 2 +  Contents\n"
                       ".head 3 +  Picture: picOne\n.head 4 -  File Name:\n.head 4 -  Storage: External\n");
    ASSERT_TRUE(Start("ole.apt"));
    ShowForm();
  }
  // The base class tears down first, the reverse of SetUp; the reset then keeps this test's server
  // entry from carrying over into the next test.
  void TearDown() override {
    AppTest::TearDown();
    tarn::oleobj::reset_servers();
  }
  // An ASSERT that fails in here leaves this helper but not the test that called it, which then
  // goes on with zero handles.
  void ShowForm() {
    form = apptest::FindItem("Form Window:", "frmMain");
    picture = apptest::FindItem("Picture:", "picOne");
    ASSERT_TRUE(form && picture);
    ASSERT_TRUE(WndCreateItemWindow(OutlCurrentIndex(), form, 0, FALSE, nullptr));
  }
  // SendMessage returns when the command is handled, but messages it posted are still queued; the
  // pump works them off before a test looks at the result.
  void Command(UINT id) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, id, 0);
    tarn::user::pump_until_idle();
  }
  // The frame's Edit popup, its state set as it opens.
  HMENU EditMenu() {
    // The popup is recognised by its first command, 524, so its position on the bar does not
    // matter. No user opens the menu here, so the enabling step is called directly, and a test has
    // to ask for the menu again after it changes the selection or the run state.
    HMENU bar = GetMenu(hwndOutlineFrame);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      HMENU sub = GetSubMenu(bar, i);
      if (sub && GetMenuItemID(sub, 0) == 524) {
        OedEditMenuEnable(hwndOutlineFrame, sub);
        return sub;
      }
    }
    return 0;
  }
  // GetMenuState answers -1 for a command the menu does not have, and that value has the MF_GRAYED
  // bit set, so a missing entry counts as disabled as well.
  static bool Enabled(HMENU menu, UINT id) { return !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED); }
  // An empty string comes back when the picture has no window, and also when the window writes
  // nothing into the zeroed buffer.
  std::string Description() {
    HWND pic = ItemWindow(picture);
    char text[100] = {};
    if (pic) SendMessage(pic, PIC_GETDESCRIPTION, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The picture is selected first, and the pump afterwards lets the new object report itself
  // before the test reads its description.
  void InsertShape() {
    ASSERT_TRUE(OedSelectItem(picture, 1, 0));
    ASSERT_TRUE(OleInsertObject(OutlCurrentIndex(), hwndOutlineFrame, "Test Shape"));
    tarn::user::pump_until_idle();
  }
  HITEM form = 0, picture = 0;
};

TEST_F(OleEditTest, TheObjectEntriesFollowTheMarkedItem) {
  ASSERT_TRUE(OedSelectItem(form, 1, 0));
  HMENU edit = EditMenu();
  ASSERT_TRUE(edit);
  for (UINT id : {kPasteFrom, kInsertObject, kPasteSpecial, kLinks, kPasteLink})
    EXPECT_FALSE(Enabled(edit, id)) << "a form takes no object: " << id;

  ASSERT_TRUE(OedSelectItem(picture, 1, 0));
  edit = EditMenu();
  EXPECT_TRUE(Enabled(edit, kPasteFrom));
  EXPECT_TRUE(Enabled(edit, kInsertObject));
  EXPECT_FALSE(Enabled(edit, kLinks)) << "no linked objects";
  EXPECT_FALSE(Enabled(edit, kPasteLink)) << "nothing to link on the clipboard";
  EXPECT_FALSE(Enabled(edit, kObjectVerbFirst)) << "an empty picture has no verbs";

  InsertShape();
  edit = EditMenu();
  std::vector<UINT> ids;
  apptest::CollectMenuCommands(edit, &ids);
  for (UINT verb = kObjectVerbFirst; verb < kObjectVerbFirst + 3; ++verb)
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), verb)) << verb;
  // Opening it again keeps one verb entry in the same place.
  int before = GetMenuItemCount(edit);
  edit = EditMenu();
  EXPECT_EQ(before, GetMenuItemCount(edit));

  // While the application runs the entries are off and do nothing.
  RunState.running = TRUE;
  edit = EditMenu();
  EXPECT_FALSE(Enabled(edit, kInsertObject));
  // The second verb is the one that grows the shape. A command sent directly does not pass the
  // menu's gray state, so the description still saying "grown 0" shows that the handler itself
  // refuses while running.
  Command(kObjectVerbFirst + 1);
  RunState.running = FALSE;
  EXPECT_EQ("Test Shape, red, grown 0", Description());
}

TEST_F(OleEditTest, AnObjectInAPictureIsSavedAndOpensAgain) {
  InsertShape();
  ASSERT_EQ("Test Shape, red, grown 0", Description());
  Command(kObjectVerbFirst + 1);  // Grow
  Command(kObjectVerbFirst);      // Edit: the next colour
  EXPECT_EQ("Test Shape, green, grown 1", Description());

  answer = IDYES;
  // The object is still open in its server after the two verbs, so the save asks first, and the
  // yes lets the green, once grown state reach the picture before the file is written.
  ASSERT_TRUE(OedSaveApplication(FALSE));
  EXPECT_TRUE(HasBox("update the embedded objects in")) << "the server is still open";

  answer = IDNO;
  // Another application is opened in between, so the state checked below is what ole.apt gives
  // back from disk.
  ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
  ASSERT_EQ(1, OedFileOpen(Path("ole.apt").c_str(), FALSE, FALSE));
  ShowForm();
  EXPECT_EQ(32u, BlobGetLong(OutlCurrentIndex(), ItemGetPicture(OutlCurrentIndex(), picture, itype::PictFile)));
  HWND pic = ItemWindow(picture);
  ASSERT_TRUE(pic);
  EXPECT_EQ(PIC_KIND_OBJECT, SendMessage(pic, PIC_GETKIND, 0, 0));
  EXPECT_EQ("Test Shape, green, grown 1", Description());
}

TEST_F(OleEditTest, ANewObjectThatNeverReportedDiesWithTheApplication) {
  ASSERT_TRUE(OedSelectItem(picture, 1, 0));
  int before = tarn::oleobj::object_count();
  // There is no pump after this call, so the object exists, which the count shows, but its report
  // has not been handled when the other application is opened.
  ASSERT_TRUE(OleInsertObject(OutlCurrentIndex(), hwndOutlineFrame, "Test Shape"));
  ASSERT_EQ(before + 1, tarn::oleobj::object_count());
  answer = IDNO;
  ASSERT_EQ(1, OedFileOpen(Path("sample.apt").c_str(), FALSE, FALSE));
  EXPECT_EQ(before, tarn::oleobj::object_count());
}

}  // namespace
