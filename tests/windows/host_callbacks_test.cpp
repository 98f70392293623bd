/*
 * Exercises the host callback slots when they are refused, empty or filled. Functions go in with
 * WndSetHostCallback and are reached through the WndHost wrappers, so a wrapper's slot and its
 * fallback are tested together. Other tests cover item queries answered from the window itself,
 * the bounds of text truncation, and a filter that stops a window during its creation.
 */
#include "windows/host_callbacks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/windows/library_fixture.h"
#include "platform/kernel/global_memory.h"
#include "windows/containers.h"

namespace {

using HostCallbacks = WindowLibraryTest;

LONG Answer7(HWND) { return 7; }

TEST_F(HostCallbacks, ReservedAndOutOfRangeSlotsAreNotStored) {
  for (WORD slot : {8, 29, 35, 48, 200}) {
    WndSetHostCallback(slot, Answer7);
    EXPECT_EQ(nullptr, WndGetHostCallback(slot)) << slot;
  }
  // Slot 43 does take a function: the 7 from Answer7 comes back through WndHostOutlineOfWindow.
  WndSetHostCallback(43, Answer7);
  EXPECT_EQ(7, WndHostOutlineOfWindow(0));
}

TEST_F(HostCallbacks, EverySlotAnswersItsDefaultWhenEmpty) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  // 99 is a marker that the empty filters must leave as it is.
  LRESULT result = 99;
  EXPECT_FALSE(WndHostPreFilter(&result, form, WM_USER, 0, 0));
  EXPECT_FALSE(WndHostPostFilter(&result, form, WM_USER, 0, 0));
  EXPECT_FALSE(WndHostMdiClientFilter(&result, form, WM_USER, 0, 0));
  EXPECT_EQ(99, result);
  EXPECT_TRUE(WndHostValidateField(field, form, 0));
  EXPECT_TRUE(WndHostEndLineEdit());
  EXPECT_EQ(0, WndHostFormChanged(form));
  SetWindowText(field, "abc");
  EXPECT_EQ(3, WndSendItemMessage(field, WM_GETTEXTLENGTH, 0, 0));
  WORD pages = 9, width = 9, height = 9;
  WndHostFormExtent(form, &pages, &width, &height);
  EXPECT_EQ(1, pages);
  EXPECT_EQ(0, width + height);
  EXPECT_EQ(LoadIcon(0, IDI_APPLICATION), WndHostItemIcon(form));
  EXPECT_TRUE(WndHostHandleVisible(field));
  for (WORD code = 1; code <= 9; ++code) EXPECT_TRUE(WndHostDesignPermission(field, code));
  char dev[80], drv[80], port[80];
  EXPECT_FALSE(WndHostDefaultPrinter(dev, drv, port));
  EXPECT_EQ(0, WndHostOutlineOfWindow(form));
  DWORD t, b;
  EXPECT_FALSE(WndHostTypeColours(0, 4, &t, &b));
  char face[32];
  WORD size, enh;
  EXPECT_FALSE(WndHostTypeFont(0, 4, face, &size, &enh));
  WORD answer = 0;
  EXPECT_FALSE(WndHostToolQuery(4, 0, 1, 2, &answer));
  EXPECT_EQ(0, WndHostOleClient(form));
  EXPECT_EQ(0, WndCallHost(form, 4, 0, 0, 0, 0));
  EXPECT_EQ(0, WndItemEvent(field, 1, 0, 0));
  HGLOBAL g = WndGlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_NE(0, g);
  GlobalFree(g);
}

TEST_F(HostCallbacks, ItemQueryWithoutAHostAnswersFromTheWindow) {
  HWND form = Form();
  HWND field = Control(form, "Tarn:Text", 4);
  HWND multi = Control(form, "Tarn:Multi", 5, WS_CHILD | WS_VISIBLE, 101);
  WndSetPropWordAt(field, WND_EXT_FIELD_STATE, 0x55);
  EXPECT_EQ(0x55, WndItemQuery(field, 2));
  // A stored 0xFFFF counts as no limit: the query then answers 100 for Tarn:Text and 1000 for
  // Tarn:Multi, while a stored 40 comes back unchanged.
  WndSetPropWordAt(field, WND_EXT_MAX_LENGTH, static_cast<WORD>(-1));
  WndSetPropWordAt(multi, WND_EXT_MAX_LENGTH, static_cast<WORD>(-1));
  EXPECT_EQ(100, WndItemQuery(field, 3));
  EXPECT_EQ(1000, WndItemQuery(multi, 3));
  WndSetPropWordAt(field, WND_EXT_MAX_LENGTH, 40);
  EXPECT_EQ(40, WndItemQuery(field, 3));
  EXPECT_EQ(0, WndItemQuery(field, 4));
}

TEST_F(HostCallbacks, TruncationNeverWritesOutsideTheBuffer) {
  char buf[8] = "abcdefg";
  // A size of 0 leaves no room even for the terminator, so nothing may change; a size of 4 keeps
  // three characters and the terminator.
  WndHostTruncateText(buf + 2, 0);
  EXPECT_STREQ("abcdefg", buf);
  WndHostTruncateText(buf, 4);
  EXPECT_STREQ("abc", buf);
}

// Claims WM_NCCREATE by returning TRUE with a result of 0, which makes the window creation fail;
// other messages pass on.
BOOL RefuseCreation(LRESULT* result, HWND, UINT message, WPARAM, LPARAM) {
  if (message != WM_NCCREATE) return FALSE;
  *result = 0;
  return TRUE;
}

TEST_F(HostCallbacks, APreFilterThatRefusesCreationLeavesNoBlock) {
  WndSetHostCallback(0, RefuseCreation);
  EXPECT_EQ(0, Form());
  EXPECT_EQ(0u, WndPropHeapCount());
}

}  // namespace
