#include "model/display_lines.h"

#include <gtest/gtest.h>

#include "model/item_common.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "support/model2_lines.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using modeltest::AppendChild;
using modeltest::AppendInOwnSegment;
using modeltest::CheckDisplay;

namespace {

// root
//   app                 own segment
//     globals
//       g1, g2, g3
//     form              own segment
//       desc
//       contents
//         field1, field2
//     version           never a line
//     hidden            hidden flag
//       h1
//   remark
class DisplayLinesTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    app = AppendInOwnSegment(root, itype::Application);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
    globals = AppendChild(app, itype::Globals);
    g1 = AppendChild(globals, itype::Remark);
    g2 = AppendChild(globals, itype::Remark);
    g3 = AppendChild(globals, itype::Remark);
    form = AppendInOwnSegment(app, itype::FormWindow);
    desc = AppendChild(form, itype::Description);
    contents = AppendChild(form, itype::FormContents);
    field1 = AppendChild(contents, itype::Field);
    field2 = AppendChild(contents, itype::Field);
    version = AppendChild(app, itype::Version);
    hidden = AppendChild(app, itype::Remark);
    ItemPtr(hidden)[irec::Flags1] |= irec::f1Hidden;
    h1 = AppendChild(hidden, itype::Remark);
    remark = AppendChild(root, itype::Remark);
  }
  HITEM root, app, globals, g1, g2, g3, form, desc, contents, field1, field2, version, hidden, h1, remark;
};

TEST_F(DisplayLinesTest, LineRule) {
  HITEM defaults = AppendChild(app, itype::DefaultClasses);
  HITEM entry = AppendChild(defaults, itype::Remark);
  HITEM spin = AppendChild(app, itype::SpinFieldDefs);
  struct Case {
    HITEM h;
    BOOL line;
  } cases[] = {{remark, TRUE}, {form, TRUE}, {version, FALSE}, {hidden, FALSE}, {h1, TRUE},
               {defaults, FALSE}, {entry, FALSE}, {spin, FALSE}, {0, FALSE}};
  for (auto& c : cases) EXPECT_EQ(c.line, ItemIsLine(c.h)) << c.h;
}

TEST_F(DisplayLinesTest, RecountModesAgainstBruteForce) {
  // Everything starts collapsed: only the root's own count is kept.
  CheckDisplay(root);
  EXPECT_EQ(0, ItemRecountLines(root, kLinesExpandOne) - 2);
  EXPECT_EQ(2, ItemSubtreeLines(root));
  CheckDisplay(root);

  // A collapsed item with three line children: expanding one level adds 3
  // to it and to every ancestor.
  ItemRecountLines(app, kLinesExpandOne);
  LONG rootBefore = ItemSubtreeLines(root), appBefore = ItemSubtreeLines(app);
  EXPECT_EQ(0, ItemSubtreeLines(globals));
  EXPECT_EQ(3, ItemRecountLines(globals, kLinesExpandOne));
  EXPECT_EQ(3, ItemSubtreeLines(globals));
  EXPECT_EQ(appBefore + 3, ItemSubtreeLines(app));
  EXPECT_EQ(rootBefore + 3, ItemSubtreeLines(root));
  CheckDisplay(root);

  struct Step {
    HITEM* h;
    int mode;
    LONG rootLines;  // shown lines afterwards
  } steps[] = {
      {&root, kLinesExpandAll, 11},   // app, globals, g1-3, form, desc, contents, f1, f2, remark
      {&form, kLinesCollapse, 7},
      {&form, kLinesExpandOne, 9},    // desc and contents, contents collapsed
      {&contents, kLinesExpandAll, 11},
      {&app, kLinesCollapse, 2},
      {&app, kLinesExpandOne, 4},     // app, globals, form, remark
      {&root, kLinesCollapse, 0},
      {&root, kLinesExpandAll, 11},
  };
  for (auto& s : steps) {
    ItemRecountLines(*s.h, s.mode);
    EXPECT_EQ(s.rootLines, ItemSubtreeLines(root)) << "mode " << s.mode << " on " << *s.h;
    CheckDisplay(root);
  }
  // A hidden item's children stay out of every count.
  EXPECT_EQ(0, ItemSubtreeLines(hidden));
}

TEST_F(DisplayLinesTest, OwnLinesReachOnlyAncestorsThatShowThem) {
  ItemRecountLines(root, kLinesExpandAll);
  ItemRecountLines(form, kLinesCollapse);
  LONG total = ItemSubtreeLines(root);
  struct Case {
    HITEM* h;
    int lines;
    LONG rootAfter;
  } cases[] = {
      {&g2, 3, total + 2},      // shown: every ancestor grows
      {&field1, 4, total + 2},  // inside the collapsed form: nothing above changes
      {&h1, 5, total + 2},      // below a hidden item
      {&hidden, 6, total + 2},  // a hidden item itself
      {&version, 2, total + 2},
      {&g2, 0, total - 1},
  };
  for (auto& c : cases) {
    EXPECT_TRUE(ItemSetOwnLines(*c.h, c.lines));
    EXPECT_EQ(c.lines, ItemOwnLines(*c.h));
    EXPECT_EQ(c.rootAfter, ItemSubtreeLines(root)) << *c.h;
    CheckDisplay(root);
  }
  EXPECT_FALSE(ItemSetOwnLines(g1, 256));
  EXPECT_FALSE(ItemSetOwnLines(0, 1));
  // Expanding the form now counts the four lines of field1.
  ItemRecountLines(form, kLinesExpandAll);
  CheckDisplay(root);
}

