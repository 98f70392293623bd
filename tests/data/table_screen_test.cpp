// A table window filled from the sample application's database, painted
// on the headless screen and compared with tests/data/refs/customer_table.png
// (TARN_UPDATE_REFS=1 writes the reference instead).
#include <cstdlib>
#include <string>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/table_fill.h"
#include "data_world.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/user/test_support.h"
#include "table/run_builtins.h"
#include "table/run_fetch.h"
#include "table/table_window.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"
#include "tests/support/screen_compare.h"
#include "windows/lib_startup.h"

namespace datatest {
namespace {

// TARN_SOURCE_DIR, when set, wins over the root compiled in as TARN_SOURCE_ROOT. The slash is
// added here, so rel is given without one.
std::string SourcePath(const std::string& rel) {
  const char* root = std::getenv("TARN_SOURCE_DIR");
  return std::string(root ? root : TARN_SOURCE_ROOT) + "/" + rel;
}

class TableScreenTest : public DataTest {};

// The client API table holds plain function pointers, which carry no state, so the count has to
// live outside the test body.
int fetches = 0;
WORD CountedFetch(WORD cursor) {
  ++fetches;
  return DbClientOwnApi().Fetch(cursor);
}

TEST_F(TableScreenTest, CustomersOfTheSampleDatabaseInATableWindow) {
  // The single quotes keep a path with spaces in one piece for the shell. Its output is thrown
  // away, so the exit status is what tells whether the database was made.
  std::string make = "TARN_DATADIR='" + dirs_.data() + "' '" + SourcePath("samples/make-sampledb") + "' >/dev/null";
  ASSERT_EQ(0, std::system(make.c_str()));
  Declare({});
  UseDatabase("SAMPLE");
  tarn::user::reset_for_tests();
  RegisterControlsLibrary();
  ASSERT_TRUE(WndLibStartup(0, 0, 0));
  TblCreateRecord r{};
  r.viewKind = TBL_ViewColumns;
  r.flagsA = TCR_Live;
  r.rowHeaderColumn = 0xFFFF;
  HWND table = CreateWindow(TBL_TableClass, "Customers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 240, 0, 0,
                            tarn::ProgramInstance(), &r);
  ASSERT_TRUE(table);
  TblInstallItemHooks(table, TRUE);
  DbInstallTableBuiltins();
  WORD h = 0;
  ASSERT_TRUE(SqlConnect(&h));
  // A copy of the regular table with one entry replaced, so every other call goes the usual way.
  // CountedFetch calls through DbClientOwnApi() and not through the table installed here, which
  // would lead back to itself.
  DbClientApi counted = DbClientOwnApi();
  counted.Fetch = &CountedFetch;
  DbSetClientApi(&counted);
  // Cleared after connecting, so that only fetches made for filling and painting the table count.
  fetches = 0;
  ASSERT_TRUE(TevTblPopulate(table, h, "SELECT cust_id, name, city FROM customer ORDER BY cust_id", TBL_FillNormal));
  // The counting table stays installed until the queue is empty, so rows fetched while messages
  // are handled are counted too. It is a local, hence the reset to nullptr before the test ends.
  tarn::user::pump_until_idle();
  DbSetClientApi(nullptr);
  RECT w;
  GetWindowRect(table, &w);
  testsupport::ExpectScreenLooksLike(w.left, w.top, w.right - w.left, w.bottom - w.top,
                                     SourcePath("tests/data/refs/customer_table.png"));
  // Of the 60 customers only about the page on the screen was fetched.
  EXPECT_GE(fetches, 8);
  // Reading the whole result would take at least 60 fetches, so this bound fails if the fill stops
  // being lazy.
  EXPECT_LE(fetches, 12);
  DestroyWindow(table);
  tarn::user::reset_for_tests();
  WndLibShutdown(TRUE);
}

}  // namespace
}  // namespace datatest
