#include "engine/code_check.h"

#include <functional>

#include "model/catch_frame.h"
#include "engine/external_call.h"
#include "evaluator_fixture.h"

namespace {

using namespace enginetest;
using CodeCheckTest = EvaluatorTest;

// A sound block, damaged one way per case.
struct Damage {
  // Names the case in the failure trace.
  const char* what;
  // Works on the case's own copy in place. It may change the length too: the truncated case cuts
  // the block to ten bytes while its size field still gives the full length.
  std::function<void(std::vector<BYTE>&)> damage;
};

TEST_F(CodeCheckTest, DamagedBlocksAreRefusedBeforeAnythingRuns) {
  // PLUS(GETVNUM globals+0, 5): root at 7, its slot 0 inline at 12.
  N sound = Op(OP_PLUS, {Op(OP_GETVNUM, {Word(0)}, 13, AM_GLOBALS | kHasOffset), Num("5")});
  RunRegs.globals = varsFar;
  std::vector<BYTE> good = Block(sound);
  ASSERT_TRUE(RunCheckCode(good.data(), DWORD(good.size()), TRUE));
  // The word after the root's five fixed bytes gives the place of operand 1, the constant 5. That
  // leaf begins with the offset of its value, which two of the cases below bend: one towards the
  // end of the block, where 13 bytes no longer fit, the other into the header.
  const WORD slot1 = tarn::get16(&good[7 + 5]);
  const Damage kDamages[] = {
      {"byte 0 set", [](auto& b) { b[0] = 1; }},
      {"code size past the record", [](auto& b) { tarn::put16(&b[3], WORD(b.size() + 1)); }},
      {"code size below the header", [](auto& b) { tarn::put16(&b[3], 6); }},
      {"temporaries of a whole frame", [](auto& b) { tarn::put16(&b[5], 1120); }},
      {"root in the header", [](auto& b) { tarn::put16(&b[1], 2); }},
      {"root past the end", [](auto& b) { tarn::put16(&b[1], WORD(b.size())); }},
      {"opcode 148", [](auto& b) { b[7 + 2] = OP_INTFUNSETCLS; }},
      {"opcode 164", [](auto& b) { b[7 + 2] = 164; }},
      {"opcode 255", [](auto& b) { b[7 + 2] = 255; }},
      {"result past the temporaries", [](auto& b) { tarn::put16(&b[7], tarn::get16(&b[5])); }},
      {"operand slot past the end", [](auto& b) { tarn::put16(&b[7 + 5], WORD(b.size() - 1)); }},
      {"operand slot pointing at its node", [](auto& b) { tarn::put16(&b[7 + 5], 7); }},
      {"empty operand slot", [](auto& b) { tarn::put16(&b[7 + 5], 0); }},
      {"constant value past the end", [slot1](auto& b) { tarn::put16(&b[slot1], WORD(b.size() - 5)); }},
      {"constant value in the header", [slot1](auto& b) { tarn::put16(&b[slot1], 1); }},
      {"too many operands", [](auto& b) { b[7 + 4] = 3; }},
      {"addressing mode 0", [](auto& b) { b[12 + 3] = kHasOffset; }},
      {"addressing mode 12", [](auto& b) { b[12 + 3] = 12 | kHasOffset; }},
      {"offset operand missing", [](auto& b) { b[12 + 3] = AM_GLOBALS; }},
      {"a string where a Number is added", [](auto& b) { b[12 + 2] = OP_GETVSTR; }},
      {"truncated", [](auto& b) { b.resize(10); }},
  };
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    // A fresh copy for each case, so damage never adds up and a refusal can be put down to the one
    // change made here.
    std::vector<BYTE> b = good;
    d.damage(b);
    EXPECT_FALSE(RunCheckCode(b.data(), DWORD(b.size()), TRUE));
    // Run state and box list start anew, so the single box counted below belongs to this case.
    RunState = RunStateRecord{};
    boxes.clear();
    // The same block must be stopped on the way to execution as well: RunExecCode shows its box
    // and throws -1, which the guard returns.
    EXPECT_EQ(-1, RunGuarded([&] { RunExecCode(b.data(), DWORD(b.size()), TRUE); }));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].text.find("damaged"));
  }
}

