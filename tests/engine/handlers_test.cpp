// Date arithmetic, bitwise and/or, string order, truth of non-Numbers,
// stores into variables and the release of a frame's strings on a throw,
// over hand-built code blocks.
#include "model/catch_frame.h"
#include "engine/formats.h"
#include "engine/frame_strings.h"
#include "engine/globals_store.h"
#include "engine/handler_services.h"
#include "evaluator_fixture.h"

namespace {

using namespace enginetest;

N Date(const char* text) {
  NUMBER n;
  NumSetNull(&n);
  if (text) { EXPECT_GT(FmtTextToDateTime(text, &n), 0) << text; }
  N c;
  c.value.assign(n.b, n.b + 13);
  return c;
}
std::string DateText(const BYTE* v) {
  NUMBER n;
  std::memcpy(n.b, v, 13);
  char out[32];
  FmtDateTimeToCanonicalText(out, &n);
  return NumIsNull(&n) ? "NULL" : out;
}

TEST_F(EvaluatorTest, DateArithmeticByDaysAndBetweenDates) {
  struct Case {
    BYTE op;
    N a, b;
    const char* want;  // a date for PLUSDATE/SUBTRACTDATE, a Number of days else
  };
  const Case kCases[] = {
      {OP_PLUSDATE, Date("2020-02-28"), Num("2"), "2020-03-01-00.00.00.000000"},
      {OP_PLUSDATE, Date("2020-01-01"), Num("0.5"), "2020-01-01-12.00.00.000000"},
      {OP_PLUSDATE, Date("2020-01-01"), Num("-1"), "2019-12-31-00.00.00.000000"},
      {OP_SUBTRACTDATE, Date("2021-03-01"), Num("1"), "2021-02-28-00.00.00.000000"},
      {OP_PLUSDATE, Date(nullptr), Num("5"), "NULL"},
      {OP_PLUSDATE, Date("2020-01-01"), Num(nullptr), "NULL"},
      {OP_SUBTRACTDATE, Date(nullptr), Num("5"), "NULL"},
      {OP_SUBTRACTDATEDATE, Date("2020-03-01"), Date("2020-02-01"), "29"},
      {OP_SUBTRACTDATEDATE, Date("2020-01-01"), Date("2020-01-01-18.00.00.000000"), "-0.75"},
      {OP_SUBTRACTDATEDATE, Date(nullptr), Date("2020-01-01"), "0"},
      {OP_SUBTRACTDATEDATE, Date("2020-01-01"), Date(nullptr), "0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(RunOpcodeName(c.op)) + " " + c.want);
    block = Block(Op(c.op, {c.a, c.b}));
    ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
    const BYTE* v = RunRootValue(block.data());
    EXPECT_EQ(c.want, c.op == OP_SUBTRACTDATEDATE ? NumText(v) : DateText(v));
  }
}

TEST_F(EvaluatorTest, BitwiseAndOrOnUnsigned32BitValues) {
  struct Case {
    BYTE op;
    const char* a;
    const char* b;
    const char* want;
  } kCases[] = {
      {OP_LOGICALAND, "12", "10", "8"},         {OP_LOGICALOR, "12", "3", "15"},
      {OP_LOGICALOR, "4294967295", "0", "4294967295"}, {OP_LOGICALAND, "4294967295", "65536", "65536"},
      {OP_LOGICALAND, "7.9", "6", "6"},         // a fraction is dropped
      {OP_LOGICALOR, nullptr, "5", "5"},        // NULL counts as 0
      {OP_LOGICALOR, "-1", "2", "2"},           // so does a value no unsigned integer holds
      {OP_LOGICALOR, "4294967296", "1", "1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(RunOpcodeName(c.op)) + " " + (c.a ? c.a : "NULL") + " " + c.b);
    EXPECT_EQ(c.want, Eval(Op(c.op, {Num(c.a), Num(c.b)})));
  }
}

TEST_F(EvaluatorTest, DivisionByNullAsksAsDivisionByZeroDoes) {
  answers = {IDNO};
  EXPECT_EQ("NULL", Eval(Op(OP_DIVIDE, {Num("1"), Num(nullptr)})));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Division by zero -- Halt application?", boxes[0].text);
}

TEST_F(EvaluatorTest, StringsOrderByUnsignedBytesWithTheTerminator) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } kCases[] = {
      {"abc", "abd", -1}, {"abc", "ab", 1},  {"ab", "abc", -1}, {"abc", "abc", 0},
      {"B", "a", -1},     {"a", "A", 1},     {"", "a", -1},     {"", "", 0},
      {"\xE9", "z", 1},  // bytes above 127 order above ASCII
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " : " + c.b);
    HSTRING a = Str(c.a), b = Str(c.b);
    EXPECT_EQ(c.order < 0 ? "1" : "0", Eval(Op(OP_LESSS, {Dword(a), Dword(b)})));
    EXPECT_EQ(c.order == 0 ? "1" : "0", Eval(Op(OP_EQS, {Dword(a), Dword(b)})));
    EXPECT_EQ(c.order > 0 ? "1" : "0", Eval(Op(OP_GREATERS, {Dword(a), Dword(b)})));
  }
}

