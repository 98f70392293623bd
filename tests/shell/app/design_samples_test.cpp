// Design windows with ShowDesignText on: the columns of a table window and
// of a query table hold samples of their types in a first row of the
// table's own, and the tables paint that row (tests/shell/app/refs/
// design_table_samples.png and design_query_samples.png; TARN_UPDATE_REFS=1
// writes them).
#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/profile.h"
#include "shell/app/outline_frame.h"
#include "shell/frame/frame_services.h"
#include "table/tbl_internal.h"
#include "windows/tbl_messages.h"
#include "tests/support/screen_compare.h"

namespace {

using apptest::AppTest;

constexpr UINT kShowDesignTextCommand = 922;

class DesignSamples : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::filesystem::copy_file(apptest::SourcePath("tests/shell/app/design_samples.apt"), Path("design_samples.apt"));
  }
  // A design table is not live: its cells are read from the context row.
  static std::string Cell(HWND table, WORD column) {
    char text[160] = {};
    TblGetCellText(table, static_cast<WORD>(TBL_ColumnId + column), text, sizeof text);
    return text;
  }
  static HITEM TopItem(WORD type) {
    for (HITEM h = ItemFirstRealChild(ItemFindByTypePath(0, itype::Application)); h; h = ItemNextRealSibling(h))
      if (ItemGetType(h) == type) return h;
    return 0;
  }
};

TEST_F(DesignSamples, TableAndQueryColumnsShowSamplesOfTheirTypes) {
  ASSERT_TRUE(WriteProfileString("Tarnwick", "ShowDesignText", "1"));
  ASSERT_TRUE(Start("design_samples.apt"));
  HWND table = ItemWindow(TopItem(itype::TableWindow));
  HITEM formItem = TopItem(itype::FormWindow);
  ASSERT_TRUE(table && formItem);
  HITEM contents = ItemFindChildOfType(formItem, itype::FormContents, FALSE);
  HWND query = ItemWindow(ItemFindChildOfType(contents, itype::VantorChildTable, FALSE));
  ASSERT_TRUE(query);
  tarn::user::pump_until_idle();
  // An empty Format is Unformatted; a picture formats the Number; a String
  // shows its length in letters.
  EXPECT_EQ("1", Cell(table, 0));
  EXPECT_EQ("1.00", Cell(table, 1));
  EXPECT_EQ("AAAAAAAA", Cell(table, 2));
  EXPECT_NE(std::string::npos, Cell(table, 3).find("1900"));
  // The query's own types and pictures.
  EXPECT_EQ(std::string(100, 'A'), Cell(query, 0));
  EXPECT_EQ("1.00", Cell(query, 1));
  HWND top = ItemWindow(TopItem(itype::VantorTableWindow));
  ASSERT_TRUE(top);
  EXPECT_EQ("1900", Cell(top, 0));
  // Turning the preference off empties them, on again fills them.
  for (const char* price : {"", "1.00"}) {
    SendMessage(hwndOutlineFrame, WM_COMMAND, kShowDesignTextCommand, 0);
    tarn::user::pump_until_idle();
    EXPECT_EQ(price, Cell(table, 1));
    EXPECT_EQ(price, Cell(query, 1));
  }
}

TEST_F(DesignSamples, DesignTablesPaintTheirSampleRow) {
  ASSERT_TRUE(WriteProfileString("Tarnwick", "ShowDesignText", "1"));
  ASSERT_TRUE(Start("design_samples.apt"));
  tarn::user::pump_until_idle();
  struct Shot {
    WORD type;
    const char* ref;
  };
  for (const Shot& shot : {Shot{itype::TableWindow, "design_table_samples.png"},
                           Shot{itype::VantorTableWindow, "design_query_samples.png"}}) {
    SCOPED_TRACE(shot.ref);
    HWND table = ItemWindow(TopItem(shot.type));
    ASSERT_TRUE(table);
    // Painting the row must not bring the design table to life.
    EXPECT_FALSE(SendMessage(table, TBL_IsLive, 0, 0));
    HWND top = table;
    while (GetParent(top) && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    BringWindowToTop(top);
    RedrawWindow(top, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    tarn::user::pump_until_idle();
    RECT r;
    GetWindowRect(table, &r);
    testsupport::ExpectScreenLooksLike(r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       apptest::SourcePath(std::string("tests/shell/app/refs/") + shot.ref), shot.ref);
  }
}

}  // namespace
