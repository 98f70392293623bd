// The SQL error path: the When SqlError before the failing statement at its
// own level, then TVM_SqlError, then the dialog.
#include "data/sql_builtins.h"
#include "data_world.h"
#include "model/error_at_item.h"
#include "platform/kernel/module.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/test_support.h"
#include "platform/user/winhelp.h"
#include "data/client_api.h"
#include "model/catch_frame.h"
#include "model/outline.h"
#include "tests/model/support/tree_builder.h"

namespace datatest {
namespace {

// Replaces the three outlets of the error path with recorders, so a test sees which ones a failing
// statement reached and with what parameters. handlerReturns_ and handlerValue_ set what the
// handler gives back, and answer_ what TVM_SqlError gives back.
class ErrorPathTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "n"}});
    // The database gets no tables, so a SELECT from any table name fails when it is prepared.
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "");
    UseDatabase("SHOP");
    //   app
    //     When SqlError (outer)
    //     While
    //       When SqlError (inner)
    //       Remark
    //       failing statement
    //     statement after the loop
    HITEM app = modeltest::AppendInOwnSegment(modeltest::Root(), itype::Application);
    outer_ = modeltest::AppendChild(app, itype::OnSqlError);
    HITEM loop = modeltest::AppendChild(app, itype::LoopStmt);
    inner_ = modeltest::AppendChild(loop, itype::OnSqlError);
    modeltest::AppendChild(loop, itype::Remark);
    failing_ = modeltest::AppendChild(loop, itype::SetStmt);
    HITEM innerFirst = modeltest::AppendChild(app, itype::SetStmt);
    afterLoop_ = innerFirst;
    // The service lambdas capture nothing and reach the running test through this pointer, so it
    // has to be set before a statement can fail.
    self_ = this;
    DbErrorPathServices s{};
    s.runHandler = [](HITEM handler, WPARAM w, LPARAM l, LONG* result) -> BOOL {
      self_->ran_.push_back(handler);
      self_->handlerParams_ = {w, l};
      // FALSE stands for a handler that ended without a Return; the result is then left unwritten.
      if (!self_->handlerReturns_) return FALSE;
      *result = self_->handlerValue_;
      return TRUE;
    };
    s.sendToActions = [](UINT, WPARAM w, LPARAM l) -> LRESULT {
      // The low word of lParam is the error number, taken as signed, and the high word is the
      // position.
      self_->seen_.push_back({w, static_cast<SHORT>(LOWORD(static_cast<DWORD>(l))), HIWORD(static_cast<DWORD>(l))});
      return self_->answer_;
    };
    s.dialog = [](WORD) -> LONG {
      ++self_->dialogs_;
      return 0;
    };
    DbSetErrorPathServices(&s);
  }
  static inline ErrorPathTest* self_ = nullptr;
  HITEM outer_ = 0, inner_ = 0, failing_ = 0, afterLoop_ = 0;
  std::vector<HITEM> ran_;
  std::pair<WPARAM, LPARAM> handlerParams_{};
  bool handlerReturns_ = false;
  LONG handlerValue_ = 0;
};

TEST_F(ErrorPathTest, TheNearestHandlerAtTheStatementsLevel) {
  EXPECT_EQ(DbFindSqlErrorHandler(failing_), inner_);
  // The search begins before the item given, so a handler does not find itself.
  EXPECT_EQ(DbFindSqlErrorHandler(inner_), 0u);  // an outer block's handler is not searched
  EXPECT_EQ(DbFindSqlErrorHandler(afterLoop_), outer_);
}

TEST_F(ErrorPathTest, AReturningHandlerDecidesAlone) {
  WORD h = 0;
  ASSERT_TRUE(SqlConnect(&h));
  RunState.currentStatement = failing_;
  handlerReturns_ = true;
  handlerValue_ = FALSE;
  // A failed prepare could give FALSE by itself; the empty seen_ and the zero dialogs_ below show
  // that the handler's value ended the path.
  EXPECT_FALSE(SqlPrepare(h, "SELECT * FROM nowhere"));
  ASSERT_EQ(ran_.size(), 1u);
  EXPECT_EQ(ran_[0], inner_);
  EXPECT_EQ(handlerParams_.first, h);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<DWORD>(handlerParams_.second))), 601);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(dialogs_, 0);

  // A handler without a Return lets TVM_SqlError answer.
  handlerReturns_ = false;
  answer_ = TRUE;
  // The statement fails again, yet the result is TRUE, because the answer to TVM_SqlError becomes
  // the result of SqlPrepare.
  EXPECT_TRUE(SqlPrepare(h, "SELECT * FROM nowhere"));
  EXPECT_EQ(ran_.size(), 2u);
  EXPECT_EQ(seen_.size(), 1u);
  EXPECT_EQ(dialogs_, 0);

  // Without a running application the dialog comes at once.
  RunState.running = FALSE;
  EXPECT_FALSE(SqlPrepare(h, "SELECT * FROM nowhere"));
  // Still two runs from before: the handler was passed over although currentStatement still names
  // the failing statement.
  EXPECT_EQ(ran_.size(), 2u);
  EXPECT_EQ(dialogs_, 1);
}

