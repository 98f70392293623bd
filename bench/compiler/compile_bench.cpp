// Compiling 100,000 expressions (parse, check, emission) over a small
// symbol table of globals, window variables and locals, reported as
// expressions per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "compiler/code_emission.h"
#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/language_tables.h"
#include "compiler/parser.h"
#include "compiler/symbol_table.h"
#include "model/catch_frame.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/numlib/number.h"

namespace {

constexpr int kExpressions = 100000;
constexpr const char* kMix[] = {
    "nTotal + nPrice * (1 - nDiscount / 100)",
    "NOT bDone AND (nCount >= 10 OR sMode = 'batch')",
    "sFirst || ' ' || sLast",
    "nMax * 2 + TRUE",
    "dtStart + 30 > dtEnd",
    "nLocal - nCount * nParam",
};

// Rows with owner 0 carry flags 4, those of owner 7 flags 3, and those of owner 9 flags 1 or 2.
// The names must cover what kMix uses.
void Declare() {
  WORD globals = 0;
  CmpSymbolsBegin(&globals);
  struct {
    const char* text;
    HITEM owner;
    WORD type;
    WORD flags;
  } decls[] = {
      {"nTotal", 0, 172, 4}, {"nPrice", 0, 172, 4},  {"nDiscount", 0, 172, 4}, {"bDone", 0, 37, 4},
      {"sMode", 0, 206, 4},  {"sFirst", 7, 206, 3},  {"sLast", 7, 206, 3},     {"dtStart", 7, 58, 3},
      {"dtEnd", 7, 58, 3},   {"nCount", 7, 172, 3},  {"nLocal", 9, 172, 1},    {"nParam", 9, 172, 2},
  };
  // Offsets continue from the size CmpSymbolsBegin reports, and one running offset serves all
  // owners, so no two variables share storage.
  WORD offset = globals;
  for (auto& d : decls) {
    SymbolInfo s;
    s.owner = d.owner;
    s.itemType = d.type;
    s.flags = d.flags;
    s.value = offset;
    offset = static_cast<WORD>(offset + CmpValueSizeOfType(d.type));
    CmpDeclareName(d.text, s, FALSE);
  }
  SymbolInfo c;
  // Item 50 ties the declared name to the value stored by CmpSetConstantValue below; the two
  // numbers must agree.
  c.item = 50;
  c.itemType = 172;
  c.flags = 4;
  CmpDeclareName("nMax = 10", c, TRUE);
  CmpSymbolsPack();
  BYTE ten[13];
  NUMBER n;
  NumFromText(&n, "10");
  std::memcpy(ten, n.b, 13);
  CmpSetConstantValue(50, ten, 13);
}

void BM_Compile100kExpressions(benchmark::State& state) {
  RunState.quietEvaluation = TRUE;
  CmpLoadLanguageTables(0);
  CmpPrepareBuffers();
  Declare();
  // These are the owners given to the window variables and locals in Declare; without them those
  // names would not belong to the entered scopes.
  const HITEM scopes[] = {7, 9};
  for (auto _ : state) {
    for (int i = 0; i < kExpressions; ++i) {
      // The steps depend on each other: scopes before parsing, then the check, then emission from
      // the checked tree.
      RunGuarded([&] {
        CmpEnterScopes(scopes, 2);
        CmpParseAs288(kMix[i % std::size(kMix)]);
        CmpCheckTree(FALSE);
        CmpEmitCode();
      });
      // Literals such as 'batch' take string handles, so they are released after every 1,024
      // expressions, 97 times in a pass; the call after the loop takes the rest.
      if (i % 1024 == 1023) HstrFreeSegments();
    }
    HstrFreeSegments();
  }
  state.counters["expressions/s"] =
      benchmark::Counter(static_cast<double>(kExpressions) * state.iterations(), benchmark::Counter::kIsRate);
  CmpFreeBuffers();
}
BENCHMARK(BM_Compile100kExpressions)->Unit(benchmark::kMillisecond);

}  // namespace
