// Table windows filled from a SELECT on a SQLite file and on the test
// PostgreSQL server: columns from the select list, rows on demand, all at
// once or in the background, and flagged rows written back.
#include <cstring>
#include <string>
#include <vector>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/table_fill.h"
#include "data_world.h"
#include "designer/table_hooks.h"
#include "pg_server.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "table/run_sql.h"
#include "table/table_window.h"
#include "table/tbl_hook_passes.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"

namespace datatest {
const tarn::dbclient::testing::PgServerInfo& PgServer();

namespace {

enum Backend { kSqlite, kPostgres };

class TableFillTest : public DataTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "nPrice"}, {kStringVar, "sName"}});
    if (GetParam() == kPostgres) {
      const auto& s = PgServer();
      if (!s.available) GTEST_SKIP() << "PostgreSQL tests skipped: " << s.reason;
      dirs_.write_settings("[Databases]\nPGTEST=postgres:host=127.0.0.1 port=" + std::to_string(s.port) +
                           " dbname=" + s.database + "\n");
      UseDatabase("PGTEST", s.user, s.password);
    } else {
      tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "");
      UseDatabase("SHOP");
    }
    tarn::user::reset_for_tests();
    DbInstallTableBuiltins();
    ASSERT_TRUE(TblRegisterTableClasses(tarn::ProgramInstance()));
    tarn::user::register_recording_class("Owner");
    owner_ = CreateWindow("Owner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
    ASSERT_TRUE(SqlConnect(&h_));
    SqlPrepareAndExecute(h_, "DROP TABLE IF EXISTS fruit");
    ASSERT_TRUE(SqlPrepareAndExecute(h_, "CREATE TABLE fruit (name VARCHAR(20), price DECIMAL(8,2))"));
    ASSERT_TRUE(SqlCommit(h_));
  }
  void TearDown() override {
    for (int i = 0; i < 50; ++i) TEVTBLTIMERPROC(0, 0, 0, 0);  // let a background fill end
    TblInstallSqlRoutines(nullptr);
    tarn::user::reset_for_tests();
    DataTest::TearDown();
  }
  void Fruit(std::vector<std::pair<std::string, std::string>> rows) {
    WORD w = 0;
    ASSERT_TRUE(SqlConnect(&w));
    for (auto& [name, price] : rows)
      ASSERT_TRUE(SqlPrepareAndExecute(w, ("INSERT INTO fruit VALUES ('" + name + "', " + price + ")").c_str()));
    ASSERT_TRUE(SqlCommit(w));
    SqlDisconnect(w);
  }
  // A child table with no columns and the item tables' row fetch.
  HWND Table() {
    TblCreateRecord r{};
    r.viewKind = TBL_ViewColumns;
    r.flagsA = TCR_Live;
    r.rowHeaderColumn = 0xFFFF;
    HWND t = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 120, owner_,
                          static_cast<HMENU>(7), tarn::ProgramInstance(), &r);
    EXPECT_TRUE(t);
    TblInstallItemHooks(t, TRUE);
    return t;
  }
  static std::string Cell(HWND t, LONG row, WORD column) {
    char buf[64] = {};
    TblCellBuffer rec{static_cast<short>(row), column, buf, sizeof buf};
    SendMessage(t, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&rec));
    return buf;
  }
  static std::string Title(HWND t, int index) {
    char buf[64] = {};
    GetWindowText(static_cast<HWND>(SendMessage(t, TBL_GetColumnWindow, index, 0)), buf, sizeof buf);
    return buf;
  }
  // A DECIMAL(8,2) as the engine gives it back: PostgreSQL keeps the scale.
  std::string Money(const std::string& value) {
    if (GetParam() != kPostgres) return value;
    size_t dot = value.find('.');
    return dot == std::string::npos ? value + ".00" : value + std::string(3 - (value.size() - dot), '0');
  }
  static LONG LastRow(HWND t) { return static_cast<short>(static_cast<WORD>(SendMessage(t, TBL_CountRows, 0, 0))); }
  // The prices as the database has them now.
  std::string Prices() {
    WORD w = 0;
    EXPECT_TRUE(SqlConnect(&w));
    EXPECT_TRUE(SqlPrepareAndExecute(w, "SELECT name, price FROM fruit ORDER BY name INTO :sName, :nPrice"));
    std::string out;
    LONG code = 0;
    while (SqlFetchNext(w, &code)) out += Str("sName") + "=" + Num("nPrice") + " ";
    SqlDisconnect(w);
    return out;
  }

  HWND owner_ = 0;
  WORD h_ = 0;

 public:
  // The row's cells into the variables the write-back statements bind.
  void BindRow(const char* name, const char* price) {
    SetStr("sName", name);
    SetNum("nPrice", price);
  }
};

