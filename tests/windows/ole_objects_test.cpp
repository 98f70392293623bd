// Objects in picture windows: a new object shown once its server reports,
// verbs and their notices to the parent, stored blocks checked, the edit
// commands and dropped files with a client, pending objects of a window
// that goes, and the object menu entry.
#include "windows/ole_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"
#include "platform/user/test_support.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/library_fixture.h"
#include "windows/apply_pictures.h"
#include "windows/frame_painter.h"
#include "windows/pic_commands.h"
#include "tests/windows/ole_client_fixture.h"

namespace {

using wintest::g_oleClient;

// Shows objects of the test server in picture windows whose parent records its messages. Tests
// insert through the registered client, pump until the server has reported, and read the result
// back with the picture's own messages; Changes counts the notices that reached the parent. The
// byte helpers build a bitmap file image in memory, low byte first, for the cut and paste test.
std::string Put16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Put32(unsigned v) { return Put16(v & 0xFFFF) + Put16(v >> 16); }
// The pixels start at 54, after a file header of 14 bytes and an info header of 40. A row of two
// 24-bit pixels takes 6 bytes and is padded to 8, so two rows make the 16 bytes of data.
std::string Bmp() {
  std::string out = "BM" + Put32(54 + 16) + Put32(0) + Put32(54);
  out += Put32(40) + Put32(2) + Put32(2) + Put16(1) + Put16(24) + Put32(0) + Put32(16) + std::string(16, '\0');
  return out + std::string(16, '\x40');
}

class OlePictures : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    // Has to follow the base SetUp, which clears the host callbacks and would drop the client's
    // slot.
    wintest::RegisterOleTestClient(dir, std::string("Shape=") + TARN_TEST_OLESERVER);
    tarn::user::register_recording_class("Rec");
    parent = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // The clipboard is shared by all tests, so it is emptied before and after each one.
    tarn::user::reset_clipboard();
  }
  void TearDown() override {
    tarn::user::reset_clipboard();
    // The window layer shuts down before the client is unregistered, so pictures can still let go
    // of their objects.
    WindowLibraryTest::TearDown();
    wintest::UnregisterOleTestClient();
    tarn::oleobj::reset_servers();
  }
  // Each picture has id 50 and the same place, so a test with two of them tells them apart by
  // handle.
  HWND Picture() {
    HWND pic = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, parent, 50, WND_CREATE_USER, 10, 10, 120, 60);
    SetWindowLong(pic, 0, FRM_OS_CLICK_FOCUS);
    return pic;
  }
  LRESULT Kind(HWND pic) { return SendMessage(pic, PIC_GETKIND, 0, 0); }
  DWORD Object(HWND pic) { return static_cast<DWORD>(SendMessage(pic, PIC_GETHANDLE, 0, 0)); }
  std::string Description(HWND pic) {
    char text[100] = {};
    SendMessage(pic, PIC_GETDESCRIPTION, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // WM_COMMAND carries the control's window in the low word of lp and the notice code in the high
  // word. The count runs from the start of the test, since nothing here clears the record.
  int Changes(HWND pic) {
    int n = 0;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == parent && r.msg == WM_COMMAND && HIWORD(r.lp) == PIC_NOTIFY_CHANGED && LOWORD(r.lp) == pic) ++n;
    return n;
  }
  std::string Block(HWND pic) {
    // The size is asked first to make the buffer, then the string is cut to the length that the
    // copy returns.
    std::string b(static_cast<size_t>(SendMessage(pic, PIC_GETDATASIZE, 0, 0)), '\0');
    PicDataBuffer buf{0, b.data(), static_cast<DWORD>(b.size())};
    b.resize(static_cast<size_t>(SendMessage(pic, PIC_GETDATA, 0, reinterpret_cast<LPARAM>(&buf))));
    return b;
  }

  tarn_test::ScratchDir dir;
  HWND parent = 0;
};

