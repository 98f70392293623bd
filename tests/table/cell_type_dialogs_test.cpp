// The Define Radio Button Group and Define Check Box dialogs driven on the
// headless screen: what they store in the column, and what they refuse.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "table/tbl_internal.h"
#include "table_fixture.h"

namespace {

// The two dialogs reuse numbers for different controls: 10009 is New here but the off value in the
// check-box dialog, and 10010 is Apply here but Ignore Case there. Use each set only with its own
// dialog.
constexpr int kGroupLabel = 10004, kValue = 10006, kLabel = 10008, kNew = 10009, kApply = 10010, kDelete = 10011,
              kDefault = 10012, kList = 10013, kIgnoreCase = 10014;
constexpr int kCheckLabel = 10005, kOn = 10007, kOff = 10009, kCheckIgnoreCase = 10010;

// Runs the dialogs without a user. Send does not return while a dialog is up, so Run hands the
// script to the idle hook, which calls it from inside the dialog's own message loop. Message boxes
// are answered by a handler that keeps their texts in boxes.
class CellTypeDialogs : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ASSERT_TRUE(RegisterControlsLibrary());
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text);
      return tarn::DefaultMessageBoxAnswer(type);
    });
    // Two columns and the single row 0. The form view is required, since the dialogs answer 0 in
    // the column view.
    ASSERT_TRUE(Make(2));
    Send(TBL_SetRange, 0, MAKELPARAM(0, 0));
    Send(TBL_SetView, TBL_ViewForm);
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to go before the fixture does.
    tarn::SetMessageBoxHandler(nullptr);
    tarn::user::set_idle_hook(nullptr);
    TableTest::TearDown();
  }

  // Opens the dialog of message msg on column 0 and runs the script in it
  // once it is up; answers the message's result.
  LRESULT Run(UINT msg, std::function<void(HWND)> script) {
    bool ran = false;
    tarn::user::set_idle_hook([&] {
      HWND dlg = GetActiveWindow();
      // The script waits until a window other than the table's owner is active. The flag is set
      // before the script starts, so an idle call made while the script is working cannot start it
      // a second time.
      if (!ran && dlg && dlg != owner && IsWindow(dlg)) {
        ran = true;
        script(dlg);
      }
      return true;
    });
    // Returns only when the dialog has closed, so every script has to finish with an IDOK that is
    // accepted or with IDCANCEL.
    LRESULT r = Send(msg, TBL_ColumnId);
    tarn::user::set_idle_hook(nullptr);
    // Without this a message that opened no dialog would pass, because the expectations inside the
    // script would never be reached.
    EXPECT_TRUE(ran);
    return r;
  }
  static void Type(HWND dlg, int id, const char* text) {
    SetDlgItemText(dlg, id, text);
    // Setting the text from code does not count as an edit, so the modified mark that typing would
    // leave is set by hand.
    SendDlgItemMessage(dlg, id, EM_SETMODIFY, TRUE, 0);
  }
  static void Press(HWND dlg, int id) {
    // The notification goes straight to the dialog and the button itself sees nothing, so its
    // enabled state plays no part here.
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
  }
  static void Pick(HWND dlg, int index) {
    // LB_SETCURSEL sends no LBN_SELCHANGE by itself. The next line supplies it, so that the dialog
    // learns of the new selection.
    SendDlgItemMessage(dlg, kList, LB_SETCURSEL, index, 0);
    SendMessage(dlg, WM_COMMAND, kList, MAKELPARAM(GetDlgItem(dlg, kList), LBN_SELCHANGE));
  }
  static void Add(HWND dlg, const char* label, const char* value, bool makeDefault = false) {
    Press(dlg, kNew);
    Type(dlg, kLabel, label);
    Type(dlg, kValue, value);
    // Default is pressed before Apply, while the new entry is still the one being edited.
    if (makeDefault) Press(dlg, kDefault);
    Press(dlg, kApply);
  }
  static int Entries(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCOUNT, 0, 0)); }
  static std::string Text(HWND dlg, int id) {
    char text[128] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
  }

  std::string Data() {
    // The size is asked first and the buffer made to fit. A column without cell-type data gives
    // size 0 and an empty string.
    size_t n = static_cast<size_t>(Send(TBL_GetCellTypeSize, TBL_ColumnId));
    std::string data(n, '\0');
    if (n) Send(TBL_GetCellTypeData, TBL_ColumnId, reinterpret_cast<LPARAM>(data.data()));
    return data;
  }
  // The cell-type bits lie in the upper word of the column's flags, which is why the records in
  // these tests shift them left by 16.
  WORD High() { return HIWORD(TblGetInstance(table)->column(TBL_ColumnId).flags); }

  std::vector<std::string> boxes;
};

