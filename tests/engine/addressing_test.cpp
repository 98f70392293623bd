#include "model/catch_frame.h"
#include "engine/window_services.h"
#include "evaluator_fixture.h"

namespace {

using namespace enginetest;

constexpr HWND kForm = 77;     // a window with instance data
constexpr HWND kControl = 78;  // its child (class instance: the parent's data)

FARADDR formData = 0;
const RunWindowServices kWindows = {
    [](HWND w) -> BOOL { return w == kForm || w == kControl; },
    [](HWND w) -> FARADDR { return w == kForm ? formData : 0; },
    [](HWND w) -> HWND { return w == kControl ? kForm : 0; },
    [](HWND, WORD) -> HWND { return 0; },
    [](HWND, HWND*, WORD*) -> BOOL { return FALSE; },
    [](HITEM) -> WORD { return 0; },
};

class AddressingTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    RunSetWindowServices(&kWindows);
    // Each base register points at its own 200-byte area of the block.
    FARADDR* regs[] = {&RunRegs.locals,   &RunRegs.params,  &RunRegs.callerParams, &RunRegs.formData,
                       &RunRegs.globals,  &RunRegs.binding, &RunRegs.instance1,    &RunRegs.instance2};
    for (int i = 0; i < 8; ++i) *regs[i] = FarAdd(varsFar, 200 * i);
    formData = FarAdd(varsFar, 1600);
  }
  void TearDown() override {
    RunSetWindowServices(nullptr);
    EvaluatorTest::TearDown();
  }
};

// A node fetching the Number at `offset` from the base of `mode`; the
// window and indirect modes take their base operand first.
N Fetch(BYTE mode, WORD offset, std::vector<N> base = {}) {
  base.push_back(Word(offset));
  return Op(OP_GETVNUM, base, 13, mode | kHasOffset);
}

TEST_F(AddressingTest, EveryModeFindsItsVariable) {
  struct Case {
    BYTE mode;
    DWORD area;  // where the mode's base lies in the block
  };
  const Case kCases[] = {{AM_LOCALS, 0},    {AM_PARAMS, 200},   {AM_CALLER_PARAMS, 400}, {AM_FORM, 600},
                         {AM_GLOBALS, 800}, {AM_BINDING, 1000}, {AM_INSTANCE1, 1200},    {AM_INSTANCE2, 1400}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.mode));
    SetNum(c.area + 26, std::to_string(c.mode * 11).c_str());
    EXPECT_EQ(std::to_string(c.mode * 11), Eval(Fetch(c.mode, 26)));
  }
  // Window instance data: the handle is a global variable's value.
  tarn::put16(Var(800 + 2), WORD(kForm));
  tarn::put16(Var(800 + 4), WORD(kControl));
  SetNum(1600 + 13, "8.5");
  EXPECT_EQ("8.5", Eval(Fetch(AM_WINDOW_INSTANCE, 13, {Op(OP_GETVHAN, {Word(2)}, 2, AM_GLOBALS | kHasOffset)})));
  // Class instance: the control's parent's block (no class offset here).
  EXPECT_EQ("8.5", Eval(Fetch(AM_CLASS_INSTANCE, 13, {Op(OP_GETVHAN, {Word(4)}, 2, AM_GLOBALS | kHasOffset)})));
  // Indirect: a far address stored in a variable, plus the offset.
  tarn::put32(Var(800 + 8), FarAdd(varsFar, 3000));
  SetNum(3000 + 40, "-7");
  EXPECT_EQ("-7", Eval(Fetch(AM_INDIRECT, 40, {Op(OP_GETVPTR, {Word(8)}, 4, AM_GLOBALS | kHasOffset)})));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressingTest, WithoutAnOffsetTheBaseIsTheAddress) {
  SetNum(800, "3");
  EXPECT_EQ("3", Eval(Op(OP_GETVNUM, {}, 13, AM_GLOBALS)));
  // Mode 10 with bit 7 clear yields the stored pointer itself.
  FARADDR target = FarAdd(varsFar, 3333);
  tarn::put32(Var(800 + 8), target);
  block = Block(Op(OP_GETVADDR, {Op(OP_GETVPTR, {Word(8)}, 4, AM_GLOBALS | kHasOffset)}, 4, AM_INDIRECT));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(target, tarn::get32(RunRootValue(block.data())));
  // MAKEUDVREF: the address followed by the class item constant.
  block = Block(Op(OP_MAKEUDVREF, {Word(16), Dword(0x00120034)}, 8, AM_GLOBALS | kHasOffset));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(FarAdd(varsFar, 816), tarn::get32(RunRootValue(block.data())));
  EXPECT_EQ(0x00120034u, tarn::get32(RunRootValue(block.data()) + 4));
}

