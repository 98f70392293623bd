/*
 * Checks that inserting an item into the outline tree builds its fixed children, record and links,
 * and that failed inserts and deletes give everything back. The fixture creates an outline whose
 * root holds one application, and the tests add windows, fields and remarks below it through
 * ItemInsert. ExpectBuilt compares a new subtree with the type tables, while CheckDisplay tests
 * the line counts kept in the tree. The default-name tests place fields beside chosen siblings and
 * compare the proposed name.
 */
#include "model/item_insert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/default_names.h"
#include "model/display_lines.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_flags.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model/type_groups.h"
#include "support/model2_lines.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

using modeltest::CheckDisplay;

namespace {

// The walk yields the real items, not the link nodes that stand for them in the chain, so the list
// holds the items' own types in sibling order.
std::vector<WORD> ChildTypes(HITEM h) {
  std::vector<WORD> types;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) types.push_back(ItemGetType(c));
  return types;
}

// A zero entry ends the type's list. The loop condition reads and tests it at once, so zero itself
// is never stored.
std::vector<WORD> FixedList(WORD type) {
  std::vector<WORD> types;
  for (int i = 0; WORD t = ItemTypeListEntry(ItemTypeFixedList(type), i); ++i) types.push_back(t);
  return types;
}

// Every item below h has exactly its type's fixed children, recursively,
// and the record a new item starts with.
void ExpectBuilt(HITEM h, const std::string& path) {
  WORD type = ItemGetType(h);
  EXPECT_EQ(FixedList(type), ChildTypes(h)) << path;
  const BYTE* rec = ItemPtr(h);
  // A fatal assert leaves only this call. That keeps the null record from being read below, while
  // the caller goes on with the next sibling.
  ASSERT_NE(nullptr, rec) << path;
  EXPECT_EQ(1, rec[irec::OwnLines]) << path;
  EXPECT_EQ((ItemTypeFlagsA(type) & kTypeAMultiline) != 0, (rec[irec::Flags1] & irec::f1MultiLine) != 0) << path;
  if (BYTE kind = ItemTypeValueKind(type)) {
    EXPECT_TRUE(ItemHasAttrRecord(h, kind)) << path;
  }
  if (ItemTypeFlagsB(type) & kTypeBPropertyRecord) {
    EXPECT_NE(nullptr, ItemGetPropRecord(h, nullptr)) << path;
  }
  if (ItemTypeFlagsA(type) & kTypeAWindowObject) {
    EXPECT_EQ(0, ItemWindow(h)) << path;
  }
  // Own-segment and packed items stand in their parent's chain as link nodes.
  HITEM node = ItemLinkOf(h);
  bool separate = (ItemTypeFlagsA(type) & kTypeAOwnSegment) != 0;
  // Tested both ways: an item with the own-segment flag must have a link node other than itself,
  // and an item without the flag must be its own link.
  EXPECT_EQ(separate, node != h) << path;
  if (node != h) {
    EXPECT_EQ(HITEM_SEG(ItemParent(h)), HITEM_SEG(node)) << path;
    EXPECT_NE(HITEM_SEG(node), HITEM_SEG(h)) << path;
  }
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    EXPECT_EQ(h, ItemParent(c)) << path;
    ExpectBuilt(c, path + "/" + std::to_string(ItemGetType(c)));
  }
}

std::string ValueText(HITEM h) {
  WORD len = 0;
  const char* text = reinterpret_cast<const char*>(ItemFindAttr(h, DK_TEXT, &len));
  // The attribute length bounds the search for the terminator, so text stored without one is not
  // read past its end. A missing or zero-length attribute gives an empty string.
  return text && len ? std::string(text, strnlen(text, len)) : std::string();
}

