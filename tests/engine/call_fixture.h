// The world of the call tests: the evaluator's, an outline to hold
// Function items, a global block for the caller's variables, and the
// variable stores that the call tests write through.
#pragma once

#include <string>
#include <vector>

#include "engine/builtin_table.h"
#include "engine/call_services.h"
#include "engine/internal_call.h"
#include "engine/return_slots.h"
#include "evaluator_fixture.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/grammar/data_kinds.h"

namespace enginetest {

// Variable nodes: mode and offset, as the compiler emits them.
inline N Var(BYTE op, BYTE mode, WORD offset, int width) { return Op(op, {Word(offset)}, width, BYTE(mode | kHasOffset)); }
inline N GetNum(BYTE mode, WORD offset) { return Var(OP_GETVNUM, mode, offset, 13); }
inline N GetStr(BYTE mode, WORD offset) { return Var(OP_GETVSTR, mode, offset, 4); }
inline N Put(BYTE op, BYTE mode, WORD offset, N value) {
  return Op(op, {Word(offset), std::move(value)}, 0, BYTE(mode | kHasOffset));
}
// A node that shares another's result slot (the compiler's NOOP copies).
inline N Shared(N n, int result) {
  n.result = result;
  return n;
}
inline N Noop(int result, int width) {
  N n = Op(OP_NOOP, {}, width);
  n.result = result;
  return n;
}
inline N Ref(HITEM fn, BYTE flags = 0) {
  return Bytes({BYTE(fn), BYTE(fn >> 8), BYTE(fn >> 16), BYTE(fn >> 24), flags});
}
inline N Empty() {  // an empty write-back slot
  N n;
  n.empty = true;
  return n;
}

class CallTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    root = tarn::get32(OutlCurrentHeader());
    RunMessageDepth = 0;
    RunRegs.globals = varsFar;
    // The stores the call tests write through: the address by mode, the
    // value in the last slot.
    RunSetOpcode(OP_PUTVNUM, [](const BYTE* node) {
      std::memcpy(FarResolve(RunOperandAddress(node), 13), RunNodeValue(CmpNodeOperand(node, NodeOperandCount(node) - 1)), 13);
    }, 0, 0, 0, 0);
    RunSetOpcode(OP_PUTVSTR, [](const BYTE* node) {
      const BYTE* value = CmpNodeOperand(node, NodeOperandCount(node) - 1);
      RunHstrAssign(static_cast<BYTE*>(FarResolve(RunOperandAddress(node), 4)), tarn::get32(RunNodeValue(value)));
      RunClearTemp(value);
    }, 0, 0, 0, 0);
  }
  void TearDown() override {
    RunClearBuiltins();
    OutlFreeAll();
    EvaluatorTest::TearDown();
  }

  // The child of a type, made when there is none.
  static HITEM Section(HITEM parent, WORD type) {
    HITEM c = Child(parent, type);
    return c ? c : ItemAppendChild2(parent, type);
  }
  static HITEM Child(HITEM parent, WORD type) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == type) return c;
    return 0;
  }

  struct ParamSpec {
    WORD type;
    WORD offset;
    int width;  // the INT record (0: none)
  };
  // A Function item with its parameters, locals and a body of code blocks.
  HITEM Function(WORD returnKind, std::vector<ParamSpec> params, std::vector<ParamSpec> locals,
                 std::vector<std::vector<BYTE>> body) {
    HITEM fn = ItemAppendChild2(root, itype::IntFunName);
    HITEM ps = Child(fn, itype::IntParameters), ls = Child(fn, itype::IntLocals), acts = Child(fn, itype::DoActions);
    WORD psize = 0, lsize = 0;
    auto add = [](HITEM parent, const ParamSpec& p, WORD* size) {
      HITEM v = ItemAppendChild2(parent, p.type);
      BYTE off[2] = {BYTE(p.offset), BYTE(p.offset >> 8)};
      ItemStoreAttr(v, 10, off, 2);
      if (p.width) {
        BYTE w[2] = {BYTE(p.width), 0};
        ItemStoreAttr(v, 2, w, 2);
      }
      WORD end = WORD(p.offset + (p.width ? p.width : 4));
      if (end > *size) *size = end;
    };
    for (const ParamSpec& p : params) add(ps, p, &psize);
    for (const ParamSpec& l : locals) add(ls, l, &lsize);
    for (size_t i = 0; i < body.size(); ++i) {
      HITEM s = ItemAppendChild2(acts, i + 1 == body.size() ? itype::ReturnStmt : itype::SetStmt);
      ItemStoreAttr(s, 9, body[i].data(), WORD(body[i].size()));
    }
    BYTE rec[fnrec::kBytes] = {};
    tarn::put32(rec + fnrec::Actions, acts);
    tarn::put32(rec + fnrec::Parameters, ps);
    tarn::put32(rec + fnrec::Locals, ls);
    tarn::put16(rec + fnrec::ReturnKind, returnKind);
    tarn::put16(rec + fnrec::LocalsSize, lsize);
    tarn::put16(rec + fnrec::ParamsSize, psize);
    ItemStoreAttr(fn, kFunctionRecordKind, rec, sizeof rec);
    return fn;
  }

  // Runs a block; 0 or the code thrown out of it.
  int Run(const N& root) {
    block = Block(root);
    return RunGuarded([&] { RunExecCode(block.data(), DWORD(block.size()), FALSE); });
  }
  std::string StrVar(WORD offset) { return Text(tarn::get32(Var(offset))); }
  void SetStrVar(WORD offset, const std::string& s) { RunHstrAssign(Var(offset), Str(s)); }
  std::string RootText() { return Text(tarn::get32(RunRootValue(block.data()))); }

  HITEM root = 0;
};

}  // namespace enginetest
