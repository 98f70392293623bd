// The sum, average, maximum and minimum of Number arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/contract.h"
#include "builtins/dyn_arrays.h"
#include "engine/arrays.h"
#include "tests/builtins/field_fixture.h"

namespace {

// Each test makes its arrays through the engine and reads them through the built-ins' numbers.
// TearDown frees every array at once, so a test need not keep its ids for cleaning up.
class ArrayStatsTest : public ::testing::Test {
 protected:
  void TearDown() override { ArrFreeAll(); }
  // The elements lie at lower to lower + size - 1, so five values from -2 fill -2 to 2. A dynamic
  // array takes kArrDynamic in place of the upper bound and grows as the loop puts elements.
  static WORD Numbers(LONG lower, const std::vector<const char*>& values, bool dynamic = false) {
    LONG upper = lower + static_cast<LONG>(values.size()) - 1;
    WORD id = ArrCreate(13, lower, dynamic ? kArrDynamic : upper, ARR_NUMBER, 0);
    for (size_t i = 0; i < values.size(); ++i) {
      NUMBER n = Num(values[i]);
      EXPECT_TRUE(ArrPutElement(13, n.b, lower + static_cast<LONG>(i), id));
    }
    return id;
  }
  static std::string Stat(WORD number, LONG id) {
    BYTE result[13] = {};
    BYTE* got = LibCallBuiltin<BYTE*, LONG, BYTE*>(number, id, result);
    // The built-in fills the caller's 13 bytes and must hand back that same pointer.
    EXPECT_EQ(got, result);
    return NumText(result);
  }
};

constexpr WORD kAvg = 132, kMax = 133, kMin = 134, kSum = 135;

TEST_F(ArrayStatsTest, StatisticsOfNumberArrays) {
  struct Case {
    const char* what;
    LONG id;
    const char *sum, *avg, *max, *min;
  };
  WORD fixed = Numbers(-2, {"1.5", "-4", "10.25", "-4", "0.75"});
  WORD dynamic = Numbers(0, {"3", "9"}, true);
  WORD empty = ArrCreate(13, 0, kArrDynamic, ARR_NUMBER, 0);
  WORD strings = ArrCreate(4, 0, 3, ARR_STRING, 0);
  WORD dates = ArrCreate(13, 0, 3, ARR_DATE, 0);
  WORD exact = Numbers(1, {"0.1", "0.2", "0.3"});
  // The first row works out as 1.5 - 4 + 10.25 - 4 + 0.75 = 4.5, and 4.5 / 5 = 0.9. Empty arrays,
  // other element kinds and unknown ids answer zero.
  const Case cases[] = {
      {"fixed bounds from -2", fixed, "4.5", "0.9", "10.25", "-4"},
      {"dynamic, counted as far as it grew", dynamic, "12", "6", "9", "3"},
      {"decimal sums are exact", exact, "0.6", "0.2", "0.3", "0.1"},
      {"empty", empty, "0", "0", "0", "0"},
      {"strings", strings, "0", "0", "0", "0"},
      {"dates", dates, "0", "0", "0", "0"},
      {"no array", 0x7777, "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Stat(kSum, c.id), c.sum);
    EXPECT_EQ(Stat(kAvg, c.id), c.avg);
    EXPECT_EQ(Stat(kMax, c.id), c.max);
    EXPECT_EQ(Stat(kMin, c.id), c.min);
  }
}

}  // namespace