// The expected prefixes are written out here, so the code under test is not compared with its own
// data. Types 2 and 3 share tbl, and an unlisted type gives an empty string.
std::string Prefix(WORD windowType) {
  struct Entry {
    WORD type;
    const char* prefix;
  } table[] = {{1, "frm"}, {2, "tbl"},  {3, "tbl"}, {4, "df"},  {5, "ml"},  {6, "pb"},  {7, "rb"},
               {8, "cb"},  {10, "hsb"}, {11, "vsb"}, {13, "col"}, {14, "lb"}, {15, "cmb"}, {18, "pic"},
               {19, "mdi"}, {20, "ob"}, {21, "sf"}, {22, "cc"}, {66, "dlg"}};
  for (auto& e : table)
    if (e.type == windowType) return e.prefix;
  return "";
}

class ItemInsertTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    index = OutlCreate(0, TRUE, FALSE);
    root = modeltest::Root();
    ItemRecountLines(root, kLinesExpandAll);
    app = ItemInsert(root, 0, itype::Application, nullptr, TRUE, FALSE, FALSE);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use app
    // without checking it.
    ASSERT_NE(0u, app);
  }
  // The fifth argument TRUE asks for the fixed children too; a test that wants a bare item calls
  // ItemInsert itself with FALSE. The null pointer means the changed display line is not wanted.
  HITEM Insert(HITEM parent, WORD type, HITEM after = 0) {
    return ItemInsert(parent, after, type, nullptr, TRUE, FALSE, FALSE);
  }
  // Finds the first direct child of the given type, which may also be Message Actions or a tool
  // bar. Deeper levels are not searched, and 0 means there is none.
  HITEM Contents(HITEM window, WORD type = itype::FormContents) {
    for (HITEM c = ItemFirstChild(window); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }
  HITEM Named(HITEM parent, WORD type, const char* name) {
    HITEM h = Insert(parent, type);
    if (h && name) ItemSetAttr(h, type, DK_TEXT, name, static_cast<WORD>(std::strlen(name) + 1));
    return h;
  }
  std::string DefaultName(HITEM h) {
    char name[kDefaultNameBytes];
    ItemDefaultName(index, h, name, sizeof name);
    return name;
  }
  WORD index;
  HITEM root, app;
};

TEST_F(ItemInsertTest, ApplicationAndFormWindow) {
  EXPECT_EQ(app, tarn::get32(OutlCurrentHeader() + ohdr::ApplicationItem));
  ExpectBuilt(app, "app");
  HITEM form = Insert(app, itype::FormWindow);
  ASSERT_NE(0u, form);
  // The form follows the application's leading fixed sections.
  std::vector<WORD> types = ChildTypes(app);
  std::vector<WORD> fixed = FixedList(itype::Application);
  ASSERT_EQ(fixed.size() + 1, types.size());
  EXPECT_EQ(itype::FormWindow, types[fixed.size()]);
  // Spelled out by hand, since ExpectBuilt takes its expected list from the type tables and would
  // not notice a wrong entry there.
  EXPECT_EQ((std::vector<WORD>{itype::Description, itype::NamedPopupMenuList, itype::Menu, itype::FormToolBar,
                               itype::FormContents, itype::WindowFunctions, itype::WindowParameters,
                               itype::FormVariables, itype::OnActions}),
            ChildTypes(form));
  ExpectBuilt(form, "form");
  CheckDisplay(root);
}

