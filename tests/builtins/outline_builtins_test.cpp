// The outline built-ins on outlines loaded beside the current one.
#include "builtins/outline_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "builtins/contract.h"
#include "model/app_record.h"
#include "engine/arrays.h"
#include "model/files/app_info.h"
#include "model/item_nav.h"
#include "model/string_handles.h"
#include "platform/numlib/number.h"
#include "tests/model/files/outline_listing.h"
#include "tests/model/support/model_world.h"
#include "tests/platform/kernel/scratch_dir.h"

namespace {

// Tests loading, walking, editing, saving and copying program outlines through the TevOutline
// functions, with kApp as the sample that is written to a scratch file before each test. Load
// gives an outline number, At turns child positions into an item handle, and both go to the calls
// under test. In kApp the number after .head is the depth of an item and the plus sign marks one
// that has children, so the expected texts, levels and neighbours can be read off it. Changing a
// line there can shift the paths and counts in the tests.
const char kApp[] =
    ".head 0 +  Application Description: Tool target\r\n"
    ".head 1 -  Outline Version - 4.0.22\r\n"
    ".head 1 +  Global Declarations\r\n"
    ".head 2 +  Variables\r\n"
    ".head 3 -  Number: nCount\r\n"
    ".head 3 -  String: sName\r\n"
    ".head 3 -  String: sOther\r\n"
    ".head 2 -  Internal Functions\r\n"
    ".head 2 +  Application Actions\r\n"
    ".head 3 +  On TVM_AppStartup\r\n"
    ".head 4 -  Set nCount = 1\r\n";

class OutlineBuiltinsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    dir.write("target.apt", kApp);
    path = dir / "target.apt";
  }
  void TearDown() override {
    HstrFreeSegments();
    ModelTest::TearDown();
  }
  // Each call loads the file anew as a separate outline. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value, so a test goes on after a failed load.
  LONG Load() {
    LONG o = TevOutlineLoad(path.c_str());
    EXPECT_GT(o, 0);
    return o;
  }
  // The item of the path of child numbers from the root.
  static LONG At(LONG o, std::initializer_list<int> steps) {
    // Positions count from 0. For {0, 1, 0} the walk goes to the application, its second child
    // Global Declarations, then that item's first child Variables. When the siblings run out, the
    // handle becomes 0 and the stepping stops.
    LONG h = TevOutlineTop(o, 0);
    for (int n : steps) {
      h = TevOutlineFirstChild(o, h);
      while (h && n--) h = TevOutlineNextSibling(o, h);
    }
    return h;
  }
  static std::string Text(LONG o, LONG item) {
    HSTRING s = 0;
    // A marker for a refused item, so that it is not confused with an item whose text is empty.
    if (!TevOutlineItemText(o, item, FALSE, &s)) return "<none>";
    DWORD len = 0;
    LPSTR p = HstrLock(s, &len);
    std::string out = p ? p : "";
    HstrRelease(s);
    return out;
  }
  static std::string Title(LONG type) {
    HSTRING s = 0;
    EXPECT_TRUE(TevOutlineItemTitle(type, &s));
    DWORD len = 0;
    LPSTR p = HstrLock(s, &len);
    std::string out = p ? p : "";
    HstrRelease(s);
    return out;
  }
  tarn_test::ScratchDir dir;
  std::string path;
};