TEST_P(TableFillTest, ColumnsComeFromTheSelectListAndAllRowsAreFetched) {
  Fruit({{"apple", "1.25"}, {"pear", "2"}, {"fig", "3.5"}});
  HWND t = Table();
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name, price FROM fruit ORDER BY name", TBL_FillAll));
  ASSERT_EQ(2, SendMessage(t, TBL_GetColumnCount, 0, 0));
  EXPECT_EQ("name", Title(t, 0));
  EXPECT_EQ("price", Title(t, 1));
  EXPECT_EQ(2, LastRow(t));
  EXPECT_EQ("apple", Cell(t, 0, 0));
  EXPECT_EQ("fig", Cell(t, 1, 0));
  EXPECT_EQ(Money("2"), Cell(t, 2, 1));
  // Another SELECT makes its own columns.
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT price FROM fruit WHERE price > 2", TBL_FillAll));
  ASSERT_EQ(1, SendMessage(t, TBL_GetColumnCount, 0, 0));
  EXPECT_EQ("price", Title(t, 0));
  EXPECT_EQ(0, LastRow(t));
  EXPECT_EQ(Money("3.5"), Cell(t, 0, 0));
}

// A complete fill sends each row's fetch to whatever sees the table's
// messages before the table does: a subclass, a hook that sees them first.
int fetchesSeen = 0;
WNDPROC tableProc = nullptr;
LRESULT CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == TBL_FetchRow) ++fetchesSeen;
  return CallWindowProc(tableProc, w, msg, wp, lp);
}
BOOL CountingHook(LRESULT*, HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == TBL_FetchRow) ++fetchesSeen;
  return FALSE;
}

TEST_P(TableFillTest, ACompleteFillsRowsReachASubclassAndAHookFirst) {
  Fruit({{"apple", "1.25"}, {"pear", "2"}, {"fig", "3.5"}});
  HWND sub = Table();
  tableProc = SetWindowProc(sub, &CountingProc);
  fetchesSeen = 0;
  ASSERT_TRUE(TevTblPopulate(sub, h_, "SELECT name FROM fruit ORDER BY name", TBL_FillAll));
  // Three rows, the one that ends them and the first again.
  EXPECT_EQ(5, fetchesSeen);
  EXPECT_EQ("pear", Cell(sub, 2, 0));

  HWND hooked = Table();
  SendMessage(hooked, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&CountingHook));
  fetchesSeen = 0;
  ASSERT_TRUE(TevTblPopulate(hooked, h_, "SELECT name FROM fruit ORDER BY name", TBL_FillAll));
  EXPECT_EQ(5, fetchesSeen);
  EXPECT_EQ("fig", Cell(hooked, 1, 0));
}

// A hook that says what it leaves alone: the row fetch, and the cell texts
// of the first column. It records what still reaches it.
std::vector<std::pair<bool, WPARAM>> cellsSeen;  // (to a column, wParam)
BOOL PassingHook(LRESULT* answer, HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == TBL_QueryHookPasses) {
    bool alone = wp == TBL_FetchRow || (wp == TBL_SetCellText && GetDlgCtrlID(static_cast<HWND>(lp)) == TBL_ColumnId);
    *answer = alone ? TBL_HookPassesAnswer : 0;
    return alone;
  }
  if (msg == TBL_FetchRow) ++fetchesSeen;
  if (msg == TBL_SetCellText) cellsSeen.push_back({GetDlgCtrlID(w) >= TBL_ColumnId, wp});
  return FALSE;
}
// At row 15, past the first page, the table gets a hook that answers nothing.
int HookChangingFetch(int id, HWND t, LONG row) {
  if (row == 15) SendMessage(t, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&CountingHook));
  return TblDefaultFetch(id, t, row);
}