TEST_F(ItemInsertTest, EveryWindowObjectWithFixedChildrenAndName) {
  HITEM form = Insert(app, itype::FormWindow);
  HITEM table = Insert(app, itype::TableWindow);
  HITEM mdi = Insert(app, itype::MDIWindow);
  ASSERT_TRUE(form && table && mdi);
  int checked = 0;
  for (WORD t = 1; t < kGrammarTypeCount; ++t) {
    if (!(ItemTypeFlagsA(t) & kTypeAWindowObject) || ItemTypeIsClassDef(t)) continue;
    // Contents objects go where the grammar allows them, windows below the
    // application.
    HITEM parent = app;
    // The first match wins: a type that both form and MDI contents allow is tested below the form.
    // Types that none of the three sections takes stay directly below the application.
    if (ItemTypeAllowsChild(itype::FormContents, t)) parent = Contents(form);
    else if (ItemTypeAllowsChild(itype::TableContents, t)) parent = Contents(table, itype::TableContents);
    else if (ItemTypeAllowsChild(itype::MDIContents, t)) parent = Contents(mdi, itype::MDIContents);
    HITEM h = Insert(parent, t);
    ASSERT_NE(0u, h) << t;
    ExpectBuilt(h, "type " + std::to_string(t));
    ItemMakeDefaultName(index, h);
    std::string name = ValueText(h);
    if (ItemTypeGetsDefaultName(t)) {
      std::string prefix = Prefix(ItemTypeNormalizeWindow(t));
      if (ItemGetType(parent) == itype::MDIContents) prefix = "mdi" + prefix;
      // Fatal, because the digit check below steps past the prefix and would read outside a
      // shorter name. It also ensures there is something after the prefix to test.
      ASSERT_GT(name.size(), prefix.size()) << t;
      EXPECT_EQ(prefix, name.substr(0, prefix.size())) << t << " " << name;
      EXPECT_TRUE(ItemIsAllDigits(name.c_str() + prefix.size())) << t << " " << name;
    } else {
      EXPECT_EQ("", name) << t;
    }
    ++checked;
  }
  // Keeps the test from passing when the filter above skips nearly every type; at least 16 must
  // get through.
  EXPECT_GT(checked, 15);
  CheckDisplay(root);
}

TEST_F(ItemInsertTest, PackedActionsShareASegment) {
  HITEM form = Insert(app, itype::FormWindow);
  HITEM contents = Contents(form);
  HITEM a = Insert(contents, itype::Field);
  HITEM b = Insert(contents, itype::Field);
  HITEM actA = Contents(a, itype::OnActions), actB = Contents(b, itype::OnActions);
  ASSERT_TRUE(actA && actB);
  // Both Message Actions live in one packed segment, neither as its first
  // record; each parent's chain holds a link node.
  EXPECT_EQ(HITEM_SEG(actA), HITEM_SEG(actB));
  EXPECT_NE(HITEM_SEG(a), HITEM_SEG(actA));
  // An item in a segment of its own starts at kFirstItemUnit, as the form's Message Actions do
  // below, so a packed one must lie elsewhere.
  EXPECT_NE(heap::kFirstItemUnit, HITEM_UNIT(actA));
  EXPECT_EQ(a, ItemParent(actA));
  EXPECT_EQ(b, ItemParent(actB));
  // The form's own Message Actions are not packed: a segment of their own.
  HITEM formActions = Contents(form, itype::OnActions);
  EXPECT_EQ(heap::kFirstItemUnit, HITEM_UNIT(formActions));
  // Starts as TRUE so that the FALSE expected below can only come from the call.
  BOOL packed = TRUE;
  EXPECT_EQ(0u, ItemPlaceForClone(app, &packed));
  EXPECT_FALSE(packed);
}

TEST_F(ItemInsertTest, PlacementAndLines) {
  HITEM form = Insert(app, itype::FormWindow);
  HITEM contents = Contents(form);
  ItemRecountLines(root, kLinesExpandOne);  // app shown collapsed
  WORD line = 0;
  // Inserting into the collapsed form's contents shows the way down and
  // reports the line where the display changed.
  HITEM f1 = ItemInsert(contents, 0, itype::Field, &line, TRUE, FALSE, FALSE);
  ASSERT_NE(0u, f1);
  EXPECT_EQ(1, line);
  EXPECT_NE(kNoLine, ItemLineNumber(f1));
  CheckDisplay(root);
  // Behind a given sibling, in a shown parent: the new item's own line.
  HITEM f2 = ItemInsert(contents, f1, itype::Field, &line, TRUE, FALSE, FALSE);
  EXPECT_EQ(f2, ItemNextSibling(f1));
  EXPECT_EQ(ItemLineNumber(f2), line);
  CheckDisplay(root);
  HITEM first = ItemInsert(contents, 0, itype::PushButton, &line, TRUE, FALSE, FALSE);
  EXPECT_EQ(first, ItemFirstChild(contents));
  CheckDisplay(root);
  // After 0 below a form skips the leading fixed sections.
  HITEM remark = ItemInsert(form, 0, itype::Remark, &line, FALSE, FALSE, FALSE);
  EXPECT_EQ(itype::OnActions, ItemGetType(ItemPrevSibling(remark)));
  CheckDisplay(root);
  // Collapsed again, an insert that gives its place keeps the counts.
  ItemRecountLines(form, kLinesCollapse);
  HITEM quiet = ItemInsert(contents, f2, itype::Field, &line, TRUE, TRUE, FALSE);
  EXPECT_EQ(quiet, ItemNextSibling(f2));
  CheckDisplay(root);
  // An after that is not the parent's child is refused.
  EXPECT_EQ(0u, ItemInsert(form, f1, itype::Remark, &line, FALSE, FALSE, FALSE));
  EXPECT_EQ(0u, ItemInsert(0, 0, itype::Remark, &line, FALSE, FALSE, FALSE));
}