TEST_F(OlePictures, AnInsertedObjectShowsWhenItsServerReportsAndRunsVerbs) {
  HWND pic = Picture();
  ASSERT_TRUE(OleServerInsert(pic, g_oleClient, "TestShape"));
  EXPECT_NE(PIC_KIND_OBJECT, Kind(pic)) << "pending until the server reports";
  EXPECT_TRUE(OleFindWindowObject(pic, OLE_STATE_PENDING));
  tarn::user::pump_until_idle();
  ASSERT_EQ(PIC_KIND_OBJECT, Kind(pic));
  EXPECT_FALSE(OleFindWindowObject(pic, OLE_STATE_PENDING));
  EXPECT_EQ("Test Shape, red, grown 0", Description(pic));
  EXPECT_EQ(1, Changes(pic));
  EXPECT_TRUE(OleAnyActive(parent, g_oleClient));
  // The second window holds no picture, so the active object under parent must not be counted for
  // it.
  EXPECT_FALSE(OleAnyActive(CreateWindow("Rec", "", WS_OVERLAPPED, 0, 0, 9, 9, 0, 0, 0, nullptr), g_oleClient));

  // Grow: the width follows the object's bounds in pixels.
  const PicContent* c = PicGetContent(static_cast<WORD>(GetWindowWord(pic, 4)));
  // Saved as a number because c is read again after the verb and then shows the new width.
  WORD before = c->width;
  ASSERT_TRUE(SendMessage(pic, PIC_DOVERB, 1, 0));
  // Verb 1 makes the shape half as wide again: a width of 80 becomes 120.
  EXPECT_EQ(before * 3 / 2, c->width);
  EXPECT_EQ("Test Shape, red, grown 1", Description(pic));
  // The insert gave one notice, so the verb must add at least one more.
  EXPECT_GE(Changes(pic), 2);
  EXPECT_FALSE(SendMessage(pic, PIC_DOVERB, 9, 0));
}

TEST_F(OlePictures, StoredBlocksAreCheckedBeforeTheyShow) {
  HWND pic = Picture();
  ASSERT_TRUE(OleServerInsert(pic, g_oleClient, "Test Shape"));
  tarn::user::pump_until_idle();
  // Verb 0 turns the shape green, so the copy shown further down cannot be mistaken for a newly
  // made red one.
  SendMessage(pic, PIC_DOVERB, 0, 0);
  std::string block = Block(pic);
  ASSERT_FALSE(block.empty());

  HWND other = Picture();
  EXPECT_TRUE(PicSetContent(other, PIC_KIND_OBJECT | PIC_FROM_MEMORY, block.data(), DWORD(block.size()), TRUE));
  EXPECT_EQ("Test Shape, green, grown 0", Description(other));
  std::string bad = block;
  bad[bad.size() - 1] = 'X';  // data its server refuses
  EXPECT_FALSE(PicSetContent(other, PIC_KIND_OBJECT | PIC_FROM_MEMORY, bad.data(), DWORD(bad.size()), TRUE));
  // A refused block also removes the green shape that was showing before.
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(other));
  // Ten bytes cut the block short, so it is refused although its contents are good.
  EXPECT_FALSE(PicSetContent(other, PIC_KIND_OBJECT | PIC_FROM_MEMORY, block.data(), 10, TRUE));
}

TEST_F(OlePictures, ACutBitmapLeavesAnObjectOnTheClipboardThatPastesBack) {
  HWND pic = Picture();
  std::string bmp = Bmp();
  // A file image is read within its global block.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bmp.size()));
  // A moveable block has an address only while locked, so it stays locked until the picture has
  // taken the content.
  void* p = GlobalLock(h);
  std::memcpy(p, bmp.data(), bmp.size());
  PicNewContent n{static_cast<WORD>(PIC_KIND_BITMAP | PIC_FROM_MEMORY), p, DWORD(bmp.size())};
  EXPECT_TRUE(SendMessage(pic, PIC_SETCONTENT, 0, reinterpret_cast<LPARAM>(&n)));
  GlobalUnlock(h);
  // The block is gone before the picture is cut, so the picture cannot depend on it any longer.
  GlobalFree(h);
  ASSERT_EQ(PIC_KIND_BITMAP, Kind(pic));
  ASSERT_TRUE(SendMessage(pic, WM_CUT, 0, 0));
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(pic));
  EXPECT_TRUE(KOOMCANPASTEEMBEDDEDOBJECT(0, 0));
  EXPECT_TRUE(SendMessage(pic, PIC_CANDO, PIC_CMD_PASTE, 0));
  ASSERT_TRUE(SendMessage(pic, WM_PASTE, 0, 0));
  EXPECT_EQ(PIC_KIND_OBJECT, Kind(pic));
  // The pasted object comes from a plain bitmap with no server behind it, hence the static type.
  EXPECT_EQ(OLE_TYPE_STATIC, KOOMGETOBJECTTYPE(Object(pic)));
  // Two notices in all for setting, cutting and pasting.
  EXPECT_EQ(2, Changes(pic));
  ASSERT_TRUE(SendMessage(pic, WM_CLEAR, 0, 0));
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(pic));
}

