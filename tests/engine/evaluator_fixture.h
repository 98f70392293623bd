// The evaluator's world: the evaluation stack, the opcode table, detached
// string segments and a global block of variables that every addressing
// mode can point into.
#pragma once

#include <string>
#include <vector>

#include "code_builder.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/strings.h"
#include "engine_fixture.h"
#include "model/string_handles.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace enginetest {

class EvaluatorTest : public EngineTest {
 protected:
  // The run state is reset first, then stack and opcode table are made. A handler that a test puts
  // into the table is therefore gone in the next one.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(RunAllocEvalStack());
    ASSERT_TRUE(RunInitOpcodeTable());
    HstrFreeSegments();
    vars_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    varsFar = GlobalLockFar(vars_);
    RunRegs = EngineRegisters{};
  }
  void TearDown() override {
    // Tests point the globals register into the variable block, so the registers are cleared
    // before that block is freed.
    RunRegs = EngineRegisters{};
    GlobalUnlock(vars_);
    GlobalFree(vars_);
    RunFreeOpcodeTable();
    EngineTest::TearDown();
  }

  // Resolves just one byte, so the caller has to keep the whole value inside the 4096 bytes of the
  // block.
  BYTE* Var(DWORD offset) { return static_cast<BYTE*>(FarResolve(FarAdd(varsFar, offset), 1)); }
  void SetNum(DWORD offset, const char* text) {
    NUMBER n;
    if (text) NumFromText(&n, text);
    else NumSetNull(&n);
    std::memcpy(Var(offset), n.b, 13);
  }
  HSTRING Str(const std::string& s) {
    // The length counts the terminating zero: "abc" is created with 4 bytes.
    HSTRING h = HstrCreate(static_cast<DWORD>(s.size() + 1));
    HstrAssign(h, s.c_str(), static_cast<DWORD>(s.size() + 1));
    return h;
  }
  static std::string Text(HSTRING h) {
    DWORD len = 0;
    LPSTR p = HstrLock(h, &len);
    // Drops the terminating zero counted in len. The test for 0 comes first because len is
    // unsigned and len - 1 would wrap round.
    std::string s = p && len ? std::string(p, len - 1) : std::string();
    HstrUnlock(h);
    return s;
  }

  // Runs the tree; the root's value as Number text ("NULL" for NULL).
  std::string Eval(const N& root) {
    block = Block(root);
    EXPECT_TRUE(RunExecCode(block.data(), static_cast<DWORD>(block.size()), FALSE));
    return NumText(RunRootValue(block.data()));
  }
  static std::string NumText(const BYTE* v) {
    NUMBER n;
    std::memcpy(n.b, v, 13);
    if (NumIsNull(&n)) return "NULL";
    char buf[64];
    NumToText(&n, buf, sizeof buf);
    return buf;
  }
  BOOL Truth(const N& root) {
    block = Block(root);
    return RunExecCode(block.data(), static_cast<DWORD>(block.size()), TRUE);
  }

  // The block run last. It is a member so that it stays alive while a test reads the root's value
  // after the run.
  std::vector<BYTE> block;
  FARADDR varsFar = 0;

 private:
  HGLOBAL vars_ = 0;
};

}  // namespace enginetest
