/*
 * Runs internal function calls end to end: each test builds function items and an OP_INTFUN
 * expression, executes it through the call fixture, then checks the result, the caller's globals
 * and the engine state left behind. Arguments are evaluated in the caller, the body works on its
 * own parameter block, and write-back expressions copy Receive parameters out afterwards. Later
 * tests cover recursion limits, a throw in the body and late binding by the current object's
 * class. The depth counter, registers, message boxes and string reference counts are shared state,
 * so the tests check that a call restores them on success and on failure.
 */
#include "engine/internal_call.h"

#include "call_fixture.h"
#include "engine/object_call.h"
#include "model/class_names.h"

#include <cstring>

namespace {

using namespace enginetest;

// Byte offsets into the globals block. The gaps leave room for a 13-byte number, and kVarC + 50
// serves as a fourth variable.
constexpr WORD kVarA = 0, kVarB = 100, kVarC = 200;  // the caller's globals

TEST_F(CallTest, ArgumentsBindByKindAndReceiveParametersWriteBack) {
  // F(Number n @0, String s @13, Receive String r @17, Receive Number m @21):
  // s and r and m are changed inside, n is returned plus one.
  HITEM fn = Function(RK_NUMBER,
                      {{itype::NumberVar, 0, 13}, {itype::StringVar, 13, 0}, {itype::RetStringVar, 17, 0},
                       {itype::RetNumberVar, 21, 13}},
                      {},
                      {Block(Put(OP_PUTVSTR, AM_PARAMS, 13, Bytes({0, 0, 0, 0}))),
                       Block(Put(OP_PUTVSTR, AM_PARAMS, 17, Op(OP_CONCAT, {GetStr(AM_PARAMS, 17), GetStr(AM_PARAMS, 17)}, 4))),
                       Block(Put(OP_PUTVNUM, AM_PARAMS, 21, Num("7"))),
                       Block(Op(OP_PUTRETURNNUM, {Op(OP_PLUS, {GetNum(AM_PARAMS, 0), Num("1")})}))});
  SetNum(kVarA, "41");
  SetStrVar(kVarB, "keep");
  SetStrVar(kVarC, "ab");
  SetNum(kVarC + 50, "1");
  // After the function reference, operands come in pairs: the argument value, then its write-back
  // or Empty. A write-back reads AM_PARAMS and stores to AM_GLOBALS, so it has to run after the
  // body but before the parameter block is gone.
  N call = Op(OP_INTFUN, {Ref(fn), GetNum(AM_GLOBALS, kVarA), Empty(), GetStr(AM_GLOBALS, kVarB), Empty(),
                          GetStr(AM_GLOBALS, kVarC), Put(OP_PUTVSTR, AM_GLOBALS, kVarC, GetStr(AM_PARAMS, 17)),
                          GetNum(AM_GLOBALS, kVarC + 50), Put(OP_PUTVNUM, AM_GLOBALS, kVarC + 50, GetNum(AM_PARAMS, 21))});
  EXPECT_EQ("42", Eval(call));
  EXPECT_EQ("keep", StrVar(kVarB));  // a String parameter is the callee's own copy
  EXPECT_EQ("abab", StrVar(kVarC));
  EXPECT_EQ("7", NumText(Var(kVarC + 50)));
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarB))));  // no reference left behind
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarC))));
  EXPECT_EQ(0, RunMessageDepth);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CallTest, WithoutReturnEachKindGivesItsEmptyValue) {
  struct Case {
    WORD kind;
    int width;
    std::vector<BYTE> want;
  };
  // The expected bytes of a numeric zero come from the engine's own conversion, so the test
  // assumes nothing about their layout.
  NUMBER zero;
  NumFromText(&zero, "0");
  const Case kCases[] = {
      {RK_NUMBER, 13, std::vector<BYTE>(zero.b, zero.b + 13)},
      {RK_DATETIME, 13, std::vector<BYTE>(13, 0)},
      {RK_STRING, 4, {0, 0, 0, 0}},
      {RK_HANDLE, 2, {0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    // The body is a single no-op, so no return opcode runs and the call itself must supply the
    // empty value.
    HITEM fn = Function(c.kind, {}, {{itype::NumberVar, 0, 13}}, {Block(Op(OP_NOOP, {}, 0))});
    N call = Op(OP_INTFUN, {Ref(fn)}, c.width);
    // The frame slot holds garbage first, so that a missing store shows.
    ASSERT_EQ(0, Run(Op(OP_NOOP, {Shared(Num("5"), 0)}, 0)));
    ASSERT_EQ(0, Run(call));
    const BYTE* got = RunRootValue(block.data());
    EXPECT_EQ(c.want, std::vector<BYTE>(got, got + c.width));
  }
}

TEST_F(CallTest, StringResultsMoveTheirReference) {
  HITEM fn = Function(RK_STRING, {{itype::StringVar, 0, 0}}, {},
                      {Block(Op(OP_PUTRETURNSTR, {Op(OP_CONCAT, {GetStr(AM_PARAMS, 0), Dword(Str("!"))}, 4)}, 0))});
  SetStrVar(kVarA, "hi");
  ASSERT_EQ(0, Run(Op(OP_INTFUN, {Ref(fn), GetStr(AM_GLOBALS, kVarA), Empty()}, 4)));
  // The caller now owns this reference and must release it. A count of 1 shows that the return
  // slot gave its reference up instead of sharing it.
  HSTRING result = tarn::get32(RunRootValue(block.data()));
  EXPECT_EQ("hi!", Text(result));
  EXPECT_EQ(1, HSGetRef(result));
  HstrRelease(result);
  EXPECT_EQ(0u, tarn::get32(RunCurrentReturnSlots().string));
}

// R(n) = n = 0 OR R(n - 1): each level runs its own Return block.
class RecursionTest : public CallTest {
 protected:
  // The function is created without a body because its code must refer to its own item; the Return
  // statement is attached afterwards. Recursion ends because OP_OR does not evaluate the self call
  // once n = 0 holds.
  HITEM Recursive() {
    HITEM r = Function(RK_NUMBER, {{itype::NumberVar, 0, 13}}, {}, {});
    N self = Op(OP_INTFUN, {Ref(r), Op(OP_SUBTRACT, {GetNum(AM_PARAMS, 0), Num("1")}), Empty()});
    std::vector<BYTE> body = Block(Op(OP_PUTRETURNNUM, {Op(OP_OR, {Op(OP_EQN, {GetNum(AM_PARAMS, 0), Num("0")}), self})}, 0));
    HITEM ret = ItemAppendChild2(Child(r, itype::DoActions), itype::ReturnStmt);
    ItemStoreAttr(ret, 9, body.data(), WORD(body.size()));
    return r;
  }
  int Depth(HITEM r, const char* n) { return Run(Op(OP_INTFUN, {Ref(r), Num(n), Empty()})); }
};

TEST_F(RecursionTest, RunsToTheDepthLimitAndStopsOnePast) {
  HITEM r = Recursive();
  // The caller's block and one block per level share the 56 frames.
  EXPECT_EQ(0, Depth(r, "54"));
  EXPECT_EQ("1", NumText(RunRootValue(block.data())));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(-1, Depth(r, "55"));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Unrecoverable Error: The depth of function calls and messages has exceeded the capacity of the system.",
            boxes[0].text);
  EXPECT_EQ(0, RunMessageDepth);
  EXPECT_EQ(-static_cast<LONG>(kEvalFrameBytes), RunStackOffset);
  EXPECT_EQ(0u, RunRegs.params);
}

TEST_F(RecursionTest, MessagesInProgressCountTowardsTheDepth) {
  HITEM r = Recursive();
  // R(5) makes 6 calls, and 50 + 6 = 56 still passes; R(6) makes 7 and reaches 57. Few frames are
  // in use here, so it is the message depth that stops the call.
  RunMessageDepth = 50;  // message actions already running
  EXPECT_EQ(0, Depth(r, "5"));
  EXPECT_EQ(-1, Depth(r, "6"));
  EXPECT_EQ(1u, boxes.size());
  // Unwinding goes back to the depth found on entry, not to zero.
  EXPECT_EQ(50, RunMessageDepth);
}

TEST_F(CallTest, AThrowInTheBodyCleansUpAndSkipsTheWriteBack) {
  // The string local and the Receive parameter are set before the division fails, so there is a
  // string to release and a changed value, 9, that must not reach the caller.
  HITEM fn = Function(RK_NUMBER, {{itype::StringVar, 0, 0}, {itype::RetNumberVar, 4, 13}}, {{itype::StringVar, 0, 0}},
                      {Block(Put(OP_PUTVSTR, AM_LOCALS, 0, Dword(Str("local")))),
                       Block(Put(OP_PUTVNUM, AM_PARAMS, 4, Num("9"))), Block(Op(OP_DIVIDE, {Num("1"), Num("0")}))});
  answers = {IDYES};  // halt on the division by zero
  SetStrVar(kVarA, "arg");
  SetNum(kVarB, "1");
  EXPECT_EQ(-1, Run(Op(OP_INTFUN, {Ref(fn), GetStr(AM_GLOBALS, kVarA), Empty(), GetNum(AM_GLOBALS, kVarB),
                                   Put(OP_PUTVNUM, AM_GLOBALS, kVarB, GetNum(AM_PARAMS, 4))})));
  EXPECT_EQ("1", NumText(Var(kVarB)));
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var(kVarA))));
  EXPECT_EQ(0, RunMessageDepth);
  EXPECT_EQ(0u, RunRegs.locals);
}

