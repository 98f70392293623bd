// Window fields, the window registers and the run-time checks over live
// windows of the headless screen.
#include "model/catch_frame.h"
#include "engine/formats.h"
#include "engine/handler_services.h"
#include "evaluator_fixture.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"

namespace {

using namespace enginetest;

constexpr WORD kEdit = 10, kScroll = 11, kCheck = 12;
// The SQL context that the service below reports. It is a global so that a lambda without captures
// can read it and a test can change it.
HITEM sqlContext = 0;

// The entries fill the members of RunHandlerServices by position, so their order must follow its
// declaration. The first ones find a control through GetDlgItem, by parent and id, and so work on
// the real windows that the fixture creates.
const RunHandlerServices kServices = {
    [](HWND parent, WORD id, LPSTR b, int size) { return GetWindowText(GetDlgItem(parent, id), b, size); },
    [](HWND parent, WORD id) { return GetWindowTextLength(GetDlgItem(parent, id)); },
    [](HWND parent, WORD id, LPCSTR text) -> BOOL {
      SetWindowText(GetDlgItem(parent, id), text);
      return TRUE;
    },
    [](HWND button, int check) -> BOOL {
      SendMessage(button, BM_SETCHECK, check, 0);
      return TRUE;
    },
    GetParent,
    []() { return sqlContext; },
    [](WORD symbol, HWND, WORD* out) -> BOOL {
      *out = 33;
      // Symbol 7 alone is found. The out value is 33 either way, so only the return value tells a
      // hit from a miss.
      return symbol == 7;
    },
    [](LPCSTR, WORD*, BYTE*) -> BOOL { return FALSE; },
};

// Gives each test a form with an edit field, a scroll bar and a check box, and connects the
// evaluator to them through kServices. Tests run code blocks against these windows and then look
// at the windows, or the other way round.
class FieldHandlersTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    tarn::user::reset_for_tests();
    // The window classes must be registered before the CreateWindow calls below can name them.
    RegisterStandardControls();
    tarn::user::register_recording_class("Rec");
    RunSetHandlerServices(&kServices);
    form = CreateWindow("Rec", "form", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, tarn::ProgramInstance(), nullptr);
    edit = Child("Edit", WS_CHILD | ES_AUTOHSCROLL, kEdit);
    scroll = Child("ScrollBar", WS_CHILD | SBS_HORZ, kScroll);
    check = Child("Button", WS_CHILD | BS_CHECKBOX, kCheck);
    // The range must take in the 40 that the scroll bar test stores, since a position outside it
    // would be clamped.
    SetScrollRange(scroll, SB_CTL, 0, 100, FALSE);
    // Selector 1 looks for its field in hWndForm, so the blocks made by Field need this register
    // set.
    RunRegs.hWndForm = form;
  }
  void TearDown() override {
    // The services are disconnected before the windows they work on go away.
    RunSetHandlerServices(nullptr);
    tarn::user::reset_for_tests();
    EvaluatorTest::TearDown();
  }
  HWND Child(const char* cls, DWORD style, WORD id) {
    // For a child window the menu argument carries the control's id, which GetDlgItem looks for
    // later.
    return CreateWindow(cls, "", style, 0, 0, 100, 20, form, static_cast<HMENU>(id),
                        tarn::ProgramInstance(), nullptr);
  }
  // A field of hWndForm by its id (selector 1), with a stored value last.
  static N Field(BYTE op, WORD id, std::vector<N> value = {}, int width = 13) {
    std::vector<N> ops = {Word(id)};
    for (auto& v : value) ops.push_back(v);
    return Op(op, ops, width, 1);
  }
  // Hides the base fixture's Text, which takes a string handle; tests here must write
  // EvaluatorTest::Text for that one.
  std::string Text(HWND w) {
    char b[512];
    GetWindowText(w, b, sizeof b);
    return b;
  }
  HWND form = 0, edit = 0, scroll = 0, check = 0;
};

