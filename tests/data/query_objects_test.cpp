// Design query table windows and their query objects: the panel inserts an
// object, whose server hands over the definition and the column settings
// when it first reports; the item keeps them (the row id of the SELECT for
// the hidden column, the server's first view unless the developer chose
// one), the table's columns follow, and a window made again shows the
// stored object.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/query_columns.h"
#include "data/query_defs.h"
#include "data/query_panel.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/kernel/msgbox.h"
#include "platform/oleobj/oleobj.h"
#include "windows/tbl_messages.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/support/screen_compare.h"
#include "tests/windows/app_fixture.h"
#include "table/tbl_internal.h"
#include "windows/design_sync.h"
#include "windows/item_attrs.h"
#include "windows/ole_objects.h"
#include "windows/vantor_query_data.h"
#include "tests/windows/ole_client_fixture.h"

namespace {

using wintest::g_oleClient;

void Put16(std::vector<BYTE>& b, size_t n) {
  b.push_back(static_cast<BYTE>(n));
  b.push_back(static_cast<BYTE>(n >> 8));
}
void PutText(std::vector<BYTE>& b, const std::string& s) {
  Put16(b, s.size());
  b.insert(b.end(), s.begin(), s.end());
}

class QueryObjects : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    wintest::RegisterOleTestClient(dir, std::string("Query=") + TARN_TEST_QUERYSERVER);
    QryInstallWindowHooks();
    previous = tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT) {
      boxes.push_back(text);
      return IDOK;
    });
    // From the source root this test binary was given: the fixture's own
    // path to it depends on how the fixture was compiled.
    std::ifstream in(std::string(TARN_SOURCE_ROOT) + "/tests/windows/apps/query_table.apt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    outline_ = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{}).outline;
    ASSERT_TRUE(outline_);
    query = Find("Vantor Table Window:", "qryOrders");
    ASSERT_TRUE(query);
  }
  void TearDown() override {
    tarn::SetMessageBoxHandler(previous);
    AppWindowsTest::TearDown();
    QryPanelFree();
    wintest::UnregisterOleTestClient();
    tarn::oleobj::reset_servers();
  }
  // An object of a server class that holds the definition given.
  DWORD Object(const std::string& definition, const char* cls = "VantorTableServer") {
    std::vector<BYTE> b = {'T', 'O', 'L', 'B', 1, 0, 1, 0};
    PutText(b, cls);
    PutText(b, "Vantor Table");
    PutText(b, "");
    Put16(b, definition.size());
    Put16(b, 0);
    b.insert(b.end(), definition.begin(), definition.end());
    DWORD o = KOOMCREATEOBJECT(g_oleClient, b.data(), static_cast<DWORD>(b.size()), 1);
    EXPECT_TRUE(o) << definition;
    return o;
  }
  std::vector<BYTE> Record(BYTE kind) {
    WORD len = 0;
    BYTE* d = OutlCall(outline_, [&](HITEM h) { return ItemFindAttr(h, kind, &len); }, query);
    return d ? std::vector<BYTE>(d, d + len) : std::vector<BYTE>{};
  }
  QryTableDesc Desc() {
    QryTableDesc d;
    EXPECT_TRUE(OutlCall(outline_, QryReadTableDesc, query, &d));
    return d;
  }
  std::vector<std::string> Titles() {
    QryColumnList l;
    EXPECT_TRUE(OutlCall(outline_, QryReadColumnList, query, &l));
    std::vector<std::string> out;
    for (const QryColumn& c : l.columns) out.push_back(c.title);
    return out;
  }
  WORD View() { return OutlCall(outline_, WndAttrChoice, query, itype::TableView); }
  static int Columns(HWND table) { return static_cast<int>(SendMessage(table, TBL_GetColumnCount, 0, 0)); }
  static RECT PanelRect(HWND table) { return ChildRect(QryPanelOf(table)); }

  tarn_test::ScratchDir dir;
  HITEM query = 0;
  std::vector<std::string> boxes;
  tarn::MessageBoxHandler previous;
};

