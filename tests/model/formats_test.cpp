/*
 * Checks how formats are looked up by name and by negative number. User formats in the tree count
 * down from -2, and -1 means not found. Pictures added during a run go into a pool kept in the
 * edit state, numbered after the user formats with one number left free between. The pool has to
 * be started before anything can be added, and ending it removes its pictures but leaves the user
 * formats.
 */
#include "model/formats.h"

#include <gtest/gtest.h>

#include <string>

#include "model/edit_state.h"
#include "support/model2_app_tree.h"

namespace {

// The tree's Formats section holds a remark and "0.00"; two more formats
// are added, the second with an empty text.
class FormatsTest : public modeltest::AppTree {
 protected:
  // The base class must go first because it builds the section the two formats are added to. With
  // "0.00" they take -2, -3 and -4; the remark takes no number.
  void SetUp() override {
    AppTree::SetUp();
    ASSERT_TRUE(EditStateCreate());
    modeltest::Named(formats, itype::DateTimeFormat, "yyyy");
    modeltest::Named(formats, itype::NumberFormat, "");
  }
  // Runs after tests that ended the pool themselves or never filled it, so ending must work
  // without a pool. It comes before the tree is taken down.
  void TearDown() override {
    OutlFormatPoolEnd();
    AppTree::TearDown();
  }
  static std::string ByIndex(int number) {
    // The buffer starts non-empty so that a failed lookup which leaves it untouched shows up as
    // "(not emptied)".
    char buffer[64] = "x";
    if (!OutlFindFormatByIndex(number, buffer, sizeof buffer)) return buffer[0] ? "(not emptied)" : "(none)";
    return buffer;
  }
};

TEST_F(FormatsTest, UserFormatsAndPoolAreNumberedApart) {
  EXPECT_EQ(-2, OutlFindFormatByName("0.00"));
  EXPECT_EQ(-3, OutlFindFormatByName("yyyy"));
  EXPECT_EQ(-1, OutlFindFormatByName(""));  // the empty one takes -4 but is never found
  EXPECT_EQ(-1, OutlFindFormatByName("0.0"));
  // Outside a run there is no pool.
  EXPECT_EQ(-1, OutlFormatPoolAdd("#,##0"));
  EXPECT_EQ("yyyy", ByIndex(-3));

  ASSERT_TRUE(OutlFormatPoolStart());
  EXPECT_EQ(-6, OutlFormatPoolAdd("#,##0"));
  EXPECT_EQ(-7, OutlFormatPoolAdd("hh:mm"));
  EXPECT_EQ(-1, OutlFormatPoolAdd(""));
  EXPECT_EQ(-1, OutlFormatPoolAdd(nullptr));
  struct {
    int number;
    // -4 is found with an empty text, unlike -5, the free number between user formats and pool,
    // and -8, one past the last picture.
    const char* picture;
  } cases[] = {{-2, "0.00"}, {-3, "yyyy"}, {-4, ""}, {-5, "(none)"}, {-6, "#,##0"},
               {-7, "hh:mm"}, {-8, "(none)"}, {-1, "(none)"}, {0, "(none)"}};
  for (auto& c : cases) EXPECT_EQ(c.picture, ByIndex(c.number)) << c.number;
  EXPECT_EQ(-7, OutlFindFormatByName("hh:mm"));
  EXPECT_EQ(-2, OutlFindFormatByName("0.00"));  // a user format comes first

  OutlFormatPoolEnd();
  EXPECT_EQ(-1, OutlFindFormatByName("hh:mm"));
  EXPECT_EQ("(none)", ByIndex(-6));
  EXPECT_EQ("0.00", ByIndex(-2));
}

TEST_F(FormatsTest, PoolGrowsForLongPicturesAndKeepsOldOnes) {
  ASSERT_TRUE(OutlFormatPoolStart());
  std::string longest(1500, '9');
  EXPECT_EQ(-6, OutlFormatPoolAdd("short"));
  EXPECT_EQ(-7, OutlFormatPoolAdd(longest.c_str()));
  // The last round has i = 199 and gives -207, the number looked up below.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(-8 - i, OutlFormatPoolAdd(("p" + std::to_string(i)).c_str()));
  EXPECT_GE(EditState->formatPoolCapacity, EditState->formatPoolUsed);
  EXPECT_EQ(0u, EditState->formatPoolCapacity % kFormatPoolStep);
  EXPECT_EQ("short", ByIndex(-6));
  EXPECT_EQ("p199", ByIndex(-207));
  EXPECT_EQ(-7, OutlFindFormatByName(longest.c_str()));
  // ByIndex has room for only 64 bytes, too few for the 1500 characters.
  char big[1600];
  ASSERT_TRUE(OutlFindFormatByIndex(-7, big, sizeof big));
  EXPECT_EQ(longest, big);
}

TEST_F(FormatsTest, SmallBufferAndFailedGrowth) {
  ASSERT_TRUE(OutlFormatPoolStart());
  EXPECT_EQ(-6, OutlFormatPoolAdd("dd.MM.yyyy"));
  char small[5] = "zzzz";
  EXPECT_FALSE(OutlFindFormatByIndex(-6, small, sizeof small));
  EXPECT_STREQ("", small);
  EXPECT_FALSE(OutlFindFormatByIndex(-2, small, 4));  // "0.00" needs 5
  EXPECT_TRUE(OutlFindFormatByIndex(-2, small, 5));

  std::string more(600, 'x');
  modeltest::AnswerBoxes(IDCANCEL);
  modeltest::FailAllocations(1000);
  // A failed addition uses up no number: the same picture gets -7 once allocation works again.
  EXPECT_EQ(-1, OutlFormatPoolAdd(more.c_str()));
  modeltest::FailAllocations(0);
  // The pool still holds what it had and takes new pictures.
  EXPECT_EQ("dd.MM.yyyy", ByIndex(-6));
  EXPECT_EQ(-7, OutlFormatPoolAdd(more.c_str()));
}

}  // namespace