TEST_F(OutlineBuiltinsTest, LoadsBesideTheCurrentOutlineAndWalksIt) {
  // Another outline is current during the load, to show that loading neither reuses nor replaces
  // it.
  WORD mine = OutlCreate(0, TRUE, FALSE);
  OutlMakeCurrent(mine);
  LONG o = Load();
  EXPECT_NE(o, mine);
  EXPECT_EQ(TevOutlineCurrent(), mine);

  LONG app = At(o, {0});
  EXPECT_EQ(TevOutlineItemType(o, app), 29);
  EXPECT_EQ(Text(o, app), "Tool target");
  LONG vars = At(o, {0, 1, 0});
  EXPECT_EQ(TevOutlineParent(o, vars), At(o, {0, 1}));
  LONG first = TevOutlineFirstChild(o, vars), last = TevOutlineLastChild(o, vars);
  EXPECT_EQ(Text(o, first), "nCount");
  EXPECT_EQ(Text(o, last), "sOther");
  EXPECT_EQ(TevOutlinePreviousSibling(o, last), TevOutlineNextSibling(o, first));
  EXPECT_EQ(TevOutlineItemLevel(o, first) - TevOutlineItemLevel(o, app), 3);
  // TRUE searches below the direct children too, and the first item of type 206 in outline order
  // is sName, as nCount is a Number. FALSE looks at direct children only, where there is none.
  EXPECT_EQ(TevOutlineChildOfType(o, app, 206, TRUE), TevOutlineNextSibling(o, first));
  EXPECT_EQ(TevOutlineChildOfType(o, app, 206, FALSE), 0);
  // Outline order reaches the statement at the end.
  LONG line = app, seen = 0, lastLine = 0;
  while ((line = TevOutlineNextLine(o, line)) != 0) lastLine = line, ++seen;
  EXPECT_EQ(Text(o, lastLine), "nCount = 1");
  // Ten lines follow the application line in kApp, so nine is a lower bound, not an exact count.
  EXPECT_GE(seen, 9);
  // The current outline is back after every call.
  EXPECT_EQ(OutlCurrentIndex(), mine);
}

TEST_F(OutlineBuiltinsTest, NullAndForeignHandlesAnswerNothing) {
  LONG o = Load();
  LONG vars = At(o, {0, 1, 0});
  const LONG bogus[] = {0, 0x7FFF0001, static_cast<LONG>(0xDEAD0004)};
  for (LONG item : bogus) {
    SCOPED_TRACE(item);
    EXPECT_EQ(TevOutlineParent(o, item), 0);
    EXPECT_EQ(TevOutlineItemType(o, item), 0);
    EXPECT_FALSE(TevOutlineIsItemMarked(o, item));
    EXPECT_EQ(TevOutlineGetItemFlags(o, item), 0);
    EXPECT_EQ(TevOutlineInsertItem(o, item, 0, 206), 0);
    EXPECT_FALSE(TevOutlineDeleteItem(o, item));
    EXPECT_EQ(Text(o, item), "<none>");
  }
  for (LONG outline : {0L, 9999L, -4L}) {
    SCOPED_TRACE(outline);
    EXPECT_EQ(TevOutlineTop(outline, 0), 0);
    EXPECT_EQ(TevOutlineFirstChild(outline, vars), 0);
    EXPECT_FALSE(TevOutlineSave(outline, (dir / "x.app").c_str()));
    EXPECT_FALSE(TevOutlineUnload(outline));
  }
  EXPECT_EQ(TevOutlineLoad((dir / "missing.apt").c_str()), 0);
  dir.write("junk.apt", "no outline here\r\n");
  EXPECT_EQ(TevOutlineLoad((dir / "junk.apt").c_str()), 0);
}

TEST_F(OutlineBuiltinsTest, InsertsSetsAndDeletesItems) {
  LONG o = Load();
  LONG vars = At(o, {0, 1, 0});
  LONG first = TevOutlineFirstChild(o, vars);
  // The third argument is the sibling to stand behind, so the new item comes between nCount and
  // sName.
  LONG made = TevOutlineInsertItem(o, vars, first, 206);
  ASSERT_NE(made, 0);
  EXPECT_EQ(TevOutlineNextSibling(o, first), made);
  EXPECT_TRUE(TevOutlineSetData(o, made, "sMade", 0));
  EXPECT_EQ(Text(o, made), "sMade");
  // Behind an item of another parent nothing is made.
  EXPECT_EQ(TevOutlineInsertItem(o, vars, At(o, {0}), 206), 0);
  EXPECT_TRUE(TevOutlineDeleteItem(o, made));
  EXPECT_EQ(Text(o, TevOutlineNextSibling(o, first)), "sName");
  // The root stays.
  EXPECT_FALSE(TevOutlineDeleteItem(o, TevOutlineTop(o, 0)));
}

