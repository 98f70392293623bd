/*
 * Checks the searches and walks over the application tree: by type, by path of types, by data
 * record, over windows and through base classes. The walks take a callback and a data pointer;
 * here the callback appends each visited item to a vector, so one comparison covers both the
 * selection and the order. Collected lists are allocated blocks that the caller has to free. The
 * last test compares the iterator over attribute types with a recursive model of the same order.
 */
#include "model/item_find.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/item_walk.h"
#include "model/memory.h"
#include "support/model2_app_tree.h"

namespace {

using Items = std::vector<HITEM>;

// data must point to an Items vector. Answering TRUE keeps the walk going, so the vector ends up
// with the complete sequence.
BOOL Record(HITEM item, LPVOID data) {
  static_cast<Items*>(data)->push_back(item);
  return TRUE;
}

class ItemFindTest : public modeltest::AppTree {};

TEST_F(ItemFindTest, ByTypeAndPath) {
  // The lookups run while this table is initialised. A want of 0 means that the search must find
  // nothing, which covers missing sections, columns past the end and names that match only in
  // part.
  struct Case {
    const char* what;
    HITEM got, want;
  } cases[] = {
      {"path to the first user format", ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Formats,
                                                           kPathFirstReal),
       fmt},
      {"path to a section", ItemFindByTypePath(app, itype::Globals, itype::ExtFunctions, itype::UDVMaps), udvMaps},
      {"path through a missing section", ItemFindByTypePath(0, itype::Application, itype::Menu, kPathFirstReal), 0},
      {"first real child of an empty library", ItemFindByTypePath(lib2, kPathFirstReal), 0},
      {"direct child", ItemFindChildOfType(form, itype::FormToolBar, FALSE), toolBar},
      // The recursive search does not enter contents sections.
      {"field inside FormContents", ItemFindChildOfType(form, itype::Field, TRUE), 0},
      {"column of a child table", ItemFindChildOfType(child, itype::TableColumn, TRUE), 0},
      {"deep but not in a container", ItemFindChildOfType(app, itype::LibraryName, TRUE), lib},
      {"descendant, containers skipped", ItemFindFieldOrDescendant(app, itype::ExtFunName), ext1},
      {"null", ItemFindChildOfType(0, itype::Field, TRUE), 0},
      {"table column 0", ItemTableColumn(table, 0), col0},
      {"table column 1", ItemTableColumn(table, 1), col1},
      {"past the columns", ItemTableColumn(table, 2), 0},
      {"column of a child table", ItemTableColumn(child, 0), childCol},
      {"column of a form", ItemTableColumn(form, 0), 0},
      {"udv map by name", OutlFindUdvMap("MapB"), udvB},
      {"udv map prefix", OutlFindUdvMap("Map"), 0},
      {"in another outline", OutlItemFindByTypePath(OutlCurrentIndex(), 0, itype::Application, itype::Globals), globals},
      {"in no outline", OutlItemFindByTypePath(0, 0, itype::Application), 0},
  };
  for (auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
}

TEST_F(ItemFindTest, ByDataRecord) {
  // sizeof counts the terminator, so the record compared is three bytes long, just as the text is
  // stored.
  const char e2[] = "E2";
  // ext2 lies below a library and not directly below extFunctions, so the flat search misses it
  // and the recursive one finds it.
  EXPECT_EQ(0u, ItemFindChildWithAttr(extFunctions, 0, DK_TEXT, e2, sizeof e2, FALSE));
  EXPECT_EQ(ext2, ItemFindChildWithAttr(extFunctions, 0, DK_TEXT, e2, sizeof e2, TRUE));
  EXPECT_EQ(ext2, ItemFindChildWithAttr(lib, itype::ExtFunName, DK_TEXT, e2, sizeof e2, FALSE));
  EXPECT_EQ(0u, ItemFindChildWithAttr(lib, itype::Remark, DK_TEXT, e2, sizeof e2, FALSE));
  // The whole record must match: a prefix or a longer record does not.
  EXPECT_EQ(0u, ItemFindChildWithAttr(lib, 0, DK_TEXT, "E", 1, FALSE));
  // These four bytes begin with the whole stored record, so a comparison limited to the stored
  // length would wrongly match.
  EXPECT_EQ(0u, ItemFindChildWithAttr(lib, 0, DK_TEXT, "E2\0x", 4, FALSE));
  EXPECT_EQ(ext2, ItemFindSiblingWithAttr(ext1, 0, DK_TEXT, e2, sizeof e2));
  // The search goes forward only: ext1 comes before ext2 and must not be found from there.
  EXPECT_EQ(0u, ItemFindSiblingWithAttr(ext2, 0, DK_TEXT, "E1", 3));
}

TEST_F(ItemFindTest, WalkTreeOverWindows) {
  struct Case {
    const char* what;
    HITEM h;
    // recurse enters nested windows such as the child table, and toolBar adds the items of the
    // tool bar after the contents.
    BOOL recurse, toolBar;
    Items want;
  } cases[] = {
      {"form, flat", form, FALSE, FALSE, {field, child}},
      {"form, recursive", form, TRUE, FALSE, {field, child, childCol}},
      {"form with tool bar", form, TRUE, TRUE, {field, child, childCol, button}},
      {"table skips remarks", table, FALSE, FALSE, {col0, col1}},
      {"MDI window without tool bar walk", mdi, TRUE, FALSE, {}},
      {"not a window", globals, TRUE, TRUE, {}},
  };
  for (auto& c : cases) {
    Items seen;
    // The walk reports TRUE even when it visits nothing, since only a callback can stop it early.
    EXPECT_TRUE(ItemWalkTree(c.h, Record, c.recurse, c.toolBar, &seen));
    EXPECT_EQ(c.want, seen) << c.what;
    // Starts at a value that no list can have, so a count left unset would show up.
    int count = -1;
    HITEM_FAR* all = ItemCollectTree(c.h, c.recurse, c.toolBar, &count);
    // An empty selection still gives a block, with count 0. A null result is reserved for failure.
    ASSERT_NE(nullptr, all) << c.what;
    EXPECT_EQ(c.want, Items(all, all + count)) << c.what;
    ItemFreeCollected(all);
  }
  // A callback that answers FALSE stops the walk.
  int calls = 0;
  // The callback raises the counter and answers TRUE for 1 and FALSE for 2, so the walk must end
  // after two calls although the form has more items.
  EXPECT_FALSE(ItemWalkTree(form, [](HITEM, LPVOID n) -> BOOL { return ++*static_cast<int*>(n) < 2; }, TRUE, TRUE, &calls));
  EXPECT_EQ(2, calls);
}

TEST_F(ItemFindTest, CollectingGrowsAndReportsFailure) {
  // Together with col0 and col1 this makes 27 columns, too many for the first block of the list.
  for (int i = 0; i < 25; ++i) modeltest::AppendChild(tableContents, itype::TableColumn);
  int count = 0;
  HITEM_FAR* all = ItemCollectTree(table, FALSE, FALSE, &count);
  ASSERT_NE(nullptr, all);
  EXPECT_EQ(27, count);
  HITEM firstCollected = all[0];
  EXPECT_EQ(col0, firstCollected);
  ItemFreeCollected(all);
  // When the block cannot grow the answer is no list, not an empty one.
  // Allocations fail from the second on: the first block still comes.
  modeltest::AnswerBoxes(IDOK);
  tarn::KernelFailAllocations(1, 100);
  all = ItemCollectTree(form, FALSE, FALSE, &count);
  modeltest::FailAllocations(0);
  // The two items of the form fit into the first block, so the failing later allocations are never
  // needed.
  ASSERT_NE(nullptr, all);
  EXPECT_EQ(2, count);
  ItemFreeCollected(all);
  tarn::KernelFailAllocations(1, 100);
  // The failed collection must also set the count to 0, so the caller is not left with a stale
  // number beside the null list.
  count = -1;
  all = ItemCollectTree(table, FALSE, FALSE, &count);
  modeltest::FailAllocations(0);
  EXPECT_EQ(nullptr, all);
  EXPECT_EQ(0, count);
}

TEST_F(ItemFindTest, ApplicationWalks) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture anything and receive the
    // vector as an argument.
    BOOL (*walk)(Items*);
    Items want;
  } cases[] = {
      {"internal functions", [](Items* s) { return OutlForEachIntFunction(Record, s, 0); }, {fn1, fn2}},
      {"external functions", [](Items* s) { return OutlForEachExtFunction(Record, s); }, {ext1, ext2}},
      {"libraries",
       [](Items* s) {
         // Library callbacks have another signature, so the vector travels through the first
         // LPARAM and is cast back before Record is called.
         return OutlForEachExtLibrary([](HITEM h, LPARAM a, LPARAM) -> BOOL { return Record(h, reinterpret_cast<Items*>(a)); },
                                      reinterpret_cast<LPARAM>(s), 0);
       },
       {lib, lib2}},
      {"resources", [](Items* s) { return OutlForEachResource(Record, s); }, {}},  // remarks are not real
      {"udv maps", [](Items* s) { return OutlForEachUdvMap(Record, s); }, {}},
      {"top windows", [](Items* s) { return OutlForEachTopWindow(Record, FALSE, FALSE, FALSE, s); },
       {form, table, dialog, query}},
      {"top windows and their contents",
       [](Items* s) { return OutlForEachTopWindow(Record, FALSE, TRUE, TRUE, s); },
       {form, field, child, childCol, button, table, col0, col1, mdiField, dialog, query}},
      {"MDI windows", [](Items* s) { return OutlForEachMdiWindow(Record, TRUE, TRUE, TRUE, s); }, {mdi}},
      {"menus from a field", [](Items* s) { return ItemForEachVisibleNamedMenu(s->front(), Record, s); }, {}},
  };
  for (auto& c : cases) {
    Items seen;
    // This walk needs an item to start from. It is handed over as the first element of the vector
    // and erased afterwards, so that only the visited menus are compared.
    if (std::string(c.what) == "menus from a field") {
      seen.push_back(field);
      EXPECT_TRUE(c.walk(&seen));
      seen.erase(seen.begin());
      EXPECT_EQ((Items{menuF, menuG}), seen);
      continue;
    }
    EXPECT_TRUE(c.walk(&seen)) << c.what;
    EXPECT_EQ(c.want, seen) << c.what;
  }
}