TEST_F(CodeCheckTest, KindsAndShapesOfSoundBlocksPass) {
  HSTRING s = Str("x");
  const N kSound[] = {
      Num("1"),
      Op(OP_NOT, {Op(OP_EQS, {Dword(s), Dword(0)})}),
      Op(OP_OR, {Num("0"), Op(OP_LESSH, {Word(1), Word(2)}), Num("1")}),
      Op(OP_CONCAT, {Dword(s), Op(OP_GETVSTR, {Word(0)}, 4, AM_LOCALS | kHasOffset)}, 4),
      Op(OP_GETVNUM, {Op(OP_GETVHAN, {Word(0)}, 2, AM_GLOBALS | kHasOffset), Word(6)}, 13,
         AM_WINDOW_INSTANCE | kHasOffset),
      Op(OP_NOOP, {}, 0),
  };
  for (const N& n : kSound) {
    std::vector<BYTE> b = Block(n);
    // The last argument is FALSE because these roots differ in kind: CONCAT leaves a four-byte
    // string handle and NOOP has a result of no width. With TRUE the check also asks for a Number
    // at the root, as the CONCAT block below shows.
    EXPECT_TRUE(RunCheckCode(b.data(), DWORD(b.size()), FALSE));
  }
  // A truth test needs a Number at the root.
  std::vector<BYTE> b = Block(Op(OP_CONCAT, {Dword(s), Dword(s)}, 4));
  EXPECT_FALSE(RunCheckCode(b.data(), DWORD(b.size()), TRUE));
  // A window handle must be computed, never a constant of the block.
  b = Block(Op(OP_GETVNUM, {Word(77), Word(6)}, 13, AM_WINDOW_INSTANCE | kHasOffset));
  EXPECT_FALSE(RunCheckCode(b.data(), DWORD(b.size()), FALSE));
}

// The operands that stores, fields, checks and arrays take, by count and
// kind (constants by their width): a block that would have a handler read
// past its operands or take a computed Number for a handle is refused.
TEST_F(CodeCheckTest, StoresFieldsChecksAndArraysTakeTheirOwnOperands) {
  // The flag goes with the offset operand: each variable node built with g has the variable's
  // offset as its operand 0, and a stored value follows as operand 1.
  const BYTE g = AM_GLOBALS | kHasOffset;
  // Most refused rows stand beside a sound one that differs in a single respect, such as a missing
  // value, another selector or a narrower result. When adding a row, change one thing only, or the
  // refusal may come from something else.
  const struct {
    const char* what;
    N node;
    bool sound;
  } kCases[] = {
      {"PUTVNUM", Op(OP_PUTVNUM, {Word(0), Num("1")}, 13, g), true},
      {"PUTVNUM without its value", Op(OP_PUTVNUM, {Word(0)}, 13, g), false},
      {"PUTVSTR of a Number", Op(OP_PUTVSTR, {Word(0), Op(OP_NEGATE, {Num("1")})}, 4, g), false},
      {"PUTVHAN", Op(OP_PUTVHAN, {Word(0), Word(3)}, 2, g), true},
      {"GETFNUM of a form child", Op(OP_GETFNUM, {Word(5)}, 13, 1), true},
      {"GETFNUM of a computed window's child", Op(OP_GETFNUM, {Op(OP_GETHWNDFORM, {}, 2), Word(5)}, 13, 2), true},
      {"GETFNUM of hWndItem", Op(OP_GETFNUM, {}, 13, 4), true},
      {"GETFNUM selector 4 with an id", Op(OP_GETFNUM, {Word(5)}, 13, 4), false},
      {"GETFNUM selector 5", Op(OP_GETFNUM, {Word(5)}, 13, 5), false},
      {"PUTFSTR of a string", Op(OP_PUTFSTR, {Word(5), Dword(0)}, 4, 1), true},
      {"PUTFSTR without its value", Op(OP_PUTFSTR, {Word(5)}, 4, 1), false},
      {"CNVTOBOOLEAN of a string", Op(OP_CNVTOBOOLEAN, {Dword(0)}, 13, 2), true},
      {"CNVTOBOOLEAN of a handle said to be a date", Op(OP_CNVTOBOOLEAN, {Word(1)}, 13, 4), false},
      {"CNVTOBOOLEAN in a two-byte slot", Op(OP_CNVTOBOOLEAN, {Word(1)}, 2, 3), false},
      {"CHECKSQLCONTEXT", Op(OP_CHECKSQLCONTEXT, {Dword(1), Word(2)}, 2), true},
      {"CHECKSQLCONTEXT of a window", Op(OP_CHECKSQLCONTEXT, {Op(OP_GETHWNDFORM, {}, 2), Word(2)}, 2), false},
      {"GETHITEMOFDLG with two ids", Op(OP_GETHITEMOFDLG, {Word(1), Word(2)}, 4, 4), false},
      {"GETARRAYNUM", Op(OP_GETARRAYNUM, {Word(1), Num("0")}, 13), true},
      {"GETARRAYNUM without an index", Op(OP_GETARRAYNUM, {Word(1)}, 13), false},
      {"PUTARRAYSTR of a Number", Op(OP_PUTARRAYSTR, {Word(1), Num("0"), Op(OP_NEGATE, {Num("1")})}, 4), false},
      {"ARRAYOBJECTVAR read", Op(OP_ARRAYOBJECTVAR, {Word(1), Num("0"), Word(0)}, 4, 0x82), true},
      {"ARRAYOBJECTVAR write", Op(OP_ARRAYOBJECTVAR, {Word(1), Num("0"), Word(0), Dword(0)}, 4, 0x02), true},
      {"ARRAYOBJECTVAR read with a value", Op(OP_ARRAYOBJECTVAR, {Word(1), Num("0"), Word(0), Dword(0)}, 4, 0x82), false},
      {"ARRAYOBJECTVAR of kind 5", Op(OP_ARRAYOBJECTVAR, {Word(1), Num("0"), Word(0)}, 4, 0x85), false},
  };
  for (const auto& c : kCases) {
    std::vector<BYTE> b = Block(c.node);
    // RunCheckCode returns a BOOL, so the comparison with FALSE turns it into a bool that can be
    // matched with the expected answer.
    EXPECT_EQ(c.sound, RunCheckCode(b.data(), DWORD(b.size()), FALSE) != FALSE) << c.what;
  }
}

