// A query table's creation record made from its column list: widths from
// thousandths of an inch, the hidden last column, editability by the
// definition, and form positions and data blocks in the form view.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/query_columns.h"
#include "data/query_defs.h"
#include "data_world.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/outline.h"
#include "query_records.h"
#include "tests/model/support/tree_builder.h"

namespace {

using namespace querytest;

class QueryColumnsTest : public datatest::DataTest {
 protected:
  // A window item with the definition and a list whose widths, positions
  // and data blocks are set per column.
  HITEM Window(BYTE flags, std::vector<long> widths) {
    HITEM t = modeltest::AppendChild(modeltest::Root(), itype::VantorTableWindow);
    Bytes d = Desc(flags, {1}, {"SELECT A", " FROM T"});
    EXPECT_TRUE(ItemStoreAttr(t, DK_VANTORQUERYDEF, d.data(), static_cast<WORD>(d.size())));
    std::vector<Col> cols;
    for (size_t i = 0; i < widths.size(); ++i) cols.push_back({"T" + std::to_string(i), "C", "", 0});
    Bytes list = Columns(cols);
    size_t at = 6;
    for (size_t i = 0; i < widths.size(); ++i) {
      tarn::put32(list.data() + at + 2, static_cast<DWORD>(widths[i]));
      if (i == 0) {  // placed, with a data block of 3 bytes
        tarn::put16(list.data() + at + 12, 10);
        tarn::put16(list.data() + at + 14, 20);
        tarn::put16(list.data() + at + 16, 3);
      }
      at += 48 + cols[i].title.size() + 1 + cols[i].name.size() + 1 + 1;
      if (i == 0) {
        static const BYTE block[] = {7, 8, 9};
        list.insert(list.begin() + static_cast<long>(at), block, block + 3);
        at += 3;
      }
    }
    EXPECT_TRUE(ItemStoreAttr(t, DK_VANTORCOLUMNINFO, list.data(), static_cast<WORD>(list.size())));
    return t;
  }
  struct Made {
    TblCreateRecord record{};
    std::vector<TblColumnDescriptor> columns;
    std::vector<char> titles;
  };
  Made Describe(HITEM t, WORD count, WORD view) {
    Made m;
    m.columns.assign(count, TblColumnDescriptor{});
    m.titles.assign(count * 255u, 'x');
    m.record.columnCount = count;
    m.record.viewKind = view;
    m.record.columns = m.columns.data();
    EXPECT_TRUE(QryFillColumnDescriptors(OutlCurrentIndex(), t, &m.record, m.titles.data()));
    return m;
  }
};

TEST_F(QueryColumnsTest, ColumnsTakeTheirWidthsAndTitlesAndTheLastOneIsHidden) {
  // Rounded half away from zero, also for a negative width.
  HITEM t = Window(0, {1500, 1475, -1475});
  Made m = Describe(t, 4, 1);
  int dpi = m.columns[0].width * 2 / 3;
  EXPECT_EQ((1475 * dpi + 500) / 1000, m.columns[1].width);
  EXPECT_EQ(static_cast<WORD>((-1475 * dpi - 500) / 1000), m.columns[2].width);
  EXPECT_EQ(0, m.columns[3].width);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(100, m.columns[i].maxLength);
    EXPECT_EQ(1u | COL_Editable, m.columns[i].flags & 0xFFFF) << i;
    EXPECT_STREQ(("T" + std::to_string(i)).c_str(), m.columns[i].title);
  }
  EXPECT_EQ(static_cast<DWORD>(COL_Editable), m.columns[3].flags & 0xFFFF);
  EXPECT_STREQ("", m.columns[3].title);
  EXPECT_EQ(2u, m.columns[0].flags >> 16) << "placed: the position is given";
  EXPECT_EQ(0u, m.columns[1].flags >> 16);
  EXPECT_EQ(nullptr, m.columns[0].cellTypeData) << "data blocks only in the form views";

  // Query-based: nothing is editable.
  Made q = Describe(Window(kQryQueryBased, {1500}), 2, 1);
  EXPECT_EQ(1u, q.columns[0].flags & 0xFFFF);
  EXPECT_EQ(0u, q.columns[1].flags & 0xFFFF);
}

TEST_F(QueryColumnsTest, TheFormViewPlacesColumnsAndCopiesTheirDataBlocks) {
  Made m = Describe(Window(0, {1500, 1500}), 3, 2);
  EXPECT_EQ(10, m.columns[0].formX);
  EXPECT_EQ(20 + 52, m.columns[0].formY);
  EXPECT_EQ(3u, (m.columns[0].flags >> 16) & 3) << "form view and placed";
  ASSERT_EQ(3, m.columns[0].cellTypeSize);
  ASSERT_NE(nullptr, m.columns[0].cellTypeData);
  EXPECT_EQ(0, std::memcmp(m.columns[0].cellTypeData, "\7\10\11", 3));
  EXPECT_EQ(nullptr, m.columns[1].cellTypeData);
}

TEST_F(QueryColumnsTest, WithoutRecordsNothingChangesAndARecordIsNeverOverrun) {
  HITEM bare = modeltest::AppendChild(modeltest::Root(), itype::VantorTableWindow);
  Made m = Describe(bare, 2, 1);
  EXPECT_EQ(0, m.columns[0].width);
  EXPECT_EQ(nullptr, m.columns[0].title);
  // A record of fewer columns than the list: only those are written.
  Made few = Describe(Window(0, {1500, 1500, 1500}), 2, 1);
  EXPECT_STREQ("T1", few.columns[1].title);
}

}  // namespace
