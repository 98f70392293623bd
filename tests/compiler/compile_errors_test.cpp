/*
 * Checks what the compiler does with an error at a source position: the box text, the selection in
 * the item and the position passed to the box's go-to hook. Recording hooks store their arguments
 * in globals that SetUp clears; the tests raise errors inside a guard or through the parser, then
 * read those records.
 */
#include "compiler/compile_errors.h"

#include <gtest/gtest.h>

#include <vector>

#include "compiler_world.h"
#include "model/error_at_item.h"
#include "model/type_info.h"
#include "tests/model/support/tree_builder.h"

namespace {

struct Selection {
  HITEM item;
  WORD type;
  int end, start;
};
// The hooks below are lambdas without captures, so what they record has to live at namespace
// scope.
std::vector<Selection> selections;
std::vector<int> goTos;
int focusCalls = 0;
const CmpErrorServices kServices{
    [](HITEM item, WORD type, int end, int start) { selections.push_back({item, type, end, start}); },
    [] { ++focusCalls; }};
const RunErrorBoxServices kBoxServices{[](HITEM, int position) { goTos.push_back(position); }};

class CompileErrorsTest : public cmptest::CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    selections.clear();
    goTos.clear();
    focusCalls = 0;
    CmpSetErrorServices(&kServices);
    RunSetErrorBoxServices(&kBoxServices);
    OutlCreate(0, TRUE, FALSE);
    item = modeltest::AppendChild(modeltest::Root(), itype::SetStmt);
    // The selection hook is handed the compiler's current item, so a real outline item has to be
    // in place before an error is raised.
    cmpCurrentItem = item;
  }
  void TearDown() override {
    cmpCurrentItem = 0;
    RunState.quietEvaluation = FALSE;
    CmpSetErrorServices(nullptr);
    RunSetErrorBoxServices(nullptr);
    CompilerTest::TearDown();
  }
  HITEM item = 0;
};

TEST_F(CompileErrorsTest, ErrorsAtANodeSelectTheTextFromThere) {
  EXPECT_EQ(3157, RunGuarded([] { CmpErrorAt(6, 3157); }));
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("Error...\r\nInvalid expression.", modeltest::LastBox().text);
  ASSERT_EQ(1u, goTos.size());
  // The go-to position counts from zero and the error's from one, so 6 arrives here as 5 while the
  // selection below keeps 6.
  EXPECT_EQ(5, goTos[0]);
  ASSERT_EQ(1u, selections.size());
  EXPECT_EQ(item, selections[0].item);
  EXPECT_EQ(itype::SetStmt, selections[0].type);
  EXPECT_EQ(-1, selections[0].end);
  EXPECT_EQ(6, selections[0].start);
  EXPECT_EQ(1, focusCalls);

  // A running application keeps the focus: the box only.
  RunState.running = TRUE;
  EXPECT_EQ(3010, RunGuarded([] { CmpErrorAtLong(2, 3010, reinterpret_cast<LPARAM>("12abc")); }));
  EXPECT_EQ("Error...\r\nInvalid number: 12abc", modeltest::LastBox().text);
  EXPECT_EQ(1u, selections.size());
}

TEST_F(CompileErrorsTest, QuietCompilingOnlyThrows) {
  RunState.quietEvaluation = TRUE;
  EXPECT_EQ(3158, RunGuarded([] { CmpErrorAt(1, 3158); }));
  // The plus sign is the third character, counted from one.
  EXPECT_EQ("!3158@3", cmptest::Parse(START_CALL, "x + 1"));
  EXPECT_EQ(0, modeltest::BoxCount());
  EXPECT_TRUE(selections.empty());
  EXPECT_TRUE(goTos.empty());
}

TEST_F(CompileErrorsTest, ParseErrorsGoToTheItemAtTheTokenizersPosition) {
  EXPECT_EQ("!3006@3", cmptest::Parse(START_SET, "x 1"));
  ASSERT_EQ(1u, goTos.size());
  EXPECT_EQ(2, goTos[0]);
  EXPECT_TRUE(selections.empty());
}

}  // namespace
