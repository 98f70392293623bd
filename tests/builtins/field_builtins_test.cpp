/*
 * Calls the field built-ins by number through LibCallBuiltin, whose template arguments give the
 * return type and then the parameter types, and checks the answer as well as what the call did to
 * the window. Each test makes its own controls with the fixture's Add and Field, and the message
 * boxes the library raises are collected in boxes, so silence can be checked too. The validation
 * test also installs a host callback fed from two file-level lists, which it has to empty before
 * use. The last test skips the built-ins and asks the library's default validation directly.
 */
#include "builtins/field_builtins.h"
#include "platform/user/controls.h"
#include "tests/builtins/field_fixture.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"

namespace {

using FieldTest = FieldBuiltinsTest;

// The decimal check is given 5 and 2: "12.345" fails it for its three decimals and "123456" for
// its six digits, though both are numbers. Empty and blank texts fail all three checks.
TEST_F(FieldTest, ValidityOfAFieldsTextByItsDataType) {
  HWND f = Field(2);
  struct Case {
    const char* text;
    BOOL number, integer, decimal52;
  } cases[] = {
      {"12", TRUE, TRUE, TRUE},        {"12.5", TRUE, FALSE, TRUE},  {"", FALSE, FALSE, FALSE},
      {"   ", FALSE, FALSE, FALSE},    {"abc", FALSE, FALSE, FALSE}, {"12.345", TRUE, FALSE, FALSE},
      {"123456", TRUE, TRUE, FALSE},    {"-3", TRUE, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    SetWindowText(f, c.text);
    EXPECT_EQ((LibCallBuiltin<BOOL, HWND>(268, f)), c.number) << c.text;                          // TevIsValidNumber
    EXPECT_EQ((LibCallBuiltin<BOOL, HWND>(267, f)), c.integer) << c.text;                         // TevIsValidInteger
    EXPECT_EQ((LibCallBuiltin<BOOL, HWND, LONG, LONG>(265, f, 5, 2)), c.decimal52) << c.text;     // TevIsValidDecimal
  }
  EXPECT_TRUE(boxes.empty()) << "the tests show no box";

  HWND d = Field(1, 101);
  SetWindowText(d, "12/28/2026");
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(606, d)));  // TevIsValidDateTime
  // The text keeps the form of a date, but month 13 and day 45 do not exist.
  SetWindowText(d, "13/45/2026");
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(606, d)));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FieldTest, EmptyAndClearedFields) {
  HWND f = Field(4), check = Add(8, 0, 101, BS_CHECKBOX);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(259, f)));  // TevIsNull
  SetWindowText(f, "x");
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(259, f)));
  SendMessage(check, BM_SETCHECK, 1, 0);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(20, f)));  // TevClearField
  // Clearing depends on the control: the text field loses its text, the check box its check mark.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(20, check)));
  EXPECT_EQ(Text(f), "");
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
  // A window without a parent or control id is no field.
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(20, form)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(259, form)));
}

TEST_F(FieldTest, MaximumLengthsAreClampedDefaultedAndCutTheText) {
  // The scroll styles matter: without them an edit control takes only the text that fits its
  // rectangle, and typing could stop before the length limit does it.
  HWND f = Add(4, 4, 100, ES_AUTOHSCROLL), m = Add(5, 4, 101, ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(383, f, 40000)));  // TevSetMaxDataLength
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(612, f)), 32766);          // TevGetMaxDataLength
  // -1 asks for the default and is also what 612 reports back, not the limit it stands for: 100
  // characters in a single-line field, 1000 in a multi-line one.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(383, f, -1)));
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(383, m, -1)));
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(612, f)), -1);
  std::string many(1200, 'a');
  SendMessage(f, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  for (HWND w : {f, m}) {
    SetFocus(w);
    // 1100 characters go past both defaults. They are sent as WM_CHAR because an edit control's
    // limit holds back typing, not text set by the program.
    for (int i = 0; i < 1100; ++i) SendMessage(w, WM_CHAR, 'a', 0);
  }
  EXPECT_EQ(GetWindowTextLength(f), 100) << "typing stops at the default limit";
  EXPECT_EQ(GetWindowTextLength(m), 1000);

  // A shorter limit cuts the text and keeps the edited flag.
  SetEdited(f, true);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(383, f, 10)));
  EXPECT_EQ(Text(f), std::string(10, 'a'));
  EXPECT_TRUE(Edited(f));
  SetEdited(f, false);
  // The second cut, from ten characters to four, starts with the flag off and shows that cutting
  // does not mark the field as edited.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, LONG>(383, f, 4)));
  EXPECT_FALSE(Edited(f));

  HWND push = Add(6, 0, 102);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, LONG>(383, push, 5)));
  // A control without text answers 0, which keeps it apart from the -1 of a field with the default
  // length.
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(612, push)), 0);
}

