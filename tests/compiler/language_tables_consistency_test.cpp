// Checks the loaded language tables against the documented built-ins and
// constant values (tests/compiler/data) and against the rest of the code base.
#include "compiler/language_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/bytes.h"

namespace {

namespace fs = std::filesystem;

// An unset TARN_SOURCE_DIR gives an empty prefix instead of a failure, so the paths built from it
// then start at the file system root. The tests that read through it check that they found
// something.
std::string SourceDir() {
  const char* dir = std::getenv("TARN_SOURCE_DIR");
  return dir ? dir : "";
}

// The non-comment lines of a data file, split into fields.
std::vector<std::vector<std::string>> DataLines(const std::string& name) {
  std::vector<std::vector<std::string>> lines;
  // A file that cannot be opened simply yields no lines. Callers therefore have to check the
  // number of lines before they loop, or a missing file would pass as a success.
  std::ifstream in(SourceDir() + "/tests/compiler/data/" + name);
  for (std::string line; std::getline(in, line);) {
    // A comment is recognized only by a '#' in the first column; one after leading blanks is split
    // into fields like data.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    // A line of blanks alone gets past the check for an empty line but has no fields. Dropping it
    // here lets callers read f[0] of each line.
    if (!f.empty()) lines.push_back(f);
  }
  return lines;
}

// The built-in names in a text: "Tev" or "Sql", a capital, then letters and
// digits, starting a word; with calls, only those followed by "(".
std::vector<std::string> BuiltinNames(const std::string& text, bool calls) {
  // The character tests of <cctype> are undefined for negative values other than EOF, so a plain
  // char is converted to unsigned char first.
  auto is = [](int (*test)(int), char c) { return test(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> names;
  // The bound keeps text[i + 3], the capital after the three-letter prefix, inside the text.
  for (size_t i = 0; i + 3 < text.size(); ++i) {
    // A match must start a word: in "xTevAbort" or "_TevAbort" the prefix follows a letter or an
    // underscore and is passed over.
    if (i > 0 && (is(std::isalnum, text[i - 1]) || text[i - 1] == '_')) continue;
    if ((text.compare(i, 3, "Tev") != 0 && text.compare(i, 3, "Sql") != 0) || !is(std::isupper, text[i + 3])) continue;
    size_t end = i + 4;
    while (end < text.size() && is(std::isalnum, text[end])) ++end;
    // Blanks between the name and the parenthesis are allowed, so "TevAbort (" still counts as a
    // call.
    size_t after = end;
    while (after < text.size() && is(std::isspace, text[after])) ++after;
    if (!calls || (after < text.size() && text[after] == '(')) names.push_back(text.substr(i, end - i));
    // The scan resumes at the end of the name, since the loop adds one. For "TevAbort(" at 0, end
    // is 8, the name is the first 8 characters, and i goes to 7 and then 8.
    i = end - 1;
  }
  return names;
}

// One entry as the tables gave it: the index of the list it was found in, 0 to 2, which decides
// the range its number must lie in, and its decoded signature.
struct Builtin {
  int list;
  FunctionSignature signature;
};

// The tables are walked once for the whole suite and their names copied into static vectors, which
// the tests then only read.
class LanguageTablesConsistencyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(CmpLoadLanguageTables(0));
    for (int list = 0; list < 3; ++list)
      for (LPCSTR e = CmpBuiltinListFirst(list); e; e = CmpNextBuiltinEntry(e)) {
        // The signature starts zeroed and is filled from the entry's value, the same kind of value
        // that a lookup by name gives.
        Builtin b{list, {}};
        ASSERT_TRUE(CmpBuiltinSignature(CmpBuiltinValueOf(e), &b.signature)) << e;
        builtins.emplace_back(e, b);
      }
    for (LPCSTR e = CmpSysVarFirst(); e; e = CmpNextSysVarEntry(e)) variables.emplace_back(e);
    for (int list = 0; list < 2; ++list)
      for (LPCSTR e = CmpConstantListFirst(list); e; e = CmpNextConstantEntry(e)) constants.emplace_back(e);
  }
  // Vectors rather than maps, so that a name listed twice stays visible to the tests that count
  // entries.
  static std::vector<std::pair<std::string, Builtin>> builtins;
  static std::vector<std::string> variables, constants;

  // Returns the first entry of that name, or null. The pointer leads into the static vector and
  // stays valid because nothing is added after the set-up.
  static const FunctionSignature* Find(const std::string& name) {
    for (const auto& [n, b] : builtins)
      if (n == name) return &b.signature;
    return nullptr;
  }
};
std::vector<std::pair<std::string, Builtin>> LanguageTablesConsistencyTest::builtins;
std::vector<std::string> LanguageTablesConsistencyTest::variables;
std::vector<std::string> LanguageTablesConsistencyTest::constants;

TEST_F(LanguageTablesConsistencyTest, EveryDocumentedBuiltinIsPresentOnceWithItsParameterCountAndNumber) {
  auto lines = DataLines("builtin_parameter_counts.txt");
  // Without a minimum size, a missing or truncated file would leave the loop with little or
  // nothing to check and the test would pass.
  ASSERT_GT(lines.size(), 500u) << "the list of documented built-ins is missing";
  for (const auto& f : lines) {
    ASSERT_GE(f.size(), 2u);
    int count = 0;
    // Each comparison adds 0 or 1, so the sum tells a missing name (0) from a repeated one (2 or
    // more).
    for (const auto& [n, b] : builtins) count += n == f[0];
    EXPECT_EQ(1, count) << f[0];
    const FunctionSignature* s = Find(f[0]);
    // A missing name has already been reported by the count, so only its further checks are
    // skipped.
    if (!s) continue;
    EXPECT_EQ(std::stoi(f[1]), s->paramCount) << f[0];
    // The third field, the number, is optional; a line without it fixes only the parameter count.
    if (f.size() > 2) {
      EXPECT_EQ(std::stoi(f[2]), s->number) << f[0];
    }
  }
}

TEST_F(LanguageTablesConsistencyTest, EveryStatedConstantHasItsValue) {
  auto lines = DataLines("stated_constant_values.txt");
  ASSERT_GT(lines.size(), 300u) << "the list of fixed constant values is missing";
  for (const auto& f : lines) {
    ASSERT_EQ(2u, f.size());
    DWORD value = 0;
    ASSERT_TRUE(CmpFindSystemConstant(f[0].c_str(), &value)) << f[0];
    char text[64];
    // The lookup gives a value that stands for the table entry, not the constant itself, so the
    // constant has to be fetched as text.
    ASSERT_TRUE(CmpConstantText(value, text, sizeof text)) << f[0];
    // Both sides are compared as numbers, so "7" and "007" would agree.
    EXPECT_EQ(std::stoll(f[1]), std::stoll(text)) << f[0];
  }
}

TEST_F(LanguageTablesConsistencyTest, NoTwoEntriesShareANameOrANumber) {
  // Built-ins, variables and constants share one map: a variable may not have the name of a
  // built-in either.
  std::map<std::string, int> names;
  for (const auto& [n, b] : builtins) ++names[n];
  for (const auto& n : variables) ++names[n];
  for (const auto& n : constants) ++names[n];
  for (const auto& [n, count] : names) EXPECT_EQ(1, count) << n;
  std::map<WORD, std::string> numbers;
  for (const auto& [n, b] : builtins) {
    WORD number = b.signature.number;
    // emplace does not replace an existing entry, so on a clash numbers[number] still names the
    // first holder for the message.
    EXPECT_TRUE(numbers.emplace(number, n).second) << n << " and " << numbers[number] << " share " << number;
    EXPECT_TRUE(number >= 1 && number <= kLastBuiltinNumber) << n;
    EXPECT_FALSE(number >= 227 && number <= 240) << n << ": 227-240 stay empty";
    // Indexed by list: list 0 holds 1 to 226, list 1 holds 241 to 450 and list 2 holds 451 to 617.
    // A built-in numbered 300 in list 0 fails here although the number itself is valid.
    static const WORD low[] = {1, 241, 451}, high[] = {226, 450, 617};
    EXPECT_TRUE(number >= low[b.list] && number <= high[b.list]) << n << " in list " << b.list;
  }
}

TEST_F(LanguageTablesConsistencyTest, SignaturesUseOnlyTheLanguagesTypePairs) {
  // Type and subtype are checked together, because a known letter with a subtype that belongs to
  // another letter is still wrong.
  const std::set<std::pair<WORD, WORD>> pairs = {
      {'N', 22}, {'U', 24}, {'U', 25}, {'U', 26}, {'U', 27}, {'U', 28}, {'U', 31}, {'U', 54},
      {'a', 33}, {'a', 34}, {'a', 54}, {'O', 32}, {'c', 35}, {'`', 36}, {'P', 55}, {'b', 53},
      {'b', 27},
      {'\\', 40}, {'\\', 41}, {'\\', 42}, {'\\', 43}, {'\\', 44}, {'\\', 47}, {'X', 38},
      {'Y', 48}, {'^', 57}, {'_', 51}, {']', 52}, {'Z', 56}};
  for (const auto& [n, b] : builtins) {
    const FunctionSignature& s = b.signature;
    EXPECT_TRUE(pairs.count({s.resultType, s.resultSubtype})) << n << " result";
    for (WORD i = 0; i < s.paramCount; ++i)
      EXPECT_TRUE(pairs.count({s.params[i][0], s.params[i][1]})) << n << " parameter " << i + 1;
  }
}

TEST_F(LanguageTablesConsistencyTest, EveryBuiltinTheCodeBaseNamesIsInTheTables) {
  // Application texts call built-ins by name; the subsystems' headers
  // declare the built-ins that other subsystems call directly.
  const std::set<std::string> notBuiltins = {"TevBuiltinTable"};  // the dispatch table itself
  std::set<std::string> called;
  // Only files directly in these directories are read, not those in subdirectories. A directory
  // that does not exist makes the iterator throw.
  for (const char* dir : {"samples", "tests/apps"})
    for (const auto& f : fs::directory_iterator(SourceDir() + "/" + dir))
      if (f.path().extension() == ".apt") {
        std::ifstream in(f.path());
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& n : BuiltinNames(text, false)) called.insert(n);
      }
  for (const char* dir : {"builtins", "data", "engine", "windows", "table"})
    for (const auto& f : fs::directory_iterator(SourceDir() + "/" + dir))
      if (f.path().extension() == ".h") {
        std::ifstream in(f.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Headers also mention such names without calling or declaring them, so here a name counts
        // only when "(" follows.
        for (const std::string& n : BuiltinNames(text, true))
          if (!notBuiltins.count(n)) called.insert(n);
      }
  EXPECT_FALSE(called.empty());
  for (const auto& n : called) {
    bool variable = false;
    // Some system variables, such as SqlResultSet, look like built-ins by their spelling and are
    // accepted as well.
    for (const auto& v : variables) variable |= v == n;
    EXPECT_TRUE(variable || Find(n)) << n;
  }
}

}  // namespace
