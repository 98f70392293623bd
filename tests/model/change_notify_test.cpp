/*
 * Tests how a changed outline item affects the compiled application, and how nested opens decide
 * whether to ask before converting an old file. The first test checks the decision by type alone;
 * the next two run ItemNotifyChanged on a small tree and read the header flags and the items' code
 * flags. Those flags are shared state that a call alters, so Compiled() restores them for a case
 * that needs a fresh start. The last two tests work on the counters and the AutoConvert value in
 * EditState, created anew in SetUp.
 */
#include "model/change_notify.h"

#include <gtest/gtest.h>

#include <set>

#include "model/edit_state.h"
#include "model/item_flags.h"
#include "platform/kernel/profile.h"
#include "support/model2_app_tree.h"
#include "tests/platform/kernel/scratch_dir.h"

namespace {

using modeltest::AppendChild;

// The types whose change discards the compiled application, with the
// grammar as shipped.
std::set<WORD> DiscardingTypes() {
  std::set<WORD> s;
  // Both ends are included: range(13, 15) adds 13, 14 and 15, and 12 stays out.
  auto range = [&s](WORD a, WORD b) {
    for (WORD t = a; t <= b; ++t) s.insert(t);
  };
  range(1, 11), range(13, 15), range(18, 22);
  for (WORD t : {37, 45, 57, 58, 62, 66, 74}) s.insert(t);
  range(77, 80), s.insert(82), s.insert(83), s.insert(85), range(88, 99);
  for (WORD t : {103, 126, 131, 135, 139, 145, 154, 172, 174}) s.insert(t);
  range(191, 198), range(204, 207);
  for (WORD t : {227, 234}) s.insert(t);
  range(245, 261);
  for (WORD t : {273, 274, 282, 284}) s.insert(t);
  range(288, 290), range(324, 327), range(407, 410), range(413, 423);
  for (WORD t : {427, 428, 441, 442}) s.insert(t);
  range(445, 453);
  return s;
}

TEST(ChangeKeepsCode, EveryTypeOfTheGrammar) {
  std::set<WORD> discarding = DiscardingTypes();
  // The comparison goes both ways, so a type lacking in the set fails just like one too many. 454
  // and 455, past the last range, must keep the code.
  for (WORD t = 0; t < 456; ++t)
    EXPECT_EQ(discarding.count(t) == 0, ItemChangeKeepsCode(t) != 0) << "type " << t;
  // Statements with a weight only lose their own code.
  for (WORD t : {itype::ElseIfStmt, itype::FunctionCall, itype::IfStmt, itype::JumpStmt, itype::ReturnStmt,
                 itype::SetStmt}) {
    EXPECT_TRUE(ItemChangeKeepsCode(t)) << t;
    EXPECT_TRUE(ItemChangeClearsItemCode(t)) << t;
  }
  EXPECT_FALSE(ItemChangeClearsItemCode(itype::Remark));
}

class ChangeNotifyTest : public modeltest::AppTree {
 protected:
  void SetUp() override {
    AppTree::SetUp();
    ASSERT_TRUE(EditStateCreate());
    set = AppendChild(fn1, itype::SetStmt);
    loop = AppendChild(fn1, itype::WhileStmt);
    remark = AppendChild(fn1, itype::Remark);
    insert = AppendChild(fn1, itype::Insert);
    position = AppendChild(globals, itype::OutlinePosition);
    positionLeft = AppendChild(position, itype::WindowLeft);
  }
  void TearDown() override {
    EditStateFree();
    AppTree::TearDown();
  }
  // A compiled, unmodified application whose items all have current code.
  void Compiled() {
    BYTE* hdr = OutlCurrentHeader();
    // The two compile bits are set before the modified bit is masked out; the other header bits
    // keep their values. The items get their code flag back too, because an earlier case may have
    // cleared it.
    hdr[ohdr::Flags] = static_cast<BYTE>((hdr[ohdr::Flags] | ohdr::fCompiled | ohdr::fStringsAttached) &
                                         ~ohdr::fModified);
    for (HITEM h : {set, loop, remark, insert, fn1, field, position, positionLeft}) ItemSetFlag0100(h, TRUE);
  }
  BYTE Flags() { return OutlCurrentHeader()[ohdr::Flags]; }
  HITEM set, loop, remark, insert, position, positionLeft;
};

TEST_F(ChangeNotifyTest, DecisionsByType) {
  // An oldType of 0 stands for an unchanged type. Otherwise the old type counts as well: a set
  // statement that was a while loop still discards. The item pointer decides what is judged and
  // the label only shows in failure messages; the last row, for instance, passes the remark with
  // withChildren TRUE.
  struct Case {
    const char* what;
    WORD oldType;
    HITEM* item;
    WORD prop;
    BOOL withChildren;
    BOOL discarded, compiledAfter, modifiedAfter, itemCodeAfter;
  } cases[] = {
      {"statement text", 0, &set, kOwnTypeProperty, FALSE, FALSE, TRUE, TRUE, FALSE},
      {"while loop", 0, &loop, kOwnTypeProperty, FALSE, TRUE, FALSE, TRUE, TRUE},
      {"remark", 0, &remark, kOwnTypeProperty, FALSE, FALSE, TRUE, TRUE, TRUE},
      {"variable declaration", 0, &fn1, kOwnTypeProperty, FALSE, TRUE, FALSE, TRUE, TRUE},
      {"window object", 0, &field, kOwnTypeProperty, FALSE, TRUE, FALSE, TRUE, TRUE},
      {"insert placeholder", 0, &insert, kOwnTypeProperty, FALSE, FALSE, TRUE, TRUE, TRUE},
      {"insert typed as statement", itype::Insert, &set, kOwnTypeProperty, FALSE, FALSE, TRUE, TRUE, FALSE},
      {"statement that was a loop", itype::WhileStmt, &set, kOwnTypeProperty, FALSE, TRUE, FALSE, TRUE, TRUE},
      {"outline window moved", 0, &positionLeft, kOwnTypeProperty, FALSE, FALSE, TRUE, FALSE, TRUE},
      {"outline position item", 0, &position, itype::WindowTop, FALSE, FALSE, TRUE, FALSE, TRUE},
      {"function with children", 0, &remark, kOwnTypeProperty, TRUE, FALSE, TRUE, TRUE, TRUE},
  };
  for (auto& c : cases) {
    Compiled();
    EXPECT_EQ(c.discarded, ItemNotifyChanged(c.oldType, *c.item, c.prop, c.withChildren)) << c.what;
    EXPECT_EQ(c.compiledAfter, (Flags() & ohdr::fCompiled) != 0) << c.what;
    EXPECT_EQ(c.modifiedAfter, (Flags() & ohdr::fModified) != 0) << c.what;
    EXPECT_EQ(c.itemCodeAfter, ItemGetFlag0100(*c.item)) << c.what;
    // The second compile bit goes with any change that touches code.
    bool touched = c.discarded || !c.itemCodeAfter;
    // For "statement text" nothing is discarded, but the item's code flag is cleared, so touched
    // is true and fStringsAttached must be gone although fCompiled is still set. For "remark"
    // touched is false and both bits stay.
    EXPECT_EQ(!touched, (Flags() & ohdr::fStringsAttached) != 0) << c.what;
  }
}

TEST_F(ChangeNotifyTest, ChildrenAndNullItem) {
  // The walk below judges each item: a loop among a function's statements
  // discards.
  Compiled();
  EXPECT_TRUE(ItemNotifyChanged(0, intFunctions, itype::Remark, TRUE));
  EXPECT_FALSE(Flags() & ohdr::fCompiled);
  // A null item only marks the application modified.
  Compiled();
  EXPECT_FALSE(ItemNotifyChanged(0, 0, 0, FALSE));
  EXPECT_TRUE(Flags() & ohdr::fModified);
  EXPECT_TRUE(Flags() & ohdr::fCompiled);
  // Without a current outline nothing happens.
  WORD index = OutlCurrentIndex();
  OutlMakeCurrent(0);
  // With an outline current the loop would discard the code, so fCompiled still being set shows
  // that the call did nothing. The index has to be restored before the check, since Flags() reads
  // the current outline.
  EXPECT_FALSE(ItemNotifyChanged(0, loop, kOwnTypeProperty, FALSE));
  OutlMakeCurrent(index);
  EXPECT_TRUE(Flags() & ohdr::fCompiled);
}

TEST_F(ChangeNotifyTest, OpenAndConversionCounters) {
  // A close without an open leaves the counter at 0 instead of taking it below.
  OutlStateNest(FALSE);
  EXPECT_EQ(0, EditState->openNesting);
  EXPECT_FALSE(OutlIsOpening());
  OutlStateNest(TRUE);
  EXPECT_TRUE(OutlIsOpening());
  modeltest::AnswerBoxes(IDOK);
  EXPECT_TRUE(OutlConfirmConversion(0, "OLD.APP"));
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_NE(std::string::npos, modeltest::LastBox().text.find("OLD.APP requires conversion"));
  // The other files of the same open are converted without asking.
  OutlStateNest(TRUE);
  // The nesting is 2 here and the answer given at level 1 still holds. The two closes below bring
  // it to 0, and that makes the next open ask again.
  EXPECT_TRUE(OutlConfirmConversion(0, "LIB.APL"));
  EXPECT_EQ(1, modeltest::BoxCount());
  OutlStateNest(FALSE);
  OutlStateNest(FALSE);
  // The next outermost open asks again; Cancel refuses.
  OutlStateNest(TRUE);
  modeltest::AnswerBoxes(IDCANCEL);
  EXPECT_FALSE(OutlConfirmConversion(0, "OLD.APP"));
  EXPECT_EQ(1, modeltest::BoxCount());
  // With AutoConvert set there is no box.
  EXPECT_EQ(0, OutlSetAutoConvertFlag(1));
  EXPECT_TRUE(OutlConfirmConversion(0, "OLD.APP"));
  EXPECT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ(1, OutlSetAutoConvertFlag(0));
  OutlConvertNest(TRUE);
  EXPECT_EQ(1, EditState->conversionNesting);
  OutlConvertNest(FALSE);
  // One close more than opens: this counter stops at 0 as well.
  OutlConvertNest(FALSE);
  EXPECT_EQ(0, EditState->conversionNesting);
}

TEST_F(ChangeNotifyTest, AutoConvertFromTheProfile) {
  tarn_test::ScratchDir dir;
  // The flag is 0 in a new edit state, so the 1 read below can only come from the profile.
  ASSERT_TRUE(WriteProfileString("Tarnwick", "AutoConvert", "1"));
  OutlReadAutoConvert();
  EXPECT_EQ(1, EditState->autoConvert);
  // A value already set is kept.
  WriteProfileString("Tarnwick", "AutoConvert", "0");
  OutlReadAutoConvert();
  EXPECT_EQ(1, EditState->autoConvert);
}

}  // namespace