// Inserts and deletes in shown, collapsed and hidden places, each checked
// against the brute-force listing.
TEST_F(ItemInsertTest, LinesThroughInsertsAndDeletes) {
  HITEM form = Insert(app, itype::FormWindow);
  HITEM contents = Contents(form);
  ItemRecountLines(root, kLinesExpandAll);
  std::vector<HITEM> fields;
  for (int i = 0; i < 4; ++i) fields.push_back(Insert(contents, itype::Field));
  ItemSetOwnLines(fields[1], 3);
  CheckDisplay(root);
  HITEM hidden = Insert(app, itype::Remark);
  ItemSetFlag02Tree(hidden, TRUE, FALSE);
  ItemRecountLines(root, kLinesExpandAll);  // the class merge recounts after hiding
  CheckDisplay(root);
  HITEM underHidden = Insert(hidden, itype::Remark);
  CheckDisplay(root);
  struct Step {
    const char* what;
    HITEM* item;
    int collapse;  // 1: collapse the form first
  };
  HITEM f0 = fields[0], f1 = fields[1], f3 = fields[3];
  // The order matters: only the last step collapses the form, which then stays collapsed until the
  // recount after the loop. The earlier steps run with it open.
  Step steps[] = {{"first child", &f0, 0}, {"a three-line child", &f1, 0}, {"under a hidden item", &underHidden, 0},
                  {"inside a collapsed form", &f3, 1}};
  for (auto& s : steps) {
    if (s.collapse) ItemRecountLines(form, kLinesCollapse);
    LONG before = ItemSubtreeLines(root);
    // The expected loss is worked out first, because the handle is not usable once the item is
    // destroyed. An item that is hidden or has no line number takes nothing from the root's total;
    // a shown one takes all its lines.
    LONG taken = ItemIsShown(*s.item) && ItemLineNumber(*s.item) != kNoLine ? ItemTotalLines(*s.item) : 0;
    ItemTakeLinesOut(*s.item);
    ItemDestroyNew(*s.item);
    EXPECT_EQ(before - taken, ItemSubtreeLines(root)) << s.what;
    CheckDisplay(root);
  }
  ItemRecountLines(root, kLinesExpandAll);
  CheckDisplay(root);
}

TEST_F(ItemInsertTest, FailedInsertLeavesNothingBehind) {
  modeltest::AnswerBoxes(IDOK);
  ItemRecountLines(root, kLinesExpandAll);
  std::vector<WORD> before = ChildTypes(app);
  DWORD items = tarn::get32(OutlCurrentHeader() + ohdr::ItemCount);
  DWORD windows = tarn::get32(OutlCurrentHeader() + ohdr::FormWindowCount);
  LONG lines = ItemSubtreeLines(root);
  bool succeeded = false;
  for (int after = 0; after < 400 && !succeeded; ++after) {
    tarn::KernelFailAllocations(after, 1000);
    HITEM form = Insert(app, itype::FormWindow);
    // Normal allocation has to be back before the checks, which use the model themselves.
    modeltest::FailAllocations(0);
    if (form) {
      succeeded = true;
      break;
    }
    // The reference values date from before the first attempt, so small losses that add up over
    // several failed rounds are caught as well.
    EXPECT_EQ(before, ChildTypes(app)) << after;
    EXPECT_EQ(items, tarn::get32(OutlCurrentHeader() + ohdr::ItemCount)) << after;
    EXPECT_EQ(windows, tarn::get32(OutlCurrentHeader() + ohdr::FormWindowCount)) << after;
    EXPECT_EQ(lines, ItemSubtreeLines(root)) << after;
    CheckDisplay(root);
  }
  EXPECT_TRUE(succeeded);
}