TEST_P(TableFillTest, ACompleteFillOffersAHookOnlyWhatItDoesNotLeaveAlone) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 10; i < 35; ++i) rows.push_back({"n" + std::to_string(i), std::to_string(i)});
  Fruit(rows);
  HWND t = Table();
  SendMessage(t, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&PassingHook));
  fetchesSeen = 0;
  cellsSeen.clear();
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name, price FROM fruit ORDER BY name", TBL_FillAll));
  // The rows came straight; only the first row's fetch after the fill is sent.
  EXPECT_EQ(1, fetchesSeen);
  // Each row's price, to the table and then to its column; names only of
  // the first page's rows, fetched before the fill.
  int names = 0, prices = 0;
  for (auto [toColumn, wp] : cellsSeen) {
    if (wp == (toColumn ? TBL_ColumnId + 1u : 1u)) ++prices;
    else if (wp == (toColumn ? TBL_ColumnId : 0u)) ++names;
  }
  EXPECT_EQ(2 * 25, prices);
  EXPECT_LT(names, 2 * 15);
  EXPECT_EQ("n32", Cell(t, 22, 0));
  EXPECT_EQ(Money("33"), Cell(t, 23, 1));

  // A hook set during the fill is asked afresh: it sees the later rows.
  HWND changed = Table();
  SendMessage(changed, TBL_SetHook, TBL_HookPreLive, reinterpret_cast<LPARAM>(&PassingHook));
  SendMessage(changed, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&HookChangingFetch));
  fetchesSeen = 0;
  ASSERT_TRUE(TevTblPopulate(changed, h_, "SELECT name FROM fruit ORDER BY name", TBL_FillAll));
  // Rows 16 to 24, the one that ends them and the first again.
  EXPECT_EQ(9 + 1 + 1, fetchesSeen);
  EXPECT_EQ("n34", Cell(changed, 24, 0));
}

// The first column's cells take the input mask "!aaaa": five letters or
// digits, the first shown in upper case.
BOOL MaskFirstColumn(HWND window, LPSTR buffer, int size) {
  if (GetDlgCtrlID(window) != TBL_ColumnId || size < 6) return FALSE;
  std::strcpy(buffer, "!aaaa");
  return TRUE;
}

TEST_P(TableFillTest, AMaskedColumnShowsEachFilledCellMaskedAndKeepsItsTitle) {
  std::vector<std::pair<std::string, std::string>> rows = {{"toolong", "1"}};
  for (int i = 10; i < 35; ++i) rows.push_back({"n" + std::to_string(i), std::to_string(i)});
  Fruit(rows);
  HWND t = Table();
  FedAttachTableHooks(t, TRUE, FALSE, 3);
  auto saved = WndGetHostCallback(40);
  WndSetHostCallback(40, MaskFirstColumn);
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name, price FROM fruit ORDER BY name", TBL_FillAll));
  EXPECT_EQ("name", Title(t, 0));
  EXPECT_EQ("price", Title(t, 1));
  ASSERT_EQ(25, LastRow(t));
  // The first page's rows and the ones the complete fill wrote.
  for (LONG row : {0, 5, 14, 15, 24})
    EXPECT_EQ("N" + std::to_string(10 + row), Cell(t, row, 0)) << row;
  EXPECT_EQ("toolong", Cell(t, 25, 0)) << "a text longer than the mask stays as it is";
  EXPECT_EQ(Money("33"), Cell(t, 23, 1)) << "the column without a mask is not touched";
  // The language's column text as well.
  ASSERT_TRUE(TevTblSetContext(t, 3));
  EXPECT_TRUE(TevTblSetColumnText(t, 1, "plum"));
  EXPECT_TRUE(TevTblSetColumnText(t, 2, "plum"));
  EXPECT_EQ("Plum", Cell(t, 3, 0));
  EXPECT_EQ("plum", Cell(t, 3, 1));
  EXPECT_EQ("name", Title(t, 0));
  WndSetHostCallback(40, saved);
}