// Cell-type data: the strings, each with its zero, and one more zero.
std::string Strings(std::initializer_list<const char*> parts) {
  std::string data;
  // Strings({"A", "b"}) gives the five bytes A, 0, b, 0, 0. The zeros are part of the string, so
  // comparing it with Data() checks them too.
  for (const char* p : parts) data.append(p).push_back('\0');
  data.push_back('\0');
  return data;
}

// Compared as a whole, so it must match the dialog's text character for character.
const char kDuplicateText[] =
    "Duplicate radio buttons are not allowed. The radion button name and database value must be unique.";

TEST_F(CellTypeDialogs, ARadioGroupIsDefinedButtonByButton) {
  received.clear();
  LRESULT r = Run(TBL_DefineRadioGroup, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, kGroupLabel), "C0") << "the column title is the first group label";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, kApply)));
    Type(dlg, kGroupLabel, "Size");
    Add(dlg, "Small", "s");
    Add(dlg, "Large", "l", true);
    Press(dlg, kIgnoreCase);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Data(), Strings({"Size", "Small", "s", "Large", "l"}));
  // The default is stored as a zero-based index: Large was added second, hence 1.
  EXPECT_EQ(Send(TBL_GetCellTypeWord, TBL_ColumnId), 1);
  // The mask includes COL_CheckBox to show that this bit stays clear.
  EXPECT_EQ(High() & (COL_RadioGroup | COL_CheckBox | COL_IgnoreCase), COL_RadioGroup | COL_IgnoreCase);
  // One notification covers the whole dialog, however many buttons were added in it.
  EXPECT_EQ(Count(TBN_CellTypeChanged), 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CellTypeDialogs, DuplicateLabelsAndValuesAreRefused) {
  struct Case {
    bool ignoreCase;
    const char *label, *value;
    // Length of the list after both additions: 1 when the second was refused, 2 when it was
    // accepted.
    int entries;
  } cases[] = {
      {false, "Yes", "y", 1},   // the same label
      {false, "Also", "Y", 1},  // the same value
      {false, "Also", "y", 2},  // another case is another value
      {true, "Also", "y", 1},   // but not with Ignore Case
  };
  for (const Case& c : cases) {
    boxes.clear();
    int entries = -1;
    Run(TBL_DefineRadioGroup, [&](HWND dlg) {
      // Pressed before anything is added, so the setting is already in force when the second entry
      // is compared with the first.
      if (c.ignoreCase) Press(dlg, kIgnoreCase);
      Add(dlg, "Yes", "Y");
      Add(dlg, c.label, c.value);
      entries = Entries(dlg);
      Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(entries, c.entries) << c.label << " " << c.value;
    // A refusal shows exactly one box, an accepted entry none.
    EXPECT_EQ(boxes, c.entries == 1 ? std::vector<std::string>{kDuplicateText} : std::vector<std::string>{})
        << c.label << " " << c.value;
  }
  EXPECT_EQ(Data(), "") << "Cancel keeps the column as it was";
}

TEST_F(CellTypeDialogs, OkNeedsAButton) {
  LRESULT r = Run(TBL_DefineRadioGroup, [](HWND dlg) {
    // The list is still empty, so OK brings up the box and leaves the dialog open. The result 0
    // below comes from the Cancel.
    Press(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays";
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"You must specify at least one push button."});
  EXPECT_FALSE(High() & COL_RadioGroup);
}

TEST_F(CellTypeDialogs, ADefinedGroupIsEditedAgain) {
  // The literal's last \0 ends "l" and the zero that the compiler adds is the closing one. sizeof
  // counts both, as the format needs.
  static const BYTE radio[] = "Size\0Small\0s\0Medium\0m\0Large\0l\0";
  // The last field is the default's index; 2 means Large.
  TblCellTypeRecord rec{sizeof radio, radio, static_cast<DWORD>(COL_RadioGroup) << 16, 2};
  ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&rec)));
  Run(TBL_DefineRadioGroup, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, kGroupLabel), "Size");
    ASSERT_EQ(Entries(dlg), 3);
    Pick(dlg, 2);
    EXPECT_EQ(Text(dlg, kLabel), "Large");
    EXPECT_EQ(Text(dlg, kValue), "l");
    EXPECT_TRUE(IsDlgButtonChecked(dlg, kDefault)) << "Large is the default";
    // Deleting an entry before the default keeps the default on its entry.
    Pick(dlg, 0);
    EXPECT_FALSE(IsDlgButtonChecked(dlg, kDefault));
    // With Small gone, Medium moves to index 0 and Large to 1, so the stored default must drop
    // from 2 to 1.
    Press(dlg, kDelete);
    // A changed entry is saved on leaving it when the user says so.
    Pick(dlg, 0);
    Type(dlg, kValue, "M");
    // Leaving the changed entry raises the question about saving. The handler gives the default
    // answer, which saves: the data below holds "M".
    Pick(dlg, 1);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(boxes, std::vector<std::string>{"Would you like to save your changes made to the current button?"});
  EXPECT_EQ(Data(), Strings({"Size", "Medium", "M", "Large", "l"}));
  EXPECT_EQ(Send(TBL_GetCellTypeWord, TBL_ColumnId), 1);
}

