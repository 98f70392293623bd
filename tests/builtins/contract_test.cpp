/*
 * Holds the table of built-ins to the numbers and names in the language's text source, and calls
 * some entries by number as a program would. The table is walked up to its entry numbered 0, and
 * lookups through LibFindBuiltin and the engine's dispatch table must give the same procedures.
 * The string buffer tests also go through the numbers, and follow lengths, terminating zeros and
 * reference counts across the calls.
 */
#include "builtins_fixture.h"

#include "builtins/string_buffers.h"
#include "engine/builtin_table.h"
#include "tests/support/source_tree.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Number -> name of the language tables' source ("-" for unnamed entries).
std::map<int, std::string> TableNames() {
  // A source that cannot be opened gives an empty map, which the test's first assertion turns into
  // a failure.
  std::ifstream in(testsupport::SourcePath("resources/language/builtins.txt"));
  std::map<int, std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '[') continue;
    std::istringstream fields(line);
    std::string name;
    int number = 0;
    // A line counts only if a name and then a number can be read: "Foo 12" sets names[12] to
    // "Foo". If a number is repeated, the later line wins.
    if (fields >> name >> number) names[number] = name;
  }
  return names;
}

TEST(BuiltinContract, EveryEntryHasTheNumberAndNameOfTheLanguageTables) {
  auto names = TableNames();
  ASSERT_FALSE(names.empty());
  int previous = 0;
  for (const LibBuiltin* e = LibBuiltinTable(); e->number; ++e) {
    // The comparison is strict and starts from 0, so a duplicate number fails as well as one out
    // of order.
    EXPECT_GT(e->number, previous) << "the table must ascend";
    previous = e->number;
    // Asserted before the lookup below, because operator[] would quietly add an empty name for an
    // unknown number.
    ASSERT_TRUE(names.count(e->number)) << e->number;
    EXPECT_EQ(names[e->number], e->name) << e->number;
    EXPECT_EQ(LibFindBuiltin(e->number), e->proc);
  }
  EXPECT_EQ(LibFindBuiltin(1), nullptr);    // a family not built yet
  EXPECT_EQ(LibFindBuiltin(999), nullptr);  // no such number
  EXPECT_EQ(TevBuiltinTable(), static_cast<const void*>(LibBuiltinTable()));
}

TEST(BuiltinContract, UnnamedEntriesAnswerThroughTheirNumbers) {
  EXPECT_EQ((LibCallBuiltin<SHORT, SHORT>(199, -7)), -7);  // LibPassThrough
  EXPECT_EQ((LibCallBuiltin<BOOL, HSTRING>(590, 0)), FALSE);
}

class StringBufferTest : public BuiltinsTest {
 protected:
  // Builds the string from the stored length and not up to the first zero, so zeros inside or at
  // the end show up in comparisons.
  static std::string Text(HSTRING h) {
    DWORD n = 0;
    LPSTR p = HstrLock(h, &n);
    std::string s = p && n ? std::string(p, n) : std::string();
    HstrUnlock(h);
    return s;
  }
};

TEST_F(StringBufferTest, BuffersAreMadeResizedAndHandedBack) {
  HSTRING slot = 0;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HSTRING*, LONG>(262, &slot, 8)));  // LibStrNewBuffer
  ASSERT_NE(slot, 0u);
  EXPECT_EQ(HstrGetLength(slot), 8u);
  DWORD n = 0;
  // Seven letters and their terminating zero fill the eight bytes exactly.
  std::memcpy(HstrLock(slot, &n), "abcdefg", 8);
  HstrUnlock(slot);

  HSTRING before = slot;
  ASSERT_TRUE((LibCallBuiltin<BOOL, HSTRING*, LONG>(547, &slot, 4)));  // TevStrSetBufferLength
  EXPECT_NE(slot, before) << "a private copy";
  // The cut to 4 leaves no terminating zero, hence the comparison by length.
  EXPECT_EQ(Text(slot), std::string("abcd", 4));
  // TevStrGetBufferLength: the buffer's length, whatever text it holds;
  // the reference it is given goes.
  HstrAddRef(slot);
  EXPECT_EQ((LibCallBuiltin<LONG, HSTRING>(397, slot)), 4);
  // The reference added before the call was used up by it, so the test still owns one to release
  // at the end.
  EXPECT_EQ(HSGetRef(slot), 1);
  EXPECT_EQ((LibCallBuiltin<LONG, HSTRING>(397, HSTRING{0})), 0);

  HSTRING made = LibStrFromText("hello world", 5);
  // Five letters are taken from the longer text and a zero is added, which makes the length 6.
  EXPECT_EQ(Text(made), std::string("hello\0", 6));
  HstrAddRef(made);
  HstrRelease(made);
  HstrRelease(slot);
}

}  // namespace

namespace {

TEST(BuiltinContract, TheEnginesDispatchTableReachesEveryRegisteredBuiltIn) {
  LibInstallDispatchTable();
  for (const LibBuiltin* e = LibBuiltinTable(); e->number; ++e)
    EXPECT_EQ(reinterpret_cast<FARPROC>(e->proc), RunGetFunctionAddress(0, e->number)) << e->number;
  EXPECT_EQ(nullptr, RunGetFunctionAddress(0, 1));  // not built yet
  // The address comes back untyped and must be cast to the procedure's real signature before it is
  // called.
  auto toNumber = tarn::FromFarProc<LONG (*)(HWND)>(RunGetFunctionAddress(0, 600));
  EXPECT_EQ(0x1234, toNumber(0x1234));
  RunClearBuiltins();
}

}  // namespace
