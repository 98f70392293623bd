// Parsing 100,000 statements of the usual kinds (Set assignments, calls,
// conditions, returns, constants), reported as statements per second.
#include <benchmark/benchmark.h>

#include "model/catch_frame.h"
#include "compiler/compiler.h"
#include "compiler/parser.h"
#include "compiler/tokenizer.h"
#include "model/string_handles.h"
#include "platform/kernel/msgbox.h"

namespace {

constexpr int kStatements = 100000;

// The start code tells the parser which kind of statement the text holds, so the two must match.
struct Statement {
  WORD start;
  const char* text;
};
// The eight entries are taken in turn, so each is parsed 12,500 times per iteration.
constexpr Statement kMix[] = {
    {START_SET, "nTotal = nTotal + dfPrice * (1 - nDiscount / 100)"},
    {START_CALL, "TevTblSetColumnText(hWndTbl, 2, 'Customer: ' || strName)"},
    {START_EXPRESSION, "NOT bDone AND (nCount >= 10 OR strMode = 'batch')"},
    {START_RETURN, "hWndForm.frmMain.aValues[i, j + 1]"},
    {START_CONSTANT, "MAX_ROWS = 0x7FFF"},
    {START_SET, "dtStart = 1995-03-01-13.45.00.000000"},
    {START_CALL, "..Refresh(hWndItem, #1)"},
    {START_EXPRESSION, "a < b ! the rest is a comment"},
};

void BM_Parse100kStatements(benchmark::State& state) {
  // Any message box is answered with IDOK at once, so a parse that raises one cannot stall the
  // run.
  tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return IDOK; });
  CmpPrepareBuffers();
  for (auto _ : state) {
    for (int i = 0; i < kStatements; ++i) {
      const Statement& s = kMix[i % std::size(kMix)];
      RunGuarded([&] {
        // Constants go through an entry point of their own; the other kinds pass their start code
        // to CmpParseText.
        if (s.start == START_CONSTANT) CmpParseAs291(s.text, 1);
        else CmpParseText(s.text, s.start);
      });
      // String literals take string handles; a compile keeps them, a
      // benchmark lets them go.
      if (i % 1024 == 1023) HstrFreeSegments();
    }
    // Takes the handles left since the last release inside the loop: 97 * 1,024 is 99,328, which
    // leaves 672 statements.
    HstrFreeSegments();
  }
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(kStatements) * state.iterations(), benchmark::Counter::kIsRate);
  CmpFreeBuffers();
}
BENCHMARK(BM_Parse100kStatements)->Unit(benchmark::kMillisecond);

}  // namespace