TEST_F(CellTypeDialogs, DeletingTheDefaultMakesTheFirstButtonIt) {
  Run(TBL_DefineRadioGroup, [](HWND dlg) {
    Add(dlg, "One", "1");
    Add(dlg, "Two", "2", true);
    Add(dlg, "Three", "3");
    Pick(dlg, 1);
    Press(dlg, kDelete);
    Press(dlg, IDOK);
  });
  // Two was the default at index 1. After its deletion the index is 0, which means One, and not
  // Three, which moved into the freed place.
  EXPECT_EQ(Send(TBL_GetCellTypeWord, TBL_ColumnId), 0);
  EXPECT_EQ(Data(), Strings({"C0", "One", "1", "Three", "3"}));
}

TEST_F(CellTypeDialogs, ACheckBoxNeedsBothValuesAndReplacesARadioGroup) {
  static const BYTE radio[] = "Size\0Small\0s\0";
  TblCellTypeRecord rec{sizeof radio, radio, static_cast<DWORD>(COL_RadioGroup) << 16, 0};
  ASSERT_TRUE(Send(TBL_SetCellType, TBL_ColumnId, reinterpret_cast<LPARAM>(&rec)));
  UpdateWindow(table);
  // The handle is taken now because the column's field will no longer lead to this window once the
  // check box has replaced the group.
  HWND group = TblGetInstance(table)->column(TBL_ColumnId).cellTypeControl;
  ASSERT_TRUE(group);
  LRESULT r = Run(TBL_DefineCheckBox, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, kCheckLabel), "C0");
    Type(dlg, kCheckLabel, "Paid");
    Type(dlg, kOn, "Y");
    // Only the on value is filled in, so OK is refused with a box and the dialog stays for the
    // rest of the script.
    Press(dlg, IDOK);
    EXPECT_TRUE(IsWindow(dlg));
    Type(dlg, kOff, "N");
    Press(dlg, kCheckIgnoreCase);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"You must specify a database value."});
  EXPECT_EQ(Data(), Strings({"Paid", "Y", "N"}));
  EXPECT_EQ(High() & (COL_RadioGroup | COL_CheckBox | COL_IgnoreCase), COL_CheckBox | COL_IgnoreCase);
  EXPECT_FALSE(IsWindow(group)) << "the radio group's control went with it";
  // Opened again it shows the stored values.
  Run(TBL_DefineCheckBox, [](HWND dlg) {
    EXPECT_EQ(Text(dlg, kOn), "Y");
    EXPECT_EQ(Text(dlg, kOff), "N");
    EXPECT_TRUE(IsDlgButtonChecked(dlg, kCheckIgnoreCase));
    Press(dlg, IDCANCEL);
  });
}

TEST_F(CellTypeDialogs, OnlyALiveFormViewOpensThem) {
  Send(TBL_SetView, TBL_ViewColumns);
  // Sent without Run, since no dialog should come up to be scripted.
  EXPECT_EQ(Send(TBL_DefineRadioGroup, TBL_ColumnId), 0);
  EXPECT_EQ(Send(TBL_DefineCheckBox, TBL_ColumnId), 0);
  Send(TBL_SetView, TBL_ViewForm);
  EXPECT_EQ(Send(TBL_DefineCheckBox, TBL_ColumnId + 5), 0) << "no such column";
}

}  // namespace
