// The conditions and links dialogs of query table windows run modally and
// driven from the idle hook as a user would: lines chosen, entries made and
// changed through the lists, the link control and the variable edit, the
// detail tables chosen, and what OK stores or Cancel asks.
#include "data/query_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/query_links.h"
#include "query_links_fixture.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/list_text.h"
#include "platform/user/test_support.h"
#include "query_records.h"
#include "tests/model/support/tree_builder.h"

namespace {

using namespace querytest;

// Opens the modal dialogs through QryEditConditions and QryEditLinks and works them with the
// messages a user's clicks would send. A test builds its tables under one form, queues its steps
// with Drive and only then makes the blocking call; the idle hook runs the steps inside the
// dialogs' loops. The steps note what the dialog shows in locals of the test, which are checked
// after the call has returned, together with its result, the message box texts in boxes and the
// stored items read back through Outline.
class QueryDialogsTest : public QueryLinksFixture {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    form = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
    contents = modeltest::AppendChild(form, itype::FormContents);
    previous = tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text);
      return boxAnswer ? boxAnswer : tarn::DefaultMessageBoxAnswer(type);
    });
    QryDialogServices s{};
    // The scope is the same for every table here: the item asked about is ignored, and nId and
    // sName are offered, in that order.
    s.valueNames = [](WORD, HITEM, void (*add)(LPCSTR, void*), void* data) {
      add("nId", data);
      add("sName", data);
    };
    QrySetDialogServices(&s);
  }
  void TearDown() override {
    // The hook goes first: its steps hold references to locals of a test body that has already
    // ended, so a late idle turn would touch dead variables.
    tarn::user::set_idle_hook(nullptr);
    tarn::SetMessageBoxHandler(previous);
    QrySetDialogServices(nullptr);
    tarn::user::reset_for_tests();
    DataTest::TearDown();
  }
  // This Table hides the fixture's one with four parameters, so the base class must be named in
  // the call.
  HITEM Table(const char* name, std::vector<std::string> titles) {
    return QueryLinksFixture::Table(contents, itype::VantorChildTable, name, std::move(titles));
  }
  // Runs the steps, one per idle turn of the dialogs' loops, on the active
  // dialog; a step answers false to be run again on the next turn.
  void Drive(std::vector<std::function<bool(HWND)>> steps) {
    // The position is copied into the hook's lambda and lives on there, since Drive has returned
    // long before the first step runs.
    size_t at = 0;
    tarn::user::set_idle_hook([steps, at]() mutable {
      // Past the last step a dialog still open is abandoned.
      if (at >= steps.size()) return false;
      // The active window is asked for on each turn, so a step gets whichever dialog is in front
      // by then. The position moves on only after the step has returned, so a step that started a
      // modal loop of its own could be entered again from there.
      if (steps[at](GetActiveWindow())) ++at;
      return true;
    });
  }
  // Uses the 16-bit layout: wParam holds the id alone, lParam the control's handle in its low word
  // and the notification code in its high word. Code 0 is a button click. SendMessage returns
  // after the dialog has handled it, so a step can look at the effect on its next line.
  static void Command(HWND d, int id, WORD code = 0) {
    SendMessage(d, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(d, id), code));
  }
  // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE of a real click is sent
  // separately. Rows count from 0, column numbers in the outline from 1.
  static void Choose(HWND d, int id, int row) {
    SendDlgItemMessage(d, id, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    Command(d, id, LBN_SELCHANGE);
  }
  static std::vector<std::string> Lines(HWND d, int id = kQryLines) {
    std::vector<std::string> out;
    int n = static_cast<int>(SendDlgItemMessage(d, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) out.push_back(ListBoxText(GetDlgItem(d, id), i));
    return out;
  }
  static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != 0; }

  HITEM form = 0, contents = 0;
  std::vector<std::string> boxes;
  // 0 leaves the answer to the default for the box's type; a test sets IDYES or IDNO to decide
  // itself.
  int boxAnswer = 0;
  tarn::MessageBoxHandler previous;
};

