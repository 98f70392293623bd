// Looks up a sample of every group of the loaded language tables by name.
#include "compiler/language_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// (type, subtype) pairs as the tables write them.
using Pair = std::pair<WORD, WORD>;
// Both halves are needed to tell types apart: kText and kStringArray share 'a' and differ in 34
// and 54, while kNumberArray and kStringArray share 54 and differ in the letter.
const Pair kBool{'N', 22}, kLong{'U', 27}, kNumber{'U', 31}, kText{'a', 34}, kHString{'a', 33},
    kDate{'O', 32}, kWindow{'c', 35}, kSql{'`', 36}, kFile{'P', 55}, kTemplate{'b', 53},
    kNumberArray{'U', 54}, kStringArray{'a', 54}, kRecvLong{'\\', 43}, kRecvNumber{'\\', 47},
    kRecvBool{'X', 38}, kRecvDate{'Y', 48}, kRecvString{'^', 57}, kRecvWindow{'_', 51},
    kRecvSql{']', 52}, kRecvFile{'Z', 56};

class LanguageTablesTest : public testing::Test {
 protected:
  // The tables are loaded once for the suite. If that fails, the lookups below have nothing to
  // work on, hence the assertion.
  static void SetUpTestSuite() { ASSERT_TRUE(CmpLoadLanguageTables(0)); }
};

// What one built-in must look like. The length of params is also the expected parameter count, so
// an empty list means a built-in without parameters.
struct BuiltinCase {
  const char* name;
  WORD number;
  Pair result;
  std::vector<Pair> params;
};

TEST_F(LanguageTablesTest, BuiltinsOfEveryFamilyHaveTheirNumbersAndSignatures) {
  // Each group has calls with different shapes, from no parameters (TevEditCut) to nine
  // (TevCompileAndEvaluate), so that both the count and the position of each pair are exercised.
  const BuiltinCase cases[] = {
      // SQL
      {"SqlPrepare", 2, kBool, {kSql, kText}},
      {"SqlConnect", 13, kBool, {kRecvSql}},
      {"SqlFetchRow", 7, kBool, {kSql, kLong, kRecvLong}},
      {"SqlExists", 5, kBool, {kText, kRecvBool}},
      {"SqlGetErrorTextX", 476, kHString, {kLong}},
      {"SqlXDirectory", 117, kBool, {kLong, kStringArray}},
      // windows, creation and messages
      {"TevCreateWindow", 28, kWindow, {kTemplate, kWindow}},
      {"TevModalDialogFromStr", 560, kLong, {kText, kWindow}},
      {"TevSendClassMessage", 281, kLong, {kLong, kLong, kLong}},
      {"TevCompileAndEvaluate", 169,
       kLong,
       {kText, kRecvLong, kRecvLong, kRecvNumber, kRecvString, kRecvDate, kRecvWindow, kBool, kText}},
      {"TevWindowGetProperty", 617, kBool, {kWindow, kText, kRecvString}},
      // tables and lists
      {"TevTblPopulate", 303, kBool, {kWindow, kSql, kText, kLong}},
      {"TevTblQueryFocus", 72, kBool, {kWindow, kRecvLong, kRecvWindow}},
      {"TevListSetTabs", 255, kBool, {kWindow, kNumberArray}},
      // files
      {"TevFileOpen", 108, kBool, {kRecvFile, kText, kLong}},
      {"TevFileGetStr", 110, kBool, {kFile, kRecvString, kLong}},
      // outline, DDE, reports, printing, edit
      {"TevOutlineInfo", 608, kBool, {kText, kRecvLong, kRecvLong, kRecvLong, kRecvLong, kRecvLong, kRecvLong}},
      {"TevDDEStartSession", 436, kBool, {kWindow, kText, kText, kText, kLong}},
      {"TevReportView", 246, kWindow, {kWindow, kWindow, kText, kText, kText, kRecvLong}},
      {"TevPrtSetParmNum", 194, kBool, {kLong, kNumber}},
      {"TevEditCut", 50, kBool, {}},
  };
  for (const BuiltinCase& c : cases) {
    DWORD value = 0;
    // The lookup takes two steps: the name gives a value, and the value gives the signature. The
    // tests go through both, so an error in either shows up here.
    ASSERT_TRUE(CmpFindBuiltin(c.name, &value)) << c.name;
    FunctionSignature s{};
    ASSERT_TRUE(CmpBuiltinSignature(value, &s)) << c.name;
    EXPECT_EQ(c.number, s.number) << c.name;
    EXPECT_EQ(c.result, Pair(s.resultType, s.resultSubtype)) << c.name;
    // This has to stop the test rather than just record a failure, because the loop below reads as
    // many entries of s.params as the case lists.
    ASSERT_EQ(c.params.size(), s.paramCount) << c.name;
    for (size_t i = 0; i < c.params.size(); ++i)
      EXPECT_EQ(c.params[i], Pair(s.params[i][0], s.params[i][1])) << c.name << " parameter " << i + 1;
  }
}

