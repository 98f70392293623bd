/*
 * Creates, fills and frees dynamic arrays through the built-ins, using the engine's own array
 * functions to look at the results, and loads an add-on library by its procedure names. The array
 * tests end with ArrFreeAll, which drops what they left behind. The add-on test takes one shared
 * state, LibAddOn(), through off, failed loads, on and off again, so its steps depend on their
 * order.
 */
#include "builtins_fixture.h"

#include "builtins/add_on.h"
#include "builtins/dyn_arrays.h"
#include "engine/arrays.h"
#include "platform/kernel/bytes.h"

namespace {

using ArraysTest = BuiltinsTest;

TEST_F(ArraysTest, DynamicArraysAreMadeOnlyOfValueKinds) {
  const struct {
    LONG type;
    BYTE kind;
  } cases[] = {{kDtNumber, ARR_NUMBER}, {kDtDateTime, ARR_DATE}, {kDtString, ARR_STRING}, {kDtLongString, ARR_STRING}};
  for (const auto& c : cases) {
    LONG id = LibDynArrayCreate(c.type);
    ASSERT_NE(id, 0) << c.type;
    EXPECT_EQ(ArrGetType(static_cast<WORD>(id)), c.kind);
    EXPECT_TRUE(LibDynArrayFree(id));
  }
  for (LONG type : {1L /* DT_Boolean */, 0L, -1L, 99L}) EXPECT_EQ(LibDynArrayCreate(type), 0) << type;
  // 0x12345 does not fit the engine's WORD ids: cut to 16 bits it would become 0x2345.
  for (LONG id : {0L, -5L, 0x12345L, 4000L}) {
    EXPECT_FALSE(LibDynArrayFree(id)) << id;
    EXPECT_FALSE(LibArrayPutText(id, 0, "x", 1)) << id;
  }
  ArrFreeAll();
}

TEST_F(ArraysTest, TextsBecomeStringElementsAndReplaceTheOldOnes) {
  LONG strings = LibDynArrayCreate(kDtString);
  // The length 4 cuts the text to "Helv". The element itself holds only a 4-byte string handle.
  ASSERT_TRUE(LibArrayPutText(strings, 2, "Helvetica", 4));
  WORD got = 4;
  BYTE slot[4] = {};
  ASSERT_TRUE(ArrGetElement(&got, slot, 2, static_cast<WORD>(strings)));
  HSTRING first = tarn::get32(slot);
  DWORD n = 0;
  EXPECT_STREQ(HstrLock(first, &n), "Helv");
  HstrUnlock(first);
  HstrAddRef(first);  // kept alive to see its count fall
  // The element and the test hold one reference each, so the replacement takes the count from 2 to
  // 1. Without the test's own reference the old handle might no longer be valid to ask.
  ASSERT_TRUE(LibArrayPutText(strings, 2, "Times", 5));
  EXPECT_EQ(HSGetRef(first), 1) << "the element gave its reference back";
  HstrRelease(first);

  LONG numbers = LibDynArrayCreate(kDtNumber);
  EXPECT_FALSE(LibArrayPutText(numbers, 0, "x", 1)) << "not a String array";
  LONG fixed = ArrCreate(4, 0, 3, ARR_STRING, 0);
  EXPECT_TRUE(LibArrayPutText(fixed, 3, "x", 1));
  EXPECT_FALSE(LibArrayPutText(fixed, 4, "x", 1)) << "outside a fixed array";
  ArrFreeAll();
}

TEST_F(ArraysTest, TheAddOnLoadsWithAllFourNamesOrNotAtAll) {
  LibAddOnReset();
  EXPECT_EQ(LibAddOnLoad(FALSE, TARN_TEST_EXTLIB, "", "", "", ""), 0) << "already off";
  EXPECT_FALSE(LibAddOnLoad(TRUE, TARN_TEST_EXTLIB, "AddInts", "MulLong", "NoSuchName", "Fill"));
  EXPECT_FALSE(LibAddOn().active);
  EXPECT_EQ(LibAddOn().library, 0) << "unloaded again";
  EXPECT_FALSE(LibAddOnLoad(TRUE, "/no/such/library.so", "AddInts", "MulLong", "Length", "Fill"));
  ASSERT_TRUE(LibAddOnLoad(TRUE, TARN_TEST_EXTLIB, "AddInts", "MulLong", "Length", "Fill"));
  EXPECT_TRUE(LibAddOn().active);
  HINSTANCE lib = LibAddOn().library;
  // The four names go to indexes 3, 1, 0 and 2 of procs, not in the order they are passed.
  EXPECT_EQ(LibAddOn().procs[3], GetProcAddress(lib, "AddInts")) << "name 1 goes into slot 4";
  EXPECT_EQ(LibAddOn().procs[1], GetProcAddress(lib, "MulLong"));
  EXPECT_EQ(LibAddOn().procs[0], GetProcAddress(lib, "Length"));
  EXPECT_EQ(LibAddOn().procs[2], GetProcAddress(lib, "Fill")) << "the freeing procedure";
  EXPECT_EQ(LibAddOnLoad(TRUE, TARN_TEST_EXTLIB, "", "", "", ""), 0) << "already on";
  EXPECT_TRUE(LibAddOnLoad(FALSE, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(LibAddOn().active);
}

}  // namespace
