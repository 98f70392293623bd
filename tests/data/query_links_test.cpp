// The conditions and master/detail links of query table windows as their
// dialogs load, change and store them: the texts they read, the tables a
// master may take as details, and the items written back.
#include "data/query_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query_links_fixture.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "query_records.h"
#include "tests/model/support/tree_builder.h"

namespace {

using namespace querytest;

// Tests the layer beneath the dialogs without opening one. A QryLinkEdits is filled from the
// outline by QryLoadConditions or QryLoadLinks, changed directly as a dialog would change it, and
// written back by QryStoreEdits; Outline then shows the items as text. The data of a link is
// split: the master lists the names of its detail tables, while the link itself is a condition
// such as "=:tblMaster#2" under a column item of the detail table. Editing links therefore reads
// and writes several windows, and the parsing and candidate tests cover what that loading relies
// on.
class QueryLinksTest : public QueryLinksFixture {
 protected:
  HITEM form = 0;
  void SetUp() override {
    DataTest::SetUp();
    form = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
  }
};

TEST_F(QueryLinksTest, ConditionAndLinkTextsAreReadByTheirTokens) {
  // The operators =, >, < and LIKE have the odd numbers 1, 3, 5 and 9, and their NOT forms the
  // number after. >= and <= are 7 and 8 and have no NOT form, so "NOT >= :x" is refused. Keywords
  // must be in capitals, a blank before the colon is optional, and a name must follow the colon.
  struct Case {
    const char* text;
    int op;  // 0: no condition
    const char* variable;
  } cases[] = {
      {"= :nCustomer", 1, "nCustomer"}, {"NOT = :a", 2, "a"},   {"> :a", 3, "a"},
      {"NOT > :a", 4, "a"},             {"< :a", 5, "a"},       {"NOT < :a", 6, "a"},
      {">= :d", 7, "d"},                {"<= :d", 8, "d"},      {"LIKE:x", 9, "x"},
      {"NOT LIKE :strName", 10, "strName"}, {"=:tblMaster#2", 1, "tblMaster#2"},
      {"like :x", 0, ""}, {"<> :x", 0, ""}, {"NOT >= :x", 0, ""}, {"= x", 0, ""}, {"= :", 0, ""}, {"", 0, ""},
  };
  for (const Case& c : cases) {
    // Made anew for each text, so a result left by the row before cannot satisfy this one.
    int op = 0;
    std::string v;
    EXPECT_EQ(c.op != 0, QryParseConditionText(c.text, &op, &v) != 0) << c.text;
    if (!c.op) continue;
    EXPECT_EQ(c.op, op) << c.text;
    EXPECT_EQ(c.variable, v) << c.text;
  }
  // A link is a condition with = whose variable is the master's exact name, # and a column number,
  // with nothing after it. Blanks between the tokens do not matter: "= : tblMaster # 3" gives
  // column 3.
  struct Link {
    const char* text;
    int column;  // 0: no link to tblMaster
  } links[] = {{"=:tblMaster#2", 2}, {"= : tblMaster # 3", 3}, {"=:tblmaster#2", 0}, {"=:tblMasterX#2", 0},
               {"=:tblMaster#2 x", 0}, {"=:tblMaster", 0}, {"> :tblMaster#2", 0}};
  for (const Link& l : links) {
    int m = 0;
    EXPECT_EQ(l.column != 0, QryParseLinkText(l.text, "tblMaster", &m) != 0) << l.text;
    if (l.column) { EXPECT_EQ(l.column, m) << l.text; }
  }
}

TEST_F(QueryLinksTest, AMasterOffersTheQueryTablesOfItsScopeThatHaveColumns) {
  HITEM contents = modeltest::AppendChild(form, itype::FormContents);
  HITEM master = Table(contents, itype::VantorChildTable, "tblMaster", {"Id"});
  HITEM detail = Table(contents, itype::VantorChildTable, "tblDetail", {"Id"});
  // With no titles the fixture stores no column list, which is what keeps this table from being
  // offered.
  Table(contents, itype::VantorChildTable, "tblBare", {});
  HITEM top = Table(modeltest::Root(), itype::VantorTableWindow, "tblTop", {"Id"});
  HITEM other = Table(modeltest::Root(), itype::VantorTableWindow, "tblOther", {"Id"});
  // The whole vector is compared, so this also shows that the master itself, the table without
  // columns and the top-level tables are left out.
  EXPECT_EQ(std::vector<HITEM>{detail}, QryDetailCandidates(master)) << "a child table looks inside its form";
  // A top-level one looks at the other top-level ones.
  std::vector<HITEM> tops = QryDetailCandidates(top);
  EXPECT_EQ(std::vector<HITEM>{other}, tops);
  // An MDI child looks inside its MDI window only.
  HITEM mdi = modeltest::AppendChild(modeltest::Root(), itype::MDIWindow);
  HITEM inner = Table(mdi, itype::VantorTableWindow, "tblInner", {"Id"});
  HITEM sibling = Table(mdi, itype::VantorTableWindow, "tblSibling", {"Id"});
  EXPECT_EQ(std::vector<HITEM>{sibling}, QryDetailCandidates(inner));
  // Column numbers start at 1, which leaves 0 to mean not found; "id" does not match "Id" because
  // case counts.
  EXPECT_EQ(1, QryFindColumnByTitle(master, "Id"));
  EXPECT_EQ(0, QryFindColumnByTitle(master, "id"));
}

TEST_F(QueryLinksTest, LinksLoadOnlyForTheirMasterAndConditionsShowThemAsVariables) {
  HITEM contents = modeltest::AppendChild(form, itype::FormContents);
  HITEM master = Table(contents, itype::VantorChildTable, "tblMaster", {"Id", "Name"});
  HITEM detail = Table(contents, itype::VantorChildTable, "tblDetail", {"Order", "Qty"});
  Child(Links(master), itype::ObjectLinksDetailTable, "tblDetail");
  Child(Links(master), itype::ObjectLinksDetailTable, "tblGone");  // no such candidate: ignored
  // The text of a column item is the column's number in its own table, so both conditions below
  // belong to Order.
  HITEM c1 = Child(Links(detail), itype::ObjectLinksColumn, "1");
  Child(c1, itype::ObjectLinksConstraint, "=:tblMaster#2");
  Child(c1, itype::ObjectLinksConstraint, "=:tblOther#1");
  HITEM c2 = Child(Links(detail), itype::ObjectLinksColumn, "2");
  Child(c2, itype::ObjectLinksConstraint, "> :nLeast");
  Child(c2, itype::ObjectLinksConstraint, "between");  // no condition: skipped

  QryLinkEdits links{master, kQryEditLinks, {}, {}};
  QryLoadLinks(&links);
  ASSERT_EQ(1u, links.details.size());
  EXPECT_EQ(detail, links.details[0].table);
  // Of the four conditions stored at tblDetail only "=:tblMaster#2" names this master; the others
  // are no links for it.
  ASSERT_EQ(1u, links.entries.size());
  EXPECT_EQ(kQryLink, links.entries[0].kind);
  // The number after # is the master's column, 2 for Name, and the column item above the condition
  // gives the detail's, 1 for Order.
  EXPECT_EQ(2, links.entries[0].column);
  EXPECT_EQ(1, links.entries[0].detailColumn);
  EXPECT_EQ("Name = tblDetail.Order", QryEntryLine(links, links.entries[0]));

  QryLinkEdits conditions{detail, kQryEditConditions, {}, {}};
  QryLoadConditions(&conditions);
  std::vector<std::string> lines;
  for (const QryEditEntry& e : conditions.entries) lines.push_back(QryEntryLine(conditions, e));
  // Seen as conditions, links to any master are ordinary entries with the variable shown as
  // written. Three of the four texts parse, in the order of their items.
  EXPECT_EQ((std::vector<std::string>{"Order = tblMaster#2", "Order = tblOther#1", "Qty > nLeast"}), lines);
}

TEST_F(QueryLinksTest, StoringWritesNewItemsAndReplacesThoseWhoseColumnChanged) {
  HITEM contents = modeltest::AppendChild(form, itype::FormContents);
  HITEM master = Table(contents, itype::VantorChildTable, "tblMaster", {"Id", "Name"});
  HITEM detail = Table(contents, itype::VantorChildTable, "tblDetail", {"Order", "Name", "Qty"});
  HITEM gone = Table(contents, itype::VantorChildTable, "tblGone", {"Id"});
  Child(Links(master), itype::ObjectLinksDetailTable, "tblDetail");
  Child(Links(master), itype::ObjectLinksDetailTable, "tblGone");
  HITEM c1 = Child(Links(detail), itype::ObjectLinksColumn, "1");
  Child(c1, itype::ObjectLinksConstraint, "=:tblMaster#1");
  HITEM g1 = Child(Links(gone), itype::ObjectLinksColumn, "1");
  Child(g1, itype::ObjectLinksConstraint, "=:tblMaster#1");

  QryLinkEdits links{master, kQryEditLinks, {}, {}};
  QryLoadLinks(&links);
  ASSERT_EQ(2u, links.details.size());
  ASSERT_EQ(2u, links.entries.size());
  // The link moves to detail column 3; the second table is taken away.
  links.entries[0].detailColumn = 3;
  links.details[1].removed = true;
  // The result lists entries newly made for added tables, and there are none here; what the call
  // does is mark the links of the removed table.
  EXPECT_TRUE(QryFollowDetailTables(&links).empty());
  EXPECT_TRUE(links.entries[1].deleted) << "a removed table takes its links along";
  int updates = 0;
  // The service lambdas below capture nothing and so cannot reach the local count; a static
  // pointer, set again on every run, leads them to it.
  static int* counter = nullptr;
  counter = &updates;
  QryStoreServices services{nullptr, [] { ++*counter; }, [] { ++*counter; }};
  ASSERT_TRUE(QryStoreEdits(&links, services));
  EXPECT_EQ(2, updates) << "one deferred repaint around the writes";
  EXPECT_EQ("detail tblDetail", Outline(master));
  EXPECT_EQ("3: =:tblMaster#1", Outline(detail)) << "the only condition of column 1 took its column item along";
  EXPECT_EQ("", Outline(gone));

  // Conditions: one changed in place, one new on a column that has one, one deleted.
  HITEM k = Child(Links(master), itype::ObjectLinksColumn, "2");
  Child(k, itype::ObjectLinksConstraint, "= :sName");
  Child(k, itype::ObjectLinksConstraint, "LIKE :sPattern");
  QryLinkEdits conditions{master, kQryEditConditions, {}, {}};
  QryLoadConditions(&conditions);
  ASSERT_EQ(2u, conditions.entries.size());
  // Operator 2 is NOT =, so "= :sName" is to become "NOT = :sName" with its column unchanged.
  conditions.entries[0].op = 2;
  conditions.entries[1].deleted = true;
  QryEditEntry added;
  added.column = added.loadedColumn = 2;
  added.op = 7;
  added.variable = "sLeast";
  conditions.entries.push_back(added);
  // Default services are enough: storing works without the repaint callbacks counted above.
  ASSERT_TRUE(QryStoreEdits(&conditions, QryStoreServices{}));
  // The new condition gets a second column item for column 2 instead of joining the first one, and
  // the detail table entry stays untouched.
  EXPECT_EQ("detail tblDetail; 2: NOT = :sName; 2: >= :sLeast", Outline(master));
}

TEST_F(QueryLinksTest, AnAddedDetailTableLinksItsFirstSharedColumnTitle) {
  HITEM contents = modeltest::AppendChild(form, itype::FormContents);
  HITEM master = Table(contents, itype::VantorChildTable, "tblMaster", {"Id", "Customer", "Date"});
  HITEM shares = Table(contents, itype::VantorChildTable, "tblLines", {"Date", "Customer", "Qty"});
  HITEM apart = Table(contents, itype::VantorChildTable, "tblNotes", {"Text"});
  QryLinkEdits links{master, kQryEditLinks, {}, {}};
  // Put in by hand as a table just chosen would be, with no link entry yet; the next call has to
  // find one.
  links.details.push_back({shares, 0, false, true});
  links.details.push_back({apart, 0, false, true});
  // The search follows the master's column order and stops at the first match. Id is not in
  // tblLines; Customer is, as column 2 in both, so Date is not reached. Going by the detail's
  // order would have found Date first and linked master column 3 to detail column 1.
  std::vector<size_t> added = QryFollowDetailTables(&links);
  // Asserted, because added[0] is read next and would be out of range in an empty vector.
  ASSERT_EQ(1u, added.size()) << "no title shared with tblNotes";
  const QryEditEntry& e = links.entries[added[0]];
  EXPECT_EQ(2, e.column) << "Customer comes before Date among the master's columns";
  EXPECT_EQ(2, e.detailColumn);
  EXPECT_EQ(shares, e.detail);
  EXPECT_FALSE(links.details[0].changed);
  ASSERT_TRUE(QryStoreEdits(&links, QryStoreServices{}));
  // A table without a shared title is still stored as a detail; it only has no link.
  EXPECT_EQ("detail tblLines; detail tblNotes", Outline(master));
  EXPECT_EQ("2: =:tblMaster#2", Outline(shares));
}

}  // namespace
