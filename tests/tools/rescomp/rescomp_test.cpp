/*
 * Compiles small resource scripts held in strings and checks the error text, the bytes of each
 * resource and the C++ code emitted for them. Compile is the common entry: it returns an Output
 * whose error is empty on success, which the tests check before they look at the resources. Errors
 * carry "<text>" where a file name would stand.
 */
#include "tools/rescomp/rescomp.h"

#include <gtest/gtest.h>

#include <string>

using tarn::rescomp::CompileText;
using tarn::rescomp::Output;

namespace {
Output Compile(const std::string& text) {
  Output out;
  CompileText(text, ".", {}, out);
  return out;
}
}  // namespace

TEST(Rescomp, ErrorsNameTheLineAndTheFault) {
  struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "<text>:4: string 1 defined twice"},
      {"STRINGTABLE BEGIN 1 \"unclosed\nEND", "<text>:1: unclosed string"},
      {"1 RCDATA BEGIN 70000 END", "<text>:1: value does not fit 16 bits (write it with L)"},
      {"1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END", "<text>:2: resource defined twice"},
      {"1 MENU BEGIN POPUP \"x\" BEGIN END END", "<text>:1: a menu or popup needs at least one item"},
      {"1 DIALOG 0,0,1,1 BEGIN WIDGET \"x\", 1, 0,0,1,1 END", "<text>:1: control statement expected, not WIDGET"},
      {"1 DIALOG 0,0,1,1 STYLE WS_NOSUCH BEGIN END", "<text>:1: unknown name WS_NOSUCH"},
      {"1 BITMAP \"missing.bmp\"", "<text>:1: cannot find file missing.bmp"},
      {"1 ACCELERATORS BEGIN \"ab\", 1 END", "<text>:1: an accelerator key is one character or ^ and a letter"},
      {"STRINGTABLE BEGIN 1 \"\xE2\x82\xAC \xE2\x88\x9E\" END", "<text>:1: character U+221E has no place in the ANSI code page"},
      {"#if 1\n1 RCDATA BEGIN END", "<text>: #if without #endif"},
      {"#include \"nowhere.h\"", "<text>:1: cannot find include file nowhere.h"},
  };
  // The whole message is compared, line number included, so a fault reported on the wrong line
  // fails as well.
  for (const auto& c : cases) {
    Output out = Compile(c.script);
    EXPECT_EQ(out.error, c.error) << c.script;
  }
}

TEST(Rescomp, PreprocessorDefinesAndConditions) {
  Output out = Compile(
      "#define BASE 0x100\n"
      "#define NEXT (BASE + 2) // comment\n"
      "#define TEXT \"not a number\"\n"
      "#ifdef BASE\n"
      "NEXT RCDATA BEGIN BASE | 1, NEXT * 2 END\n"
      "#else\n"
      "1 RCDATA BEGIN 1 END\n"
      "#endif\n"
      "#if defined(NOPE) || 0\n"
      "2 RCDATA BEGIN 2 END\n"
      "#endif\n"
      "/* a block\n comment */ 3 RCDATA { DWORD WS_CHILD }\n");
  ASSERT_EQ(out.error, "");
  // Two resources remain, since the #else branch and the block under the false #if give none.
  ASSERT_EQ(out.resources.size(), 2u);
  EXPECT_EQ(out.resources[0].name.id, 0x102);
  // Values are 16-bit words, low byte first: 0x100 | 1 is 0x0101, and 0x102 * 2 is 0x0204, stored
  // as 04 02.
  EXPECT_EQ(out.resources[0].data, (std::vector<uint8_t>{0x01, 0x01, 0x04, 0x02}));
  EXPECT_EQ(out.resources[1].name.id, 3);
  // DWORD makes the value 32 bits wide: WS_CHILD is 0x40000000, so its only nonzero byte comes
  // last.
  EXPECT_EQ(out.resources[1].data, (std::vector<uint8_t>{0, 0, 0, 0x40}));
}

TEST(Rescomp, EmittedCodeRegistersNamesAndNumbers) {
  Output out = Compile("Template 262 BEGIN \"x\" END\n7 \"custom\" BEGIN BYTE 1 END\n");
  ASSERT_EQ(out.error, "");
  std::string cpp = tarn::rescomp::EmitCpp(out.resources, "USER", "tarn_resources_user");
  // An entry holds the type and then the name, each as a string and a number; the unused string is
  // nullptr. Unquoted and quoted names alike come out in capitals, and "x" counts one byte,
  // without a terminator.
  EXPECT_NE(cpp.find("{nullptr, 262, \"TEMPLATE\", 0, kData0, 1}"), std::string::npos) << cpp;
  EXPECT_NE(cpp.find("{\"CUSTOM\", 0, nullptr, 7, kData1, 1}"), std::string::npos) << cpp;
  EXPECT_NE(cpp.find("kRegistration(\"USER\", kEntries, 2)"), std::string::npos);
  EXPECT_NE(cpp.find("extern \"C\" void tarn_resources_user()"), std::string::npos);
}