// For most rows the type bit is 1 shifted left by the type less one: type 4 gives 0x8, type 10
// gives 0x200. Type 21 breaks the pattern with 0x1000000. Data types 1, 2 and 6 come back one
// higher, and 9 comes back as 0. With no data type set, the answer depends on the control: 0 for
// type 6, 1 for types 7 and 8, 3 for type 10.
TEST_F(FieldTest, TypesAndDataTypesOfWindows) {
  struct Case {
    WORD type, data;
    DWORD style;
    LONG typeBit, dataType;
  } cases[] = {
      {4, 2, 0, 0x8, 3},  {4, 1, 0, 0x8, 2},       {5, 6, 0, 0x10, 7},      {21, 2, 0, 0x1000000, 3},
      {6, 0, 0, 0x20, 0}, {7, 0, BS_RADIOBUTTON, 0x40, 1}, {8, 0, BS_CHECKBOX, 0x80, 1},
      {10, 0, 0, 0x200, 3}, {4, 9, 0, 0x8, 0},
  };
  int id = 100;
  for (const Case& c : cases) {
    HWND w = Add(c.type, c.data, id++, c.style);
    EXPECT_EQ((LibCallBuiltin<LONG, HWND>(206, w)), c.typeBit) << c.type;   // TevGetType
    EXPECT_EQ((LibCallBuiltin<LONG, HWND>(190, w)), c.dataType) << c.type;  // TevGetDataType
  }
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(206, form)), 1);
  EXPECT_EQ((LibCallBuiltin<LONG, HWND>(206, static_cast<HWND>(0))), 0);
}

TEST_F(FieldTest, TheEditedFlag) {
  HWND f = Field(4);
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(370, f)));  // TevQueryFieldEdit
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(381, f, TRUE)));  // TevSetFieldEdit
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND>(370, f)));
  // Both flags sit in one property word and move in opposite directions: marking the field edited
  // takes the validated flag away, and clearing the mark sets it.
  EXPECT_FALSE(WndGetPropWord(f, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED);
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL>(381, f, FALSE)));
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND>(370, f)));
  EXPECT_TRUE(WndGetPropWord(f, WND_FIX_OBJECT_FLAGS) & WND_OF_VALIDATED) << "cleared means validated";
}

// The host's validation of a field answers from a list.
std::vector<BOOL> answers;
std::vector<HWND> validated;
// Each call takes the front answer off the list. Once the list is empty the answer is TRUE, so
// only a FALSE put there beforehand can make a validation fail.
BOOL ValidateFromList(HWND field, HWND, LONG) {
  validated.push_back(field);
  BOOL a = answers.empty() ? TRUE : answers.front();
  if (!answers.empty()) answers.erase(answers.begin());
  return a;
}

TEST_F(FieldTest, ThePendingFieldIsValidatedOnRequest) {
  answers.clear();
  validated.clear();
  WndSetHostCallback(4, ValidateFromList);

  EXPECT_EQ((LibCallBuiltin<LONG>(378)), VALIDATE_Ok) << "nothing waits";  // TevSendValidateMsg
  HWND a = Field(4, 100), b = Field(4, 101);
  ASSERT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL, LONG>(597, a, TRUE, 7)));  // TevValidateSet
  LONG extra = 0;
  EXPECT_EQ(WndGetPendingField(&extra), a);
  EXPECT_EQ(extra, 7);

  answers = {FALSE};
  EXPECT_EQ((LibCallBuiltin<LONG>(378)), VALIDATE_Cancel);
  EXPECT_EQ(GetFocus(), a) << "the focus goes back to the field";
  // Registering b first validates a, which is still pending. The FALSE makes the whole call fail,
  // and b is not recorded.
  answers = {FALSE};
  EXPECT_FALSE((LibCallBuiltin<BOOL, HWND, BOOL, LONG>(597, b, TRUE, 0))) << "a failed field stays pending";
  EXPECT_EQ(WndGetPendingField(&extra), a);

  SetEdited(a, true);
  answers = {TRUE};
  EXPECT_EQ((LibCallBuiltin<LONG>(378)), VALIDATE_Ok);
  answers = {TRUE};
  // With FALSE as its second argument the call leaves nothing pending: b does not take the place
  // of a.
  EXPECT_TRUE((LibCallBuiltin<BOOL, HWND, BOOL, LONG>(597, b, FALSE, 0)));
  EXPECT_EQ(WndGetPendingField(&extra), static_cast<HWND>(0)) << "validated and forgotten";
  EXPECT_FALSE(validated.empty());
  WndClearHostCallbacks();
}

TEST_F(FieldTest, TheDefaultValidationChecksDatesAndNumbers) {
  HWND n = Field(2, 100), d = Field(1, 101), s = Field(4, 102);
  SetWindowText(n, "12x");
  SetWindowText(d, "not a date at all, really, no");
  SetWindowText(s, "anything");
  // The second argument decides whether a refusal shows a message, so this one leaves boxes empty
  // and the date below adds exactly one.
  EXPECT_FALSE(LibValidateFieldDefault(n, FALSE));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(LibValidateFieldDefault(d, TRUE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("not a date at all, really, no"), std::string::npos) << boxes[0];
  EXPECT_TRUE(LibValidateFieldDefault(s, TRUE));
  SetWindowText(n, "");
  EXPECT_TRUE(LibValidateFieldDefault(n, TRUE)) << "an empty field is valid";
  EXPECT_TRUE(LibValidateFieldDefault(Add(6, 0, 103), TRUE)) << "a push button is not checked";
}

}  // namespace
