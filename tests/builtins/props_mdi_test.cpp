// Named properties kept with windows' items, and the arrangement of an MDI
// window's children, over an application's windows made from its items.
#include <gtest/gtest.h>

#include <string>

#include "builtins/contract.h"
#include "builtins/mdi_builtins.h"
#include "builtins/props_builtins.h"
#include "builtins/string_buffers.h"
#include "builtins/window_family.h"
#include "model/run_state.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/string_handles.h"
#include "model/window_maps.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "tests/windows/app_fixture.h"

namespace {

constexpr WORD kSet = 616, kGet = 617;

std::string Str(HSTRING h) {
  DWORD n = 0;
  LPSTR p = h ? HstrLock(h, &n) : nullptr;
  std::string s = p && n ? std::string(p) : std::string();
  if (h) HstrUnlock(h);
  return s;
}

class PropsMdiTest : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    wintest::AppWindowsTest::SetUp();
    Open("tests/builtins/apps/props_mdi.apt");
    field = Find("Data Field:", "dfName");
    ASSERT_TRUE(field);
  }
  void TearDown() override {
    RunState = RunStateRecord{};
    wintest::AppWindowsTest::TearDown();
    HstrFreeSegments();
  }
  static BOOL Set(HWND w, const char* name, const char* value) {
    return LibCallBuiltin<BOOL, HWND, LPCSTR, LPCSTR>(kSet, w, name, value);
  }
  static std::string Get(HWND w, const char* name, BOOL* found) {
    HSTRING s = 0;
    LibStrSetText(&s, "before", 0);
    *found = LibCallBuiltin<BOOL, HWND, LPCSTR, HSTRING*>(kGet, w, name, &s);
    std::string text = Str(s);
    HstrRelease(s);
    return text;
  }
  // The item's record as stored, with its size record.
  std::string Record(WORD* size) {
    *size = 0;
    ItemGetAttrDefault(field, kOwnTypeProperty, DK_CLASSPROPSSIZE, size);
    WORD n = 0;
    const BYTE* data = ItemFindAttr(field, DK_CLASSPROPS, &n);
    return data ? std::string(reinterpret_cast<const char*>(data), n) : std::string();
  }
  HWND DesignField() {
    Build(Find("Form Window:", "frmProps"), FALSE);
    return ItemWindow(field);
  }
  HITEM field = 0;
};

// Each name keeps one entry, whatever the case of its letters; a value
// keeps every colon after the first; the size record counts every byte.
TEST_F(PropsMdiTest, PropertiesAreKeptWithTheItem) {
  HWND w = DesignField();
  ASSERT_TRUE(w);
  BOOL found = TRUE;
  EXPECT_EQ(Get(w, "color", &found), "");
  EXPECT_FALSE(found) << "no record yet: empty and FALSE";
  ASSERT_TRUE(Set(w, "Color", "red"));
  ASSERT_TRUE(Set(w, "note", "a:b:c"));
  ASSERT_TRUE(Set(w, "COLOR", "blue"));
  EXPECT_EQ(Get(w, "color", &found), "blue");
  EXPECT_TRUE(found);
  EXPECT_EQ(Get(w, "Note", &found), "a:b:c");
  EXPECT_EQ(Get(w, "size", &found), "");
  EXPECT_FALSE(found);
  WORD size = 0;
  std::string record = Record(&size);
  EXPECT_EQ(size, record.size());
  std::string a = std::string("Color:blue") + '\0' + "note:a:b:c" + '\0';
  std::string b = std::string("note:a:b:c") + '\0' + "Color:blue" + '\0';
  EXPECT_TRUE(record == a || record == b) << "one entry per name";
  EXPECT_TRUE(Set(w, "empty", ""));
  EXPECT_EQ(Get(w, "EMPTY", &found), "");
  EXPECT_TRUE(found);
}

// Only design mode changes properties; the running application reads them.
TEST_F(PropsMdiTest, TheRunningApplicationOnlyReads) {
  HWND design = DesignField();
  ASSERT_TRUE(Set(design, "mode", "design"));
  HWND form = Build(Find("Form Window:", "frmProps"), TRUE);
  HWND run = 0;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ItemOfWindow(c) == field) run = c;
  ASSERT_TRUE(run);
  RunState.running = TRUE;
  EXPECT_FALSE(Set(run, "mode", "run"));
  EXPECT_FALSE(Set(0, "mode", "run")) << "no window";
  BOOL found = FALSE;
  EXPECT_EQ(Get(run, "mode", &found), "design");
  EXPECT_TRUE(found);
}