// A field's Message Actions are packed: with no sibling to share, they go
// behind an empty first record in a new segment, which a failed insert and
// a delete must give back with its count.
TEST_F(ItemInsertTest, PackedInsertFailedOrDeletedLeavesNoCountOrSegmentBehind) {
  modeltest::AnswerBoxes(IDOK);
  HITEM form = Insert(app, itype::FormWindow);
  HITEM contents = Contents(form);
  ASSERT_TRUE(contents);
  HITEM bare = ItemInsert(contents, 0, itype::Field, nullptr, FALSE, FALSE, FALSE);  // no Message Actions yet
  ASSERT_TRUE(bare);
  // Walks the descriptor table in the outline header and counts the entries flagged as in use. The
  // end test admits whole descriptors only, and each call fetches the header anew, so no pointer
  // is kept across inserts.
  auto segmentsInUse = [] {
    int n = 0;
    const BYTE* hdr = OutlCurrentHeader();
    for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= tarn::get16(hdr + ohdr::DescriptorEnd);
         d += heap::kDescriptorBytes)
      n += (hdr[d + heap::segFlags] & heap::sfInUse) != 0;
    return n;
  };
  struct Case {
    const char* what;
    HITEM parent;
    WORD type;
  } cases[] = {{"a field with its Message Actions", contents, itype::Field},
               {"Message Actions alone", bare, itype::OnActions}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HITEM last = ItemLastChild(c.parent);
    DWORD items = tarn::get32(OutlCurrentHeader() + ohdr::ItemCount);
    int segments = segmentsInUse();
    // Allocations fail from the k-th on, for each k until the insert needs
    // fewer; the insert that succeeds is deleted again.
    int failures = 0;
    for (int k = 0; k < 200; ++k) {
      int seen = 0;
      bool failed = false;
      tarn::KernelSetAllocFailHook([&](tarn::AllocKind, DWORD) {
        // The old value of seen is compared, so exactly k calls may succeed: with k = 2, calls 0
        // and 1 pass and the third and later ones fail.
        bool fail = seen++ >= k;
        failed |= fail;
        return fail;
      });
      HITEM h = ItemInsert(c.parent, last, c.type, nullptr, TRUE, FALSE, FALSE);
      // The hook refers to locals of this round and would also disturb the delete and the checks,
      // so it is removed at once.
      tarn::KernelSetAllocFailHook(nullptr);
      if (h) {
        ItemTakeLinesOut(h);
        ItemDestroyNew(h);
      } else {
        ++failures;
      }
      EXPECT_EQ(last, ItemLastChild(c.parent)) << k;
      EXPECT_EQ(items, tarn::get32(OutlCurrentHeader() + ohdr::ItemCount)) << k;
      EXPECT_EQ(segments, segmentsInUse()) << k;
      // When nothing was refused, a larger k would run the same way, so the search ends. An insert
      // that succeeds in spite of a refusal does not end it.
      if (!failed) break;
    }
    EXPECT_GT(failures, 0);
  }
}

