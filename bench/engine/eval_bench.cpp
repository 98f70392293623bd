// Evaluation of code blocks: Number additions over variables (small
// integers on the fast path, fractions through the tools library),
// comparisons and concatenations, each block counted as one item.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"

namespace {

// A small writer of blocks: operator nodes with slot 0 inline.
class Writer {
 public:
  // Reserves the 7-byte block header. Finish fills in the root, the block size and the temporary
  // area's size at bytes 1, 3 and 5, once they are known.
  Writer() : b_(7, 0) {}
  size_t Leaf(const void* value, size_t n) {
    size_t at = b_.size();
    // A leaf starts with the offset of its own value, which lies 3 bytes further on: a leaf at 7
    // holds 10, then a zero byte, then the value.
    Put16(static_cast<WORD>(at + 3));
    b_.push_back(0);
    const BYTE* v = static_cast<const BYTE*>(value);
    b_.insert(b_.end(), v, v + n);
    return at;
  }
  size_t Number(const char* text) {
    NUMBER n;
    NumFromText(&n, text);
    return Leaf(n.b, 13);
  }
  // GETVNUM of a global at `offset`.
  size_t Global(WORD offset, BYTE op = 42, int width = 13) {
    size_t at = Head(op, 5 | 0x80, 1, width);
    WORD w = offset;
    // The variable's offset is the node's only operand and must follow the head directly, as slot
    // 0 has no stored position.
    Leaf(&w, 2);
    return at;
  }
  template <class Left, class Right>
  size_t Binary(BYTE op, int width, Left left, Right right) {
    size_t at = Head(op, 0, 2, width);
    // Operands are passed as functions because they append to the same buffer: the left one must
    // land right behind the head, and the right one after it.
    left();
    size_t r = right();
    // The head's fixed part is 5 bytes, so the right operand's slot is at at + 5. Indexing happens
    // after both operands are written, since appending can move the buffer.
    tarn::put16(&b_[at + 5], static_cast<WORD>(r));
    return at;
  }
  // Call once, after the whole tree is written; the size and the temporary total are final only
  // then.
  std::vector<BYTE> Finish(size_t root) {
    tarn::put16(&b_[1], static_cast<WORD>(root));
    tarn::put16(&b_[3], static_cast<WORD>(b_.size()));
    tarn::put16(&b_[5], temps_);
    return b_;
  }

 private:
  size_t Head(BYTE op, BYTE flags, BYTE n, int width) {
    size_t at = b_.size();
    // Each operator gets its own result area, numbered in the order of writing: with Numbers the
    // root has 0, the next node 13, then 26.
    Put16(temps_);
    temps_ = static_cast<WORD>(temps_ + width);
    b_.push_back(op);
    b_.push_back(flags);
    b_.push_back(n);
    // Only operands after the first get a slot, zero until Binary fills it in.
    for (int i = 1; i < n; ++i) Put16(0);
    return at;
  }
  void Put16(WORD w) {
    b_.push_back(static_cast<BYTE>(w));
    b_.push_back(static_cast<BYTE>(w >> 8));
  }
  std::vector<BYTE> b_;
  WORD temps_ = 0;
};

FARADDR Globals() {
  // Set up once and kept for the whole process. The numbers lie 13 bytes apart at 0, 13, 26 and
  // 39, and the string handle is at 100; the benchmarks use these offsets as they stand.
  static FARADDR vars = [] {
    RunAllocEvalStack();
    RunInitOpcodeTable();
    HstrFreeSegments();
    FARADDR far = GlobalLockFar(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1024));
    auto put = [&](WORD at, const char* text) {
      NUMBER n;
      NumFromText(&n, text);
      std::memcpy(FarResolve(FarAdd(far, at), 13), n.b, 13);
    };
    put(0, "41");
    put(13, "1");
    put(26, "1234.5678");
    put(39, "0.25");
    // Five characters and the closing zero.
    HSTRING s = HstrCreate(6);
    HstrAssign(s, "Tarn-", 6);
    HstrAddRef(s);  // the variable's reference
    tarn::put32(static_cast<BYTE*>(FarResolve(FarAdd(far, 100), 4)), s);
    return far;
  }();
  // Set on every call, not just the first, so the evaluator's register points at these variables
  // whenever a benchmark starts.
  RunRegs.globals = vars;
  return vars;
}

