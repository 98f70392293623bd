// Calls per second: an internal function that returns its Number argument
// plus one, a built-in through the dispatch table and a function of the
// test shared library, each call one item.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/builtin_table.h"
#include "engine/evaluator.h"
#include "engine/external_call.h"
#include "engine/internal_call.h"
#include "engine/opcode_table.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "tests/engine/code_builder.h"

namespace {

using namespace enginetest;

// Sets up the evaluation stack, the opcode table and an empty outline for one benchmark; the
// outline goes when the benchmark function returns.
struct World {
  World() {
    RunAllocEvalStack();
    RunInitOpcodeTable();
    OutlCreate(0, TRUE, FALSE);
  }
  ~World() { OutlFreeAll(); }
};

// First direct child of the given type, or 0 if there is none.
HITEM Child(HITEM parent, WORD type) {
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

// F(Number n @0) = n + 1.
HITEM PlusOne(HITEM root) {
  HITEM fn = ItemAppendChild2(root, itype::IntFunName);
  // Looks up the parameter and action sections right after the function is appended, so it relies
  // on ItemAppendChild2 having created them.
  HITEM ps = Child(fn, itype::IntParameters), acts = Child(fn, itype::DoActions);
  HITEM p = ItemAppendChild2(ps, itype::NumberVar);
  // Both values are stored low byte first: the parameter sits at offset 0 and is 13 bytes wide,
  // one Number.
  BYTE off[2] = {0, 0}, width[2] = {13, 0};
  ItemStoreAttr(p, 10, off, 2);
  ItemStoreAttr(p, 2, width, 2);
  N get = Op(OP_GETVNUM, {Word(0)}, 13, AM_PARAMS | kHasOffset);
  std::vector<BYTE> body = Block(Op(OP_PUTRETURNNUM, {Op(OP_PLUS, {get, Num("1")})}, 0));
  HITEM ret = ItemAppendChild2(acts, itype::ReturnStmt);
  ItemStoreAttr(ret, 9, body.data(), WORD(body.size()));
  // Zero-filled, so fields not set below stay 0. The record links the function to its sections and
  // gives 13 bytes of parameters, which must agree with the width above.
  BYTE rec[fnrec::kBytes] = {};
  tarn::put32(rec + fnrec::Actions, acts);
  tarn::put32(rec + fnrec::Parameters, ps);
  tarn::put16(rec + fnrec::ReturnKind, RK_NUMBER);
  tarn::put16(rec + fnrec::ParamsSize, 13);
  ItemStoreAttr(fn, kFunctionRecordKind, rec, sizeof rec);
  return fn;
}

// Runs the same finished block every time, so building it is not measured. Reading the root value
// keeps the result in use.
void Loop(benchmark::State& state, const std::vector<BYTE>& block) {
  for (auto _ : state) {
    RunExecCode(block.data(), DWORD(block.size()), FALSE);
    benchmark::DoNotOptimize(RunRootValue(block.data()));
  }
  state.SetItemsProcessed(state.iterations());
}

// Builds a 12-byte call descriptor: library item, four zero bytes, function number, return type
// and a zero. Numbers go low byte first, so 300 becomes 2C 01.
N Desc(HITEM library, WORD number, BYTE returnType) {
  return Bytes({BYTE(library), BYTE(library >> 8), BYTE(library >> 16), BYTE(library >> 24), 0, 0, 0, 0, BYTE(number),
                BYTE(number >> 8), returnType, 0});
}
// Passes 2 and 40 converted from Number to integer, and turns the integer result back into a
// Number. The conversions are therefore part of the measured call.
N TwoInts(N desc) {
  return Op(OP_CNVINTNUM, {Op(OP_EXTFUN, {std::move(desc), Op(OP_CNVNUMINT, {Num("2")}, 3), Op(OP_NOOP, {}, 0),
                                          Op(OP_CNVNUMINT, {Num("40")}, 3), Op(OP_NOOP, {}, 0)}, 2)});
}

void BM_InternalCall(benchmark::State& state) {
  World w;
  HITEM fn = PlusOne(tarn::get32(OutlCurrentHeader()));
  // The function item goes in low byte first, followed by a zero byte. With the argument 41 the
  // call returns 42.
  N call = Op(OP_INTFUN, {Bytes({BYTE(fn), BYTE(fn >> 8), BYTE(fn >> 16), BYTE(fn >> 24), 0}), Num("41"), Op(OP_NOOP, {}, 0)});
  Loop(state, Block(call));
}
BENCHMARK(BM_InternalCall);

int16_t Add(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }

void BM_BuiltinCall(benchmark::State& state) {
  World w;
  // The slot must match the number in the descriptor below, where library 0 selects the built-in
  // table.
  RunSetBuiltin(300, tarn::AsFarProc(Add));
  Loop(state, Block(TwoInts(Desc(0, 300, CT_INT))));
  // Empties the table so that the entry does not stay behind for later benchmarks.
  RunClearBuiltins();
}
BENCHMARK(BM_BuiltinCall);

void BM_ExternalCall(benchmark::State& state) {
  World w;
  HINSTANCE module = LoadLibrary(TARN_TEST_EXTLIB);
  HITEM library = ItemAppendChild2(tarn::get32(OutlCurrentHeader()), itype::LibraryName);
  // The library item carries the loaded module's handle, through which the descriptor's item leads
  // to the code.
  ItemSetWindow(library, static_cast<HWND>(module));
  Loop(state, Block(TwoInts(Desc(library, 1, CT_INT))));
  // Unloaded only after the loop, since every call in it enters the module.
  FreeLibrary(module);
}
BENCHMARK(BM_ExternalCall);

}  // namespace
