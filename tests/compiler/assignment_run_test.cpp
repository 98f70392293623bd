// Set assignments and array elements of a small outline, compiled and run
// by the engine: what the stores leave in the variables and the arrays.
#include "outline_compile_fixture.h"

#include "engine/arrays.h"
#include "engine/builtin_table.h"

#include <cstring>

namespace {

using cmptest::OutlineCompileTest;

const char* kOutline =
    "0 4 172 nTotal\n"
    "0 4 206 sName\n"
    "0 4 58 dWhen\n"
    "0 4 172 nArr[5]\n"
    "0 4 206 sArr[*]\n";

class AssignmentRunTest : public OutlineCompileTest {
 protected:
  void SetUp() override {
    OutlineCompileTest::SetUp();
    Declare(kOutline);
    numbers = ArrCreate(13, 0, 4, ARR_NUMBER, 0);
    strings = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
    tarn::put16(Var("nArr", 0), numbers);
    tarn::put16(Var("sArr", 0), strings);
  }
  void TearDown() override {
    ArrFreeAll();
    OutlineCompileTest::TearDown();
  }
  int Set(const char* text) {
    std::vector<BYTE> block;
    if (UINT id = Compile(text, {}, &block, kSet)) return static_cast<int>(id);
    return Exec(block);
  }
  WORD numbers = 0, strings = 0;
};

TEST_F(AssignmentRunTest, StoresReachTheirVariables) {
  ASSERT_EQ(0, Set("nTotal = 2 * 3 + 1"));
  EXPECT_EQ("7", NumText(Var("nTotal", 0)));
  ASSERT_EQ(0, Set("dWhen = 2020-02-28 + 2"));
  EXPECT_EQ("0", Run("dWhen - 2020-03-01"));
  ASSERT_EQ(0, Set("sName = 'Ada' || ' L.'"));
  HSTRING h = tarn::get32(Var("sName", 0));
  EXPECT_EQ(1, HSGetRef(h));  // the variable's, the temporary's given back
  rootKind_ = kValueString;
  EXPECT_EQ("'Ada L.'", Run("sName"));
  ASSERT_EQ(0, Set("sName = sName"));
  EXPECT_EQ(h, tarn::get32(Var("sName", 0)));
  EXPECT_EQ("'Ada L.'", Run("sName"));
}

// A built-in that answers through receive parameters: what it leaves in the
// slots it was handed must come back into the caller's variables.
LONG FakeMid(LPCSTR source, LONG position, LONG length, HSTRING* out) {
  std::string part = std::string(source).substr(static_cast<size_t>(position), static_cast<size_t>(length));
  HSTRING h = HstrCreate(static_cast<DWORD>(part.size() + 1));
  HstrAssign(h, part.c_str(), static_cast<DWORD>(part.size() + 1));
  HstrAddRef(h);
  // The slot lies in the evaluation frame at any byte offset.
  BYTE* slot = reinterpret_cast<BYTE*>(out);
  if (HSTRING old = tarn::get32(slot)) HstrRelease(old);
  tarn::put32(slot, h);
  return length;
}

TEST_F(AssignmentRunTest, ReceiveParametersOfBuiltInsComeBackIntoTheVariables) {
  ASSERT_TRUE(RunSetBuiltin(466, tarn::AsFarProc(FakeMid)));  // TevStrMid
  ASSERT_EQ(0, Set("sName = 'old'"));
  ASSERT_EQ(0, Set("nTotal = TevStrMid('hello', 1, 3, sName)"));
  EXPECT_EQ("3", NumText(Var("nTotal", 0)));
  EXPECT_EQ(1, HSGetRef(tarn::get32(Var("sName", 0)))) << "the variable's own, the old string's given back";
  rootKind_ = kValueString;
  EXPECT_EQ("'ell'", Run("sName"));
  RunSetBuiltin(466, nullptr);
}

TEST_F(AssignmentRunTest, ArrayElementsStoreAndRead) {
  ASSERT_EQ(0, Set("nArr[2] = 7"));
  ASSERT_EQ(0, Set("nArr[4] = nArr[2] * 3"));
  EXPECT_EQ("21", Run("nArr[4]"));
  EXPECT_EQ("0", Run("nArr[0]"));
  ASSERT_EQ(0, Set("sArr[10] = 'ten'"));
  EXPECT_EQ(11, ArrGetInfo(strings, nullptr, nullptr, nullptr, nullptr));
  rootKind_ = kValueString;
  EXPECT_EQ("'ten'", Run("sArr[10]"));
  EXPECT_EQ("''", Run("sArr[3]"));
  rootKind_ = kValueNumber;
  // Out of bounds while evaluating quietly fails the evaluation.
  EXPECT_EQ("thrown -1", Run("nArr[5]"));
  EXPECT_EQ(-1, Set("nArr[-1] = 1"));
}

}  // namespace
