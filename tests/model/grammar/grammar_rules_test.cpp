/*
 * Checks the rules that the grammar answers: which types may stand below which, what the flag bits
 * say, how keywords sort and what the choice lists offer. The child tests ask about direct
 * children first and then about containment at any depth. Some calls change state that outlives
 * them: marking a type compiled, showing the class default and attaching a built list. The choice
 * tests undo their changes before they end because other tests read the same lists, whereas the
 * compiled mark stays set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/grammar/keyword_order.h"

namespace {

// Remark and Insert are allowed by rule and not through a type's fixed list, which is why
// ItemTypeHasSection denies both for every parent.
TEST(GrammarChildren, RemarkAnywhereInsertOnlyWhereSomethingIsAddable) {
  int withAddable = 0;
  for (WORD p = 1; p < kGrammarTypeCount; ++p) {
    EXPECT_TRUE(ItemTypeAllowsChild(p, itype::Remark)) << p;
    bool addable = ItemTypeListCount(ItemTypeAddableList(p)) > 0;
    withAddable += addable;
    EXPECT_EQ(ItemTypeAllowsChild(p, itype::Insert), addable) << p;
    EXPECT_FALSE(ItemTypeHasSection(p, itype::Remark)) << p;
    EXPECT_FALSE(ItemTypeHasSection(p, itype::Insert)) << p;
  }
  // Keeps the loop from passing emptily: if every addable list were empty, the Insert check would
  // only ever compare false with false.
  EXPECT_GT(withAddable, 0);
  EXPECT_FALSE(ItemTypeAllowsChild(itype::Version, itype::Insert));  // nothing addable below it
  // A parent code outside the grammar is refused even for Remark, so "anywhere" means below any
  // valid type.
  for (WORD bad : {WORD(0), WORD(456), WORD(0xF00)}) {
    EXPECT_FALSE(ItemTypeAllowsChild(bad, itype::Remark)) << bad;
    EXPECT_FALSE(ItemTypeHasSection(bad, itype::Version)) << bad;
  }
}

// ItemTypeAllowsChild answers for what a user of the outline may add, ItemTypeHasSection for the
// children that are fixed. Globals is in Application's fixed list and FormWindow in its addable
// list, so each gets a yes from one query and a no from the other.
TEST(GrammarChildren, AddableAndFixedListsAnswerSeparately) {
  EXPECT_TRUE(ItemTypeAllowsChild(itype::Application, itype::FormWindow));
  EXPECT_FALSE(ItemTypeHasSection(itype::Application, itype::FormWindow));
  EXPECT_TRUE(ItemTypeHasSection(itype::Application, itype::Globals));
  EXPECT_FALSE(ItemTypeAllowsChild(itype::Application, itype::Globals));
  // The last argument picks the list: TRUE searches the addable children, FALSE the fixed ones.
  EXPECT_TRUE(ItemTypeListHas(itype::FormContents, itype::PushButton, TRUE));
  EXPECT_FALSE(ItemTypeListHas(itype::FormContents, itype::PushButton, FALSE));
  EXPECT_FALSE(ItemTypeAllowsChild(itype::SetStmt, itype::FormWindow));
}

TEST(GrammarChildren, ContainmentTerminatesOnCycles) {
  // SetStmt lists itself and its sibling statements: the search must end.
  EXPECT_FALSE(ItemTypeCanContain(itype::SetStmt, itype::Application));
  // This holds because SetStmt is in its own addable list; a type does not need to be listed below
  // itself in general.
  EXPECT_TRUE(ItemTypeCanContain(itype::SetStmt, itype::SetStmt));
  EXPECT_FALSE(ItemTypeCanContain(itype::Remark, itype::SetStmt));
  EXPECT_TRUE(ItemTypeCanContain(itype::Remark, itype::TextItem));
  // Through fixed, addable and attribute lists, several levels down.
  EXPECT_TRUE(ItemTypeCanContain(itype::Application, itype::SetStmt));
  EXPECT_TRUE(ItemTypeCanContain(itype::Application, itype::BkgdColor));
  EXPECT_TRUE(ItemTypeCanContain(itype::FormWindow, itype::WindowLeft));
  EXPECT_FALSE(ItemTypeCanContain(itype::Version, itype::SetStmt));
  // Code 0 is refused on either side, as parent and as child.
  EXPECT_FALSE(ItemTypeCanContain(0, itype::SetStmt));
  EXPECT_FALSE(ItemTypeCanContain(itype::Application, 0));
}

// Each row names a predicate, a type that must satisfy it and one that must not. Many of the pairs
// are close relatives, such as WindowTop and WindowLeft, so a test of the wrong bit shows up. A
// predicate with several rows accepts different sorts of types, and each sort gets its own row.
TEST(GrammarFlags, PredicatesFollowTheirBits) {
  struct Case {
    BOOL (*query)(WORD);
    WORD yes, no;
  };
  const Case cases[] = {
      {ItemTypeIsDesignObject, itype::VantorChildTable, itype::FormContents},
      {ItemTypeIsWindowObject, itype::FormToolBar, itype::OnActions},
      {ItemTypeHasActions, itype::AppActions, itype::GroupBox},
      {ItemTypeIsScope, itype::IntFunName, itype::Field},
      {ItemTypeIsClassDef, itype::ClassFrame, itype::ClsObjFunction},
      {ItemTypeHasPropertyRecord, itype::ExtUDVMap, itype::BeginX},
      {ItemTypeIsMultiline, itype::Remark, itype::Version},
      {ItemTypeIsVerticalMeasure, itype::WindowTop, itype::WindowLeft},
      {ItemTypeIsCodeLine, itype::VersionOld, itype::Version},
      {ItemTypeIsPacked, itype::NamedWindowsMenu, itype::Menu},
      {ItemTypeHasResourceId, itype::GroupMarker, itype::PushButton},
      {ItemTypeIsTemplate, itype::TplDbRelationshipModel, itype::TplIncludeFile},
      {ItemTypeIsObjectOrObjFunction, itype::ClsObjFunction, itype::ClassPushButton},
      {ItemTypeIsObjectOrObjFunction, itype::PushButton, itype::Menu},
      {ItemTypeIsInheritableAttr, itype::BkgdColor, itype::BkgdColorCDefs},
      {ItemTypeIsInheritableAttr, itype::GroupBox, itype::Frame},
      {ItemTypeIsInheritableAttr, itype::BkgdText, 0xF00},
      {ItemTypeIsPositionAttr, itype::WindowTop, itype::WindowWidth},
      {ItemTypeIsClassInheritable, itype::EndY, itype::FormToolBarDefs},
      {ItemTypeIsGlobalSection, itype::Resources, itype::Globals},
      {ItemTypeIsContentsSection, itype::TableContents, itype::MDIContents},
      {ItemTypeIsActionBlock, itype::MenuActions, itype::AppActions},
      {ItemTypeIsInstVarMap, itype::UDVMapInstVar, itype::UDVMap},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.query(c.yes)) << c.yes;
    EXPECT_FALSE(c.query(c.no)) << c.no;
    // Code 0 and the out-of-range 456 must answer false for every predicate, so callers may ask
    // without checking the code first.
    EXPECT_FALSE(c.query(0));
    EXPECT_FALSE(c.query(456));
  }
  // The weight is the low two bits of the third flag word: FormWindow stores 0x0001, and 0x0001 &
  // 3 gives 1.
  EXPECT_EQ(ItemTypeCompileWeight(itype::FormWindow), 1);
  EXPECT_EQ(ItemTypeCompileWeight(itype::Field), 2);
  EXPECT_EQ(ItemTypeCompileWeight(itype::Version), 0);
  EXPECT_EQ(ItemTypeCompileWeight(456), 0);
}

TEST(GrammarFlags, MarkingCompiledGivesWeightOneOnce) {
  WORD t = itype::WindowTitle;
  // The type must start at weight 0, or the first marking below would have nothing to raise.
  ASSERT_EQ(ItemTypeCompileWeight(t), 0);
  // TRUE reports that this call raised the weight from 0 to 1. A repeated call, a type that
  // already has a weight and code 0 all return FALSE and change nothing.
  EXPECT_TRUE(GrammarMarkTypeCompiled(t));
  EXPECT_EQ(ItemTypeCompileWeight(t), 1);
  EXPECT_FALSE(GrammarMarkTypeCompiled(t));
  EXPECT_FALSE(GrammarMarkTypeCompiled(itype::Field));  // already weight 2
  EXPECT_EQ(ItemTypeCompileWeight(itype::Field), 2);
  EXPECT_FALSE(GrammarMarkTypeCompiled(0));
  // The resource itself never changes.
  EXPECT_EQ(kGrammarResource[kGrammarRecordSize * t + kTypeRecFlagsC] & 3, 0);
}

// LIST is passed over when another kind follows it: BeginX holds LIST, COORD, INT and yields
// COORD. It is returned only when nothing else is there, and 0 means that there are no kinds.
TEST(GrammarKinds, FirstValueKind) {
  EXPECT_EQ(ItemTypeFirstValueKind(itype::BeginX), DK_COORD);
  EXPECT_EQ(ItemTypeFirstValueKind(itype::FontName), DK_TEXT);
  EXPECT_EQ(ItemTypeFirstValueKind(itype::BkgdColor), DK_LIST);   // only LIST
  EXPECT_EQ(ItemTypeFirstValueKind(itype::ScaleHeight), DK_INT);  // passes over COORD
  EXPECT_EQ(ItemTypeFirstValueKind(itype::Version), 0);
  EXPECT_EQ(ItemTypeFirstValueKind(0), 0);
}

// The keyword decides first and the value kind breaks ties. Each pair is also compared the other
// way round, since a sort needs the sign to flip.
TEST(GrammarKeywords, OrderAndTies) {
  // Same keyword "Boolean:": the TEXT-valued declaration sorts first.
  for (BOOL ic : {FALSE, TRUE}) {
    EXPECT_LT(ItemTypeKeywordCompare(itype::BooleanVar, itype::ExtBoolean, ic), 0);
    EXPECT_GT(ItemTypeKeywordCompare(itype::ExtBoolean, itype::BooleanVar, ic), 0);
    EXPECT_LT(ItemTypeKeywordCompare(itype::ElseStmt, itype::ElseIfStmt, ic), 0);
    EXPECT_GT(ItemTypeKeywordCompare(itype::ElseIfStmt, itype::ElseStmt, ic), 0);
    // Same keyword and value kind: equal.
    EXPECT_EQ(ItemTypeKeywordCompare(itype::BkgdColor, itype::BkgdColorCDefs, ic), 0);
    EXPECT_EQ(ItemTypeKeywordCompare(itype::SetStmt, itype::SetStmt, ic), 0);
  }
  // "Width: " and "Width Editable?" differ at the ':'.
  EXPECT_GT(ItemTypeKeywordCompare(itype::WindowWidth, itype::WindowWidthEditable), 0);
  // Exact order puts upper case first; folded order does not.
  EXPECT_GT(ItemTypeKeywordCompare(itype::ExtStruct, itype::SystemConstants, FALSE), 0);  // 's' > 'S'
  EXPECT_LT(ItemTypeKeywordCompare(itype::ExtStruct, itype::SystemConstants, TRUE), 0);   // 'T' < 'Y'
}

std::vector<std::string> Texts(int id) {
  std::vector<std::string> out;
  // The walk must use ItemChoiceListFollow rather than step the pointer, because a list can
  // continue in another one through a link and hold markers that stay hidden.
  for (ChoiceEntry* e = ItemChoiceList(id); !ItemChoiceIsEnd(e); e = ItemChoiceListFollow(e)) out.push_back(e->text);
  return out;
}

TEST(GrammarChoices, WalkSkipsMarkersAndFollowsLinks) {
  std::vector<std::string> colours = Texts(34);
  ASSERT_EQ(colours.size(), 36u);
  EXPECT_EQ(colours.front(), "Default");
  EXPECT_EQ(colours[1], "Maize");
  EXPECT_EQ(colours.back(), "System Frame Color");
  // Positions count from 0 over the visible entries, so 35 is the last of 36 and 36 gives null.
  // The value, 20 here, is separate from the position.
  EXPECT_EQ(ItemChoiceListNth(34, 35)->value, 20);
  EXPECT_EQ(ItemChoiceListNth(34, 36), nullptr);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(Texts(35), (std::vector<std::string>{"Default", ""}));
  for (int empty : {11, 12, 19, 20}) EXPECT_TRUE(Texts(empty).empty()) << empty;
  // An id without a list gives null, unlike the lists above, which exist but have no entries.
  EXPECT_EQ(ItemChoiceList(81), nullptr);
  EXPECT_EQ(Texts(25).size(), 116u);
  EXPECT_EQ(ItemChoiceListNth(25, 4)->value, 0x1141);  // Ctrl+A
  // The free kind is the data kind of a value entered outside the choices; 0 means that only the
  // listed choices count, as with No and Yes.
  EXPECT_EQ(ItemChoiceListFreeKind(0), DK_COORD);
  EXPECT_EQ(ItemChoiceListFreeKind(66), DK_WINSTYLE);
  EXPECT_EQ(ItemChoiceListFreeKind(1), 0);
}

TEST(GrammarChoices, ClassDefaultShownAndRestored) {
  // This changes the shared list itself, so every later walk of list 1 sees the extra entry until
  // it is hidden again.
  ItemChoiceShowClassDefault(1, TRUE);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"Class Default", "No", "Yes"}));
  EXPECT_EQ(ItemChoiceList(1)->value, kChoiceInherited);
  ItemChoiceShowClassDefault(1, TRUE);  // twice is once
  EXPECT_EQ(Texts(1).size(), 3u);
  // One FALSE is enough after two TRUE calls, because the setting is a switch and not a count.
  ItemChoiceShowClassDefault(1, FALSE);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"No", "Yes"}));
  // A list without the marker is left alone; a linked list's marker stays hidden.
  ItemChoiceShowClassDefault(3, TRUE);
  EXPECT_EQ(Texts(3).front(), "Modal");
  ItemChoiceShowClassDefault(34, TRUE);
  EXPECT_EQ(Texts(34)[0], "Class Default");
  EXPECT_EQ(Texts(34)[1], "Default");
  ItemChoiceShowClassDefault(34, FALSE);
  EXPECT_EQ(Texts(34)[0], "Default");
}

TEST(GrammarChoices, BuiltListsAndListedValues) {
  EXPECT_EQ(ItemBuiltChoiceList(35), nullptr);
  ChoiceEntry fonts[] = {{"Arial", 2}, {nullptr, 0}};
  // The caller's array is stored by pointer and not copied, so it must outlive the attachment. Its
  // end is the entry with null text.
  EXPECT_EQ(ItemChoiceAttachBuilt(44, fonts), fonts);  // stored for list 53
  // These three lists share one store, kept under id 53, so attaching through 44 also serves 35
  // and 48.
  for (int id : {35, 44, 48}) {
    ASSERT_NE(ItemBuiltChoiceList(id), nullptr) << id;
    EXPECT_EQ(ItemBuiltChoiceList(id)->list, fonts);
    EXPECT_EQ(ItemBuiltChoiceList(id)->id, 53);
  }
  EXPECT_EQ(ItemBuiltChoiceList(36), nullptr);  // sizes are separate
  EXPECT_EQ(ItemBuiltChoiceList(34), nullptr);  // not a built list
  // Detaches the array before it goes out of scope; otherwise the store would keep a dangling
  // pointer for later tests.
  ItemChoiceAttachBuilt(44, nullptr);
  EXPECT_EQ(ItemBuiltChoiceList(48), nullptr);
  EXPECT_TRUE(ItemChoiceListIsBuilt(64));
  EXPECT_FALSE(ItemChoiceListIsBuilt(53));
  EXPECT_TRUE(ItemChoiceValueIsListed(29, 20));
  EXPECT_FALSE(ItemChoiceValueIsListed(64, 21));
  EXPECT_TRUE(ItemChoiceValueIsListed(35, 1));
  // 2 was the value of the detached font entry and is not among the list's own choices.
  EXPECT_FALSE(ItemChoiceValueIsListed(35, 2));
  EXPECT_TRUE(ItemChoiceListIsSimple(70));
  EXPECT_FALSE(ItemChoiceListIsSimple(3));
  EXPECT_TRUE(ItemChoiceListHasCharArray(80));
  EXPECT_TRUE(ItemChoiceIsCharArray(59));
}

}  // namespace