// A fill looks its table's handle up once; a table given another handle
// on the way fetches its next rows from that one.
WORD switchTo = 0;
int SwitchingFetch(int id, HWND t, LONG row) {
  if (row == 12 && switchTo) TblSetSqlHandle(t, switchTo);
  return TblDefaultFetch(id, t, row);
}

TEST_P(TableFillTest, AHandleGivenDuringAFillServesTheRowsAfter) {
  std::vector<std::pair<std::string, std::string>> rows = {{"zz", "9"}};
  for (int i = 10; i < 25; ++i) rows.push_back({"n" + std::to_string(i), "1"});
  Fruit(rows);
  WORD other = 0;
  ASSERT_TRUE(SqlConnect(&other));
  HWND t = Table(), last = Table();
  ASSERT_TRUE(TevTblPopulate(last, other, "SELECT name FROM fruit WHERE name = 'zz'", TBL_FillNormal));
  ASSERT_TRUE(SqlExecute(other));  // its first page took the row
  SendMessage(t, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&SwitchingFetch));
  switchTo = other;
  // The first page comes before the complete fill, the rest within it.
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name FROM fruit WHERE name <> 'zz' ORDER BY name", TBL_FillAll));
  switchTo = 0;
  EXPECT_EQ(other, TblGetSqlHandle(t));
  EXPECT_EQ(12, LastRow(t));
  EXPECT_EQ("n21", Cell(t, 11, 0));
  EXPECT_EQ("zz", Cell(t, 12, 0));
  SqlDisconnect(other);
}

TEST_P(TableFillTest, AnEmptyResultFillsNoRows) {
  HWND t = Table();
  EXPECT_TRUE(TevTblPopulate(t, h_, "SELECT name FROM fruit", TBL_FillAll));
  EXPECT_EQ(-1, LastRow(t));
  EXPECT_FALSE(TevTblPopulate(t, h_, "UPDATE fruit SET price = 1", TBL_FillAll));
}

