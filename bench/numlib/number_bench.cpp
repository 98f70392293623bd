// Number arithmetic and formatting against double arithmetic as the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/numlib/picture.h"

namespace {

// Times NUMBER arithmetic, comparison and formatting beside the same kind of work on doubles.
// Operands are parsed from text before the loops, so parsing is never timed, and results pass
// through DoNotOptimize to keep the compiler from dropping the work.
NUMBER num(const char* t) {
  NUMBER n;
  NumFromText(&n, t);
  return n;
}

// 23 significant digits, more than a double can hold; the double loops use the value cut to 17.
const char* kA = "12345.678901234567890123";
const char* kB = "-0.000987654321987654321";

// The operation is a template argument, so each instance calls a function fixed at compile time.
template <int (*Op)(NUMBER*, const NUMBER*, const NUMBER*)>
void BM_Number(benchmark::State& state) {
  NUMBER a = num(kA), b = num(kB), r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Op(&r, &a, &b));
    benchmark::DoNotOptimize(r);
  }
}

template <typename F>
void doubleLoop(benchmark::State& state, F f) {
  double a = 12345.678901234567, b = -0.000987654321987654;
  for (auto _ : state) {
    // Makes the compiler treat the operand as possibly changed; otherwise it could compute f(a, b)
    // once, ahead of the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    double r = f(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void BM_DoubleAdd(benchmark::State& s) { doubleLoop(s, [](double a, double b) { return a + b; }); }
void BM_DoubleMultiply(benchmark::State& s) { doubleLoop(s, [](double a, double b) { return a * b; }); }
void BM_DoubleDivide(benchmark::State& s) { doubleLoop(s, [](double a, double b) { return a / b; }); }

void BM_NumberCompare(benchmark::State& state) {
  NUMBER a = num(kA), b = num(kB);
  for (auto _ : state) benchmark::DoNotOptimize(NumCompare(&a, &b));
}

void BM_NumberFormatPlain(benchmark::State& state) {
  NUMBER a = num(kA);
  char buf[64];
  for (auto _ : state) benchmark::DoNotOptimize(NumToText(&a, buf, sizeof buf));
}

void BM_NumberFormatPicture(benchmark::State& state) {
  NUMBER a = num(kA);
  COUNTRYFMT c;
  // The country record is read once up front, so only the formatting is timed.
  CountryRecordRead(&c, CountryRecordFind(COUNTRY_DEFAULT));
  char buf[64];
  for (auto _ : state) benchmark::DoNotOptimize(PicFormatNumberText(&a, "$#,##0.00;($#,##0.00)", &c, buf, sizeof buf));
}

void BM_DoubleFormat(benchmark::State& state) {
  double a = 12345.678901234567;
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    // 17 significant digits are enough to bring back the same double from its text.
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.17g", a));
  }
}

BENCHMARK(BM_Number<NumAdd>)->Name("NumberAdd");
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_Number<NumMultiply>)->Name("NumberMultiply");
BENCHMARK(BM_DoubleMultiply);
BENCHMARK(BM_Number<NumDivide>)->Name("NumberDivide");
BENCHMARK(BM_DoubleDivide);
BENCHMARK(BM_NumberCompare);
BENCHMARK(BM_NumberFormatPlain);
BENCHMARK(BM_NumberFormatPicture);
BENCHMARK(BM_DoubleFormat);

}  // namespace
