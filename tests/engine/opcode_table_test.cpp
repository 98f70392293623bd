/*
 * Checks the opcode table from three sides: which opcodes lack a handler, how many bytes a
 * by-reference operand takes, and whether the name resource in the program module agrees with the
 * names the engine gives. The tests read the table without filling it, so the fixture has to have
 * it ready before a test body runs.
 */
#include "engine/opcode_table.h"

#include <cstring>

#include "evaluator_fixture.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

namespace {

using OpcodeTableTest = enginetest::EvaluatorTest;

TEST_F(OpcodeTableTest, EveryOpcodeButTheLeafAnd148HasAHandler) {
  for (int op = 0; op < kOpcodeCount; ++op) {
    bool none = op == OP_CONST || op == OP_INTFUNSETCLS;
    EXPECT_EQ(none, OpcodeTable[op].handler == nullptr) << op;
  }
}

TEST_F(OpcodeTableTest, ByReferenceSizes) {
  const struct {
    BYTE op, size;
  } kSizes[] = {{OP_CNVRHANLPHAN, 2},    {OP_CNVRDATLPDATETIME, 13}, {OP_CNVRNUMLPBYTE, 1}, {OP_CNVRNUMLPDOUBLE, 8},
                {OP_CNVRNUMLPFLOAT, 4},  {OP_CNVRNUMLPNUMBER, 13},   {OP_CNVRSTRLPHSTRING, 4}, {OP_CNVLPHANDLERHAN, 2},
                {OP_CNVLPDOUBLERNUM, 8}, {OP_CNVLPWORDRNUM, 2},      {OP_CNVLPHSTRINGRSTR, 4}, {OP_CNVRSTRLPSTR, 0},
                {OP_PLUS, 0}};
  for (const auto& s : kSizes) {
    // The opcode sits in the third byte of a node; the rest can stay zero for a size lookup.
    BYTE node[5] = {0, 0, s.op, 0, 0};
    EXPECT_EQ(s.size, RunByRefSize(node)) << RunOpcodeName(s.op);
  }
  // The 7 in the first byte must not come back as a size.
  BYTE leaf[3] = {7, 0, 0};
  EXPECT_EQ(0, RunByRefSize(leaf));
  // The total catches an entry that gained or lost a size outside the samples above.
  int sized = 0;
  for (int op = 0; op < kOpcodeCount; ++op) sized += OpcodeTable[op].byRefSize != 0;
  EXPECT_EQ(26, sized);
}

TEST_F(OpcodeTableTest, TheNameResourceHoldsEveryOpcodeInOrder) {
  HINSTANCE inst = tarn::ProgramInstance();
  HRSRC r = FindResource(inst, MAKEINTRESOURCE(RT_OPCODENAMES), MAKEINTRESOURCE(RT_OPCODENAMES));
  ASSERT_NE(0, r);
  ASSERT_EQ(DWORD(kOpcodeCount * kOpcodeNameBytes), SizeofResource(inst, r));
  HGLOBAL h = LoadResource(inst, r);
  const char* names = static_cast<const char*>(LockResource(h));
  for (int op = 0; op < kOpcodeCount; ++op) {
    // Records have a fixed width, so record op starts at op * kOpcodeNameBytes, and the 0 in its
    // last byte bounds the name.
    const char* rec = names + op * kOpcodeNameBytes;
    EXPECT_STREQ(RunOpcodeName(BYTE(op)), rec);
    EXPECT_EQ(0, rec[kOpcodeNameBytes - 1]);
  }
  EXPECT_STREQ("0", names);
  EXPECT_STREQ("CONCAT", names + OP_CONCAT * kOpcodeNameBytes);
  EXPECT_STREQ("GETPARENTHWNDBYLEVEL", names + 163 * kOpcodeNameBytes);
  FreeResource(h);
}

}  // namespace
