/*
 * Checks how names get into the compiler's symbol table and are found again. Symbols are added
 * directly, declared from outline items or taken from the language tables, then packed into one
 * byte block per hash bucket; the lookups here come after that packing. They go by name through a
 * cursor, by scope or by symbol value. The functions share one table, so it is emptied before each
 * test.
 */
#include "compiler/symbol_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "compiler/compile_scopes.h"
#include "compiler/parse_tree.h"
#include "compiler_world.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/tree_builder.h"

namespace {

class SymbolTableTest : public cmptest::CompilerTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CmpLoadLanguageTables(0)); }
  void SetUp() override {
    CompilerTest::SetUp();
    CmpSymbolsClear();
  }
  // The owner decides the flags: an owned symbol gets 3, a global one (owner 0) gets 4. The offset
  // is stored as the value, so a test can tell records of the same name apart by it.
  SymbolInfo Var(HITEM owner, WORD offset) {
    SymbolInfo s;
    s.itemType = 172;
    s.valueKind = 1;
    s.owner = owner;
    s.value = offset;
    s.flags = owner ? 3 : 4;
    return s;
  }
};

TEST_F(SymbolTableTest, HashAndPackedLayout) {
  // The hash adds the first, middle and last characters modulo 47. For "abcd" the middle is index
  // 4 / 2 = 2, so 'b' does not count: (97 + 99 + 100) % 47 = 14.
  EXPECT_EQ(0, CmpSymbolHash(""));
  EXPECT_EQ(('a' + 'b' + 'c') % 47, CmpSymbolHash("abc"));
  EXPECT_EQ(('a' + 'c' + 'd') % 47, CmpSymbolHash("abcd"));
  for (int b = 0; b < kSymbolBuckets; ++b) ASSERT_TRUE(CmpPackedBlock(b).empty());
  ASSERT_TRUE(CmpSymbolAdd("x", Var(0, 0), nullptr));  // alone in its bucket
  ASSERT_TRUE(CmpSymbolAdd("cba", Var(0, 1), nullptr));  // one bucket, kept in name order
  ASSERT_TRUE(CmpSymbolAdd("abc", Var(0, 2), nullptr));
  ASSERT_TRUE(CmpSymbolAdd("acb", Var(0, 3), nullptr));
  ASSERT_EQ(CmpSymbolHash("abc"), CmpSymbolHash("cba"));
  ASSERT_TRUE(CmpSymbolsPack());
  const auto& one = CmpPackedBlock(CmpSymbolHash("x"));
  // A block is a count word, one offset word per entry, then the entries. An entry has 17 fixed
  // bytes followed by the name and its zero, so "x" takes 19 and the block 4 + 19 = 23.
  ASSERT_EQ(4u + 18 + 1, one.size());
  EXPECT_EQ(1, tarn::get16(one.data()));
  EXPECT_EQ(4, tarn::get16(one.data() + 2));
  EXPECT_STREQ("x", reinterpret_cast<const char*>(one.data() + 4 + 17));
  const auto& three = CmpPackedBlock(CmpSymbolHash("abc"));
  // Count and three offsets fill 8 bytes, yet the entries start at 12. Each takes 17 + 3 + 1 = 21
  // bytes, which puts "cba", last in name order, at 12 + 42.
  ASSERT_EQ(12u + 3 * 21, three.size());
  EXPECT_EQ(3, tarn::get16(three.data()));
  EXPECT_EQ(12, tarn::get16(three.data() + 2));
  EXPECT_EQ(12 + 21, tarn::get16(three.data() + 4));
  EXPECT_EQ(0, tarn::get16(three.data() + 8));  // zero up to the first entry
  EXPECT_STREQ("abc", reinterpret_cast<const char*>(three.data() + 12 + 17));
  EXPECT_STREQ("cba", reinterpret_cast<const char*>(three.data() + 12 + 42 + 17));
}

TEST_F(SymbolTableTest, NestedLookupsKeepTheirOwnCursors) {
  ASSERT_TRUE(CmpSymbolAdd("n", Var(0, 1), nullptr));
  ASSERT_TRUE(CmpSymbolAdd("n", Var(7, 2), nullptr));
  ASSERT_TRUE(CmpSymbolAdd("N", Var(0, 3), nullptr));
  ASSERT_TRUE(CmpSymbolsPack());
  SymbolCursor outer, inner;
  SymbolInfo a, b;
  ASSERT_TRUE(CmpLookup("n", &outer, &a));
  ASSERT_TRUE(CmpLookup("N", &inner, &b));  // a lookup in between
  EXPECT_EQ(3u, b.value);
  // Names are case-sensitive: "N" has a single record although two of "n" exist.
  EXPECT_FALSE(CmpLookupNext(&inner, &b));
  ASSERT_TRUE(CmpLookupNext(&outer, &b));  // the later record first: equal names go before
  EXPECT_NE(a.owner, b.owner);
  EXPECT_FALSE(CmpLookupNext(&outer, &b));
  HITEM where = 99;
  // With no scope entered the search reaches only the global record and reports owner 0; 99 shows
  // that the owner is really written.
  CmpEnterScopes(nullptr, 0);
  SymbolInfo s;
  ASSERT_TRUE(CmpSearchScopeChain("n", &s, &where));
  EXPECT_EQ(0u, where);
  HITEM seven = 7;
  CmpEnterScopes(&seven, 1);
  ASSERT_TRUE(CmpSearchScopeChain("n", &s, &where));
  EXPECT_EQ(2u, s.value);
  ASSERT_TRUE(CmpLookupName("n", &s));  // the global scope alone
  EXPECT_EQ(1u, s.value);
  // The global lookup has not changed the entered scope.
  EXPECT_EQ(7u, CmpCurrentScope());
}

