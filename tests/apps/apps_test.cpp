// Applications in text form, built into executables by the environment
// (-B) and run end to end by the run-time edition that their loader starts,
// on the headless screen: each must write the log beside it and end with
// its status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef TARN_APPS_POSTGRES
#include "pg_server.h"
#endif

namespace {

namespace fs = std::filesystem;

struct App {
  const char* name;
  const char* args;  // words after the file name
  int status;
};

// Each log line is "<outline line of the statement>: text", ended by CR LF.
const App kApps[] = {
    {"arith_strings", "", 0},
    // Strings long enough to keep their bytes apart, read by the string
    // built-ins as they stand, one of them also the string they write.
    {"long_strings", "", 0},
    // Tails and parts of long strings that share their bytes, each side
    // written after the other took its part; ends, empty parts and a text
    // that stops at a zero before its buffer ends.
    {"string_tails", "", 0},
    {"statements", "", 0},
    {"functions", "", 0},
    {"arrays", "", 0},
    {"runtime_error", "", 1},
    {"quit_at_start", "hello", 0},
    // Array bounds through receive Longs; strings grown by appends.
    {"array_bounds", "", 0},
    // Fixed and dynamic arrays of Numbers, Strings and Date/Times handed to
    // array parameters of functions and class functions, which read and
    // store into the caller's array, and a window that has one as a parameter.
    {"array_params", "", 0},
    // Classes: functional classes, late binding, class windows.
    {"classes", "", 0},
    {"class_window", "", 0},
    // Routing of window messages to the items' actions.
    {"form_click", "", 0},
    {"close_routing", "", 0},
    {"item_messages", "", 0},
    {"mdi_dialog", "", 0},
    // Two windows of one child form of an MDI window: each sets and reads
    // variables of its own and the MDI window's, named and through hWndMDI.
    {"mdi_children", "", 0},
    // Window and application control built-ins, the modal dialog loop,
    // evaluated texts, the pause and a runaway loop stopped by its timer.
    {"windows_control", "", 0},
    {"modal_evaluate", "", 0},
    {"pause_stop", "", 0},
    {"runaway_loop", "", 0},
    // A form with accessories: menu commands chosen from its bar, by an
    // accelerator that follows Enabled When and from its tool bar; Checked
    // When asked as the menu opens by its mnemonic.
    {"menu_commands", "", 0},
    // A form's menu taken from the second base of its class: the menu's
    // actions read and show that base's variables.
    {"class_menu", "", 0},
    // Colours taken apart and set on a form, its font, no drag running, and
    // an Open dialog refused for filters that are no pairs.
    {"presentation", "", 0},
    // A form's cursor set from a system cursor's id, as a constant and as a number.
    {"cursor_set", "", 0},
    // Table windows filled from the database of table_fill.sql completely,
    // on demand and in the background; rows copied, pasted, sorted, summed,
    // edited and written back with an UPDATE through bind variables.
    {"table_fill", "", 0},
    // A complete fill offers each row to a table's own TVM_FetchRow actions,
    // which may end it, and TVM_FetchRowDone follows each fetched row; a
    // table without those actions gets the same rows.
    {"table_fill_offers", "", 0},
    // Fields and window variables named through a window handle alone,
    // found by name in each window; a handle a call gives runs it once.
    {"semi_qualified", "", 0},
    // Two windows of one form: their variables, fields and functions named
    // through each one's handle and the form's name, read, set and called.
    {"handle_template", "", 0},
    // Windows and a modal dialog made with parameters: Numbers, Strings and
    // a receive Number reach their actions; each window keeps its own.
    {"window_params", "", 0},
    // A form's status bar and tool bar through the bar built-ins; a menu
    // entry's status text selected at the inner form reaches its frame's bar.
    {"status_bars", "", 0},
    // A table's own TVM_FetchRow actions supply its rows; a table without
    // actions or SQL gets empty ones.
    {"table_actions", "", 0},
    // Functions of a window's classes called through its handle, at the
    // data of the class that declares them.
    {"class_handle_calls", "", 0},
    // Functions of the class of a form's objects, each on its own object.
    {"object_calls", "", 0},
    // Objects holding strings and objects, alone and as elements of a
    // growing and a fixed array: each element's instance variables start
    // as their class sets them up; what they hold goes back at run end.
    {"object_members", "", 0},
    // Objects inside object-array elements: their members read, written
    // and called at the element's data, and members of a second base.
    {"object_array_members", "", 0},
    // Two child tables made from one child table class: a column's class
    // action and the class function it calls run on its own table's data,
    // also when named through the form's handle or the form's name.
    {"class_child_tables", "", 0},
    // Children a form class defines, in two forms made from a class derived
    // from it: ids of their own, class and own actions on each form's data.
    {"class_children", "", 0},
    // A form class's child made from a button class: its class function
    // and data from the class action and from the form's own action, apart
    // from the form class's variables and the form's.
    {"class_child_objects", "", 0},
    // A form class's child made from a button class: its class function
    // called on it from elsewhere, through its window, each on that child's
    // data, also where the form's class has its base at an offset.
    {"class_child_functions", "", 0},
    // String, number, date and file built-ins: parts and case, tokens, the
    // compressed form, exact rounding, date beginnings, a file written,
    // read line by line and copied, directories made and removed, and a
    // String's buffer longer than its text.
    {"str_num_files", "", 0},
    // Fields formatted with a format, a picture and a private profile,
    // written from plain strings, clipped to their maximum length, cleared,
    // validated and moved in form inches.
    {"field_formats", "", 0},
    // Whole Numbers at the edge of the fast form and past it, fractions,
    // recursion, and loops left by Break and by a Return inside them.
    {"fast_numbers", "", 0},
    // Numbers with decimal places kept between statements: a long sum, a
    // loop on a fractional comparison, growth past 18 digits into the
    // rounded 22, comparisons and Returns of such values, many places,
    // fractions returned by calls, statements of other kinds reading them
    // and a whole store over one.
    {"fraction_loops", "", 0},
    // Stores of a sum of a variable and a product or a constant, in every
    // order of their operands, differences (and one the other way), whole
    // results read by the register form and sums past 18 digits.
    {"fraction_shapes", "", 0},
    // List boxes and a combo box filled, read and selected, a multiple
    // selection read into an array, edit commands on a field and the
    // clipboard's text, named properties read while running, and an MDI
    // window's children enumerated and arranged.
    {"lists_edit", "", 0},
    // A query table window filled from SQLite by its stored query, a row
    // deleted, one edited and one added, written back and read again.
    {"query_fill", "", 0},
    // A table shown as a form: its navigation buttons and keys move the
    // focus row, and stop at the first and last rows.
    {"form_view_rows", "", 0},
    // A tool on a second outline: its own file loaded, walked, read,
    // changed, saved as text, loaded again and unloaded.
    {"outline_tool", "", 0},
    // Query tables that fill themselves once made, their columns typed and
    // formatted by their query, a condition on a variable and a detail
    // table that follows its master's current row.
    {"query_auto", "", 0},
    // Two forms in DDE conversations: a request answered by the server's
    // actions, advised data in a field, an execute's command text read by
    // the server's actions, a request for a topic nobody serves.
    {"dde_talk", "", 0},
    // A query table whose columns are typed by its query: its Numbers and
    // dates shown through their pictures, read and written by number.
    {"query_types", "", 0},
    // The result of each built-in that answers a String, stored in a
    // variable, appended to and released.
    {"string_results", "", 0},
    // Forms in an MDI window, plain and with accessories: their parent is
    // the MDI window, their fields' parent the form.
    {"mdi_parents", "", 0},
    // A table column's window text read and set: the cell of the context
    // row, clipped to the column's maximum length, its title untouched;
    // any maximum reads a form's title; a row header that shows a column
    // names that column.
    {"column_text", "", 0},
    // A query table window made by its template and by its name, and
    // known by its type.
    {"query_create", "", 0},
    // A table filled from a result set counts its rows by the result set:
    // going to its last row fetches that row alone.
    {"result_set_rows", "", 0},
    // No Variables section: the system variables and a function's static
    // variables still have their place in the globals.
    {"no_variables", "a b", 0},
};

std::string Source(const char* file) {
  const char* top = std::getenv("TARN_SOURCE_DIR");
  return std::string(top ? top : ".") + "/tests/apps/run/" + file;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AppsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarn-apps-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Builds the application's executable in a folder of its own: 0, or the
  // environment's status with its error output.
  int Compile(const char* name, std::string* err) {
    fs::path work = dir_ / name;
    fs::create_directories(work);
    std::string file = std::string(name) + ".apt";
    fs::copy_file(Source(file.c_str()), work / file, fs::copy_options::overwrite_existing);
    // An application with a name.sql beside it gets its database, made
    // afresh in its folder, which is the run's data folder.
    std::string sql = Source((std::string(name) + ".sql").c_str());
    if (fs::exists(sql) && Shell(work, "sqlite3 -bail " + std::string(name) + ".db < '" + sql + "'", err)) return -1;
    return Shell(work, "'" TARN_PROGRAM "' -B " + file, err);
  }
  // Runs the executable there; its log stays beside it. A run still going
  // after a minute waits for nothing.
  int Run(const char* name, const char* args, std::string* log, std::string* err) {
    fs::path work = dir_ / name;
    int status = Shell(work, "./" + std::string(name) + ".EXE " + args, err);
    *log = Read(work / "run.log");
    return status;
  }
  // The run's data folder is its own folder unless a test names more.
  int Shell(const fs::path& work, const std::string& command, std::string* err) {
    std::string cmd = "cd '" + work.string() + "' && env TARN_DISPLAY=headless " +
                      (env_.empty() ? std::string("TARN_DATADIR=\"$PWD\" ") : env_) + "timeout 60 " + command +
                      " >/dev/null 2>err.txt";
    int status = std::system(cmd.c_str());
    *err = Read(work / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Built with stored_picture.bmp beside it and run with the file gone, so
  // only the copy the build stored can show.
  void RunWithThePictureGone(const char* name) {
    fs::path work = dir_ / name;
    fs::create_directories(work);
    fs::copy_file(Source("stored_picture.bmp"), work / "stored_picture.bmp");
    std::string log, err;
    ASSERT_EQ(0, Compile(name, &err)) << err;
    fs::remove(work / "stored_picture.bmp");
    EXPECT_EQ(0, Run(name, "", &log, &err)) << err;
    EXPECT_EQ(Read(Source((std::string(name) + ".log").c_str())), log);
  }
  // An application that includes a library kept in a database table: the
  // build loads it from the table, merges it, and the run calls its function.
  // `load` stores include_util.apl as the row "util" of table tqlib from the
  // application's folder; LIBDB names the database in the client's settings
  // or as a SQLite file there.
  void RunWithTheLibraryInADatabase(const fs::path& work, const std::string& load) {
    fs::create_directories(work);
    fs::copy_file(Source("include_util.apl"), work / "include_util.apl", fs::copy_options::overwrite_existing);
    std::string log, err;
    ASSERT_EQ(0, Shell(work, load, &err)) << err;
    fs::remove(work / "include_util.apl");  // only the database has it now
    ASSERT_EQ(0, Compile("include_db", &err)) << err;
    EXPECT_EQ(0, Run("include_db", "", &log, &err)) << err;
    EXPECT_EQ(Read(Source("include_db.log")), log);
  }
  fs::path dir_;
  std::string env_;  // more variables for the environment and the run
};

TEST_F(AppsTest, EachApplicationWritesItsLogAndEndsWithItsStatus) {
  std::string log, err;
  for (const App& a : kApps) {
    SCOPED_TRACE(a.name);
    ASSERT_EQ(0, Compile(a.name, &err)) << err;
    int status = Run(a.name, a.args, &log, &err);
    EXPECT_EQ(a.status, status) << err;
    EXPECT_EQ(Read(Source((std::string(a.name) + ".log").c_str())), log);
  }
}

// Number elements read and stored by statements of whole Numbers, with
// fractions, values past 15 digits, a cut index, reads past the end, a
// fixed array's bounds, a function's own array, and a dynamic array grown
// to its very last element and then past it: the boxes the user gets (on
// the error output, where the headless screen shows them) are those of
// the stores out of bounds and of the index past the limit, which ends
// the run.
TEST_F(AppsTest, ArrayElementsKeepTheirBoundsAndTheirLimit) {
  std::string log, err;
  ASSERT_EQ(0, Compile("array_elements", &err)) << err;
  EXPECT_EQ(1, Run("array_elements", "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("array_elements.log")), log);
  std::istringstream lines(err);
  std::string line, boxes;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '[') boxes += line + "\n";
  EXPECT_EQ(
      "[Tarnwick] (exclamation) Array reference out of bounds.\n"
      "[Tarnwick] (exclamation) Array reference out of bounds.\n"
      "[Tarnwick] (exclamation) Unrecoverable Error: A dynamic array cannot grow to this index: an array holds "
      "at most 1000000 elements.\n",
      boxes);
}

// Functions of Numbers that call each other and themselves: Fib of whole
// values and of a fraction, a Receive parameter written back inside a
// function, and the depth limit: 54 levels below the startup actions run,
// the 55th gets the box, which ends the run.
TEST_F(AppsTest, DirectCallsKeepTheirValuesAndTheDepthLimit) {
  std::string log, err;
  ASSERT_EQ(0, Compile("direct_calls", &err)) << err;
  EXPECT_EQ(1, Run("direct_calls", "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("direct_calls.log")), log);
  std::istringstream lines(err);
  std::string line, boxes;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '[') boxes += line + "\n";
  EXPECT_EQ(
      "[Tarnwick] (exclamation) Unrecoverable Error: The depth of function calls and messages has exceeded the "
      "capacity of the system.\n",
      boxes);
}

// string_results stores the result of every built-in whose result is a
// String handle, as the language tables list them.
TEST(AppsSources, StringResultsStoresEveryStringResult) {
  const char* top = std::getenv("TARN_SOURCE_DIR");
  std::ifstream table(std::string(top ? top : ".") + "/resources/language/builtins.txt");
  ASSERT_TRUE(table);
  std::string app = Read(Source("string_results.apt"));
  std::string line;
  int found = 0;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string name, number, result;
    if (!(words >> name >> number >> result) || result != "HString") continue;
    ++found;
    EXPECT_NE(std::string::npos, app.find("= " + name + "(")) << name;
  }
  EXPECT_GT(found, 0);
}

// A form and reports printed on the PDF printer of a Windows directory of
// the run's own: the form's one sheet, the report's two pages of three fed
// records, and a table's report from the template made of its columns.
TEST_F(AppsTest, FormsAndReportsPrintTheirPages) {
  const char* name = "print_report";
  fs::path work = dir_ / name;
  fs::create_directories(work);
  fs::copy_file(Source("print_report.rpt"), work / "print_report.rpt");
  env_ = "TARN_DATADIR=\"$PWD\" TARN_WINDIR=\"$PWD\" ";
  std::string log, err;
  ASSERT_EQ(0, Compile(name, &err)) << err;
  EXPECT_EQ(0, Run(name, "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("print_report.log")), log);
  auto pages = [&](const char* pdf) {
    std::string text = Read(work / "Printed" / pdf);
    int n = 0;
    for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
      n += text.compare(at, 12, "/Type /Pages") != 0;
    return n;
  };
  // The form's document is "<program> - <application>"; a run of the
  // executable has no application file of its own to name.
  EXPECT_EQ(1, pages("Tarnwick -.pdf"));
  EXPECT_EQ(2, pages("Report.pdf"));
  // The table's template names its visible columns' titles as inputs.
  EXPECT_EQ("INPUT STRING Item1\r\nINPUT NUMBER A22\r\nHEADER Item Name  2nd\r\nDETAIL {Item1}  {A22}\r\nLINES 50\r\n",
            Read(work / "lines.rpt"));
  EXPECT_EQ(1, pages("Report (2).pdf"));
}

// Pictures kept inside the application: the build stores the files, and
// the run shows them with the files gone.
TEST_F(AppsTest, StoredPicturesShowWithoutTheirFiles) { RunWithThePictureGone("stored_picture"); }

// A stored picture's bytes read into a String, given to another picture
// and read back: the String carries every byte, zeros and all.
TEST_F(AppsTest, APicturesBytesTravelInAString) { RunWithThePictureGone("picture_strings"); }

// An object of the test server inserted into a picture at run time, run
// through its verbs and read back through the OLE built-ins; a verb of the
// object menu runs after the form's command actions unless they return a
// value. The server is the plug-in that the run's WIN.INI names.
TEST_F(AppsTest, OleObjectsOfAPluginServerRunTheirVerbs) {
  const char* name = "ole_objects";
  fs::path work = dir_ / name;
  fs::create_directories(work);
  std::ofstream(work / "WIN.INI") << "[Object Servers]\nShape=" TARN_TEST_OLESERVER "\n";
  env_ = "TARN_DATADIR='" + work.string() + "' TARN_WINDIR='" + work.string() + "' ";
  std::string log, err;
  ASSERT_EQ(0, Compile(name, &err)) << err;
  EXPECT_EQ(0, Run(name, "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("ole_objects.log")), log);
}

// A control of the test VBX plug-in, kept beside the application as the
// file its item names: properties by name, a method and its events.
TEST_F(AppsTest, AVbxControlIsDrivenByItsBuiltins) {
  const char* name = "vbx_spin";
  fs::path work = dir_ / name;
  fs::create_directories(work);
  fs::copy_file(TARN_TEST_VBX, work / "testspin.vbx");
  std::string log, err;
  ASSERT_EQ(0, Compile(name, &err)) << err;
  EXPECT_EQ(0, Run(name, "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("vbx_spin.log")), log);
}

// An application that includes a library file kept beside it: the
// library's function and constant, merged as the build opens the
// application, are compiled and called.
TEST_F(AppsTest, AnIncludedLibrarysFunctionIsCalled) {
  const char* name = "include_library";
  fs::path work = dir_ / name;
  fs::create_directories(work);
  fs::copy_file(Source("include_util.apl"), work / "include_util.apl");
  std::string log, err;
  ASSERT_EQ(0, Compile(name, &err)) << err;
  EXPECT_EQ(0, Run(name, "", &log, &err)) << err;
  EXPECT_EQ(Read(Source("include_library.log")), log);
}

TEST_F(AppsTest, ALibraryKeptInADatabaseIsMergedAndCalled) {
  fs::path work = dir_ / "include_db";
  env_ = "TARN_DATADIR='" + work.string() + "' TARN_WINDIR='" + work.string() + "' ";
  RunWithTheLibraryInADatabase(work,
                               "sqlite3 -bail libdb.db \"CREATE TABLE tqlib (TQNAME VARCHAR(100), TQAPP TEXT, "
                               "TQLASTMOD TIMESTAMP); INSERT INTO tqlib VALUES ('util', readfile('include_util.apl'), "
                               "CURRENT_TIMESTAMP);\"");
}

// Applications that reach a database. A SQLite one gets an empty database
// file of its own in its folder, which is also the client's data and
// settings folder.
struct DataApp {
  const char* name;
  const char* database;  // the file's name without ".db"
  int status;
  const char* err = nullptr;  // what the standard error must hold
};

const DataApp kDataApps[] = {
    {"sql_sqlite", "appdb", 0},
    {"sql_context", "appdb", 1},
    // A timer's action, run while a long query waits in the database, asks
    // to prepare and disconnect the query's handle: refused as busy (521),
    // and the query's row is fetched after.
    {"sql_busy", "appdb", 0},
    // Fetches whose handle, row and indicator are plain variables, beside
    // the same fetch in an expression: the indicators written back, and
    // When SqlError actions that change a counter and the handle.
    {"sql_fetch_calls", "appdb", 0},
    // SQL errors no action answers: without a display the SQL error dialog
    // prints its text and takes its default, Continue.
    {"sql_unanswered", "appdb", 0,
     "[Tarnwick - SQL Error] 601: Table or view not found: no such table: nowhere\n"
     "SELECT nosuch FROM nowhere\nposition 19\n"},
};

TEST_F(AppsTest, DataAccessApplicationsWriteTheirLogs) {
  std::string log, err;
  for (const DataApp& a : kDataApps) {
    SCOPED_TRACE(a.name);
    fs::path work = dir_ / a.name;
    fs::create_directories(work);
    std::ofstream(work / (std::string(a.database) + ".db")).close();
    env_ = "TARN_DATADIR='" + work.string() + "' TARN_WINDIR='" + work.string() + "' ";
    ASSERT_EQ(0, Compile(a.name, &err)) << err;
    int status = Run(a.name, "", &log, &err);
    EXPECT_EQ(a.status, status) << err;
    EXPECT_EQ(Read(Source((std::string(a.name) + ".log").c_str())), log);
    if (a.err) {
      EXPECT_NE(err.find(a.err), std::string::npos) << err;
    }
  }
}

#ifdef TARN_APPS_POSTGRES
// The PostgreSQL application: the server the CTest fixture started
// (TARN_PG_STATE) or one of this test's own. The database is named in the
// client's settings and the password comes from a password file, so that
// it never appears on a command line; the application is given the user.
TEST_F(AppsTest, DataAccessApplicationReachesPostgres) {
  using namespace tarn::dbclient::testing;
  struct Server {
    PgServerInfo info;
    bool own = false;
    ~Server() {
      if (own) stop_pg_server(info);
    }
  } server;
  const char* state = std::getenv("TARN_PG_STATE");
  if (!state || !read_pg_info(state, server.info)) {
    server.own = true;
    start_pg_server(server.info);
  }
  if (!server.info.available) GTEST_SKIP() << "PostgreSQL application skipped: " << server.info.reason;
  const PgServerInfo& s = server.info;
  // Data access with a lost connection; table windows filled completely, on
  // demand and in the background, edited and written back with an UPDATE
  // through bind variables.
  for (const char* name : {"sql_postgres", "table_fill_pg"}) {
    SCOPED_TRACE(name);
    fs::path work = dir_ / name;
    fs::create_directories(work);
    std::string port = std::to_string(s.port);
    std::ofstream(work / "dbclient.ini") << "[Databases]\nAPPPG=postgres:host=127.0.0.1 port=" << port
                                         << " dbname=" << s.database << "\n";
    std::ofstream(work / "pgpass") << "127.0.0.1:" << port << ":" << s.database << ":" << s.user << ":"
                                   << s.password << "\n";
    fs::permissions(work / "pgpass", fs::perms::owner_read | fs::perms::owner_write);
    env_ = "TARN_DATADIR='" + work.string() + "' TARN_WINDIR='" + work.string() + "' PGPASSFILE='" +
           (work / "pgpass").string() + "' ";
    std::string log, err;
    ASSERT_EQ(0, Compile(name, &err)) << err;
    EXPECT_EQ(0, Run(name, s.user.c_str(), &log, &err)) << err;
    EXPECT_EQ(Read(Source((std::string(name) + ".log").c_str())), log);
  }
  // The library kept in a table of the server: the settings name the
  // database and the user, the password file gives the password, and the
  // application's include names only the database.
  SCOPED_TRACE("include_db");
  fs::path work = dir_ / "include_db";
  fs::create_directories(work);
  std::string port = std::to_string(s.port);
  std::ofstream(work / "dbclient.ini") << "[Databases]\nLIBDB=postgres:host=127.0.0.1 port=" << port
                                       << " dbname=" << s.database << " user=" << s.user << "\n";
  std::ofstream(work / "pgpass") << "127.0.0.1:" << port << ":" << s.database << ":" << s.user << ":" << s.password
                                 << "\n";
  fs::permissions(work / "pgpass", fs::perms::owner_read | fs::perms::owner_write);
  env_ = "TARN_DATADIR='" + work.string() + "' TARN_WINDIR='" + work.string() + "' PGPASSFILE='" +
         (work / "pgpass").string() + "' ";
  RunWithTheLibraryInADatabase(
      work,
      "printf '%s\\n' 'DROP TABLE IF EXISTS tqlib;' 'CREATE TABLE tqlib (TQNAME VARCHAR(100), TQAPP TEXT, "
      "TQLASTMOD TIMESTAMP);' \"INSERT INTO tqlib VALUES ('util', :'lib', now());\" | PGPASSFILE=pgpass "
      "psql -X -q -v ON_ERROR_STOP=1 "
      "-h 127.0.0.1 -p " + port + " -U " + s.user + " -d " + s.database + " -v lib=\"$(cat include_util.apl)\"");
}
#endif

}  // namespace