TEST_F(OutlineBuiltinsTest, ApplicationFlagsBreakpointsAndLikeItems) {
  LONG o = Load();
  LONG vars = At(o, {0, 1, 0});
  LONG a = TevOutlineFirstChild(o, vars), b = TevOutlineNextSibling(o, a), c = TevOutlineNextSibling(o, b);
  EXPECT_TRUE(TevOutlineSetItemFlags(o, b, 1, TRUE));
  EXPECT_TRUE(TevOutlineSetItemFlags(o, c, 3, TRUE));
  // c had 3; clearing 1 leaves 2, so flags are changed bit by bit.
  EXPECT_TRUE(TevOutlineSetItemFlags(o, c, 1, FALSE));
  EXPECT_EQ(TevOutlineGetItemFlags(o, a), 0);
  EXPECT_EQ(TevOutlineGetItemFlags(o, b), 1);
  EXPECT_EQ(TevOutlineGetItemFlags(o, c), 2);

  // start is the item to search behind, with 0 meaning from the first child; on holds flags an
  // item must have, off flags it must not have. For {a, "", 0, 1} the next item b has flag 1 and
  // is passed over, so c with flag 2 is the answer.
  struct Case {
    LONG start;
    const char* text;
    LONG on, off, want;
  } cases[] = {
      {0, "", 0, 0, a},         // no text, no flags: the first candidate
      {0, "", 1, 0, b},         // the first sibling with flag 1
      {0, "", 2, 0, c},
      {0, "", 0, 1, a},
      {a, "", 0, 1, c},         // after the start, flag 1 rejected
      {0, "Oth", 0, 0, c},      // a part of the display text
      {0, "Name", 1, 0, b},
      {0, "Name", 2, 0, 0},
      {c, "", 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.text) + " from " + std::to_string(k.start));
    EXPECT_EQ(TevOutlineNextLikeItem(o, vars, k.start, k.text, k.on, k.off), k.want);
  }

  EXPECT_FALSE(TevOutlineIsBreak(o, a));
  EXPECT_TRUE(TevOutlineSetBreak(o, a, TRUE));
  EXPECT_TRUE(TevOutlineIsBreak(o, a));
  EXPECT_EQ(TevOutlineGetItemFlags(o, a), 0);
  TevOutlineSetBreak(o, a, FALSE);
  EXPECT_FALSE(TevOutlineIsBreak(o, a));
}

TEST_F(OutlineBuiltinsTest, TitlesOfItemTypes) {
  EXPECT_EQ(Title(0), "");
  EXPECT_EQ(Title(456), "");
  EXPECT_EQ(Title(-3), "");
  EXPECT_FALSE(Title(29).empty());
  HSTRING x = TevOutlineItemTitleX(29);
  DWORD len = 0;
  EXPECT_EQ(std::string(HstrLock(x, &len)), Title(29));
  HstrRelease(x);
}

TEST_F(OutlineBuiltinsTest, SavedOutlinesLoadAgainInBothForms) {
  LONG o = Load();
  std::string binary = dir / "saved.app", text = dir / "saved.apt";
  EXPECT_TRUE(TevOutlineSave(o, binary.c_str()));
  EXPECT_TRUE(TevOutlineSaveAsText(o, text.c_str(), 0));
  // Listing takes no outline and reads the current one, so o is made current first. want comes
  // from the outline in memory, and both saved files must reproduce it.
  OutlMakeCurrent(static_cast<WORD>(o));
  std::string want = modeltest::Listing();

  // The values checked below start out wrong, so an output that the call never writes fails the
  // test.
  LONG recognised = 0, header = 0, runOnly = 1, preamble = 1, current = 0, version = 0;
  ASSERT_TRUE(TevOutlineInfo(binary.c_str(), &recognised, &header, &runOnly, &preamble, &current, &version));
  EXPECT_EQ(recognised, 1);
  EXPECT_EQ(header, 1);
  EXPECT_EQ(runOnly, 0);
  EXPECT_EQ(current, 1);
  EXPECT_GT(version, 0);
  EXPECT_FALSE(TevOutlineInfo((dir / "none.app").c_str(), &recognised, &header, &runOnly, &preamble, &current,
                              &version));

  for (const std::string& file : {binary, text}) {
    SCOPED_TRACE(file);
    LONG again = TevOutlineLoad(file.c_str());
    ASSERT_GT(again, 0);
    OutlMakeCurrent(static_cast<WORD>(again));
    EXPECT_EQ(modeltest::Listing(), want);
    // Unloading the current outline is refused, so it has to stop being current first.
    OutlMakeCurrent(0);
    EXPECT_TRUE(TevOutlineUnload(again));
    EXPECT_FALSE(OutlIsOpen(static_cast<WORD>(again)));
  }
}