// Calls and the conversions around them: what each handler reads and
// writes, by the widths their C values take.
TEST_F(CodeCheckTest, CallsAndConversionsTakeTheirOwnOperands) {
  // The return type is byte 10 of the twelve, so two descriptors made here differ in that byte
  // alone. The result width of the EXTFUN node has to agree with it: a Number needs 13 bytes, and
  // 4 are refused.
  auto desc = [](BYTE returnType) {
    return Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, returnType, 0});  // built-in 1
  };
  // Byte 12 states how many parameter kinds follow, while the second argument sets how many bytes
  // really do. The two can disagree on purpose: late(2, 2) is 15 bytes long and consistent,
  // late(9, 0) promises nine kinds and carries none.
  auto late = [](BYTE count, int kinds) {
    std::vector<BYTE> v(13, 0);
    v[12] = count;
    v.resize(13 + kinds, 1);
    return Bytes(v);
  };
  N none = Word(0);
  // Makes the builder write offset 0 for this operand and emit no node, so the Word above is just
  // a filler. The builder looks at the flag from operand 1 on; operand 0 is emitted inline in
  // every case.
  none.empty = true;
  const BYTE g = AM_GLOBALS | kHasOffset;
  // A variable's value copied into the frame. The by-reference conversions accept such a copy but
  // refuse a constant, which lies in the block itself.
  N number = Op(OP_GETVNUM, {Word(0)}, 13, g);
  const N fn = Bytes({1, 0, 0, 0, 0});
  // In the sound calls with an argument, the descriptor is followed by the argument and its
  // write-back slot. One argument therefore makes three operands, with the slot left empty when
  // nothing is written back, and a call with two operands is refused.
  const struct {
    const char* what;
    N node;
    bool sound;
  } kCases[] = {
      {"EXTFUN leaving a Number", Op(OP_EXTFUN, {desc(CT_NUMBER)}, 13), true},
      {"EXTFUN leaving a Number in 4 bytes", Op(OP_EXTFUN, {desc(CT_NUMBER)}, 4), false},
      {"EXTFUN with an even operand count", Op(OP_EXTFUN, {desc(CT_VOID), Op(OP_CNVNUMINT, {Num("1")}, 3)}, 2), false},
      {"EXTFUN with an INT argument", Op(OP_EXTFUN, {desc(CT_VOID), Op(OP_CNVNUMINT, {Num("1")}, 3), none}, 2), true},
      {"EXTFUN with a constant argument", Op(OP_EXTFUN, {desc(CT_VOID), Word(1), none}, 2), false},
      {"EXTFUN with an argument that is no conversion", Op(OP_EXTFUN, {desc(CT_VOID), Op(OP_NEGATE, {Num("1")}), none}, 2),
       false},
      {"EXTFUN without its descriptor", Op(OP_EXTFUN, {Bytes({0, 0, 0})}, 2), false},
      {"CNVNUMLONG in its 5 bytes", Op(OP_CNVNUMLONG, {Num("1")}, 5), true},
      {"CNVNUMLONG in 4 bytes", Op(OP_CNVNUMLONG, {Num("1")}, 4), false},
      {"CNVNUMDOUBLE of a handle", Op(OP_CNVNUMDOUBLE, {Word(1)}, 9), false},
      {"by reference over a variable's copy", Op(OP_CNVRNUMLPLONG, {number}, 5), true},
      {"by reference over a constant", Op(OP_CNVRNUMLPLONG, {Num("1")}, 5), false},
      {"by reference over a handle said to be a Number", Op(OP_CNVRNUMLPLONG, {Op(OP_GETVHAN, {Word(0)}, 2, g)}, 5),
       false},
      {"write-back of a Long from a Number's copy", Op(OP_CNVLPLONGRNUM, {number}), true},
      {"write-back of a Long from a handle", Op(OP_CNVLPLONGRNUM, {Op(OP_GETVHAN, {Word(0)}, 2, g)}), false},
      {"a double result from 8 bytes", Op(OP_CNVDOUBLENUM, {Op(OP_EXTFUN, {desc(CT_DOUBLE)}, 8)}), true},
      {"a double result from 4 bytes", Op(OP_CNVDOUBLENUM, {Op(OP_EXTFUN, {desc(CT_LONG)}, 4)}), false},
      {"INTFUN with an even operand count", Op(OP_INTFUN, {fn, Num("1")}, 13), false},
      {"INTFUN with an argument and no write-back", Op(OP_INTFUN, {fn, Num("1"), none}, 13), true},
      {"INTFUNSETLATE with its parameter kinds", Op(OP_INTFUNSETLATE, {late(2, 2)}, 5), true},
      {"INTFUNSETLATE whose kinds run past the block", Op(OP_INTFUNSETLATE, {late(9, 0)}, 5), false},
      {"INTFUNSETLATE in 4 bytes", Op(OP_INTFUNSETLATE, {late(0, 0)}, 4), false},
      {"INTFUNSETCLSOBJECT with the offset its flags name", Op(OP_INTFUNSETCLSOBJECT, {fn, Word(4)}, 5, 0x23), true},
      {"INTFUNSETCLSOBJECT without it", Op(OP_INTFUNSETCLSOBJECT, {fn}, 5, 0x23), false},
      {"INTFUNSETCLSOBJECT with a slot too many", Op(OP_INTFUNSETCLSOBJECT, {fn, Word(4), Word(4)}, 5, 0x23), false},
  };
  for (const auto& c : kCases) {
    std::vector<BYTE> b = Block(c.node);
    EXPECT_EQ(c.sound, RunCheckCode(b.data(), DWORD(b.size()), FALSE) != FALSE) << c.what;
  }
}