TEST_F(CallTest, LateBoundCallWithoutAnImplementationIsSkippedAndTheBlockStaysAsStored) {
  // Nothing in the call refers to this function. If it were picked by mistake, its division by
  // zero would make the run fail.
  HITEM fn = Function(RK_NUMBER, {}, {}, {Block(Op(OP_DIVIDE, {Num("1"), Num("0")}))});
  (void)fn;
  // Late-bound descriptor: unresolved reference, symbol 77, offsets 0, Number result, no parameters.
  auto desc = [](BYTE statement) { return Bytes({0, 0, 0, 0, statement, 77, 0, 0, 0, 0, 0, 1, 0}); };
  // With no current object there is no class in which to look up symbol 77.
  RunSetCurrentWindowItem(0);
  N statement = Op(OP_INTFUN, {Op(OP_INTFUNSETLATE, {desc(kCallIsStatement)}, 5, 0)});
  std::vector<BYTE> stored = Block(statement);
  ASSERT_EQ(0, Run(statement));
  EXPECT_EQ(stored, block);  // nothing written into the code
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(0, RunMessageDepth);
  // A call whose value is used cannot be skipped quietly.
  EXPECT_EQ(-1, Run(Op(OP_INTFUN, {Op(OP_INTFUNSETLATE, {desc(0)}, 5, 0)})));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("or a class derived from the mentioned class"));
}

}  // namespace