TEST_F(LanguageTablesTest, BuiltinsWhoseNumbersWereGivenHereKeepThem) {
  // Numbers that were given here, not fixed by a subsystem: never moved.
  const std::pair<const char*, WORD> cases[] = {
      {"TevAbort", 610}, {"TevMessageBox", 291}, {"TevStrLeft", 403}, {"TevNumberRound", 338},
      {"TevDateCurrent", 47}, {"TevGetType", 206}};
  for (auto [name, number] : cases) {
    DWORD value = 0;
    FunctionSignature s{};
    // The && keeps the signature from being read for a value that the failed lookup never set.
    ASSERT_TRUE(CmpFindBuiltin(name, &value) && CmpBuiltinSignature(value, &s)) << name;
    EXPECT_EQ(number, s.number) << name;
  }
}

TEST_F(LanguageTablesTest, NamesAreCaseSensitiveAndUnnamedNumbersAbsent) {
  DWORD value = 0;
  // The same name spelled "SqlPrepare" is found in the test of the built-in families, so only the
  // case of the letters can make this lookup fail.
  EXPECT_FALSE(CmpFindBuiltin("sqlprepare", &value));
  EXPECT_FALSE(CmpFindBuiltin("LibPassThrough", &value));
  EXPECT_FALSE(CmpFindBuiltin("", &value));
  WORD type = 0, extra = 0;
  // Again only the case differs: hWndForm and TVM_User are both present in the tables, as the
  // tests below show.
  EXPECT_FALSE(CmpFindSystemVariable("hwndform", &type, &extra));
  EXPECT_FALSE(CmpFindSystemConstant("tvm_user", &value));
}

TEST_F(LanguageTablesTest, SystemVariablesHaveTheirTypesAndArrayFlags) {
  // The expected type word and the second word, which is 1 for the array strArgArray and 0 for the
  // others.
  struct Case {
    const char* name;
    WORD type, extra;
  } cases[] = {{"hWndForm", 234, 0},  {"hWndMDI", 234, 0},     {"hWndItem", 234, 0},
               {"wParam", 172, 0},    {"lParam", 172, 0},      {"nArgCount", 172, 0},
               {"strArgArray", 206, 1}, {"SqlResultSet", 37, 0}, {"SqlDatabase", 206, 0},
               {"SqlInMessage", 172, 0}, {"SqlNoRecovery", 37, 0}};
  for (const Case& c : cases) {
    // extra starts at 9, which no case expects, so a lookup that leaves it unset fails even where
    // 0 is the right answer.
    WORD type = 0, extra = 9;
    ASSERT_TRUE(CmpFindSystemVariable(c.name, &type, &extra)) << c.name;
    EXPECT_EQ(c.type, type) << c.name;
    EXPECT_EQ(c.extra, extra) << c.name;
  }
}