TEST_F(DisplayLinesTest, MultiLineItemOffsets) {
  ItemRecountLines(root, kLinesExpandAll);
  ItemSetOwnLines(g2, 3);
  // app 1, globals 2, g1 3, g2 4-6, g3 7
  int offset = -1;
  EXPECT_EQ(app, ItemAtLine(1, &offset));
  EXPECT_EQ(0, offset);
  EXPECT_EQ(g2, ItemAtLine(5, &offset));
  EXPECT_EQ(1, offset);
  EXPECT_EQ(g3, ItemAtLine(7, &offset));
  EXPECT_EQ(7, ItemLineNumber(g3));
  EXPECT_EQ(kNoLine, ItemLineNumber(0));
  EXPECT_EQ(kNoLine, ItemLineNumber(h1));
  CheckDisplay(root);
}

TEST_F(DisplayLinesTest, MakeVisibleExpandsFromTheTop) {
  ItemRecountLines(root, kLinesExpandOne);  // app and remark shown, app collapsed
  EXPECT_EQ(kNoLine, ItemLineNumber(field2));
  WORD line = 0, first = 0;
  EXPECT_TRUE(ItemLineNumberCalc(field2, &line, &first));
  // app 1, globals 2, form 3, desc 4, contents 5, field1 6, field2 7
  EXPECT_EQ(7, line);
  EXPECT_EQ(app, ItemDisplayChangedAt());
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, ItemSubtreeLines(globals));  // siblings on the way stay collapsed
  CheckDisplay(root);
  EXPECT_FALSE(ItemLineNumberCalc(field2, &line, &first));
  EXPECT_EQ(kNoLine, first);
  EXPECT_EQ(7, line);
  // A hidden item is never made a line.
  EXPECT_FALSE(ItemMakeVisible(h1) && ItemLineNumber(h1) != kNoLine);
  CheckDisplay(root);
}

TEST_F(DisplayLinesTest, LargeCountsMoveIntoTheHeader) {
  // 120 items of 255 lines each under the Application item.
  HITEM big = AppendChild(app, itype::Globals);
  for (int i = 0; i < 120; ++i) ItemPtr(AppendChild(big, itype::Remark))[irec::OwnLines] = 255;
  ItemRecountLines(root, kLinesExpandAll);
  LONG want = 120 * 255 + 11 + 1;
  EXPECT_EQ(want, ItemSubtreeLines(root));
  EXPECT_EQ(static_cast<WORD>(-100), irec::Word(ItemPtr(root), irec::SubtreeLines));
  EXPECT_EQ(static_cast<WORD>(-100), irec::Word(ItemPtr(app), irec::SubtreeLines));
  EXPECT_EQ(static_cast<DWORD>(want), tarn::get32(OutlCurrentHeader() + ohdr::RootLines));
  CheckDisplay(root);
  // Once switched the count stays in the header, also when it falls.
  ItemRecountLines(big, kLinesCollapse);
  EXPECT_EQ(12, ItemSubtreeLines(root));
  EXPECT_EQ(static_cast<WORD>(-100), irec::Word(ItemPtr(root), irec::SubtreeLines));
  CheckDisplay(root);
}

TEST_F(DisplayLinesTest, LineSiblingsSkipNonLines) {
  EXPECT_EQ(globals, ItemFirstLineChild(app));
  EXPECT_EQ(form, ItemLastLineChild(app));  // version and hidden come after it
  EXPECT_EQ(0u, ItemNextLineSibling(form));
  EXPECT_EQ(form, ItemPrevLineSibling(hidden));
  // Ignoring expansion, the line after g3 is form, and after form desc.
  EXPECT_EQ(form, ItemNextLine(g3));
  EXPECT_EQ(desc, ItemNextLine(form));
  EXPECT_EQ(remark, ItemNextLine(field2));
  EXPECT_EQ(0u, ItemNextLine(remark));
}

TEST_F(DisplayLinesTest, RecountMarkedItems) {
  ItemRecountLines(root, kLinesExpandOne);
  ItemRecountLines(app, kLinesExpandOne);
  ASSERT_TRUE(ItemToggleMarkTree(globals));
  ASSERT_TRUE(ItemToggleMarkTree(form));
  EXPECT_EQ(3 + 2, OutlRecountMarked(kLinesExpandOne));
  CheckDisplay(root);
  EXPECT_EQ(-5, OutlRecountMarked(kLinesCollapse));
  CheckDisplay(root);
}

TEST_F(DisplayLinesTest, ResetDisplayShowsApplicationMarked) {
  OutlResetDisplay(kLinesExpandOne);
  EXPECT_EQ(4, ItemSubtreeLines(root));  // app, globals, form, remark
  EXPECT_TRUE(ItemIsMarked(app));
  EXPECT_TRUE(ItemIsMarked(field1));
  EXPECT_FALSE(ItemIsMarked(root));
  CheckDisplay(root);
}

}  // namespace