TEST_F(OlePictures, OneDroppedFileIsPackagedAndTwoAreRefused) {
  dir.write("a.txt", "a");
  dir.write("b.txt", "b");
  HWND pic = Picture();
  SendMessage(pic, PIC_SETFIT, PIC_FIT_STRETCH, MAKELPARAM(100, 100));
  DragAcceptFiles(pic, TRUE);
  // The point is in the parent's client area; the picture covers 10 to 130 across and 10 to 70
  // down, so the drop lands in it.
  POINT at{30, 20};
  ClientToScreen(parent, &at);
  // Delivery succeeds even with two files, because the window accepts drops; the refusal shows
  // only in the picture's kind.
  ASSERT_TRUE(tarn::user::deliver_dropped_files({dir / "a.txt", dir / "b.txt"}, at));
  tarn::user::pump_until_idle();
  EXPECT_NE(PIC_KIND_OBJECT, Kind(pic));
  ASSERT_TRUE(tarn::user::deliver_dropped_files({dir / "a.txt"}, at));
  tarn::user::pump_until_idle();
  EXPECT_EQ(PIC_KIND_OBJECT, Kind(pic));
  EXPECT_EQ(OLE_TYPE_PACKAGE, KOOMGETOBJECTTYPE(Object(pic)));
  EXPECT_EQ("a.txt", Description(pic));
}

TEST_F(OlePictures, AWindowThatGoesTakesItsPendingObjectsAlong) {
  HWND pic = Picture();
  ASSERT_TRUE(OleServerInsert(pic, g_oleClient, "Test Shape"));
  // Taken without pumping, so the object is still pending when its window is destroyed.
  int before = tarn::oleobj::object_count();
  DestroyWindow(pic);
  EXPECT_EQ(before - 1, tarn::oleobj::object_count());
  tarn::user::pump_until_idle();  // its posted report finds nothing
}

TEST_F(OlePictures, TheObjectMenuEntryFollowsTheFocusPicture) {
  char text[40];
  EXPECT_GT(OleObjectMenuText(parent, text, sizeof text), 0);
  EXPECT_STREQ("&Object", text);
  // The focus must be a control of a form.
  HWND form = Form();
  HWND pic = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, form, 51, WND_CREATE_USER, 10, 10, 120, 60);
  SetWindowLong(pic, 0, FRM_OS_CLICK_FOCUS);
  OleServerInsert(pic, g_oleClient, "Test Shape");
  tarn::user::pump_until_idle();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, "Object");
  SetFocus(pic);
  // The menu's entry 0 gets its text from the object in the focus picture, so the focus must be
  // set before this call.
  ASSERT_TRUE(OleSetObjectMenuState(menu, 0, OLE_MENU_VERB_BASE, OLE_MENU_VERB_LAST));
  GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("Test Shape &Object", text);
  // The verb is the distance from the base, here 1, which grows the shape.
  EXPECT_TRUE(OleMenuVerb(OLE_MENU_VERB_BASE + 1, OLE_MENU_VERB_BASE));
  EXPECT_EQ("Test Shape, red, grown 1", Description(pic));
  DestroyMenu(menu);
}

}  // namespace
