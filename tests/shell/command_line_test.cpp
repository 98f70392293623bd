/*
 * Runs command lines through the switch parser and checks the switch state, the unparsed rest and
 * the argument vector it leaves. Each row of a table goes through Parse, which builds the vector,
 * hands it over in the globals nArgCount and strArgArray and then calls the parser. The results
 * land in the globals MaiSwitches and MaiRunOnlyFlag, so they are reset before a parse and must be
 * read before the next one. The other tests cover a failing allocation and call the unquoting,
 * token and field-splitting helpers directly on small buffers.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel_test_support.h"
#include "platform/kernel/local_heap.h"

namespace {

// The switch state a command line should leave; V's text is compared apart.
struct Expect {
  DWORD imageOffset = 0;
  WORD autoConvert = 0, build = 0, compiled = 0, dbLibrary = 0, libraryEditor = 0,
       makeRunFile = 0;
  SHORT gotoType = 0;
  BYTE quiet = 0;
  WORD templateItems = 0, exitWindows = 0, runOnlyFiles = 0, runOnly = 0;
  BOOL runAtStart = FALSE;
};

struct Case {
  const char* line;
  Expect want;
  const char* rest;                // text the parser answers
  std::vector<std::string> args;   // argument vector left for the application
  // Null means that no name was stored at all; an empty string stands for a bare -V, which stores
  // an empty name.
  const char* gotoName = nullptr;  // V's text, or none
  BOOL runAtStartBefore = FALSE;
};

// The long strings live at file scope because the table keeps bare pointers into them. A token is
// cut to 127 characters and -V takes two of them, which leaves 125 of the 200.
const std::string kLong(200, 'x');
const std::string kLongLine = "-V" + kLong + " f";
const std::string kLongName = kLong.substr(0, 125);  // token cut to 127

struct Parsed {
  std::string rest;
  BOOL runAtStart;
  std::vector<std::string> args;
};

Parsed Parse(const char* line, BOOL runAtStart = FALSE) {
  MaiResetSwitches();
  int count = 0;
  char** base = MaiBuildArgVector("tarnwick", line, &count);
  nArgCount = count;
  // base stays as built for the later free, wherever the parser leaves strArgArray.
  strArgArray = base;
  // The parser takes a writable pointer, so it gets a copy of the line; the rest is copied out
  // before the buffer goes.
  std::string buf(line);
  char* p = buf.data();
  Parsed out{};
  out.runAtStart = runAtStart;
  char* answer = MaiParseSwitches(&p, &out.runAtStart);
  EXPECT_EQ(answer, p);
  out.rest = p;
  for (int i = 0; i < nArgCount; ++i) out.args.emplace_back(strArgArray[i]);
  MaiFreeArgVector(base);
  return out;
}

std::string GotoName() {
  if (MaiSwitches.gotoName == 0) return "<none>";
  std::string s(static_cast<const char*>(LocalLock(MaiSwitches.gotoName)));
  LocalUnlock(MaiSwitches.gotoName);
  return s;
}

// Some numbers traced: -@4294967297 is 2^32 + 1 and leaves 1; -N70000 is 65536 + 4464 and leaves
// 4464. The 19-digit -N is cut to its first 15 digits before the low 16 bits are taken.
TEST(CommandLine, SwitchTable) {
  const Case cases[] = {
      {"", {}, "", {}},
      {"-ABR app.apt", {.autoConvert = 1, .build = 1, .runAtStart = TRUE}, "app.apt", {"app.apt"}},
      {"-abr app.apt", {.autoConvert = 1, .build = 1, .runAtStart = TRUE}, "app.apt", {"app.apt"}},
      // The scan stops at the first word that is not a switch.
      {"app.apt -B", {}, "app.apt -B", {"app.apt", "-B"}},
      {"\"-VMy Form\" app.apt", {}, "app.apt", {"app.apt"}, "My Form"},
      {"'-Va\\nb'", {}, "", {}, "a\nb"},
      {"\"-Vsay \\\"hi\\\"\\r\"", {}, "", {}, "say \"hi\"\r"},
      {"\"-Vab\\", {}, "", {}, "ab\\"},  // no closing quote, backslash at the end
      {"-VName -A f", {.autoConvert = 1}, "f", {"f"}, "Name"},
      {"-V", {}, "", {}, ""},
      {kLongLine.c_str(), {}, "f", {"f"}, kLongName.c_str()},
      {"-@1234R", {.imageOffset = 1234, .runAtStart = TRUE}, "", {}},
      {"-@", {}, "", {}},
      {"-@4294967297", {.imageOffset = 1}, "", {}},  // 32 bits, wrapping
      {"-N12x", {.gotoType = 12}, "", {}},
      {"-N", {}, "", {}},
      {"-NA", {}, "", {}},  // N uses up the token: no A
      {"\"-N \t-5\"", {.gotoType = -5}, "", {}},
      {"-N70000", {.gotoType = 4464}, "", {}},  // low 16 bits
      {"-N1234567890123456789", {.gotoType = static_cast<SHORT>(123456789012345LL & 0xFFFF)}, "", {}},
      {"-E f", {.runOnlyFiles = 1, .runOnly = 1, .runAtStart = TRUE}, "f", {"f"}},
      {"-Z f", {.runOnlyFiles = 1}, "f", {"f"}},
      {"-T", {.autoConvert = 1, .quiet = 1}, "", {}},
      {"-c -M -d -I -w -x", {.compiled = 1, .dbLibrary = 1, .libraryEditor = 1, .makeRunFile = 1,
                             .templateItems = 1, .exitWindows = 1}, "", {}},
      {"-A?!1+", {.autoConvert = 1}, "", {}},  // other characters are ignored
      {"\t-A\r\n  file  extra words ", {.autoConvert = 1}, "file  extra words ",
       {"file", "extra", "words"}},
      // A non-empty line clears the run-at-start flag; an empty one leaves it.
      {"file", {}, "file", {"file"}, nullptr, TRUE},
      {"", {.runAtStart = TRUE}, "", {}, nullptr, TRUE},
      // The vector and the parser agree on quoted words.
      {"\"-VMy Form\" \"my file.apt\" x", {}, "\"my file.apt\" x", {"my file.apt", "x"}, "My Form"},
      {"'-A' '-N7' f", {.autoConvert = 1, .gotoType = 7}, "f", {"f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("command line: [") + c.line + "]");
    const Parsed got = Parse(c.line, c.runAtStartBefore);
    const Expect& w = c.want;
    EXPECT_EQ(got.rest, c.rest);
    EXPECT_EQ(got.args, c.args);
    EXPECT_EQ(got.runAtStart, w.runAtStart);
    EXPECT_EQ(MaiSwitches.imageOffset, w.imageOffset);
    EXPECT_EQ(MaiSwitches.autoConvert, w.autoConvert);
    EXPECT_EQ(MaiSwitches.build, w.build);
    EXPECT_EQ(MaiSwitches.compiled, w.compiled);
    EXPECT_EQ(MaiSwitches.dbLibrary, w.dbLibrary);
    EXPECT_EQ(MaiSwitches.libraryEditor, w.libraryEditor);
    EXPECT_EQ(MaiSwitches.makeRunFile, w.makeRunFile);
    EXPECT_EQ(MaiSwitches.gotoType, w.gotoType);
    EXPECT_EQ(MaiSwitches.quiet, w.quiet);
    EXPECT_EQ(MaiSwitches.templateItems, w.templateItems);
    EXPECT_EQ(MaiSwitches.exitWindows, w.exitWindows);
    EXPECT_EQ(MaiSwitches.runOnlyFiles, w.runOnlyFiles);
    // Run-only is kept in a global of its own, outside MaiSwitches.
    EXPECT_EQ(MaiRunOnlyFlag, w.runOnly);
    EXPECT_EQ(GotoName(), c.gotoName ? c.gotoName : "<none>");
  }
  MaiResetSwitches();
}

TEST(CommandLine, VIsIgnoredWithoutMemory) {
  MaiResetSwitches();
  // Allocations fail during the parse alone. V needs memory for its name and is dropped, while the
  // -A after it must still be read.
  tarn::KernelFailAllocations(0);
  std::string line = "-VName -A";
  char* p = line.data();
  BOOL run = FALSE;
  MaiParseSwitches(&p, &run);
  tarn::KernelStopFailingAllocations();
  EXPECT_EQ(MaiSwitches.gotoName, 0);
  EXPECT_EQ(MaiSwitches.autoConvert, 1);
  MaiResetSwitches();
}

TEST(CommandLine, UnquoteRewritesInPlaceAndSkipsTrailingSpace) {
  // Inside the single quotes \' gives a quote and \q gives just q, so the text becomes a'bqc. The
  // answer points past the closing quote and the two spaces.
  char text[] = "'a\\'b\\qc'  next";
  char* after = MaiUnquoteToken(text);
  EXPECT_STREQ(text, "a'bqc");
  EXPECT_STREQ(after, "next");
}

TEST(CommandLine, TokenizerCutsToBufferAndCountsWhatItTook) {
  // Four bytes hold three characters and the zero. The count covers what was consumed, not what
  // fitted: 2 spaces + 6 letters + 2 spaces = 10, and for the quoted word 5 + 1 = 6.
  char buf[4];
  const char* text = "  abcdef  g";
  EXPECT_EQ(MaiNextToken(text, buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "abc");
  const char* quoted = "\"a b\" c";
  EXPECT_EQ(MaiNextToken(quoted, buf, sizeof buf), 6u);
  EXPECT_STREQ(buf, "a b");
}

TEST(CommandLine, DbFieldsAreBoundedAndWipedOnFailure) {
  MaiDbLibraryFields f;
  ASSERT_TRUE(MaiSplitDbFields("libs/Main/sales.db/ann/pa/ss", &f));
  EXPECT_STREQ(f.table, "libs");
  EXPECT_STREQ(f.name, "Main");
  EXPECT_STREQ(f.database, "sales.db");
  EXPECT_STREQ(f.user, "ann");
  EXPECT_STREQ(f.password, "pa/ss");  // the last field takes the rest

  ASSERT_TRUE(MaiSplitDbFields("t/n", &f));  // missing fields are empty
  EXPECT_STREQ(f.name, "n");
  EXPECT_STREQ(f.database, "");
  EXPECT_STREQ(f.password, "");

  // 39 characters and the closing zero are the most a password takes; one more fails the split.
  const std::string fits(39, 'p');
  ASSERT_TRUE(MaiSplitDbFields(("t/n/d/u/" + fits).c_str(), &f));
  EXPECT_EQ(std::string(f.password), fits);

  // One line overflows in the last field, the other in the first. On the first pass f still holds
  // the previous good split, so the comparison also shows that old values are wiped.
  for (const std::string& line : {"t/n/d/u/" + fits + "p", std::string(40, 't') + "/n/d/u/secret"}) {
    EXPECT_FALSE(MaiSplitDbFields(line.c_str(), &f));
    const MaiDbLibraryFields zero{};
    EXPECT_EQ(std::memcmp(&f, &zero, sizeof f), 0) << "fields not wiped";
  }
}

}  // namespace