TEST_F(LanguageTablesTest, ConstantsOfEveryPrefixHaveTheirValueTexts) {
  // The value is given as the decimal text that CmpConstantText must write, with a minus sign for
  // negative ones such as TBL_MinRow.
  struct Case {
    const char* name;
    WORD type;
    const char* text;
  } cases[] = {
      {"TVM_AppStartup", 172, "8193"},  {"TVM_User", 172, "16384"},     {"TVM_Timer", 172, "275"},
      {"TBL_MaxRow", 172, "2147483632"}, {"TBL_MinRow", 172, "-2147483632"},
      {"TBL_Flag_GrayedHeaders", 172, "512"}, {"ROW_Selected", 172, "2"}, {"COL_CenterJustify", 172, "256"},
      {"FMT_Format_Picture", 172, "-1"}, {"FMT_Parm_iDate", 172, "2"},  {"RPT_PrintNoErrors", 172, "16"},
      {"DBV_BRAND_ORACLE7", 172, "28"}, {"DBP_FETCHTHROUGH", 172, "7"}, {"PRT_nToPage", 172, "8"},
      {"MB_SystemModal", 172, "4096"},  {"TYPE_OptButton", 172, "33554432"}, {"DT_LongString", 172, "7"},
      {"Window_Maximized", 172, "3"},   {"OF_Binary", 172, "65536"},    {"FA_Directory", 172, "16"},
      {"EVAL_If", 172, "100"},          {"COLOR_Default", 172, "805306368"}, {"TRUE", 37, "1"},
  };
  for (const Case& c : cases) {
    DWORD value = 0;
    ASSERT_TRUE(CmpFindSystemConstant(c.name, &value)) << c.name;
    // The type is read from the value alone, without the name. TRUE is the one constant here of
    // type 37; the others have 172.
    EXPECT_EQ(c.type, CmpConstantType(value)) << c.name;
    char text[32] = {};
    // The longest text expected, "-2147483632", takes 12 bytes with its terminator, so nothing is
    // cut in this buffer.
    ASSERT_TRUE(CmpConstantText(value, text, sizeof text)) << c.name;
    EXPECT_STREQ(c.text, text) << c.name;
  }
}

TEST_F(LanguageTablesTest, ConstantTextIsCutToTheBuffer) {
  DWORD value = 0;
  ASSERT_TRUE(CmpFindSystemConstant("TVM_AppStartup", &value));
  // The buffer is filled with 'x' so that a missing terminator would show. Three bytes have room
  // for two characters of "8193" and the final zero, which gives "81".
  char text[3] = {'x', 'x', 'x'};
  // Cutting the text still counts as success, so a caller cannot learn from the result that
  // characters were lost.
  ASSERT_TRUE(CmpConstantText(value, text, sizeof text));
  EXPECT_STREQ("81", text);
  // A value that belongs to no entry must be refused, by this function and by CmpBuiltinSignature
  // below, rather than used as a position in the tables.
  EXPECT_FALSE(CmpConstantText(0xFFFFFF, text, sizeof text));
  FunctionSignature s{};
  EXPECT_FALSE(CmpBuiltinSignature(0xFFFFFF, &s));
}

TEST_F(LanguageTablesTest, ValuesCountAcrossTheListsInOrder) {
  // The first built-in's number word follows its name at the start of list 262;
  // the first entry of 263 counts on from the whole size of 262.
  LPCSTR first = CmpBuiltinListFirst(0);
  ASSERT_NE(nullptr, first);
  // The value is the position just behind the name and its terminator: a first name of 10
  // characters would give 11.
  EXPECT_EQ(std::string(first).size() + 1, CmpBuiltinValueOf(first));
  LPCSTR second = CmpBuiltinListFirst(1);
  ASSERT_NE(nullptr, second);
  DWORD inSecond = CmpBuiltinValueOf(second);
  DWORD value = 0;
  // Two routes to the same entry must agree: the value worked out from a pointer into the list and
  // the one found by searching for the name.
  ASSERT_TRUE(CmpFindBuiltin(second, &value));
  EXPECT_EQ(inSecond, value);
  EXPECT_GT(inSecond, CmpBuiltinValueOf(first));
  // Loading again keeps the same tables.
  ASSERT_TRUE(CmpLoadLanguageTables(0));
  // The same address, not merely the same name, is required: entry pointers taken before a second
  // load have to stay valid.
  EXPECT_EQ(first, CmpBuiltinListFirst(0));
}

}  // namespace