TEST_F(OutlineBuiltinsTest, UnloadKeepsTheOutlinesInUse) {
  LONG o = Load();
  OutlMakeCurrent(static_cast<WORD>(o));
  EXPECT_FALSE(TevOutlineUnload(o));  // current
  OutlMakeCurrent(0);
  // The application record is allocated before its outline is set, and that outline has to be set
  // back to 0 before the unload can succeed.
  ASSERT_TRUE(RunAllocAppRecord());
  OutlSetApplicationOutline(static_cast<WORD>(o));
  EXPECT_FALSE(TevOutlineUnload(o));  // the running application's
  OutlSetApplicationOutline(0);
  EXPECT_TRUE(TevOutlineUnload(o));
  RunFreeAppRecord();
  EXPECT_FALSE(TevOutlineUnload(o));
}

TEST_F(OutlineBuiltinsTest, CopiesAnItemIntoAnotherOutline) {
  // The same file loaded twice gives two outlines; src is a handle of the first, while the parent
  // and the place behind which the copy goes belong to the second.
  LONG from = Load(), to = Load();
  LONG src = TevOutlineNextSibling(from, TevOutlineFirstChild(from, At(from, {0, 1, 0})));
  LONG dstVars = At(to, {0, 1, 0});
  LONG copy = TevOutlineCopyItem(from, src, to, dstVars, TevOutlineLastChild(to, dstVars), FALSE, FALSE);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(Text(to, copy), "sName");
  EXPECT_EQ(TevOutlineLastChild(to, dstVars), copy);
  EXPECT_EQ(TevOutlineCopyItem(from, 0, to, dstVars, 0, FALSE, FALSE), 0);
  // A place behind an item of another parent is refused.
  EXPECT_EQ(TevOutlineCopyItem(from, src, to, dstVars, At(to, {0}), FALSE, FALSE), 0);
}

TEST_F(OutlineBuiltinsTest, RecordsOfADataKindAndTheAttributeList) {
  LONG o = Load();
  LONG item = TevOutlineFirstChild(o, At(o, {0, 1, 0}));
  LONG value = 0;
  EXPECT_FALSE(TevOutlineGetDTData(o, item, 0x55, &value));
  // A negative value too large for 16 bits, which shows that the whole signed LONG comes back.
  EXPECT_TRUE(TevOutlineSetDTData(o, item, 0x55, -123456));
  EXPECT_TRUE(TevOutlineGetDTData(o, item, 0x55, &value));
  EXPECT_EQ(value, -123456);
  EXPECT_FALSE(TevOutlineSetDTData(o, item, 0x1FF, 1));

  // A form keeps attribute fields; the list lands in a Number array.
  LONG form = TevOutlineInsertItem(o, At(o, {0}), 0, 1);
  ASSERT_NE(form, 0);
  // The count must exceed 2 and the upper bound must reach count - 1, so for three attributes the
  // array has to run to 2 at least, past the 1 it is made with.
  WORD numbers = ArrCreate(13, 0, 1, ARR_NUMBER, 0);
  WORD strings = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  LONG count = TevOutlineGetAttributes(o, form, numbers);
  EXPECT_GT(count, 2);
  LONG upper = 0;
  ArrGetInfo(numbers, nullptr, nullptr, nullptr, &upper);
  EXPECT_GE(upper, count - 1);
  NUMBER n{};
  WORD len = sizeof n.b;
  EXPECT_TRUE(ArrGetElement(&len, n.b, 0, numbers));
  int32_t first = 0;
  NumToLong(&n, &first);
  EXPECT_GT(first, 0);
  // The form has attributes, but a String array cannot take them, so the count is 0.
  EXPECT_EQ(TevOutlineGetAttributes(o, form, strings), 0);
  ArrFree(numbers);
  ArrFree(strings);
}

}  // namespace