TEST_P(TableFillTest, ANormalFillFetchesRowsAsTheTableAsks) {
  Fruit({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  HWND t = Table();
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name FROM fruit ORDER BY name", TBL_FillNormal));
  EXPECT_EQ(TBL_RowFetched, TevTblFetchRow(t, 0));
  EXPECT_EQ(TBL_RowFetched, TevTblFetchRow(t, 1));
  EXPECT_EQ("b", Cell(t, 1, 0));
  EXPECT_EQ(TBL_RowFetched, TevTblFetchRow(t, 2));
  EXPECT_EQ(TBL_NoMoreRows, TevTblFetchRow(t, 3));
}

TEST_P(TableFillTest, SixteenTablesFillInTheBackgroundAndASeventeenthIsRefused) {
  Fruit({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
  std::vector<WORD> handles;
  std::vector<HWND> tables;
  for (int i = 0; i < 16; ++i) {
    WORD h = 0;
    ASSERT_TRUE(SqlConnect(&h));
    handles.push_back(h);
    tables.push_back(Table());
    ASSERT_TRUE(TevTblPopulate(tables.back(), h, "SELECT name FROM fruit ORDER BY name", TBL_FillAllBackground)) << i;
  }
  EXPECT_EQ(16, DbFillSlotsInUse());
  EXPECT_FALSE(TevTblPopulate(Table(), h_, "SELECT name FROM fruit", TBL_FillAllBackground));
  // Each tick brings every table one row further.
  for (int tick = 0; tick < 10 && DbFillSlotsInUse(); ++tick) TEVTBLTIMERPROC(0, 0, 0, 0);
  EXPECT_EQ(0, DbFillSlotsInUse());
  for (HWND t : tables) {
    EXPECT_EQ(3, LastRow(t));
    EXPECT_EQ("d", Cell(t, 3, 0));
  }
}

// The client's execute, recording the table's context row at each call.
struct ExecuteSpy {
  static inline HWND table = 0;
  static inline std::vector<std::string> rows;
  static WORD Execute(WORD cursor) {
    char name[32] = {};
    TblCellBuffer rec{0, 0, name, sizeof name};
    SendMessage(table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&rec));
    rows.push_back(name);
    return DbClientOwnApi().Execute(cursor);
  }
};

TEST_P(TableFillTest, EachFlaggedRowIsMadeCurrentForItsStatement) {
  Fruit({{"apple", "1"}, {"fig", "2"}, {"pear", "3"}});
  HWND t = Table();
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name, price FROM fruit ORDER BY name", TBL_FillAll));
  for (LONG row : {1, 2}) {
    ASSERT_TRUE(TevTblSetContext(t, row));
    TevTblSetColumnText(t, 2, "9");
    TevTblSetRowFlags(t, row, ROW_Edited, TRUE);
  }
  LONG added = TevTblInsertRow(t, kLangMaxRow);
  ASSERT_TRUE(TevTblSetContext(t, added));
  TevTblSetColumnText(t, 1, "plum");
  TevTblSetRowFlags(t, added, ROW_New | ROW_Edited, TRUE);
  WORD u = 0;
  ASSERT_TRUE(SqlConnect(&u));
  ASSERT_TRUE(SqlPrepare(u, "UPDATE fruit SET price = 9 WHERE name = 'nothing'"));
  DbClientApi spy = DbClientOwnApi();
  spy.Execute = &ExecuteSpy::Execute;
  ExecuteSpy::table = t;
  ExecuteSpy::rows.clear();
  DbSetClientApi(&spy);
  BOOL updates = TevTblDoUpdates(t, u, TRUE);
  std::vector<std::string> updated = ExecuteSpy::rows;
  ExecuteSpy::rows.clear();
  BOOL inserts = TevTblDoInserts(t, u, TRUE);
  DbSetClientApi(nullptr);
  EXPECT_TRUE(updates);
  EXPECT_TRUE(inserts);
  // The new row is left to the inserts.
  EXPECT_EQ((std::vector<std::string>{"fig", "pear"}), updated);
  EXPECT_EQ((std::vector<std::string>{"plum"}), ExecuteSpy::rows);
  EXPECT_FALSE(TevTblAnyRows(t, ROW_Edited, 0));
  EXPECT_FALSE(TevTblAnyRows(t, ROW_New, 0));
  EXPECT_FALSE(TevTblDoUpdates(t, 98, TRUE));
}

TEST_P(TableFillTest, DeletingANewRowRunsNoStatement) {
  Fruit({{"apple", "1"}, {"fig", "2"}, {"pear", "3"}});
  HWND t = Table();
  ASSERT_TRUE(TevTblPopulate(t, h_, "SELECT name, price FROM fruit ORDER BY name", TBL_FillAll));
  LONG added = TevTblInsertRow(t, kLangMaxRow);
  ASSERT_NE(kLangTblError, added);
  TevTblSetRowFlags(t, added, ROW_Selected, TRUE);
  TevTblSetRowFlags(t, 0, ROW_Selected, TRUE);
  TevTblSetRowFlags(t, 1, ROW_Selected, TRUE);
  WORD d = 0;
  ASSERT_TRUE(SqlConnect(&d));
  // Deletes everything when it runs: only the rows the database has may run it.
  ASSERT_TRUE(SqlPrepare(d, "DELETE FROM fruit WHERE name = 'apple' OR name = 'fig'"));
  ASSERT_TRUE(TevTblDeleteSelected(t, d));
  ASSERT_TRUE(SqlCommit(d));
  EXPECT_EQ("pear=3 ", Prices());
  // The rows left keep their numbers.
  EXPECT_EQ(TBL_RowDeleted, TevTblFetchRow(t, 0));
  EXPECT_EQ(2, LastRow(t));
  EXPECT_EQ("pear", Cell(t, 2, 0));
}

TEST_P(TableFillTest, WithoutAHandleRowsStayEmptyAndAnInvalidOneEndsTheRows) {
  HWND t = Table();
  ASSERT_TRUE(TevTblSetRange(t, 0, kLangMaxRow));
  EXPECT_EQ(TBL_RowFetched, TevTblFetchRow(t, 5));
  EXPECT_EQ("", Cell(t, 5, 0));
  TblSetSqlHandle(t, 77);
  EXPECT_EQ(TBL_NoMoreRows, TevTblFetchRow(t, 6));
}

// A list box of the window layer's class over the system's list box.
HWND ListBox(HWND parent) {
  WNDCLASS wc{};
  if (!GetClassInfo(0, "Tarn:ListBox", &wc)) {
    EXPECT_TRUE(GetClassInfo(0, "ListBox", &wc));
    wc.lpszClassName = "Tarn:ListBox";
    EXPECT_TRUE(RegisterClass(&wc));
  }
  return CreateWindow("Tarn:ListBox", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, static_cast<HMENU>(9),
                      tarn::ProgramInstance(), nullptr);
}

std::string Line(HWND list, int index) {
  char buf[128] = {};
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buf));
  return buf;
}

TEST_P(TableFillTest, AListGetsOneLineOfTabSeparatedColumnsForEachRow) {
  Fruit({{"apple", "1.25"}, {"pear", "2"}});
  HWND list = ListBox(owner_);
  ASSERT_TRUE(list);
  ASSERT_TRUE(TevListPopulate(list, h_, "SELECT name, price FROM fruit ORDER BY name"));
  ASSERT_EQ(2, SendMessage(list, LB_GETCOUNT, 0, 0));
  EXPECT_EQ("apple\t" + Money("1.25"), Line(list, 0));
  EXPECT_EQ("pear\t" + Money("2"), Line(list, 1));
  // A second fill replaces the lines; one column has no tab.
  ASSERT_TRUE(TevListPopulate(list, h_, "SELECT name FROM fruit WHERE price > 1.5"));
  ASSERT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
  EXPECT_EQ("pear", Line(list, 0));
  // INTO variables are no lines, a table is no list, an UPDATE no query.
  EXPECT_FALSE(TevListPopulate(list, h_, "SELECT name FROM fruit INTO :sName"));
  EXPECT_FALSE(TevListPopulate(Table(), h_, "SELECT name FROM fruit"));
  EXPECT_FALSE(TevListPopulate(list, h_, "UPDATE fruit SET price = 1"));
  EXPECT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
}

// A client whose fetches fail for good after the first row, as over a lost
// connection: each failure leaves the client's code on the cursor. Past 50
// failures it answers the end, so that a fill that would not stop ends.
struct LostAfterOneRow {
  static inline int fetches = 0;
  static WORD Fetch(WORD cursor) {
    if (++fetches == 1) return DbClientOwnApi().Fetch(cursor);
    if (fetches > 50) return 1;
    return DbClientOwnApi().Position(cursor, -5);
  }
};

// The fill stops at the first failed fetch and answers FALSE, also when the
// application's error actions answer TRUE.
TEST_P(TableFillTest, AListFillEndsAtAFailedFetch) {
  Fruit({{"apple", "1"}, {"fig", "2"}, {"pear", "3"}});
  HWND list = ListBox(owner_);
  ASSERT_TRUE(list);
  for (LONG answer : {FALSE, TRUE}) {
    SCOPED_TRACE(answer);
    seen_.clear();
    answer_ = answer;
    DbClientApi lost = DbClientOwnApi();
    lost.Fetch = LostAfterOneRow::Fetch;
    LostAfterOneRow::fetches = 0;
    DbSetClientApi(&lost);
    EXPECT_FALSE(TevListPopulate(list, h_, "SELECT name FROM fruit ORDER BY name"));
    DbSetClientApi(nullptr);
    EXPECT_EQ(LostAfterOneRow::fetches, 2);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].code, tarn::dbclient::kErrNotResultSet);
    ASSERT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("apple", Line(list, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TableFillTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& info) { return info.param == kSqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace datatest