TEST_F(QueryObjects, ThePanelInsertsAnObjectWhoseServerGivesTheRecords) {
  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table);
  ASSERT_TRUE(QryPanelOf(table));
  EXPECT_TRUE(IsWindowVisible(QryPanelOf(table)));
  EXPECT_EQ(1, Columns(table)) << "no column list yet: the hidden column alone";
  RECT before = PanelRect(table);
  EXPECT_EQ(124, before.right - before.left) << "the two-button panel";

  QryPanelPress(table, 4);
  // Until the server reports, the item has the first definition only.
  std::vector<BYTE> first = Record(DK_VANTORQUERYDEF);
  ASSERT_EQ(161u, first.size());
  EXPECT_EQ(0, first[118]) << "a table object is not query-based";
  EXPECT_TRUE(OleFindPendingOfItem(outline_, query));
  QryPanelPress(table, 4);
  EXPECT_EQ(std::vector<std::string>{"A Vantor object has already been inserted."}, boxes);

  tarn::user::pump_until_idle();
  EXPECT_FALSE(OleFindPendingOfItem(outline_, query));
  QryTableDesc d = Desc();
  EXPECT_EQ("SELECT        NAME, CITY", d.select()) << "the row id is the hidden column's";
  EXPECT_EQ("FROM CUSTOMERS", d.from());
  EXPECT_EQ((std::vector<std::string>{"Name", "City"}), Titles());
  EXPECT_EQ(3, Columns(table));
  // The table takes the query's font.
  LOGFONT lf{};
  GetObject(static_cast<HGDIOBJ>(SendMessage(table, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_STREQ("Helv", lf.lfFaceName);
  RECT after = PanelRect(table);
  EXPECT_EQ(84, after.right - after.left) << "the one-button panel once there is an object";
  RECT client;
  GetClientRect(table, &client);
  EXPECT_EQ(client.right, after.right);
  EXPECT_EQ(client.bottom, after.bottom);

  // Made again, the window shows the object its item stored.
  DestroyWindow(table);
  table = Build(query, FALSE);
  ASSERT_TRUE(table);
  DWORD object = WndGetPropLongAt(table, 42);
  ASSERT_TRUE(object);
  EXPECT_EQ(84, PanelRect(table).right - PanelRect(table).left);
  // Its button opens the object; the server's report stores it again.
  QryPanelPress(table, 2);
  EXPECT_TRUE(KOOMISOBJECTACTIVE(object));
  EXPECT_EQ(3, Columns(table));
  // Deleted, the window offers to insert one again.
  ASSERT_TRUE(OleDeleteItemObject(outline_));
  EXPECT_EQ(124, PanelRect(table).right - PanelRect(table).left);
}

// A window made from an item that holds a query definition takes the
// query's font in either mode; one made before any object keeps its item's.
TEST_F(QueryObjects, AWindowMadeFromItsItemTakesTheQueryFont) {
  auto face = [](HWND w) {
    LOGFONT lf{};
    GetObject(static_cast<HGDIOBJ>(SendMessage(w, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return std::string(lf.lfFaceName);
  };
  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table);
  std::string own = face(table);
  ASSERT_NE("Helv", own);
  QryPanelPress(table, 4);
  tarn::user::pump_until_idle();
  DestroyWindow(table);
  for (BOOL run : {FALSE, TRUE}) {
    SCOPED_TRACE(run ? "user mode" : "design mode");
    table = Build(query, run);
    ASSERT_TRUE(table);
    EXPECT_EQ("Helv", face(table));
    DestroyWindow(table);
  }
}

// A design query table's first row shows its columns' samples; the
// hidden ROWID column keeps its text.
TEST_F(QueryObjects, TheSampleRowLeavesTheRowIdColumn) {
  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table);
  QryPanelPress(table, 4);
  tarn::user::pump_until_idle();
  ASSERT_EQ(3, Columns(table));
  // Every column of the query holds text.
  WndDesignSyncHooks hooks = WndGetDesignSyncHooks();
  WndDesignSyncHooks saved = hooks;
  hooks.queryColumnKind = [](HWND, WORD* kind) -> BOOL {
    *kind = 2;
    return TRUE;
  };
  WndSetDesignSyncHooks(&hooks);
  ASSERT_TRUE(WndTableFirstRow(table, FALSE));
  SendMessage(table, TBL_SetCellText, 2, reinterpret_cast<LPARAM>("ROW1"));
  WndTableFirstRow(table, TRUE);
  auto cell = [&](WORD index) {
    char text[160] = {};
    TblGetCellText(table, static_cast<WORD>(TBL_ColumnId + index), text, sizeof text);
    return std::string(text);
  };
  EXPECT_FALSE(cell(0).empty());
  EXPECT_EQ(std::string::npos, cell(0).find_first_not_of('A')) << cell(0);
  EXPECT_EQ("ROW1", cell(2));
  WndTableFirstRow(table, FALSE);
  EXPECT_EQ("", cell(0));
  EXPECT_EQ("", cell(2));
  WndSetDesignSyncHooks(&saved);
}

TEST_F(QueryObjects, TheItemKeepsWhatTheServerGave) {
  struct Case {
    const char* definition;
    BOOL both;
    const char* select;
    std::vector<std::string> titles;
    BYTE flags;
  } cases[] = {
      // The row id first: blanks in its place and its column record gone.
      {"select=SELECT ROWID, A\nfrom=FROM T\ncolumn=|ROWID\ncolumn=Ay|A\ncolumn=Be|B", TRUE, "SELECT        A",
       {"Ay", "Be"}, 0},
      {"select=SELECT A, ROWID\nfrom=FROM T\ncolumn=Ay|A", TRUE, "SELECT A, ROWID", {"Ay"}, 0},
      // Without column settings an empty list.
      {"select=SELECT A\nfrom=FROM T", FALSE, "SELECT A", {}, 0},
      {"select=SELECT ROWID, A\nfrom=FROM T\nwhere=WHERE A > 1\ncolumn=|ROWID", TRUE, "SELECT        A", {}, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    DWORD o = Object(c.definition);
    EXPECT_EQ(c.both, WndStoreVantorQueryData(outline_, query, o));
    EXPECT_EQ(c.select, Desc().select());
    EXPECT_EQ("FROM T", Desc().from());
    EXPECT_EQ(c.flags, Desc().flags);
    EXPECT_EQ(c.titles, Titles());
    KOOMDELETEOBJECT(o);
  }
  // Without an object only the empty column list is stored.
  EXPECT_TRUE(WndStoreVantorQueryData(outline_, query, 0));
  EXPECT_EQ(std::vector<BYTE>(6, 0), Record(DK_VANTORCOLUMNINFO));
  EXPECT_EQ("SELECT        A", Desc().select()) << "the definition stays";
}

TEST_F(QueryObjects, TheConnectionKeysAndPreviousFlagComeAlong) {
  std::vector<BYTE> first(161, 0);
  first[118] = 0x01;
  ASSERT_TRUE(OutlCall(outline_, ItemStoreAttr, query, DK_VANTORQUERYDEF, static_cast<LPCVOID>(first.data()),
                       static_cast<WORD>(first.size())));
  DWORD o = Object("database=DEMO\nuser=SYSADM\npassword=averyveryverylongpassword\nselect=SELECT A, B\n"
                   "from=FROM T\nkey=WHERE A = %s\nclause=ORDER BY A\nkeys=2,1\ncolumn=Ay|A\ncolumn=Be|B",
                   "VantorQueryServer");
  EXPECT_TRUE(WndStoreVantorQueryData(outline_, query, o));
  QryTableDesc d = Desc();
  EXPECT_EQ("DEMO", d.database);
  EXPECT_EQ("SYSADM", d.user);
  EXPECT_EQ("averyveryverylongp", d.password) << "as far as the server's field holds";
  EXPECT_EQ(0x01, d.flags) << "query-based stays, no WHERE of its own";
  EXPECT_EQ((std::vector<int>{2, 1}), d.keyColumns);
  EXPECT_EQ("", d.where());
  EXPECT_EQ("WHERE A = %s", d.keyTemplate());
  EXPECT_EQ("ORDER BY A", d.further());
}

TEST_F(QueryObjects, TheServersFirstViewUnlessTheDeveloperChoseOne) {
  DWORD o = Object("select=SELECT A\nfrom=FROM T\nview=1\ncolumn=Ay|A");
  EXPECT_EQ(0, View());
  ASSERT_TRUE(WndStoreVantorQueryData(outline_, query, o));
  EXPECT_EQ(1, View()) << "the server's first view";
  // A view the developer chose stays.
  BYTE zero[2] = {0, 0}, chosen[2] = {1, 0};
  OutlCall(outline_, ItemSetAttrNotify, query, static_cast<WORD>(itype::TableView), static_cast<BYTE>(DK_LIST),
           static_cast<LPCVOID>(zero), static_cast<WORD>(2));
  ASSERT_TRUE(OutlCall(outline_, ItemStoreAttr, query, DK_VANTORVIEWDEF, static_cast<LPCVOID>(chosen),
                       static_cast<WORD>(2)));
  ASSERT_TRUE(WndStoreVantorQueryData(outline_, query, o));
  EXPECT_EQ(0, View());
}

TEST_F(QueryObjects, ARefreshMakesTheColumnsAgainFromTheServer) {
  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table);
  DWORD o = Object("select=SELECT A, B, C\nfrom=FROM T\ncolumn=Ay|A\ncolumn=Be|B\ncolumn=Ce|C");
  WndSetPropLongAt(table, 42, o);
  EXPECT_TRUE(WndRefreshItemWindow(table, FALSE));
  EXPECT_EQ(1, Columns(table)) << "without fetching the item is as it was";
  EXPECT_TRUE(WndRefreshItemWindow(table, TRUE));
  EXPECT_EQ(4, Columns(table));
  EXPECT_EQ(84, PanelRect(table).right - PanelRect(table).left);
  EXPECT_FALSE(WndRefreshItemWindow(QryPanelOf(table), TRUE)) << "not a query table";
}

TEST_F(QueryObjects, ThePanelWithoutAnObjectOnScreen) {
  HWND table = Build(query, FALSE);
  ASSERT_TRUE(table);
  ShowWindow(table, SW_SHOW);
  UpdateWindow(table);
  tarn::user::pump_until_idle();
  RECT w;
  GetWindowRect(QryPanelOf(table), &w);
  testsupport::ExpectScreenLooksLike(w.left, w.top, w.right - w.left, w.bottom - w.top,
                                     std::string(TARN_SOURCE_ROOT) + "/tests/data/refs/query_panel.png");
  // A press shows the button down while the mouse stays on it.
  HWND panel = QryPanelOf(table);
  SendMessage(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 40));
  UpdateWindow(panel);
  testsupport::ExpectScreenLooksLike(w.left, w.top, w.right - w.left, w.bottom - w.top,
                                     std::string(TARN_SOURCE_ROOT) + "/tests/data/refs/query_panel_pressed.png");
  SendMessage(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessage(panel, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_FALSE(OleFindPendingOfItem(outline_, query)) << "released outside: nothing inserted";
}

}  // namespace