TEST_F(AddressingTest, ABadWindowOrAMissingBlockIsAFatalErrorNotAWildRead) {
  struct Case {
    N node;
    const char* box;
  };
  tarn::put16(Var(800 + 2), 999);          // not a window
  tarn::put16(Var(800 + 4), WORD(kControl));
  tarn::put32(Var(800 + 8), 0x12345678);   // a far address into nothing
  const Case kCases[] = {
      {Fetch(AM_WINDOW_INSTANCE, 0, {Op(OP_GETVHAN, {Word(2)}, 2, AM_GLOBALS | kHasOffset)}), "Window handle in hWnd"},
      {Fetch(AM_CLASS_INSTANCE, 0, {Op(OP_GETVHAN, {Word(2)}, 2, AM_GLOBALS | kHasOffset)}), "Window handle in hWnd"},
      {Fetch(AM_INDIRECT, 0, {Op(OP_GETVPTR, {Word(8)}, 4, AM_GLOBALS | kHasOffset)}), "An error has occurred"},
      {Fetch(AM_GLOBALS, 4090), "An error has occurred"},  // runs past the block
  };
  for (const Case& c : kCases) {
    RunState = RunStateRecord{};
    boxes.clear();
    answers = {IDNO};
    block = Block(c.node);
    EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].text.rfind(c.box, 0)) << boxes[0].text;
  }
}

}  // namespace

namespace {

using namespace enginetest;

const RunWindowServices kFields = {
    [](HWND w) -> BOOL { return w != 0; },
    [](HWND) -> FARADDR { return 0; },
    [](HWND) -> HWND { return 0; },
    [](HWND parent, WORD id) -> HWND { return static_cast<HWND>(parent * 100 + id); },
    [](HWND w, HWND* parent, WORD* id) -> BOOL {
      *parent = 9;
      *id = static_cast<WORD>(w + 1);
      return TRUE;
    },
    [](HITEM) -> WORD { return 0; },
};

// A field node's window by its selector: the form's, a window value's or
// the MDI window's child with the id, or hWndItem itself.
TEST_F(EvaluatorTest, FieldWindowsBySelector) {
  RunSetWindowServices(&kFields);
  RunRegs.hWndForm = 3;
  RunRegs.hWndMDI = 4;
  BYTE frame[32] = {};
  tarn::put16(frame + 13, 6);  // selector 2's slot 0: the GETVHAN result after the field node's 13 bytes
  struct Case {
    N node;
    HWND field, parent;
    WORD id;
  } kCases[] = {
      {Op(OP_GETFNUM, {Word(12)}, 13, 1), 312, 3, 12},
      {Op(OP_GETFNUM, {Op(OP_GETVHAN, {}, 2, AM_GLOBALS), Word(7)}, 13, 2), 607, 6, 7},
      {Op(OP_GETFNUM, {Word(5)}, 13, 3), 405, 4, 5},
  };
  for (const Case& c : kCases) {
    std::vector<BYTE> b = Block(c.node);
    RunRegs.codeBase = b.data();
    RunRegs.frameBase = frame;
    HWND parent = 0;
    WORD id = 0;
    EXPECT_EQ(c.field, RunFieldWindow(b.data() + 7, &parent, &id));
    EXPECT_EQ(c.parent, parent);
    EXPECT_EQ(c.id, id);
  }
  std::vector<BYTE> b = Block(Op(OP_GETFNUM, {}, 13, 4));
  RunRegs.codeBase = b.data();
  RunRegs.hWndItem = 20;
  HWND parent = 0;
  WORD id = 0;
  EXPECT_EQ(20, RunFieldWindow(b.data() + 7, &parent, &id));
  EXPECT_EQ(9, parent);
  EXPECT_EQ(21, id);
  RunRegs.hWndItem = 0;
  EXPECT_EQ(-1, RunGuarded([&] { RunFieldWindow(b.data() + 7, &parent, &id); }));
  EXPECT_EQ(1u, boxes.size());
  RunSetWindowServices(nullptr);
}

}  // namespace