TEST_F(FieldHandlersTest, NumbersAndDatesFromFieldText) {
  struct Case {
    std::string text;
    BYTE op;
    const char* want;
  };
  const Case kCases[] = {
      {"", OP_GETFNUM, "NULL"},  // an empty field is NULL, not 0
      {"12.5", OP_GETFNUM, "12.5"},
      {"-3", OP_GETFNUM, "-3"},
      // A long text is converted whole: cut to its first 100 bytes it
      // would read as 0.
      {std::string(150, '0') + "7", OP_GETFNUM, "7"},
      {"", OP_GETFDAT, "NULL"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    SetWindowText(edit, c.text.c_str());
    EXPECT_EQ(c.want, Eval(Field(c.op, kEdit)));
  }
  EXPECT_TRUE(boxes.empty());
  SetWindowText(edit, "twelve");
  // A text that is no number also gives NULL, but with a box, whereas the empty field above gave
  // NULL in silence.
  EXPECT_EQ("NULL", Eval(Field(OP_GETFNUM, kEdit)));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Invalid number value: twelve", boxes[0].text);
  SetWindowText(edit, "2020-01-02");
  // The date is copied out of the block's root slot rather than compared through Eval, so that it
  // can be shown in canonical form; without a time it reads as midnight.
  block = Block(Field(OP_GETFDAT, kEdit));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  NUMBER d;
  std::memcpy(d.b, RunRootValue(block.data()), 13);
  char out[32];
  FmtDateTimeToCanonicalText(out, &d);
  EXPECT_STREQ("2020-01-02-00.00.00.000000", out);
}

TEST_F(FieldHandlersTest, StringsAndStoresIntoFields) {
  SetWindowText(edit, "hello");
  block = Block(Field(OP_GETFSTR, kEdit, {}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  HSTRING h = tarn::get32(RunRootValue(block.data()));
  EXPECT_EQ("hello", EvaluatorTest::Text(h));
  // The one reference belongs to the result slot of the block; the release below gives it back.
  EXPECT_EQ(1, HSGetRef(h));
  HstrRelease(h);

  HSTRING s = Str("from a string");
  Eval(Field(OP_PUTFSTR, kEdit, {Dword(s)}));
  EXPECT_EQ("from a string", Text(edit));
  Eval(Field(OP_PUTFNUM, kEdit, {Num("1234.5")}));
  EXPECT_EQ("1234.5", Text(edit));
  // Storing NULL empties the field, the counterpart of an empty field reading as NULL.
  Eval(Field(OP_PUTFNUM, kEdit, {Num(nullptr)}));
  EXPECT_EQ("", Text(edit));
  NUMBER d;
  FmtTextToDateTime("1999-12-31", &d);
  N date;
  // A constant node made by hand: its value is the 13 bytes of the date.
  date.value.assign(d.b, d.b + 13);
  Eval(Field(OP_PUTFDAT, kEdit, {date}));
  EXPECT_EQ("1999-12-31-00.00.00.000000", Text(edit));
}

TEST_F(FieldHandlersTest, ScrollBarsAndCheckBoxes) {
  Eval(Field(OP_PUTSCROLL, kScroll, {Num("40")}));
  EXPECT_EQ(40, GetScrollPos(scroll, SB_CTL));
  EXPECT_EQ("40", Eval(Field(OP_GETSCROLL, kScroll)));
  // Any value but 0 checks the box, a negative one too, and it reads back as 1: the -2 itself is
  // not kept.
  for (const char* v : {"1", "-2"}) {
    Eval(Field(OP_PUTCHECK, kCheck, {Num(v)}));
    EXPECT_EQ(1, SendMessage(check, BM_GETCHECK, 0, 0)) << v;
    EXPECT_EQ("1", Eval(Field(OP_GETCHECK, kCheck)));
  }
  // The cast gives both list elements the type const char*, without which the list's type could
  // not be deduced. NULL clears the box as 0 does.
  for (const char* v : {"0", static_cast<const char*>(nullptr)}) {
    Eval(Field(OP_PUTCHECK, kCheck, {Num(v)}));
    EXPECT_EQ(0, SendMessage(check, BM_GETCHECK, 0, 0));
  }
}

TEST_F(FieldHandlersTest, FieldWindowsByEachSelector) {
  // hWndMDI is the same form, so selector 3 is expected to find the same edit field as selector 1.
  // Selector 2 takes its parent window from an operand, and selector 4 means hWndItem itself and
  // needs no id.
  RunRegs.hWndMDI = form;
  RunRegs.hWndItem = check;
  auto window = [&](N node) {
    block = Block(node);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return
    // one. The block is kept in the fixture, since the result is read from inside it.
    EXPECT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
    return static_cast<HWND>(tarn::get16(RunRootValue(block.data())));
  };
  EXPECT_EQ(edit, window(Op(OP_GETFHND, {Word(kEdit)}, 2, 1)));
  EXPECT_EQ(scroll, window(Op(OP_GETFHND, {Op(OP_GETHWNDFORM, {}, 2), Word(kScroll)}, 2, 2)));
  EXPECT_EQ(edit, window(Op(OP_GETFHND, {Word(kEdit)}, 2, 3)));
  EXPECT_EQ(check, window(Op(OP_GETFHND, {}, 2, 4)));
  EXPECT_EQ(HWND(0), window(Op(OP_GETFHND, {Word(99)}, 2, 1)));  // no such child
  // hWndItem's own text through selector 4.
  SetWindowText(check, "42");
  EXPECT_EQ("42", Eval(Op(OP_GETFNUM, {}, 13, 4)));
}

TEST_F(FieldHandlersTest, WindowRegistersAndParentWalks) {
  // Makes a chain of three windows: form holds inner, and inner holds innermost.
  HWND inner = Child("Rec", WS_CHILD, 20);
  HWND innermost = CreateWindow("Rec", "", WS_CHILD, 0, 0, 10, 10, inner, static_cast<HMENU>(21),
                                tarn::ProgramInstance(), nullptr);
  RunRegs.hWndForm = innermost;
  RunRegs.hWndMDI = inner;
  auto window = [&](N node) {
    block = Block(node);
    EXPECT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
    return static_cast<HWND>(tarn::get16(RunRootValue(block.data())));
  };
  EXPECT_EQ(innermost, window(Op(OP_GETHWNDFORM, {}, 2)));
  EXPECT_EQ(inner, window(Op(OP_GETHWNDMDI, {}, 2)));
  // The walk starts at hWndForm, here innermost: level 0 is that window, 1 is inner, 2 is form.
  // Levels past the top, 3 as well as 9, give 0 and raise no error.
  const struct {
    BYTE levels;
    HWND want;
  } kLevels[] = {{0, innermost}, {1, inner}, {2, form}, {3, HWND(0)}, {9, HWND(0)}};
  for (const auto& c : kLevels) EXPECT_EQ(c.want, window(Op(OP_GETPARENTHWNDBYLEVEL, {}, 2, c.levels))) << c.levels;
  // No window here belongs to an item: the walk finds none.
  EXPECT_EQ(HWND(0), window(Op(OP_GETPARENTHWNDBYHITEM, {Dword(0x00100004)}, 2)));
  block = Block(Op(OP_GETHITEM, {Dword(0x00100004)}, 4));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(0x00100004u, tarn::get32(RunRootValue(block.data())));
  // The 33 is what the service in kServices answers for symbol 7.
  EXPECT_EQ(HWND(33), window(Op(OP_GETITEMVIASYMANDHWND, {Word(7), Op(OP_GETHWNDFORM, {}, 2)}, 2)));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FieldHandlersTest, FailedLookupsAndChecksStopTheRun) {
  // These two values are what the SQL checks compare with: 0x00200010 passes CHECKSQLOBJECT and
  // 0x00010008 passes CHECKSQLCONTEXT, while 0x00010009, one off, is refused.
  RunRegs.instance1 = 0x00200010;
  sqlContext = 0x00010008;
  struct Case {
    N node;
    const char* text;  // the start of the box, null: no box
  };
  // A handle that is no window (0x7777) and a live window that does not belong to the item end in
  // the same box.
  const Case kCases[] = {
      {Op(OP_GETITEMVIASYMANDHWND, {Word(8), Op(OP_GETHWNDFORM, {}, 2)}, 2), "Unrecoverable Error: The referenced variable"},
      {Op(OP_GETHITEMHND, {Dword(0)}, 2), "Unrecoverable Error:  A Variable reference"},
      {Op(OP_GETPARENTHWNDBYHITEMIND, {Word(0x7777), Dword(0x00100004)}, 2), "Window handle in hWnd"},
      {Op(OP_GETPARENTHWNDBYHITEMIND, {Op(OP_GETHWNDFORM, {}, 2), Dword(0x00100004)}, 2), "Window handle in hWnd"},
      {Op(OP_CHECKWINDOWHITEM, {Op(OP_GETHWNDFORM, {}, 2), Dword(0x00100004)}, 2), "Window handle in hWnd"},
      {Op(OP_CHECKSQLCONTEXT, {Dword(0x00010008), Word(5)}, 2), nullptr},
      {Op(OP_CHECKSQLCONTEXT, {Dword(0x00010009), Word(5)}, 2), "Executing SQL in a context"},
      {Op(OP_CHECKSQLOBJECT, {Dword(0x00200010), Word(5)}, 2), nullptr},
      {Op(OP_CHECKSQLOBJECT, {Dword(0), Word(5)}, 2), "Executing SQL in a context"},
  };
  for (const Case& c : kCases) {
    boxes.clear();
    // The case before may have left the run halted, and a halted run shows no box.
    RunState = RunStateRecord{};
    block = Block(c.node);
    int code = RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); });
    if (!c.text) {
      EXPECT_EQ(0, code);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(5, tarn::get16(RunRootValue(block.data())));  // the guarded value passes
      continue;
    }
    EXPECT_EQ(-1, code) << c.text;
    ASSERT_EQ(1u, boxes.size()) << c.text;
    EXPECT_EQ(0u, boxes[0].text.rfind(c.text, 0)) << boxes[0].text;
  }
}

}  // namespace