// (a + b) + (a + b) + ... : eight additions of two globals and constants.
std::vector<BYTE> Additions(WORD a, WORD b) {
  Writer w;
  // The tree is (((a + b) + 7) + (b + 100)) + (a + b). With a = 41 and b = 1 that is ((42 + 7) +
  // 101) + 42 = 192.
  size_t root = w.Binary(
      1, 13,
      [&] {
        return w.Binary(
            1, 13,
            [&] {
              return w.Binary(
                  1, 13, [&] { return w.Binary(1, 13, [&] { return w.Global(a); }, [&] { return w.Global(b); }); },
                  [&] { return w.Number("7"); });
            },
            [&] { return w.Binary(1, 13, [&] { return w.Global(b); }, [&] { return w.Number("100"); }); });
      },
      [&] { return w.Binary(1, 13, [&] { return w.Global(a); }, [&] { return w.Global(b); }); });
  return w.Finish(root);
}

void Run(benchmark::State& state, const std::vector<BYTE>& block, BOOL truth) {
  // The block refers to globals by offset only, so the variables must be in place before the first
  // evaluation.
  Globals();
  for (auto _ : state) benchmark::DoNotOptimize(RunExecCode(block.data(), static_cast<DWORD>(block.size()), truth));
  state.SetItemsProcessed(state.iterations());
}

void BM_AddSmallIntegers(benchmark::State& state) { Run(state, Additions(0, 13), FALSE); }
// Same tree as the integer case with 1234.5678 and 0.25, so the difference in time comes from the
// operands.
void BM_AddFractions(benchmark::State& state) { Run(state, Additions(26, 39), FALSE); }

// a < b AND a + 1 >= b OR a = b
void BM_Comparisons(benchmark::State& state) {
  Writer w;
  // Here a is the global at 13 (1) and b the one at 0 (41). The constant added is 40, so the sum
  // equals b exactly and the >= test holds at its limit.
  size_t root = w.Binary(
      10, 13,
      [&] {
        return w.Binary(
            11, 13, [&] { return w.Binary(13, 13, [&] { return w.Global(13); }, [&] { return w.Global(0); }); },
            [&] {
              return w.Binary(
                  17, 13, [&] { return w.Binary(1, 13, [&] { return w.Global(13); }, [&] { return w.Number("40"); }); },
                  [&] { return w.Global(0); });
            });
      },
      [&] { return w.Binary(15, 13, [&] { return w.Global(0); }, [&] { return w.Global(13); }); });
  Run(state, w.Finish(root), TRUE);
}

// s || s || s: two concatenations of a string variable; the result is
// given back after each run, as a statement that consumed it would.
void BM_Concatenations(benchmark::State& state) {
  Writer w;
  // Widths are 4 here because a string value is a handle, not a 13-byte Number.
  size_t root = w.Binary(
      37, 4, [&] { return w.Binary(37, 4, [&] { return w.Global(100, 43, 4); }, [&] { return w.Global(100, 43, 4); }); },
      [&] { return w.Global(100, 43, 4); });
  std::vector<BYTE> block = w.Finish(root);
  // This benchmark has its own loop instead of Run, so it must set up the variables itself.
  Globals();
  for (auto _ : state) {
    RunExecCode(block.data(), static_cast<DWORD>(block.size()), FALSE);
    // Without this, every iteration would leave another result string behind and the run would
    // keep growing.
    HstrRelease(tarn::get32(RunRootValue(block.data())));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AddSmallIntegers);
BENCHMARK(BM_AddFractions);
BENCHMARK(BM_Comparisons);
BENCHMARK(BM_Concatenations);

}  // namespace