TEST_F(QueryDialogsTest, ConditionsAreMadeAndChangedThroughTheListsTheLinkAndTheEdit) {
  HITEM orders = Table("tblOrders", {"Id", "Name"});
  Child(Child(Links(orders), itype::ObjectLinksColumn, "1"), itype::ObjectLinksConstraint, "= :nStart");
  std::vector<std::string> seen, values;
  // Both flags start as the opposite of what is expected, so steps that never run cannot pass for
  // success.
  bool applyAfterTyping = false, applyAfterApply = true;
  Drive({
      [&](HWND d) {
        seen = Lines(d);
        values = Lines(d, kQryValues);
        Command(d, kQryNew);
        return true;
      },
      [&](HWND d) {
        Choose(d, kQryColumns, 1);
        // Row 8 counted from 0 is operator 9, the number QryParseConditionText gives for LIKE.
        SendDlgItemMessage(d, kQryLinkControl, LB_SETCURSEL, 8, 0);  // LIKE
        Command(d, kQryLinkControl, KPLN_OPERATOR);
        SetDlgItemText(d, kQryVariable, "sName");
        Command(d, kQryVariable, EN_CHANGE);
        applyAfterTyping = Enabled(d, kQryApply);
        Command(d, kQryApply);
        applyAfterApply = Enabled(d, kQryApply);
        seen = Lines(d);
        Command(d, IDOK);
        return true;
      },
  });
  EXPECT_EQ(1, QryEditConditions(OutlCurrentIndex(), orders));
  EXPECT_EQ((std::vector<std::string>{"nId", "sName", "nStart"}), values) << "a loaded variable the scope lacks is added";
  EXPECT_EQ((std::vector<std::string>{"Id = nStart", "Name LIKE sName"}), seen);
  EXPECT_TRUE(applyAfterTyping);
  EXPECT_FALSE(applyAfterApply);
  // Row 1 of the column list became column 2, stored under a column item of its own; the loaded
  // condition is unchanged.
  EXPECT_EQ("1: = :nStart; 2: LIKE :sName", Outline(orders));
}

TEST_F(QueryDialogsTest, DeletingAsksAndCancelAsksBeforeEditsAreLost) {
  HITEM orders = Table("tblOrders", {"Id"});
  Child(Child(Links(orders), itype::ObjectLinksColumn, "1"), itype::ObjectLinksConstraint, "= :nStart");
  bool okBefore = false, newAfter = false, deleteAfter = true;
  boxAnswer = IDYES;
  Drive({
      [&](HWND d) {
        okBefore = Enabled(d, IDOK);
        Command(d, kQryDelete);
        newAfter = Enabled(d, kQryNew);
        deleteAfter = Enabled(d, kQryDelete);
        // The answer is switched between two commands of one step, since the box of the deletion
        // has already been answered when Command returns.
        boxAnswer = IDNO;
        Command(d, IDCANCEL);  // No: the dialog stays
        return true;
      },
      [&](HWND d) {
        boxAnswer = IDYES;
        Command(d, IDCANCEL);
        return true;
      },
  });
  EXPECT_EQ(0, QryEditConditions(OutlCurrentIndex(), orders));
  // One box for the deletion and one for each of the two Cancels, the first answered No and the
  // second Yes.
  ASSERT_EQ(3u, boxes.size());
  EXPECT_EQ("Are you sure you wish to delete this condition?", boxes[0]);
  EXPECT_EQ("Conditions have been changed.  Are you sure you want to discard them?", boxes[1]);
  EXPECT_TRUE(okBefore && newAfter);
  EXPECT_FALSE(deleteAfter) << "no line is left";
  EXPECT_EQ("1: = :nStart", Outline(orders)) << "Cancel stores nothing";
}

