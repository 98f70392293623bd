/*
 * Compares the predicates and lookups for items and item types with expected answers, mostly
 * through tables of cases. The item tests run on the application tree of the fixture and add the
 * class definitions, remarks or statements they need before asking. The tests of type groups and
 * window maps need no tree, because they pass bare type numbers or a zero window handle. Some
 * tests change flags on shared items or the global includeMerging, so the order of steps inside a
 * test matters.
 */
#include "model/item_class.h"

#include <gtest/gtest.h>

#include "editors/editors.h"
#include "model/item_flags.h"
#include "model/type_groups.h"
#include "model/window_maps.h"
#include "support/model2_app_tree.h"

namespace {

using modeltest::AppendChild;

// Adds nothing to AppTree; it only gives these tests a suite of their own over the handles that
// AppTree provides.
class ItemClassTest : public modeltest::AppTree {};

TEST_F(ItemClassTest, ItemPredicates) {
  // This branch has the same shapes as the plain form: contents, a field and a tool bar. The pairs
  // of cases below thus differ only in whether a class definition lies above the item.
  HITEM classes = AppendChild(globals, itype::ClassDefines);
  HITEM classForm = AppendChild(classes, itype::ClassFormWindow);
  HITEM classContents = AppendChild(classForm, itype::FormContents);
  HITEM classField = AppendChild(classContents, itype::Field);
  HITEM classBar = AppendChild(classForm, itype::FormToolBar);
  HITEM remark = AppendChild(fn1, itype::Remark);
  HITEM inRemark = AppendChild(remark, itype::SetStmt);
  // The predicates run while the table is being initialised, not in the loop at the end, so the
  // items they ask about must be in the tree before this point.
  struct Case {
    const char* what;
    BOOL got, want;
  } cases[] = {
      {"remark comment-like", ItemIsCommentLike(remark), TRUE},
      {"inside a comment", ItemIsInsideComment(inRemark), TRUE},
      {"a remark is not inside one", ItemIsInsideComment(remark), FALSE},
      {"child table", ItemIsChildTable(child), TRUE},
      {"query table", ItemIsQueryTable(query), TRUE},
      {"form is a window item", ItemIsWindowItem(form), TRUE},
      {"field is a window item", ItemIsWindowItem(field), TRUE},
      {"globals is no window item", ItemIsWindowItem(globals), FALSE},
      {"null", ItemIsWindowItem(0), FALSE},
      {"container window", ItemIsContainerWindow(mdi), TRUE},
      {"field no container", ItemIsContainerWindow(field), FALSE},
      {"class form is top window object", ItemIsTopWindowObject(classForm), TRUE},
      {"class form is no top window", ItemIsTopWindow(classForm), FALSE},
      {"child table no top window", ItemIsTopWindow(child), FALSE},
      {"query is top window", ItemIsTopWindow(query), TRUE},
      {"class definition", ItemIsClassDef(classForm), TRUE},
      {"window class definition", ItemIsWindowClassDef(classForm), TRUE},
      {"tool bar of a class", ItemIsToolBarOfClass(classBar), TRUE},
      {"tool bar in a class", ItemIsToolBarInClass(classBar), TRUE},
      {"form's tool bar", ItemIsToolBarInClass(toolBar), FALSE},
      {"field inside a class", ItemHasEnclosingClassDef(classField), TRUE},
      {"field of a form", ItemHasEnclosingClassDef(field), FALSE},
      {"class window item: the class", ItemIsClassWindowItem(classForm), TRUE},
      {"class window item: its field", ItemIsClassWindowItem(classField), TRUE},
      {"class window item: a plain field", ItemIsClassWindowItem(field), FALSE},
      {"class item", ItemIsClassItem(classForm), TRUE},
      {"plain form no class item", ItemIsClassItem(form), FALSE},
      {"MDI child form", ItemIsMdiChildWindow(mdiForm), TRUE},
      {"top form no MDI child", ItemIsMdiChildWindow(form), FALSE},
      {"MDI kind", ItemIsMdiWindowKind(mdi), TRUE},
      {"form-like or MDI", ItemIsFormLikeOrMdi(mdi), TRUE},
      {"top window or MDI: child table", ItemIsTopWindowOrMdi(child), FALSE},
      {"contents object of class", ItemIsContentsObjectOfClass(field), TRUE},
      {"form is no contents object", ItemIsContentsObjectOfClass(form), FALSE},
      {"scope", ItemIsScope(form), TRUE},
  };
  // The label is printed on a mismatch, as the two BOOL values alone would not tell which case
  // failed.
  for (auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
}

TEST_F(ItemClassTest, EnclosingItems) {
  HITEM classes = AppendChild(globals, itype::ClassDefines);
  HITEM classTable = AppendChild(classes, itype::ClassTableWindow);
  // The inner call makes the contents section and the outer one puts the column into it, so the
  // search for the class has to climb two levels to reach classTable.
  HITEM classCol = AppendChild(AppendChild(classTable, itype::TableContents), itype::TableColumn);
  // Many cases come in pairs that differ only in the BOOL argument, which decides whether the
  // starting item may itself be the answer. For child, TRUE gives child and FALSE gives form, the
  // next match above it.
  struct Case {
    const char* what;
    HITEM got, want;
  } cases[] = {
      {"scope of a field", ItemEnclosingScope(field, TRUE), form},
      {"scope of a scope, self excluded", ItemEnclosingScope(child, FALSE), form},
      {"no scope above a form", ItemEnclosingScope(form, FALSE), 0},
      {"scope of a scope, self included", ItemEnclosingScope(child, TRUE), child},
      {"top window of a child column", ItemEnclosingTopWindow(childCol), form},
      {"table of a column", ItemEnclosingTable(childCol), child},
      {"table of a field", ItemEnclosingTable(field), 0},
      {"class of a class column", ItemEnclosingClassDef(classCol), classTable},
      {"class of a plain column", ItemEnclosingClassDef(col0), 0},
      {"MDI window", ItemEnclosingMdiWindow(mdiField), mdi},
      {"MDI kind", ItemEnclosingMdiWindowKind(mdiField), mdi},
      {"window item, self excluded", ItemEnclosingWindowItem(childCol, FALSE), child},
      {"form-like, self included", ItemEnclosingFormLike(child, TRUE), child},
      {"form-like, self excluded", ItemEnclosingFormLike(child, FALSE), form},
      {"outermost form-like", ItemOutermostFormLike(childCol, TRUE), form},
      {"form-like or MDI", ItemEnclosingFormLikeOrMdi(mdiForm, FALSE), mdi},
      {"null", ItemEnclosingScope(0, TRUE), 0},
  };
  for (auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
  EXPECT_EQ(itype::TableWindow, ItemWindowType(query));
  // The special child table type is reported as the general ChildTable, so callers can compare
  // with one type.
  EXPECT_EQ(itype::ChildTable, ItemWindowType(AppendChild(form, itype::VantorChildTable)));
}

TEST_F(ItemClassTest, AddingChildren) {
  // Both statements are made before the first question, because the Insert line cases below depend
  // on what fn1 contains and on the children of returns.
  HITEM set = AppendChild(fn1, itype::SetStmt);
  HITEM returns = AppendChild(fn1, itype::IntReturns);
  // The grammar decides for a plain item.
  EXPECT_EQ(ItemTypeCanAddChild(itype::IntFunctions, itype::IntFunName, FALSE),
            ItemCanAddChild(intFunctions, itype::IntFunName, FALSE));
  EXPECT_TRUE(ItemCanAddChild(intFunctions, itype::IntFunName, FALSE));
  EXPECT_FALSE(ItemCanAddChild(intFunctions, itype::Field, TRUE));
  // The root takes anything.
  EXPECT_TRUE(ItemCanAddChild(root, itype::Field, FALSE));
  // No Insert line below a statement that forbids one.
  EXPECT_FALSE(ItemCanAddChild(set, 0, FALSE));
  // Type 0 asks about an Insert line. While returns has no children the answer is the one the
  // grammar gives for itype::Insert; once a remark is below it, the answer must be FALSE whatever
  // the grammar says.
  EXPECT_EQ(ItemTypeCanAddChild(itype::IntReturns, itype::Insert, FALSE), ItemCanAddChild(returns, 0, FALSE));
  AppendChild(returns, itype::Remark);
  EXPECT_FALSE(ItemCanAddChild(returns, 0, FALSE));
  // A fixed child joins only withFixed.
  EXPECT_FALSE(ItemTypeCanAddChild(itype::FormWindow, itype::FormContents, FALSE));
  EXPECT_TRUE(ItemTypeCanAddChild(itype::FormWindow, itype::FormContents, TRUE));
  // An included item refuses children, except while libraries merge.
  ItemSetIncluded(intFunctions, TRUE);
  EXPECT_FALSE(ItemCanAddChild(intFunctions, itype::IntFunName, FALSE));
  // This is a global and not part of the outline, so it has to be set back to FALSE below, or the
  // state would carry over into code that runs later.
  includeMerging = TRUE;
  EXPECT_TRUE(ItemCanAddChild(intFunctions, itype::IntFunName, FALSE));
  includeMerging = FALSE;
  // Inserting after fixed children: not between two of them.
  EXPECT_FALSE(ItemCanInsertAfter(formContents));  // tool bar follows, also fixed
  // Together with the case before it this fixes the boundary: a new item may follow the last fixed
  // child, but may not separate two fixed ones.
  EXPECT_TRUE(ItemCanInsertAfter(formMenus));      // the last fixed child
  EXPECT_TRUE(ItemCanInsertAfter(fn1));
  EXPECT_FALSE(ItemCanInsertAfter(root));
  EXPECT_TRUE(ItemIsInsertableChild(fn1));
  EXPECT_FALSE(ItemIsInsertableChild(formContents));
}

TEST(TypeGroups, Tables) {
  struct Case {
    const char* what;
    BOOL (*pred)(WORD);
    // Lists the type numbers the predicate must accept. Numbers outside the list must be refused,
    // except in the last case, where the loop works out the expected answer from ranges.
    std::vector<WORD> yes;
  } cases[] = {
      {"form-like", ItemTypeIsFormLike, {1, 2, 3, 66, 273, 274}},
      {"window", ItemTypeIsWindow, {1, 2, 3, 19, 66, 270, 273, 274}},
      {"data field", ItemTypeIsDataField, {4, 5, 13, 15, 21}},
      {"menu", ItemTypeIsMenu, {184, 271, 296, 298, 300}},
      {"class window def", ItemTypeIsClassWindowDef, {246, 247, 248, 249, 288, 289, 290}},
      {"class object def", ItemTypeIsClassObjectDef, {246, 247, 248, 288, 289, 290}},
      {"table-like", ItemTypeIsTableLike, {2, 3, 273, 274}},
      {"top window", ItemTypeIsTopWindow, {1, 2, 66, 274}},
      {"form kind", ItemTypeIsFormKind, {1, 2, 3, 66, 246, 247, 248, 249, 270}},
      {"window object kind", ItemTypeIsWindowObjectKind, {1, 2, 19, 66, 246, 247, 248, 274, 288, 290}},
      {"top-level window", ItemTypeIsTopLevelWindow, {1, 2, 19, 66, 274}},
      {"default class entry", ItemTypeIsDefaultClassEntry, {304, 310, 321, 370, 371, 372}},
  };
  for (auto& c : cases) {
    // Going through the numbers 0 to 455 also catches a predicate that accepts one type too many,
    // which a check of the listed types alone would miss.
    for (WORD t = 0; t < 456; ++t) {
      bool want = std::find(c.yes.begin(), c.yes.end(), t) != c.yes.end();
      // For this case the list gives only samples and the ranges decide. Type 305 is wanted
      // although it is not listed, while 322 and 369 are not.
      if (std::string(c.what) == "default class entry") want = (t >= 304 && t <= 321) || (t >= 370 && t <= 372);
      EXPECT_EQ(want, c.pred(t) != 0) << c.what << " " << t;
    }
  }
  struct Contents {
    WORD type, want;
  } contents[] = {{itype::ClassTableWindow, itype::TableContents}, {itype::MDIWindow, itype::MDIContents},
                  {itype::DialogBox, itype::FormContents}, {itype::VantorChildTable, itype::TableContents},
                  {itype::ClassFormWindow, itype::FormContents}};
  // Maps a window type to the type of its contents section, for class definitions as well as for
  // plain windows.
  for (auto& c : contents) EXPECT_EQ(c.want, ItemContentsTypeFor(c.type)) << c.type;
  EXPECT_EQ(8, ItemFormatIndexOffset(itype::Format));
  EXPECT_EQ(20, ItemFormatIndexOffset(itype::InputMask));
  EXPECT_TRUE(ItemTypeIsContentsObject(itype::Field));
  EXPECT_FALSE(ItemTypeIsContentsObject(itype::FormWindow));
}

TEST_F(ItemClassTest, FlagsAndDefaultsSets) {
  // The type belongs to the parent. The item asked about is a remark in each case, so only the
  // parent can change the answer.
  struct Case {
    WORD parentType;
    BOOL want;
  } cases[] = {{102, TRUE}, {169, TRUE}, {itype::SpinFieldDefs, FALSE}, {itype::Globals, FALSE}};
  for (auto& c : cases) {
    HITEM p = AppendChild(globals, c.parentType);
    EXPECT_EQ(c.want, ItemParentInDefaultsSet(AppendChild(p, itype::Remark))) << c.parentType;
  }
  // Each setter writes its one bit.
  struct Bit {
    void (*set)(HITEM, BOOL);
    BOOL (*get)(HITEM);
    // Offset of the flag byte within the item record; the mask after it selects the bit in that
    // byte.
    int byte;
    BYTE bit;
  } bits[] = {{ItemSetFlag0100, ItemGetFlag0100, irec::Flags2, irec::f2Compiled},
              {ItemSetBreakpoint, ItemHasBreakpoint, irec::Flags2, irec::f2Breakpoint},
              {ItemSetIncluded, ItemIsIncluded, irec::Flags2, irec::f2Included},
              {ItemSetOneShotBreak, ItemHasOneShotBreak, irec::Flags2, irec::f2OneShot}};
  for (auto& b : bits) {
    // Both flag bytes are saved, so that a setter which touches a neighbouring bit or the other
    // byte is noticed.
    BYTE before[2] = {ItemPtr(fn1)[irec::Flags1], ItemPtr(fn1)[irec::Flags2]};
    b.set(fn1, TRUE);
    EXPECT_TRUE(b.get(fn1));
    BYTE* rec = ItemPtr(fn1);
    // The subtraction turns the record offset into an index into before: Flags1 gives 0 and Flags2
    // gives 1. This relies on the two bytes being adjacent in the record.
    EXPECT_EQ(static_cast<BYTE>(before[b.byte - irec::Flags1] | b.bit), rec[b.byte]);
    b.set(fn1, FALSE);
    EXPECT_FALSE(b.get(fn1));
    // rec was fetched before the bit was cleared and is still used here, which holds only as long
    // as setting a flag does not move the record.
    EXPECT_EQ(before[0], rec[irec::Flags1]);
    EXPECT_EQ(before[1], rec[irec::Flags2]);
    b.set(0, TRUE);  // ignored
  }
  // The first call must reach the form, its field and the column of its child table. The second
  // must change the form alone, so the field keeps its mark.
  ItemSetFlag02Tree(form, TRUE, TRUE);
  EXPECT_TRUE(ItemIsFlag02(form) && ItemIsFlag02(field) && ItemIsFlag02(childCol));
  ItemSetFlag02Tree(form, FALSE, FALSE);
  EXPECT_FALSE(ItemIsFlag02(form));
  EXPECT_TRUE(ItemIsFlag02(field));
}

TEST_F(ItemClassTest, StatementsAndSpace) {
  // Taken before anything is added, so the later TRUE can come only from the statement below the
  // remark.
  EXPECT_FALSE(ItemSubtreeHasStatement(fn1));
  HITEM remark = AppendChild(fn1, itype::Remark);
  AppendChild(remark, itype::SetStmt);  // statements under a remark count too
  EXPECT_TRUE(ItemSubtreeHasStatement(fn1));
  // The value is a percentage of free space, and it is read before the new segment is made so that
  // the two readings can be compared.
  int before = OutlSpaceFreePercent();
  EXPECT_GT(before, 0);
  EXPECT_LE(before, 100);
  // A new segment takes a descriptor: the free space cannot grow.
  modeltest::AppendInOwnSegment(app, itype::FormWindow);
  EXPECT_LE(OutlSpaceFreePercent(), before);
}

TEST(WindowMaps, NoWindowNoItem) {
  // A zero window handle must give the neutral answer of each lookup: no item, no outline, type 0
  // or FALSE.
  EXPECT_EQ(0u, ItemOfWindow(0));
  EXPECT_FALSE(ItemWindowHasItem(0));
  EXPECT_EQ(0, OutlOfWindow(0));
  EXPECT_EQ(0u, ItemOfWindowResolved(0));
  EXPECT_FALSE(ItemColumnTableIsQuery(0));
  EXPECT_EQ(0, ItemWindowObjectType(0));
  // There is no result to compare. The test passes this step if the call returns at all.
  MemGlobalFreeHeader(nullptr);
}

}  // namespace