TEST_F(SymbolTableTest, LanguageTablesAndStoredBlocks) {
  WORD globals = 100;
  ASSERT_TRUE(CmpSymbolsBegin(&globals));
  // The counter is passed in and out: built-in globals take their offsets from it, starting at the
  // 100 that hWndForm receives below.
  EXPECT_GT(globals, 100);
  ASSERT_TRUE(CmpSymbolsPack());
  SymbolCursor c;
  SymbolInfo s;
  ASSERT_TRUE(CmpLookup("SqlPrepare", &c, &s));
  EXPECT_EQ(kSymBuiltin | kPackedHasSignature | kSymGlobal, s.flags);
  // The cursor of a found name yields the same symbol value that the record holds, and that value
  // leads to the signature and back to the name.
  EXPECT_EQ(CmpSymbolValue(c), s.value);
  FunctionSignature sig;
  ASSERT_TRUE(CmpSignatureOfSymbol(s.value, &sig));
  EXPECT_EQ(2, sig.number);
  EXPECT_EQ(2, sig.paramCount);
  char name[40];
  SymbolCursor back;
  ASSERT_TRUE(CmpSymbolBySymbolValue(s.value, name, sizeof name, &back));
  EXPECT_STREQ("SqlPrepare", name);
  ASSERT_TRUE(CmpLookup("TRUE", &c, &s));
  EXPECT_EQ(kSymGlobal | kSymConstant | kSymSystemConstant | kSymBoolean, s.flags);
  ASSERT_TRUE(CmpLookup("hWndForm", &c, &s));
  EXPECT_EQ(100u, s.value);
  // The stored blocks read back; a damaged one is refused whole.
  std::vector<BYTE> blocks[kSymbolBuckets];
  // These are copies, so damaging one below leaves the table's own blocks alone.
  for (int b = 0; b < kSymbolBuckets; ++b) blocks[b] = CmpPackedBlock(b);
  ASSERT_TRUE(CmpLoadPackedSymbols(blocks));
  ASSERT_TRUE(CmpLookup("hWndForm", &c, &s));
  int bucket = CmpSymbolHash("hWndForm");
  // Bytes 2 and 3 hold the offset of the bucket's first entry; 0xFFF0 sends it outside the block.
  tarn::put16(blocks[bucket].data() + 2, 0xFFF0);
  EXPECT_FALSE(CmpLoadPackedSymbols(blocks));
  // After the refused load even a name found just before is gone, so a caller must not count on
  // the earlier symbols.
  EXPECT_FALSE(CmpLookup("hWndForm", &c, &s));
}

TEST_F(SymbolTableTest, ItemsOfAnOutlineDeclareTheirNames) {
  OutlCreate(0, TRUE, FALSE);
  struct {
    WORD type;
    const char* text;
    UINT error;
  } cases[] = {
      {172, "nCount ! how many", 0}, {206, "sName", 0}, {172, "nCount", 3119},
      {172, "2x", 3120},             {172, "", 0},      {1, "frmMain extra", 0},
      {1, "", 3120},
  };
  WORD globals = 0;
  ASSERT_TRUE(CmpSymbolsBegin(&globals));
  CmpResetScopes();
  for (const auto& c : cases) {
    HITEM item = modeltest::AppendChild(modeltest::Root(), c.type);
    // The rows with empty text leave the item without data. An unnamed variable is accepted, while
    // an unnamed item of type 1 is error 3120.
    if (c.text[0]) {
      ASSERT_TRUE(ItemSetDataFromText(item, c.type, c.text, 1, FALSE)) << c.type << " " << c.text;
    }
    // Starting from 99 shows that a successful declaration writes 0 to the error.
    UINT error = 99;
    EXPECT_EQ(c.error == 0, CmpDeclareItem(item, &error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
  }
  // In this mode a variable item must also give a value, so a bare name is error 3114. The flag is
  // global and has to be put back.
  cmpDeclaringConstants = TRUE;
  HITEM k = modeltest::AppendChild(modeltest::Root(), 172);
  ASSERT_TRUE(ItemSetDataFromText(k, 172, "nNoValue", 1, FALSE));
  UINT error = 0;
  EXPECT_FALSE(CmpDeclareItem(k, &error));
  EXPECT_EQ(3114u, error);
  cmpDeclaringConstants = FALSE;
  ASSERT_TRUE(CmpSymbolsPack());
  SymbolCursor c;
  SymbolInfo s;
  ASSERT_TRUE(CmpLookup("nCount", &c, &s));
  EXPECT_EQ(kValueNumber, s.valueKind);
  ASSERT_TRUE(CmpLookup("frmMain", &c, &s));
  EXPECT_EQ(1, s.itemType);
}

}  // namespace