TEST_F(EvaluatorTest, TruthOfStringsHandlesAndDates) {
  HSTRING x = Str("x");
  RunRegs.globals = varsFar;
  tarn::put32(Var(0), x);
  HstrAddRef(x);
  struct Case {
    BYTE kind;
    N operand;
    bool truth;
  };
  const Case kCases[] = {
      {2, Dword(x), true},        {2, Dword(0), false},     {3, Word(5), true},
      {3, Word(0), false},        {4, Date("1999-12-31"), true}, {4, Date(nullptr), false},
      {2, Op(OP_GETVSTR, {Word(0)}, 4, AM_GLOBALS | kHasOffset), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.truth, Truth(Op(OP_CNVTOBOOLEAN, {c.operand}, 13, c.kind)) != FALSE);
  }
  EXPECT_EQ(1, HSGetRef(x));  // the GETVSTR temporary was given back
}

TEST_F(EvaluatorTest, StoresWriteTheLastOperandIntoTheVariable) {
  RunRegs.globals = varsFar;
  auto at = [](WORD offset, BYTE op, N value, int width) {
    return Op(op, {Word(offset), value}, width, AM_GLOBALS | kHasOffset);
  };
  Eval(at(0, OP_PUTVNUM, Num("12.5"), 13));
  EXPECT_EQ("12.5", NumText(Var(0)));
  Eval(at(13, OP_PUTVDAT, Date("2001-02-03"), 13));
  EXPECT_EQ("2001-02-03-00.00.00.000000", DateText(Var(13)));
  Eval(at(26, OP_PUTVHAN, Word(0xBEEF), 2));
  EXPECT_EQ(0xBEEF, tarn::get16(Var(26)));
  EXPECT_EQ(0, Var(28)[0]);  // two bytes and no more
}

TEST_F(EvaluatorTest, StringStoresMoveReferences) {
  RunRegs.globals = varsFar;
  HSTRING old = Str("old"), fresh = Str("new");
  tarn::put32(Var(0), old);
  HstrAddRef(old);
  HstrAddRef(old);  // one more holder, to watch the variable give its own up
  block = Block(Op(OP_PUTVSTR, {Word(0), Dword(fresh)}, 4, AM_GLOBALS | kHasOffset));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(fresh, tarn::get32(Var(0)));
  EXPECT_EQ(1, HSGetRef(old));
  EXPECT_EQ(1, HSGetRef(fresh));
  // A variable assigned to itself through its own temporary keeps its text.
  block = Block(Op(OP_PUTVSTR, {Word(0), Op(OP_GETVSTR, {Word(0)}, 4, AM_GLOBALS | kHasOffset)}, 4,
                   AM_GLOBALS | kHasOffset));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(fresh, tarn::get32(Var(0)));
  EXPECT_EQ(1, HSGetRef(fresh));
  EXPECT_EQ("new", Text(fresh));
  HstrRelease(old);
}

// Set s = s || x: the variable's own string grows when nothing else holds
// it; a string that something else holds is left as it was.
TEST_F(EvaluatorTest, AppendingToAVariableGrowsItsOwnStringOnly) {
  RunRegs.globals = varsFar;
  const BYTE g = AM_GLOBALS | kHasOffset;
  auto append = [&](N tail) {
    block = Block(Op(OP_PUTVSTR, {Word(0), Op(OP_CONCAT, {Op(OP_GETVSTR, {Word(0)}, 4, g), tail}, 4)}, 4, g));
    ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  };
  HSTRING s = Str("ab"), cd = Str("cd");
  tarn::put32(Var(0), s);
  HstrAddRef(s);
  append(Dword(cd));
  EXPECT_EQ(s, tarn::get32(Var(0)));
  EXPECT_EQ("abcd", Text(s));
  EXPECT_EQ(1, HSGetRef(s));
  // Its own text appended to itself.
  append(Op(OP_GETVSTR, {Word(0)}, 4, g));
  EXPECT_EQ(s, tarn::get32(Var(0)));
  EXPECT_EQ("abcdabcd", Text(s));
  EXPECT_EQ(1, HSGetRef(s));
  // A second holder (a copy in another variable) keeps its text.
  HstrAddRef(s);
  append(Dword(cd));
  HSTRING now = tarn::get32(Var(0));
  EXPECT_NE(s, now);
  EXPECT_EQ("abcdabcdcd", Text(now));
  EXPECT_EQ("abcdabcd", Text(s));
  EXPECT_EQ(1, HSGetRef(s));
  EXPECT_EQ(1, HSGetRef(now));
  HstrRelease(s);
  // Another variable's string is not the target's: an ordinary join.
  HSTRING other = Str("xy");
  tarn::put32(Var(4), other);
  HstrAddRef(other);
  block = Block(Op(OP_PUTVSTR, {Word(0), Op(OP_CONCAT, {Op(OP_GETVSTR, {Word(4)}, 4, g), Dword(cd)}, 4)}, 4, g));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ("xycd", Text(tarn::get32(Var(0))));
  EXPECT_EQ("xy", Text(other));
}