TEST_F(ItemFindTest, InheritedSectionsWithoutClasses) {
  // Plain items: their own section, and only when it has a real child.
  EXPECT_EQ(formContents, ItemFindInheritedSection(form, 0, itype::FormContents, FALSE));
  EXPECT_EQ(0u, ItemFindInheritedSection(resources, 0, itype::Remark, FALSE));
  // The section exists but holds nothing except a remark, so it must count as absent.
  HITEM onlyRemarks = modeltest::AppendChild(dialog, itype::FormContents);
  modeltest::AppendChild(onlyRemarks, itype::Remark);
  EXPECT_EQ(0u, ItemFindInheritedSection(dialog, 0, itype::FormContents, FALSE));
}

TEST_F(ItemFindTest, InheritedSectionsThroughBaseClasses) {
  HITEM classes = modeltest::AppendChild(globals, itype::ClassDefines);
  HITEM a = modeltest::AppendChild(classes, itype::ClassFormWindow);
  HITEM b = modeltest::AppendChild(classes, itype::ClassFormWindow);
  HITEM c = modeltest::AppendChild(classes, itype::ClassFormWindow);
  // Makes base a base class of cls by adding a DerivedFrom section with one reference, whose
  // DK_HITEM record holds the handle of the base.
  auto derive = [](HITEM cls, HITEM base) {
    HITEM from = modeltest::AppendChild(cls, itype::DerivedFrom);
    HITEM ref = modeltest::AppendChild(from, itype::BaseClassRef);
    ItemStoreAttr(ref, DK_HITEM, &base, sizeof base);
  };
  derive(a, b);
  derive(b, c);
  HITEM menu = modeltest::AppendChild(c, itype::NamedPopupMenuList);
  modeltest::AppendChild(menu, itype::NamedPopupMenu);
  // a has no such section, nor has its base b; the search has to go on to c, two steps up.
  EXPECT_EQ(menu, ItemFindInheritedSection(a, 0, itype::NamedPopupMenuList, TRUE));
  EXPECT_EQ(0u, ItemFindInheritedSection(a, 0, itype::FormContents, TRUE));
  // Classes that derive from each other end the search instead of looping.
  derive(c, a);
  // The chain now runs a, b, c and back to a. No class in it has the section, so the search must
  // notice the circle to be able to end.
  EXPECT_EQ(0u, ItemFindInheritedSection(a, 0, itype::FormContents, TRUE));
  EXPECT_EQ(menu, ItemFindInheritedSection(b, 0, itype::NamedPopupMenuList, TRUE));
}

