/*
 * Checks which children of a form are listed as tab stops, in what order and in what byte layout.
 * SetUp builds an application, a form and nine controls through ItemInsert and keeps the four
 * expected items in listed. The tests ask for the count without a buffer first, then have the
 * entries written into one.
 */
#include "model/tab_children.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/item_insert.h"
#include "model/value_text.h"
#include "support/model_world.h"
#include "support/tree_builder.h"

namespace {

class TabChildrenTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    index = OutlCreate(0, TRUE, FALSE);
    HITEM app = ItemInsert(modeltest::Root(), 0, itype::Application, nullptr, TRUE, TRUE, FALSE);
    form = ItemInsert(app, ItemLastChild(app), itype::FormWindow, nullptr, TRUE, TRUE, FALSE);
    for (HITEM c = ItemFirstChild(form); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == itype::FormContents) contents = c;
    HITEM after = 0;
    for (WORD t : {itype::Field, itype::BkgdText, itype::PushButton, itype::Frame, itype::CustControl,
                   itype::CustControl, itype::Line, itype::Pict, itype::CheckBox}) {
      after = ItemInsert(contents, after, t, nullptr, TRUE, TRUE, FALSE);
      all.push_back(after);
    }
    // all[4] has the same type but keeps its inserted tab stop value, so only this text can take
    // all[5] off the list.
    ASSERT_TRUE(ItemSetDataFromText(all[5], itype::CustTabStop, "None", 1, FALSE));
    listed = {all[0], all[2], all[4], all[8]};
  }
  WORD index;
  HITEM form = 0, contents = 0;
  std::vector<HITEM> all, listed;
};

TEST_F(TabChildrenTest, ListsTabStopsInOrder) {
  EXPECT_EQ(4, OutlListTabChildren(form, index, nullptr, 0, TRUE));
  std::vector<BYTE> buffer(kTabEntryBytes * 4);
  ASSERT_EQ(4, OutlListTabChildren(form, index, buffer.data(), 4, TRUE));
  for (int i = 0; i < 4; ++i) {
    const BYTE* e = buffer.data() + kTabEntryBytes * i;
    // Bytes 2 and 3 hold the position counted from 1, bytes 6 to 9 the item.
    EXPECT_EQ(i + 1, tarn::get16(e + 2));
    EXPECT_EQ(0, tarn::get16(e + 4));
    EXPECT_EQ(listed[static_cast<size_t>(i)], tarn::get32(e + 6));
  }
  // Without live windows nothing is listed unless all is set.
  EXPECT_EQ(0, OutlListTabChildren(form, index, nullptr, 0, FALSE));
}

TEST_F(TabChildrenTest, NoWritePastTheRoom) {
  std::vector<BYTE> buffer(kTabEntryBytes * 4, 0xEE);
  // Four stops do not fit in room for two, so the answer is 0; the 0xEE fill reveals a write
  // behind the second entry.
  EXPECT_FALSE(OutlListTabChildren(form, index, buffer.data(), 2, TRUE));
  for (size_t i = kTabEntryBytes * 2; i < buffer.size(); ++i) ASSERT_EQ(0xEE, buffer[i]) << i;
  EXPECT_EQ(0, OutlTabChildrenOfWindow(0, buffer.data(), 0));
  EXPECT_TRUE(OutlApplyTabOrderOfWindow(0, buffer.data(), 1));
}

}  // namespace