TEST_F(ItemInsertTest, DefaultNames) {
  HITEM form = Insert(app, itype::FormWindow);
  HITEM contents = Contents(form);
  struct Case {
    const char* what;
    std::vector<const char*> fields;  // existing fields
    const char* want;
  } cases[] = {
      {"next after df1 df2", {"df1", "df2"}, "df3"},
      {"highest number wins", {"df1", "df7"}, "df8"},
      {"other names count", {"a", "b", "c"}, "df4"},
      {"prefix must match exactly", {"DF5", "df5x", "df"}, "df4"},
      {"empty form", {}, "df1"},
  };
  for (auto& c : cases) {
    HITEM box = Insert(app, itype::FormWindow);
    HITEM section = Contents(box);
    for (const char* n : c.fields) Named(section, itype::Field, n);
    Named(section, itype::PushButton, "pbOk");
    HITEM field = Insert(section, itype::Field);
    // The expected number is one above the larger of two values: the count of other fields and the
    // highest number after an exact df. For df1 and df7 these are 2 and 7, giving df8; a, b and c
    // have only the count 3, giving df4. The push button and the new field do not count, since the
    // empty form gives df1.
    EXPECT_EQ(c.want, DefaultName(field)) << c.what;
  }
  // Fields of the form and of its tool bar share one sequence.
  Named(contents, itype::Field, "df1");
  HITEM barContents = Contents(Contents(form, itype::FormToolBar));
  ASSERT_NE(0u, barContents);
  Named(barContents, itype::Field, "df2");
  HITEM inForm = Insert(contents, itype::Field);
  EXPECT_EQ("df3", DefaultName(inForm));
  // Removed so that it does not count as a third field, which would make the next name df4.
  ItemDestroyNew(inForm);
  EXPECT_EQ("df3", DefaultName(Insert(barContents, itype::Field)));
  // Marked siblings are not counted, yet their numbers still count.
  HITEM other = Insert(app, itype::FormWindow);
  HITEM otherContents = Contents(other);
  HITEM m1 = Named(otherContents, itype::Field, "x");
  Named(otherContents, itype::Field, "y");
  ASSERT_TRUE(ItemToggleMarkTree(m1));
  // x is marked and left out, so y alone counts and the name is df2. The marked df9 below still
  // sets the highest number, hence df10.
  EXPECT_EQ("df2", DefaultName(Insert(otherContents, itype::Field)));
  HITEM m2 = Named(otherContents, itype::Field, "df9");
  ASSERT_TRUE(ItemToggleMarkTree(m2));
  EXPECT_EQ("df10", DefaultName(Insert(otherContents, itype::Field)));
  OutlUnmarkAll();
  // Direct children of MDI contents take the "mdi" prefix; their own
  // contents do not.
  HITEM mdi = Insert(app, itype::MDIWindow);
  HITEM mdiForm = Insert(Contents(mdi, itype::MDIContents), itype::FormWindow);
  ItemMakeDefaultName(index, mdiForm);
  EXPECT_EQ("mdifrm1", ValueText(mdiForm));
  EXPECT_EQ("df1", DefaultName(Insert(Contents(mdiForm), itype::Field)));
  // A query table takes the table prefix.
  HITEM query = Insert(app, itype::VantorTableWindow);
  EXPECT_EQ("tbl", DefaultName(query).substr(0, 3));
  // Types without a default name keep their value.
  HITEM label = Named(contents, itype::BkgdText, "Label");
  ItemMakeDefaultName(index, label);
  EXPECT_EQ("Label", ValueText(label));
}

TEST(DefaultNameText, AllDigits) {
  struct Case {
    const char* text;
    BOOL want;
  } cases[] = {{"0", TRUE}, {"0123456789", TRUE}, {"", FALSE}, {"1a", FALSE}, {" 1", FALSE}, {nullptr, FALSE}};
  // Null and the empty string hold no digit and count as FALSE, which fits the case above where a
  // bare df gives no number.
  for (auto& c : cases) EXPECT_EQ(c.want, ItemIsAllDigits(c.text)) << (c.text ? c.text : "null");
  for (WORD t : {9, 12, 16, 17, 0, 23}) EXPECT_FALSE(ItemTypeGetsDefaultName(t)) << t;
  for (WORD t : {1, 4, 13, 22, 66, 273, 274}) EXPECT_TRUE(ItemTypeGetsDefaultName(t)) << t;
}

}  // namespace
