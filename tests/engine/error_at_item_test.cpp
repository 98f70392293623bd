#include "model/error_at_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/support/model_world.h"

namespace {

struct GoTo {
  HITEM item;
  int position;
};
std::vector<GoTo> goTos;
const RunErrorBoxServices kServices{[](HITEM item, int position) { goTos.push_back({item, position}); }};

class ErrorAtItemTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    goTos.clear();
    RunSetErrorBoxServices(&kServices);
  }
  void TearDown() override {
    RunSetErrorBoxServices(nullptr);
    ModelTest::TearDown();
  }
  static std::string Text() { return modeltest::LastBox().text; }
};

// Passes the pointer itself, so the text must live until the call returns.
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

TEST_F(ErrorAtItemTest, EveryShapeFillsThePlaceholdersInOrder) {
  EXPECT_EQ(0, RunErrorAtItemInt(0, 0, 64001, 42));
  EXPECT_EQ("Error...\r\nn=42", Text());
  RunErrorAtItemIntLong(0, 0, 64002, 7, Str("seven"));
  EXPECT_EQ("Error...\r\n7 then seven", Text());
  RunErrorAtItemLongInt(0, 0, 64003, Str("eight"), 8);
  EXPECT_EQ("Error...\r\neight then 8", Text());
  RunErrorAtItemLong2(0, 0, 64004, Str("a"), Str("b"));
  EXPECT_EQ("Error...\r\na|b", Text());
  RunErrorAtItemInt3Long(0, 0, 64005, 1, Str("x"), Str("y"), Str("z"));
  EXPECT_EQ("Error...\r\n1:x:y:z", Text());
  RunErrorAtItemChar(0, 0, 64006, '$');
  EXPECT_EQ("Error...\r\nchar $", Text());
  RunErrorAtItemLong(0, 0, 64007, 123456789);
  EXPECT_EQ("Error...\r\n123456789", Text());
  RunErrorAtItem(0, 0, 3158);
  EXPECT_EQ("Error...\r\nSyntax Error", Text());
  const modeltest::Box& box = modeltest::LastBox();
  EXPECT_EQ(std::string(errProgramTitle), box.caption);
  // The mask takes in the button bits as well. MB_OK is 0, so expecting none of them set means a
  // box with just the OK button.
  EXPECT_EQ(UINT(MB_ICONEXCLAMATION | MB_TASKMODAL), box.style & (MB_ICONMASK | MB_TASKMODAL | MB_TYPEMASK));
  // Item 0 leaves the outline alone.
  EXPECT_TRUE(goTos.empty());
}

TEST_F(ErrorAtItemTest, TheItemIsSelectedAtTheZeroBasedPosition) {
  RunErrorAtItem(0x10004, 5, 3158);
  RunErrorAtItem(0x10008, 0, 3158);
  ASSERT_EQ(2u, goTos.size());
  EXPECT_EQ(0x10004u, goTos[0].item);
  // Positions come in counted from one and go out less one: 5 becomes 4, and 0 becomes -1.
  EXPECT_EQ(4, goTos[0].position);
  EXPECT_EQ(-1, goTos[1].position);
}

TEST_F(ErrorAtItemTest, UnknownIdShowsAnEmptyBox) {
  RunErrorAtItem(0x10004, 1, 64999);
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("", Text());
  // The item is still selected although the id has no text.
  EXPECT_EQ(1u, goTos.size());
}

TEST_F(ErrorAtItemTest, LongValuesAreCutToTheBox) {
  std::string value(512, 'v');
  RunErrorAtItemLong2(0, 0, 64004, Str(value.c_str()), Str(value.c_str()));
  // The heading and its line break take 10 characters, which leaves 289 of the first value. The
  // separator and the second value are cut off entirely.
  EXPECT_EQ(299u, Text().size());
  EXPECT_EQ("Error...\r\n" + std::string(289, 'v'), Text());
}

}  // namespace