TEST_F(CodeCheckTest, NestingBeyondTheLimitIsRefused) {
  // Builds a constant under the given number of NEGATE nodes. With a fresh slot for each node the
  // temporaries would grow by 13 bytes a level, and the frame size could decide the outcome before
  // the nesting limit did.
  auto chain = [](int levels) {
    N n = Num("1");
    for (int i = 0; i < levels; ++i) {
      n = Op(OP_NEGATE, {n});
      n.result = 0;  // one shared slot: each node reads its operand before it writes
    }
    return Block(n);
  };
  // The limit counts the NEGATE nodes above the constant: exactly kMaxNodeNesting of them pass and
  // run, one more is refused.
  std::vector<BYTE> b = chain(kMaxNodeNesting);
  EXPECT_TRUE(RunCheckCode(b.data(), DWORD(b.size()), TRUE));
  ASSERT_TRUE(RunExecCode(b.data(), DWORD(b.size()), FALSE));
  // Each pair of negations cancels out, so the text is 1 again as long as kMaxNodeNesting is even.
  // An odd limit would give -1 here.
  EXPECT_EQ("1", NumText(RunRootValue(b.data())));
  b = chain(kMaxNodeNesting + 1);
  EXPECT_FALSE(RunCheckCode(b.data(), DWORD(b.size()), TRUE));
}

}  // namespace
