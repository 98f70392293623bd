// What a query table window's item answers from its records and its
// ObjectLinks: column kinds and formats, the conditions in outline order.
#include <gtest/gtest.h>

#include "data/query_sql.h"
#include "data_world.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/value_text.h"
#include "query_records.h"
#include "tests/model/support/tree_builder.h"

namespace {

using namespace querytest;

// One test stores a column list in a window and asks for each column's kind and format by index,
// then adds ObjectLinks to the same window and reads the conditions back. The column functions
// count from 0, with the hidden column following the last listed one, while ObjectLinks name
// columns from 1.
class QueryItemsTest : public datatest::DataTest {
 protected:
  HITEM Child(HITEM parent, WORD type, const char* text) {
    HITEM h = modeltest::AppendChild(parent, type);
    EXPECT_TRUE(ItemSetDataFromText(h, type, text, 0, FALSE));
    return h;
  }
};

TEST_F(QueryItemsTest, ColumnsAnswerTheirKindsAndFormatsAndTheConditionsComeInOrder) {
  HITEM t = modeltest::AppendChild(modeltest::Root(), itype::VantorTableWindow);
  // A numeric, a date and a column of no stated type.
  Bytes list = Columns({{"Qty", "QTY", "#0", 5}, {"Day", "DAY", "", 9}, {"Note", "NOTE", "", 0}});
  ASSERT_TRUE(ItemStoreAttr(t, DK_VANTORCOLUMNINFO, list.data(), static_cast<WORD>(list.size())));
  // Starts at 9 so that the 0 expected below shows the call wrote it.
  WORD kind = 0, second = 9;
  struct Case {
    int index;
    // Stated type 5 answers kind 2 and type 9 kind 4; the untyped column 2 and the hidden column 3
    // both answer 2.
    WORD kind;
  } cases[] = {{0, 2}, {1, 4}, {2, 2}, {3, 2}};
  for (const Case& c : cases) {
    EXPECT_TRUE(QryGetColumnDataType(c.index, t, &kind, &second)) << c.index;
    EXPECT_EQ(c.kind, kind) << c.index;
    EXPECT_EQ(0, second);
  }
  // Three listed columns and the hidden one make 0 to 3 valid; 4 is the first index refused.
  EXPECT_FALSE(QryGetColumnDataType(4, t, &kind, &second));
  char format[8];
  // The result is the text length. The size passed is one less than the buffer, which leaves a
  // byte for the terminator.
  EXPECT_EQ(2, QryGetColumnFormat(t, 0, format, sizeof format - 1));
  EXPECT_STREQ("#0", format);
  EXPECT_EQ(0, QryGetColumnFormat(t, 3, format, sizeof format - 1));  // the hidden column
  // The buffer still held "#0" from the call before, so an empty format must be written, not just
  // reported.
  EXPECT_STREQ("", format);
  HITEM bare = modeltest::AppendChild(modeltest::Root(), itype::VantorTableWindow);
  // Without a column list not even the hidden column exists.
  EXPECT_FALSE(QryGetColumnDataType(0, bare, &kind, &second));

  // Column 2 is placed before column 1 on purpose: the conditions must come in outline order, not
  // sorted by column, and the two texts under column 2 each become a condition of their own.
  HITEM links = modeltest::AppendChild(t, itype::ObjectLinks);
  HITEM col2 = Child(links, itype::ObjectLinksColumn, "2");
  Child(col2, itype::ObjectLinksConstraint, "= :dToday");
  Child(col2, itype::ObjectLinksConstraint, ">= :dFirst");
  HITEM col1 = Child(links, itype::ObjectLinksColumn, "1");
  Child(col1, itype::ObjectLinksConstraint, "=:tblOrders#3");
  HITEM odd = Child(links, itype::ObjectLinksColumn, "x");
  Child(odd, itype::ObjectLinksConstraint, "= :n");
  std::vector<QryCondition> c = QryReadConditions(t);
  ASSERT_EQ(4u, c.size());
  EXPECT_EQ(2, c[0].column);
  EXPECT_EQ("= :dToday", c[0].text);
  EXPECT_EQ(">= :dFirst", c[1].text);
  EXPECT_EQ(1, c[2].column);
  EXPECT_EQ("=:tblOrders#3", c[2].text);
  EXPECT_EQ(0, c[3].column);  // not a number: refused when the SELECT is made
}

}  // namespace
