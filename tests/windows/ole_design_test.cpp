// Objects of outline items at design time: an object inserted into the
// marked picture item is stored in the item once its server reports and
// shows again when the window is made anew; a server that closes first
// leaves nothing; two marked items take no object.
#include "windows/ole_objects.h"

#include <cstring>

#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/selection.h"
#include "windows/item_attrs.h"
#include "model/type_info.h"
#include "platform/oleobj/oleobj.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/app_fixture.h"
#include "tests/windows/ole_client_fixture.h"

namespace {

using wintest::g_oleClient;

// Inserts objects of the test server into picture items of a design form and checks what the
// outline keeps. An insert makes only a pending object; the server's report arrives while messages
// are pumped, and then the object is stored in its item. Tests therefore mark an item, insert,
// pump, and read the item back with StoredKind and FileText. The item functions work on the marked
// item, so the marks are state that each test sets first.
class OleDesign : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    wintest::RegisterOleTestClient(dir, std::string("Shape=") + TARN_TEST_OLESERVER);
    outline = Open("tests/windows/apps/ole_design.apt");
    form = Find("Form Window:", "frmMain");
    one = Find("Picture:", "picOne");
    two = Find("Picture:", "picTwo");
    ASSERT_TRUE(form && one && two);
    window = Build(form, FALSE);
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    // The base tear-down comes first, while the client is still registered, so nothing it takes
    // down meets a client that is gone.
    AppWindowsTest::TearDown();
    wintest::UnregisterOleTestClient();
    tarn::oleobj::reset_servers();
  }
  void MarkOnly(HITEM item) {
    // Old marks are cleared because a second marked item would make the insert refuse.
    OutlClearSelectionIn(outline);
    OutlSetItemMarked(outline, item, FALSE, 0);
  }
  DWORD StoredKind(HITEM item) {
    WORD blob = ItemGetPicture(outline, item, itype::PictFile);
    // An item without a blob gives 0, which the tests read as nothing stored.
    return blob ? BlobGetLong(outline, blob) : 0;
  }
  std::string FileText(HITEM item) {
    char text[100] = {};
    OutlCall(outline, [&](HITEM h) { return WndAttrText(h, itype::PictFile, text, sizeof text); }, item);
    return text;
  }

  tarn_test::ScratchDir dir;
  WORD outline = 0;
  HITEM form = 0, one = 0, two = 0;
  HWND window = 0;
};

TEST_F(OleDesign, AnInsertedObjectIsStoredInItsItemAndShowsAgain) {
  MarkOnly(one);
  ASSERT_TRUE(OleItemCanHoldObject(outline));
  ASSERT_TRUE(OleInsertObject(outline, window, "Test Shape"));
  DWORD pending = OleFindPendingOfItem(outline, one);
  ASSERT_TRUE(pending);
  EXPECT_EQ(0u, StoredKind(one)) << "stored when the server reports";
  tarn::user::pump_until_idle();
  EXPECT_FALSE(OleFindPendingOfItem(outline, one));
  EXPECT_EQ(32u, StoredKind(one));
  EXPECT_EQ("Test Shape, red, grown 0", FileText(one));
  EXPECT_EQ(1, OutlCall(outline, WndAttrChoice, one, itype::PictStore)) << "Internal";
  EXPECT_TRUE(OleItemHasObject(outline));
  // A verb's change is stored again.
  ASSERT_TRUE(OleDoItemVerb(outline, OLE_ITEM_VERB_BASE + 1, OLE_ITEM_VERB_BASE));

  DestroyWindow(window);
  // The new window has only the item to build from, so "grown 1" below proves that the verb's
  // change had reached the outline.
  window = Build(form, FALSE);
  HWND pic = OutlCall(outline, ItemWindow, one);
  ASSERT_TRUE(pic);
  ASSERT_EQ(PIC_KIND_OBJECT, SendMessage(pic, PIC_GETKIND, 0, 0));
  char text[100] = {};
  SendMessage(pic, PIC_GETDESCRIPTION, sizeof text, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ("Test Shape, red, grown 1", text);

  ASSERT_TRUE(OleDeleteItemObject(outline));
  EXPECT_EQ(0u, StoredKind(one));
  EXPECT_EQ(PIC_KIND_EMPTY, SendMessage(pic, PIC_GETKIND, 0, 0));
}

TEST_F(OleDesign, AServerThatClosesBeforeReportingLeavesNothingInTheItem) {
  MarkOnly(one);
  ASSERT_TRUE(OleInsertObject(outline, window, "Test Shape"));
  DWORD pending = OleFindPendingOfItem(outline, one);
  // Counted after the insert, so it includes the pending object; one less afterwards means that
  // the object itself was freed.
  int before = tarn::oleobj::object_count();
  KOOMDOOBJECTVERB(pending, 2, TRUE, TRUE, 0, nullptr, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ(before - 1, tarn::oleobj::object_count());
  EXPECT_EQ(0u, StoredKind(one));
  // Deleting an item takes its pending object too.
  ASSERT_TRUE(OleInsertObject(outline, window, "Test Shape"));
  // Nothing is pumped in between, so the object is still pending when it is released.
  OleReleaseItemObject(outline, one);
  EXPECT_FALSE(OleFindPendingOfItem(outline, one));
}

TEST_F(OleDesign, TwoMarkedItemsTakeNoObject) {
  MarkOnly(one);
  // Adds a second mark; MarkOnly would have removed the first.
  OutlSetItemMarked(outline, two, FALSE, 0);
  EXPECT_FALSE(OleItemCanHoldObject(outline));
  EXPECT_FALSE(OleInsertObject(outline, window, "Test Shape"));
  EXPECT_FALSE(OleCanPasteInto(outline, 3));
  MarkOnly(form);
  EXPECT_FALSE(OleItemCanHoldObject(outline)) << "a form holds no object";
}

}  // namespace