// Names must be given, hold no colon and stay short; values are bounded;
// a record whose size record claims more than is stored is read only as
// far as it goes.
TEST_F(PropsMdiTest, NamesValuesAndDamagedRecordsAreChecked) {
  HWND w = DesignField();
  std::string longName(kPropNameMax + 1, 'n'), longValue(kPropValueMax + 1, 'v');
  for (const char* name : {"", "a:b", longName.c_str()}) EXPECT_FALSE(Set(w, name, "x")) << name;
  EXPECT_FALSE(Set(w, nullptr, "x"));
  EXPECT_FALSE(Set(w, "big", longValue.c_str()));
  EXPECT_TRUE(Set(w, std::string(kPropNameMax, 'n').c_str(), std::string(kPropValueMax, 'v').c_str()));
  WORD size = 0;
  EXPECT_EQ(Record(&size).size(), kPropNameMax + kPropValueMax + 2);

  // A damaged record: its size says 600, five bytes are stored, no zero.
  ASSERT_TRUE(ItemStoreAttr(field, DK_CLASSPROPS, "k:val", 5));
  WORD claimed = 600;
  ASSERT_TRUE(ItemSetAttr(field, kOwnTypeProperty, DK_CLASSPROPSSIZE, &claimed, 2));
  BOOL found = FALSE;
  EXPECT_EQ(Get(w, "k", &found), "val");
  EXPECT_TRUE(found);
  EXPECT_TRUE(Set(w, "k", "new"));
  EXPECT_EQ(Record(&size), std::string("k:new") + '\0');
  EXPECT_EQ(size, 6);
}

// A list whose item asks for a horizontal scroll bar widens its extent to
// its widest line; a list box item without one keeps it.
TEST_F(PropsMdiTest, AddedLinesWidenAHorizontallyScrolledList) {
  RunState.running = TRUE;
  HWND form = Build(Find("Form Window:", "frmProps"), TRUE);
  HWND plain = ItemWindow(Find("List Box:", "lbItems"));
  // A list box of the layer's class standing for the custom control's item.
  HWND wide = Make("Tarn:ListBox", 14, WS_CHILD | WS_VISIBLE, form, 300);
  WndSetPropLongAt(wide, 0, Find("Custom Control:", "ccWide"));
  ASSERT_TRUE(wide && plain);
  for (HWND list : {wide, plain}) {
    for (const char* line : {"short", "a much longer line than the first", "mid"})
      EXPECT_GE((LibCallBuiltin<LONG, HWND, LPCSTR>(58, list, line)), 0);
  }
  LONG extent = static_cast<LONG>(SendMessage(wide, LB_GETHORIZONTALEXTENT, 0, 0));
  HDC dc = GetDC(wide);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(SendMessage(wide, WM_GETFONT, 0, 0)));
  LONG longest = LOWORD(GetTextExtent(dc, "a much longer line than the first", 33));
  SelectObject(dc, old);
  ReleaseDC(wide, dc);
  EXPECT_GT(longest, 0);
  EXPECT_EQ(extent, longest);
  EXPECT_EQ(SendMessage(plain, LB_GETHORIZONTALEXTENT, 0, 0), 0);
}

// Tiling, cascading and arranging reach the MDI client of an MDI window
// only.
TEST_F(PropsMdiTest, MdiChildrenAreArranged) {
  RunState.running = TRUE;
  HWND mdi = Build(Find("MDI Window:", "mdiMain"), TRUE);
  ASSERT_TRUE(mdi);
  HWND client = GetDlgItem(mdi, 0x7FF0);
  std::vector<HWND> children;
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (Class(c) == "Tarn:Form") children.push_back(c);
  ASSERT_EQ(children.size(), 2u);
  HSTRING title = 0;
  EXPECT_EQ(TevGetWindowText(children[0], &title, 20), 3) << "an MDI child reads as a frame";
  HstrRelease(title);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(514, mdi, TRUE)));
  RECT a = ChildRect(children[0]), b = ChildRect(children[1]);
  EXPECT_EQ(a.top, b.top) << "side by side";
  EXPECT_NE(a.left, b.left);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(514, mdi, FALSE)));
  a = ChildRect(children[0]), b = ChildRect(children[1]);
  EXPECT_EQ(a.left, b.left) << "one above the other";
  EXPECT_NE(a.top, b.top);
  ASSERT_TRUE(LibCallBuiltin<BOOL>(516, mdi));
  a = ChildRect(children[0]), b = ChildRect(children[1]);
  EXPECT_NE(a.left, b.left);
  EXPECT_NE(a.top, b.top);
  ShowWindow(children[0], SW_MINIMIZE);
  EXPECT_TRUE(LibCallBuiltin<BOOL>(515, mdi));
  EXPECT_TRUE(IsIconic(children[0]));

  HWND form = children[1];
  for (WORD n : {515, 516}) EXPECT_FALSE(LibCallBuiltin<BOOL>(n, form)) << n;
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, BOOL>(514, form, TRUE)));
  EXPECT_FALSE(LibCallBuiltin<BOOL>(516, HWND(0)));
}

}  // namespace