TEST_F(ErrorPathTest, TheDialogShowsTheStatementAndTheOutlineGoesToItsItem) {
  static std::vector<std::pair<HITEM, int>> goTos;
  // The list is static so that the callback, which captures nothing, can reach it; a repeated run
  // in the same process would otherwise start with old entries.
  goTos.clear();
  static const RunErrorBoxServices services{[](HITEM item, int position) { goTos.push_back({item, position}); }};
  RunSetErrorBoxServices(&services);
  WORD h = 0;
  ASSERT_TRUE(SqlConnect(&h));
  RunState.currentStatement = failing_;
  answer_ = FALSE;
  EXPECT_FALSE(SqlPrepare(h, "SELECT nosuch FROM nowhere"));

  // The fixture's dialog service only counts calls, so the real dialog is created here. It is
  // modeless, so its controls can be read without anyone closing it.
  HWND d = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kSqlErrorDialog), 0, SQLDLGFNSQLERROR);
  ASSERT_NE(d, 0);
  char text[128] = "";
  GetDlgItemText(d, 3801, text, sizeof text);
  EXPECT_STREQ(text, "SELECT nosuch FROM nowhere");
  ASSERT_EQ(goTos.size(), 1u);
  EXPECT_EQ(goTos[0].first, failing_);
  EXPECT_EQ(goTos[0].second, -1);  // no caret position
  DestroyWindow(d);

  // At design time (the browser) no application's item is gone to.
  RunState.running = FALSE;
  d = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kSqlErrorDialog), 0, SQLDLGFNSQLERROR);
  // The count stays at one, so the second dialog added no jump.
  EXPECT_EQ(goTos.size(), 1u);
  DestroyWindow(d);
  // Takes the callback out again so that dialogs of later tests do not write to this list.
  RunSetErrorBoxServices(nullptr);
}

// The SQL error dialog itself, run modally and answered from the idle hook
// as a user would.
class ErrorDialogTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "n"}});
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/shop.db", "");
    UseDatabase("SHOP");
    tarn::user::reset_for_tests();
    DbErrorPathServices s{};
    s.sendToActions = [](UINT, WPARAM, LPARAM) -> LRESULT { return kDbNoAnswer; };
    DbSetErrorPathServices(&s);
    ASSERT_TRUE(SqlConnect(&h_));
  }
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    DbSetClientApi(nullptr);
    tarn::user::reset_for_tests();
    DataTest::TearDown();
  }
  // Fails a prepare and answers the dialog with the step; what the dialog
  // showed in its number, text and reason boxes is kept.
  BOOL FailWith(std::function<void(HWND)> answer, int* thrown = nullptr) {
    tarn::user::set_idle_hook([this, answer]() {
      HWND d = GetActiveWindow();
      if (!d || !GetDlgItem(d, 3802)) return false;
      char b[600] = {};
      GetDlgItemText(d, 3802, b, sizeof b);
      number_ = b;
      GetDlgItemText(d, 3803, b, sizeof b);
      text_ = b;
      GetDlgItemText(d, 3804, b, sizeof b);
      reason_ = b;
      answer(d);
      return true;
    });
    BOOL result = TRUE;
    int code = RunGuarded([&] { result = SqlPrepare(h_, "SELECT * FROM nowhere"); });
    if (thrown) *thrown = code;
    tarn::user::set_idle_hook(nullptr);
    return result;
  }
  static void Command(HWND d, int id) { SendMessage(d, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  WORD h_ = 0;
  std::string number_, text_, reason_;
};

// Continue makes the failing built-in answer FALSE and the application
// goes on; Halt stops it, unwinding the run from the dialog.
TEST_F(ErrorDialogTest, ContinueGoesOnAndHaltStopsTheApplication) {
  struct Case {
    const char* button;
    int id;
    bool stops;
  } cases[] = {{"Continue", IDOK, false}, {"Halt", 3806, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    RunState.stopRequested = FALSE;
    int thrown = 0;
    BOOL result = FailWith([&](HWND d) { Command(d, c.id); }, &thrown);
    if (!c.stops) {
      EXPECT_FALSE(result);
    }
    EXPECT_EQ(number_, "601");
    EXPECT_EQ(text_.rfind("Table or view not found", 0), 0u) << text_;
    EXPECT_EQ(reason_.rfind("Reason: ", 0), 0u) << reason_;
    EXPECT_EQ(RunState.stopRequested != 0, c.stops);
    EXPECT_EQ(thrown != 0, c.stops) << "Halt unwinds the run";
  }
}

std::vector<std::pair<UINT, LPARAM>> helpAsked;
BOOL Help(UINT command, LPARAM data) {
  helpAsked.push_back({command, data});
  return TRUE;
}

TEST_F(ErrorDialogTest, F1OpensTheDialogsHelp) {
  helpAsked.clear();
  EXPECT_FALSE(FailWith([](HWND d) {
    SendMessage(d, 0x83FF, reinterpret_cast<WPARAM>(d), reinterpret_cast<LPARAM>(&Help));
    Command(d, IDOK);
  }));
  ASSERT_EQ(helpAsked.size(), 1u);
  EXPECT_EQ(helpAsked[0].first, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(helpAsked[0].second, 38);
}

// A code above 20000 is read again from the handle when the dialog starts:
// the number and text are those of the second reading, with no reason.
int readings = 0;
WORD ServerCode(WORD cursor, WORD* code) {
  WORD rc = DbClientOwnApi().ReturnCode(cursor, code);
  if (*code) *code = ++readings == 1 ? 20005 : 20777;
  return rc;
}

TEST_F(ErrorDialogTest, ACodeAbove20000IsReadAgain) {
  DbClientApi server = DbClientOwnApi();
  server.ReturnCode = ServerCode;
  DbSetClientApi(&server);
  readings = 0;
  EXPECT_FALSE(FailWith([](HWND d) { Command(d, IDOK); }));
  EXPECT_EQ(number_, "20777");
  EXPECT_EQ(text_, "SQL Error 20777, not found in ERROR.SQL file.");
  EXPECT_EQ(reason_, "");
}

}  // namespace
}  // namespace datatest