TEST_F(QueryDialogsTest, ALinksDialogWithoutDetailsChoosesThemFirstAndLinksSharedTitles) {
  HITEM master = Table("tblMaster", {"Id", "Customer"});
  // The tables share only the title Customer, column 2 in both, while tblNotes shares none with
  // the master. That makes one link and two detail tables.
  Table("tblLines", {"Item", "Customer"});
  Table("tblNotes", {"Text"});
  std::vector<std::string> available, columns, seen;
  std::string caption;
  Drive({
      [&](HWND d) {  // the Detail Tables dialog opens at once
        available = Lines(d, kQryAvailableList);
        Choose(d, kQryAvailableList, 0);
        columns = Lines(d, kQryColumnTitles);
        char b[64] = {};
        GetDlgItemText(d, kQryColumnsCaption, b, sizeof b);
        caption = b;
        Command(d, kQryAddAll);
        Command(d, kQryAddAll);  // nothing is taken twice
        Command(d, IDOK);
        return true;
      },
      [&](HWND d) {
        seen = Lines(d);
        Command(d, IDOK);
        return true;
      },
  });
  EXPECT_EQ(1, QryEditLinks(OutlCurrentIndex(), master));
  EXPECT_EQ((std::vector<std::string>{"tblLines", "tblNotes"}), available);
  EXPECT_EQ("Columns of tblLines:", caption);
  EXPECT_EQ((std::vector<std::string>{"Item", "Customer"}), columns);
  EXPECT_EQ((std::vector<std::string>{"Customer = tblLines.Customer"}), seen);
  EXPECT_EQ("detail tblLines; detail tblNotes", Outline(master));
  // Tables are appended in order, so the master's next sibling is tblLines. The link is stored
  // there and not at the master: detail column 2 equals column 2 of tblMaster.
  EXPECT_EQ("2: =:tblMaster#2", Outline(ItemNextRealSibling(master)));
}

// Column titles come unbounded from the application: a master column with
// a title of 400 characters, chosen, finds the detail column of that title.
TEST_F(QueryDialogsTest, ALongColumnTitleFindsItsDetailColumn) {
  std::string title(400, 'T');
  HITEM master = Table("tblMaster", {"Id", title});
  Table("tblLines", {"Item", title});
  // -1 is also LB_ERR, so neither a step that was skipped nor a list without a selection can look
  // like row 1.
  LRESULT detailColumn = -1;
  std::vector<std::string> seen;
  Drive({
      [&](HWND d) {
        Choose(d, kQryAvailableList, 0);
        Command(d, kQryAddAll);
        Command(d, IDOK);
        return true;
      },
      [&](HWND d) {
        seen = Lines(d);
        Choose(d, kQryLines, 0);
        // The column row is set without a notification; the combo's CBN_SELCHANGE below is what
        // makes the dialog look for the matching detail column.
        SendDlgItemMessage(d, kQryColumns, LB_SETCURSEL, 1, 0);
        SendDlgItemMessage(d, kQryDetailCombo, CB_SETCURSEL, 0, 0);
        Command(d, kQryDetailCombo, CBN_SELCHANGE);
        detailColumn = SendDlgItemMessage(d, kQryValues, LB_GETCURSEL, 0, 0);
        Command(d, IDOK);
        return true;
      },
  });
  EXPECT_EQ(1, QryEditLinks(OutlCurrentIndex(), master));
  EXPECT_EQ((std::vector<std::string>{title + " = tblLines." + title}), seen);
  EXPECT_EQ(1, detailColumn);
}

TEST_F(QueryDialogsTest, AMasterWithoutCandidatesSaysSoAndTheLinksDialogEnds) {
  HITEM master = Table("tblMaster", {"Id"});
  // No steps are queued, because no dialog is expected to stay open: the handler answers the box
  // and the call returns 0.
  EXPECT_EQ(0, QryEditLinks(OutlCurrentIndex(), master));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("There are no available Vantor detail tables for this master table", boxes[0]);
}

}  // namespace