// Pre-order over the grammar's lists, written as plain recursion.
void ExpectedAttrs(WORD type, int depth, std::vector<WORD>& out) {
  // At depth 0 only a type with a property record has a list. Deeper types without one fall back
  // to their fixed children, which is how nested groups are entered.
  const BYTE* list = ItemTypeHasPropertyRecord(type) ? ItemTypeAttrList(type)
                     : depth ? ItemTypeFixedList(type) : nullptr;
  // Uses the depth limit of the iterator, so both leave out the same levels.
  if (!list || depth >= kIterDepth) return;
  // A type number of 0 ends the list.
  for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) {
    out.push_back(t);
    // Going down right after the push puts a type before its own children and those before its
    // next sibling.
    ExpectedAttrs(t, depth + 1, out);
  }
}

TEST_F(ItemFindTest, AttributeTypeIterator) {
  for (HITEM h : {form, table, mdi}) {
    // An iterator filled with zeros is the start state; ItemIterNext then advances it until it
    // answers FALSE.
    ItemAttrIter it{};
    std::vector<WORD> seen, want;
    while (ItemIterNext(h, &it)) seen.push_back(ItemIterType(&it));
    ExpectedAttrs(ItemGetType(h), 0, want);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(want, seen) << ItemGetType(h);
    // The attribute list itself comes first-level, in list order.
    const BYTE* list = ItemTypeAttrList(ItemGetType(h));
    EXPECT_EQ(ItemTypeListEntry(list, 0), want.front());
    // A finished walk must leave no position behind on any level.
    for (const BYTE* p : it.pos) EXPECT_EQ(nullptr, p);
  }
  ItemAttrIter none{};
  EXPECT_FALSE(ItemIterNext(globals, &none));
}

}  // namespace