// The throwing handler keeps a reference of its own on the concatenation,
// to see the frame give its reference back.
WORD joinedSlot = 0;
HSTRING joined = 0;
void KeepJoinedAndThrow(const BYTE*) {
  joined = tarn::get32(RunRegs.frameBase + joinedSlot);
  HstrAddRef(joined);
  RunThrow(55);
}

TEST_F(EvaluatorTest, AThrowReleasesTheStringsItsBlockHadComputed) {
  RunRegs.globals = varsFar;
  HSTRING s = Str("kept");
  tarn::put32(Var(0), s);
  HstrAddRef(s);
  RunSetOpcode(OP_PLUSDATE, KeepJoinedAndThrow, 0, 0, 0, 0);
  // The node that would consume them never runs: the GETVSTR temporary and
  // the concatenation still hold their references when the throw comes.
  N get = Op(OP_GETVSTR, {Word(0)}, 4, AM_GLOBALS | kHasOffset);
  CodeBuilder cb;
  block = cb.Build(Op(OP_NOOP, {get, Op(OP_CONCAT, {get, get}, 4), Op(OP_PLUSDATE, {Num("1"), Num("2")})}));
  joinedSlot = cb.results[2];  // NOOP, GETVSTR, CONCAT, ...
  EXPECT_EQ(55, RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); }));
  EXPECT_EQ(1, HSGetRef(s));
  EXPECT_EQ("keptkept", Text(joined));
  EXPECT_EQ(1, HSGetRef(joined));
  HstrRelease(joined);
  EXPECT_EQ(-static_cast<LONG>(kEvalFrameBytes), RunStackOffset);
}

TEST_F(EvaluatorTest, TheRootStringPassesToItsTaker) {
  RunRegs.globals = varsFar;
  HSTRING s = Str("root");
  tarn::put32(Var(0), s);
  HstrAddRef(s);
  block = Block(Op(OP_GETVSTR, {Word(0)}, 4, AM_GLOBALS | kHasOffset));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(2, HSGetRef(s));
  EXPECT_EQ(s, RunTakeRootString(block.data()));
  EXPECT_EQ(0u, tarn::get32(RunRootValue(block.data())));  // the slot gave it up
  HstrRelease(s);
  EXPECT_EQ(1, HSGetRef(s));
  block = Block(Dword(s));
  ASSERT_TRUE(RunExecCode(block.data(), DWORD(block.size()), FALSE));
  EXPECT_EQ(s, RunTakeRootString(block.data()));  // a constant's handle gains a reference
  EXPECT_EQ(2, HSGetRef(s));
}

TEST_F(EvaluatorTest, GlobalsByNameAndByOffset) {
  static const RunHandlerServices kNames = [] {
    RunHandlerServices s = RunHandlers();
    s.globalByName = [](LPCSTR name, WORD* offset, BYTE* kind) -> BOOL {
      const struct {
        const char* name;
        WORD offset;
        BYTE kind;
      } kGlobals[] = {{"SqlDatabase", 0, 2}, {"nCount", 4, 1}, {"dWhen", 17, 4}, {"oThing", 30, 7}};
      for (const auto& g : kGlobals)
        if (std::strcmp(g.name, name) == 0) {
          *offset = g.offset;
          *kind = g.kind;
          return TRUE;
        }
      return FALSE;
    };
    return s;
  }();
  RunSetHandlerServices(&kNames);
  RunRegs.globals = varsFar;
  EXPECT_EQ(varsFar, RunGetGlobalsBase());
  HSTRING db = Str("A_DATABASE_NAME_LONGER_THAN_ITS_BUFFER");
  tarn::put32(Var(0), db);
  NUMBER n;
  NumFromText(&n, "300");
  RunSetGlobalNumber(4, &n);
  RunSetGlobalHandle(40, 0x55AA);
  EXPECT_EQ(0x55AA, tarn::get16(Var(40)));
  char text[16];
  WORD value = 0;
  ASSERT_TRUE(RunGetVarValueByName("SqlDatabase", text, sizeof text, &value));
  EXPECT_STREQ("A_DATABASE_NAME", text);  // cut to the buffer, never past it
  ASSERT_TRUE(RunGetVarValueByName("nCount", text, sizeof text, &value));
  EXPECT_EQ(300, value);
  EXPECT_TRUE(RunGetVarValueByName("dWhen", text, sizeof text, &value));
  EXPECT_FALSE(RunGetVarValueByName("oThing", text, sizeof text, &value));
  EXPECT_FALSE(RunGetVarValueByName("nothing", text, sizeof text, &value));
  RunSetHandlerServices(nullptr);
}

}  // namespace