namespace {

using namespace enginetest;

// Two classes implement the late-bound function 77 each in their own way;
// one code block calls whichever the current object's class has.
class LateBindingTest : public CallTest {
 protected:
  HITEM ClassWith(const char* name, HITEM fn) {
    HITEM cls = ItemAppendChild2(Section(Section(Section(root, itype::Application), itype::Globals), itype::ClassDefines), itype::ClassFunction);
    ItemSetAttr(cls, kOwnTypeProperty, DK_TEXT, name, WORD(std::strlen(name) + 1));
    // A 2-byte head holding 1, then one 14-byte entry: symbol 77, low byte first, followed by the
    // function item at offset 4. The symbol must match the one in the call's descriptor.
    BYTE table[2 + 14] = {1, 0, 77, 0};
    tarn::put32(table + 4, fn);
    ItemStoreAttr(cls, 29, table, sizeof table);
    return cls;
  }
  // The object is tied to its class only by the name text, so it must equal the name given to
  // ClassWith.
  HITEM ObjectOf(const char* className) {
    HITEM obj = ItemAppendChild2(root, itype::ClsObjFunction);
    ItemSetAttr(obj, itype::ClassName, DK_TEXT, className, WORD(std::strlen(className) + 1));
    return obj;
  }
  HITEM Returning(const char* value) {
    return Function(RK_NUMBER, {}, {}, {Block(Op(OP_PUTRETURNNUM, {Num(value)}, 0))});
  }
};

TEST_F(LateBindingTest, TheObjectsClassChoosesTheImplementationAtEachEvaluation) {
  ClassWith("Circle", Returning("1"));
  ClassWith("Square", Returning("2"));
  HITEM circle = ObjectOf("Circle"), square = ObjectOf("Square");
  ASSERT_EQ("Circle", ClsClassNameOf(circle));
  ASSERT_NE(0u, ClsFindClassByName("Square"));
  N call = Op(OP_INTFUN, {Op(OP_INTFUNSETLATE, {Bytes({0, 0, 0, 0, 0, 77, 0, 0, 0, 0, 0, 1, 0})}, 5, 0)});
  const std::vector<BYTE> stored = Block(call);
  std::vector<BYTE> code = stored;
  // Circle comes round again after Square, so a choice remembered from an earlier run would give
  // the wrong number.
  struct Case {
    HITEM object;
    const char* want;
  } kCases[] = {{circle, "1"}, {square, "2"}, {circle, "1"}};
  for (const Case& c : kCases) {
    RunSetCurrentWindowItem(c.object);
    // The same buffer is executed each time, so a resolved reference written into it would affect
    // the next run and break the comparison with the stored bytes.
    ASSERT_EQ(0, RunGuarded([&] { RunExecCode(code.data(), DWORD(code.size()), FALSE); }));
    EXPECT_EQ(c.want, NumText(RunRootValue(code.data())));
  }
  EXPECT_EQ(stored, code);
  EXPECT_TRUE(boxes.empty());
  RunSetCurrentWindowItem(0);
}

}  // namespace
