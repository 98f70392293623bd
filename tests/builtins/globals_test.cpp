/*
 * Checks the built-ins that find a program's global variable by name and copy bytes between a
 * String variable and a block of memory. Lookup plays the program with two variables, a String and
 * an 8-byte buffer. Address hands out a handle for a block, and Set and Get accept only such a
 * handle, which stays good until LibForgetGlobalHandles.
 */
#include "builtins_fixture.h"

#include "builtins/globals.h"

#include <cstring>

namespace {

BYTE buffer[8];
HSTRING text;

// Only the String variable gets a slot; the buffer has just an address and a size, and Set refuses
// it as a target.
BOOL Lookup(LPCSTR name, LibGlobalVar* out) {
  if (std::strcmp(name, "gsText") == 0) {
    out->address = reinterpret_cast<LPBYTE>(&text);
    out->size = sizeof text;
    out->slot = &text;
    return TRUE;
  }
  if (std::strcmp(name, "gBuffer") == 0) {
    out->address = buffer;
    out->size = sizeof buffer;
    return TRUE;
  }
  return FALSE;
}

class GlobalsTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    BuiltinsTest::SetUp();
    std::memset(buffer, 0, sizeof buffer);
    text = 0;
    LibSetGlobalLookup(Lookup);
    // Handles from an earlier test must not be valid in this one.
    LibForgetGlobalHandles();
  }
  void TearDown() override {
    if (text) HstrRelease(text);
    LibSetGlobalLookup(nullptr);
    BuiltinsTest::TearDown();
  }
  static BOOL Address(LPCSTR name, LONG* h) { return LibCallBuiltin<BOOL, LPCSTR, LONG*>(527, name, h); }
  static BOOL Set(LPCSTR name, LONG src, LONG n) { return LibCallBuiltin<BOOL, LPCSTR, LONG, LONG>(528, name, src, n); }
  static BOOL Get(LPCSTR name, LONG dst, LONG n) { return LibCallBuiltin<BOOL, LPCSTR, LONG, LONG>(529, name, dst, n); }
};

TEST_F(GlobalsTest, CopiesGoThroughCheckedHandlesOfTheProgramsOwnBlocks) {
  LONG h = 0;
  ASSERT_TRUE(Address("gBuffer", &h));
  std::memcpy(buffer, "abcdefgh", 8);
  ASSERT_TRUE(Set("gsText", h, 5));
  DWORD n = 0;
  EXPECT_STREQ(HstrLock(text, &n), "abcde");
  HstrUnlock(text);

  std::memset(buffer, 0, sizeof buffer);
  ASSERT_TRUE(Get("gsText", h, 100)) << "at most the block's size";
  // Six bytes are compared, so the string's closing zero is copied as well.
  EXPECT_EQ(std::memcmp(buffer, "abcde", 6), 0);
  ASSERT_TRUE(Get("gsText", h, 2));
  // The third byte is still the c of the previous copy: a copy of 2 writes no zero after it.
  EXPECT_EQ(buffer[2], 'c');
}

TEST_F(GlobalsTest, NumbersThatAreNoHandlesAndUnknownNamesAreRefused) {
  LONG h = 0;
  ASSERT_TRUE(Address("gBuffer", &h));
  LONG raw = static_cast<LONG>(reinterpret_cast<intptr_t>(buffer));
  EXPECT_FALSE(Address("gNone", &h));
  EXPECT_FALSE(Address("", &h));
  EXPECT_FALSE(Set("gsText", raw, 4)) << "a raw address";
  // Set refuses 9 bytes from the 8-byte block, whereas Get above cut its 100 down.
  EXPECT_FALSE(Set("gsText", h, 9)) << "past the block";
  EXPECT_FALSE(Set("gsText", h, -1));
  EXPECT_FALSE(Set("gBuffer", h, 4)) << "not a String variable";
  EXPECT_FALSE(Get("gNone", h, 4));
  EXPECT_FALSE(Get("gsText", 0, 4));
  LibForgetGlobalHandles();
  EXPECT_FALSE(Set("gsText", h, 4)) << "a handle of an ended run";
  // None of the refused calls created a string.
  EXPECT_EQ(text, 0u);
}

}  // namespace
