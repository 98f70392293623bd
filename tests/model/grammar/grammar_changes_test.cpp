// Changes of the grammar made before the compiler depends on it: Select
// Case holds only its cases; MDI windows and their classes
// carry Status Bar Visible?; combo boxes and their
// classes carry Format and Input Mask. The layouts of
// the types whose attribute lists grew keep their earlier form for files
// written before.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/grammar/item_type_grammar.h"
#include "model/grammar/property_layout.h"

namespace {

using namespace itype;

std::vector<WORD> Entries(const BYTE* list) {
  std::vector<WORD> out;
  for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) out.push_back(t);
  return out;
}

bool Has(const std::vector<WORD>& v, WORD t) { return std::find(v.begin(), v.end(), t) != v.end(); }

TEST(GrammarChanges, SelectCaseHoldsOnlyCasesDefaultsRemarksAndInserts) {
  EXPECT_EQ(Entries(ItemTypeAddableList(JumpStmt)), (std::vector<WORD>{JumpCase, JumpDefault}));
  EXPECT_TRUE(ItemTypeAllowsChild(JumpStmt, JumpCase));
  EXPECT_TRUE(ItemTypeAllowsChild(JumpStmt, JumpDefault));
  EXPECT_TRUE(ItemTypeAllowsChild(JumpStmt, Remark));
  EXPECT_TRUE(ItemTypeAllowsChild(JumpStmt, Insert));
  for (WORD t : {SetStmt, FunctionCall, IfStmt, ElseStmt, BreakStmt, ReturnStmt, WhileStmt, LoopStmt, JumpStmt})
    EXPECT_FALSE(ItemTypeAllowsChild(JumpStmt, t)) << t;
  // The statements go below the cases.
  for (WORD c : {JumpCase, JumpDefault})
    for (WORD t : {SetStmt, BreakStmt, JumpStmt}) EXPECT_TRUE(ItemTypeAllowsChild(c, t)) << c << " " << t;
}

TEST(GrammarChanges, MdiWindowsCarryTheStatusBarAndComboBoxesFormatAndInputMask) {
  for (WORD t : {MDIWindow, ClassMDIWindow}) {
    std::vector<WORD> attrs = Entries(ItemTypeAttrList(t));
    EXPECT_TRUE(Has(attrs, StatusBarVisible)) << t;
    // Behind the accessories, as on form windows and their classes.
    auto acc = std::find(attrs.begin(), attrs.end(), AccesoriesEnabledYes);
    ASSERT_NE(acc, attrs.end());
    EXPECT_EQ(StatusBarVisible, *(acc + 1)) << t;
  }
  for (WORD t : {ComboBox, ClassComboBox}) {
    std::vector<WORD> attrs = Entries(ItemTypeAttrList(t));
    auto editable = std::find(attrs.begin(), attrs.end(), Editable);
    ASSERT_NE(editable, attrs.end());
    EXPECT_EQ(Format, *(editable + 1)) << t;
    EXPECT_EQ(InputMask, *(editable + 2)) << t;
  }
}

TEST(GrammarChanges, GrownLayoutsKeepTheirEarlierFormAndNoOtherHasOne) {
  for (WORD t : {MDIWindow, ClassMDIWindow, ComboBox, ClassComboBox}) {
    SCOPED_TRACE(t);
    PropLayoutPlan now, before;
    ASSERT_EQ(kPropLayoutOk, PropLayoutBuild(t, now));
    ASSERT_EQ(kPropLayoutOk, PropLayoutBuildEarlier(t, before));
    EXPECT_LT(before.size, now.size);
    // The earlier fields are the current ones without those that joined.
    std::vector<WORD> kept;
    for (auto f : now.fields) {
      bool added = false;
      for (const WORD* a = PropLayoutAddedAttrs(t); *a; ++a) added = added || *a == f.type;
      if (!added) kept.push_back(f.type);
    }
    std::vector<WORD> earlier;
    for (auto f : before.fields) earlier.push_back(f.type);
    EXPECT_EQ(kept, earlier);
  }
  PropLayoutPlan p;
  for (WORD t = 1; t < kGrammarTypeCount; ++t)
    if (t != MDIWindow && t != ClassMDIWindow && t != ComboBox && t != ClassComboBox) {
      EXPECT_EQ(nullptr, PropLayoutAddedAttrs(t)) << t;
      EXPECT_EQ(kPropLayoutNoRecord, PropLayoutBuildEarlier(t, p)) << t;
    }
}

}  // namespace
