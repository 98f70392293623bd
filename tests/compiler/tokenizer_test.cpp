/*
 * Checks how the tokenizer splits source text into tokens. Most tests compare a whole line with
 * the string Tokens builds, which ends in END or in "!" and an error number. The others set the
 * source and take tokens one at a time to see the value, the position and the pushed-back token.
 * Source, token value and mode switches are shared state, so a test that turns a switch on also
 * turns it off.
 */
#include "compiler/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "compiler/compile_errors.h"
#include "compiler_world.h"
#include "platform/numlib/text.h"

namespace {

using cmptest::Tokens;
using TokenizerTest = cmptest::CompilerTest;

struct Case {
  const char* text;
  const char* tokens;
};

void Check(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(cases[i].tokens, Tokens(cases[i].text)) << cases[i].text;
}

// A "!" directly before "=" is an operator; any other starts a comment that runs to the end, so
// the open quote and "$" behind it raise nothing. "<>" is no operator of its own and comes out as
// two tokens.
TEST_F(TokenizerTest, OperatorsAndPunctuation) {
  const Case cases[] = {
      {"# & ( ) * + , - . / : = [ ] |",
       "HASH AMP LPAREN RPAREN TIMES PLUS COMMA MINUS DOT DIVIDE COLON EQUAL LBRACKET RBRACKET BAR END"},
      {"< <= > >= != || ..", "LESS LESSEQ GREATER GREATEREQ NOTEQ CONCAT DOTDOT END"},
      {"<>", "LESS GREATER END"},
      {"x != y", "IDENTIFIER(x) NOTEQ IDENTIFIER(y) END"},
      {"x ! 'never scanned $", "IDENTIFIER(x) END"},
      {"a..b", "IDENTIFIER(a) DOTDOT IDENTIFIER(b) END"},
      {"a.b", "IDENTIFIER(a) DOT IDENTIFIER(b) END"},
      {"  \t ", "END"},
      {"x $", "IDENTIFIER(x) !3001"},
  };
  Check(cases, std::size(cases));
}

// Reserved words match in any case but only as whole words, so Setting and Else2 stay identifiers.
// The operator words become tokens; statement words are refused with 3120.
TEST_F(TokenizerTest, WordsAndReservedWords) {
  const Case cases[] = {
      {"and Or NOT", "AND OR NOT END"},
      {"Setting Iffy Callx _x1 Else2", "IDENTIFIER(Setting) IDENTIFIER(Iffy) IDENTIFIER(Callx) IDENTIFIER(_x1) "
                                       "IDENTIFIER(Else2) END"},
      {"Set", "!3120"},       {"else", "!3120"},  {"While", "!3120"}, {"BREAK", "!3120"},
      {"case", "!3120"},      {"Call", "!3120"},  {"if", "!3120"},    {"loop", "!3120"},
      {"return", "!3120"},    {"when", "!3120"},
  };
  Check(cases, std::size(cases));
}

// Hexadecimal takes one to eight digits, so 0xFFFFFFFF passes and a ninth digit is refused. A sign
// is a token of its own. 2020-1-1 is a subtraction because a date needs two-digit months and days.
TEST_F(TokenizerTest, NumberLiterals) {
  const Case cases[] = {
      {"0x1F", "NUMBER(31) END"},
      {"0XfF", "NUMBER(255) END"},
      {"0xFFFFFFFF", "NUMBER(4294967295) END"},
      {"0x", "!3010"},
      {"0x123456789", "!3010"},
      {"12.5 .5 5. 1e3 2.5E-2", "NUMBER(12.5) NUMBER(0.5) NUMBER(5) NUMBER(1000) NUMBER(0.025) END"},
      {"-5", "MINUS NUMBER(5) END"},
      {"+5", "PLUS NUMBER(5) END"},
      {"12abc", "!3010"},
      {"1e", "!3010"},
      {"2020-1-1", "NUMBER(2020) MINUS NUMBER(1) MINUS NUMBER(1) END"},
  };
  Check(cases, std::size(cases));
}

// Text in the form of a date is never reread as a subtraction: 2020-02-30 is error 3009. A dash
// after the date belongs to it only if a time follows; otherwise it is a MINUS.
TEST_F(TokenizerTest, DateTimeLiterals) {
  const Case cases[] = {
      {"2020-03-01", "DATETIME END"},
      {"1995-03-01-13.45.00.000000 x", "DATETIME IDENTIFIER(x) END"},
      {"2020-03-01-x", "DATETIME MINUS IDENTIFIER(x) END"},
      {"2020-13-01", "!3009"},
      {"2020-02-30", "!3009"},
      {"1995/03/01", "NUMBER(1995) DIVIDE NUMBER(3) DIVIDE NUMBER(1) END"},
  };
  Check(cases, std::size(cases));

  CmpSetSource("1995-03-01-13.45.30.250000");
  ASSERT_EQ(DATETIME, CmpNextToken());
  DATEREC d{};
  ASSERT_TRUE(DateBreak(&TokenValue.number, &d));
  EXPECT_EQ(1995, d.year);
  EXPECT_EQ(3, d.month);
  EXPECT_EQ(1, d.day);
  EXPECT_EQ(13, d.hour);
  EXPECT_EQ(45, d.minute);
  EXPECT_EQ(30, d.second);
  EXPECT_EQ(250000u, d.microsecond);
  // The date has 10 characters, the dash 1 and the time with its fraction 15.
  EXPECT_EQ(26, CmpSourcePosition());
}

// A backslash makes the next character literal, whatever it is, so \q gives q. An escaped quote
// does not close the string, which leaves 'a\' unterminated.
TEST_F(TokenizerTest, StringLiterals) {
  const Case cases[] = {
      {"'It\\'s'", "STRING(It's) END"},
      {"'a\\\\'", "STRING(a\\) END"},
      {"'\\q' ''", "STRING(q) STRING() END"},
      {"'abc", "!3018"},
      {"'a\\'", "!3018"},
      {"'a\\", "!3018"},
  };
  Check(cases, std::size(cases));
}

TEST_F(TokenizerTest, LengthLimits) {
  std::string ident32(32, 'a'), ident33(33, 'a');
  EXPECT_EQ("IDENTIFIER(" + ident32 + ") END", Tokens(ident32.c_str()));
  EXPECT_EQ("!3122", Tokens(ident33.c_str()));
  // Far longer than the token text buffer: cut there, then refused.
  std::string huge(20000, 'b');
  EXPECT_EQ("!3122", Tokens(huge.c_str()));
  // The message quotes only the first 50 characters of the name.
  EXPECT_EQ(std::string("Error...\r\nIdentifier length exceeds 32 characters: ") + std::string(50, 'b'),
            modeltest::LastBox().text);

  std::string s7999 = "'" + std::string(7999, 'c') + "'";
  std::string s8000 = "'" + std::string(8000, 'c') + "'";
  EXPECT_EQ("STRING(" + std::string(7999, 'c') + ") END", Tokens(s7999.c_str()));
  EXPECT_EQ("!3004", Tokens(s8000.c_str()));
  // Counted as written: the backslashes count.
  std::string escaped = "'" + std::string(7998, 'c') + "\\\\'";
  // 7998 letters and two backslashes make 8000, one over the limit, although the value would have
  // only 7999 characters.
  EXPECT_EQ("!3004", Tokens(escaped.c_str()));
}

TEST_F(TokenizerTest, ErrorsReportTheirTextAndPosition) {
  struct ErrorCase {
    const char* text;
    const char* box;
  } cases[] = {
      {"x + 0x", "Invalid number: 0x"},
      {"y = 'abc", "String is not terminated: 'abc..."},
      {"a $", "Illegal character: $"},
      {"2020-13-01", "Invalid Date/Time: 2020-13-01"},
  };
  for (const ErrorCase& c : cases) {
    // This also restarts the box count, so exactly one box is expected per pass.
    modeltest::AnswerBoxes(0);
    Tokens(c.text);
    ASSERT_EQ(1, modeltest::BoxCount()) << c.text;
    EXPECT_EQ(std::string("Error...\r\n") + c.box, modeltest::LastBox().text);
    EXPECT_EQ(MB_ICONEXCLAMATION | MB_TASKMODAL, modeltest::LastBox().style & (MB_ICONMASK | MB_TASKMODAL));
  }
  // Quiet evaluation still raises the error but shows no box.
  RunState.quietEvaluation = TRUE;
  modeltest::AnswerBoxes(0);
  EXPECT_EQ("!3001", Tokens("$"));
  EXPECT_EQ(0, modeltest::BoxCount());
  RunState.quietEvaluation = FALSE;
}

// A position includes the blanks skipped before a token but not those after it: two blanks and
// "ab" give 4, then a blank and "+" give 6.
TEST_F(TokenizerTest, PositionsCountConsumedCharacters) {
  CmpSetSource("  ab + 'x'");
  EXPECT_EQ(0, CmpSourcePosition());
  EXPECT_EQ(IDENTIFIER, CmpNextToken());
  EXPECT_EQ(4, CmpSourcePosition());
  EXPECT_EQ(PLUS, CmpNextToken());
  EXPECT_EQ(6, CmpSourcePosition());
  EXPECT_EQ(STRING, CmpNextToken());
  EXPECT_EQ(10, CmpSourcePosition());
  EXPECT_EQ(END, CmpNextToken());
  // END at the terminating zero counts it; nothing follows.
  EXPECT_EQ(11, CmpSourcePosition());
  EXPECT_EQ(END_OF_INPUT, CmpNextToken());
}

// The pushed-back token consumes no source and leaves the shared token value alone, so 42 is still
// read afterwards.
TEST_F(TokenizerTest, PushedBackTokenComesFirstAndLeavesTheValue) {
  CmpSetSource("42");
  TokenValue.value = 0xABCD;
  CmpPushBackToken(START_SET);
  EXPECT_EQ(START_SET, CmpNextToken());
  EXPECT_EQ(0xABCDu, TokenValue.value);
  EXPECT_EQ(0, CmpSourcePosition());
  EXPECT_EQ(NUMBER_TOKEN, CmpNextToken());
}

TEST_F(TokenizerTest, ErrorCodeModeAnswersInsteadOfRaising) {
  WORD error = 0;
  CmpSetSource("name 'open");
  EXPECT_EQ(IDENTIFIER, CmpNextTokenMb(&error));
  // In this mode a failure returns 0 and fills the error word. The source pointer then stands at
  // the start of the refused token.
  EXPECT_EQ(0, CmpNextTokenMb(&error));
  EXPECT_EQ(3018, error);
  EXPECT_EQ(0, modeltest::BoxCount());
  EXPECT_STREQ("'open", CmpSourcePointer());
}

class MultiByteTokenizerTest : public cmptest::CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    TxtSetMultiByte(TRUE);
  }
  void TearDown() override {
    // The switch is global; left on, it would change how later tests step through text.
    TxtSetMultiByte(FALSE);
    CompilerTest::TearDown();
  }
};

TEST_F(MultiByteTokenizerTest, StepsByCharacters) {
  // A double-byte character whose trail byte is a backslash stays whole.
  EXPECT_EQ("STRING(\x95\x5C) END", Tokens("'\x95\x5C'"));
  // Byte 0x5C inside the pair is no escape, but the backslash after the pair is, so the quote
  // behind it joins the string.
  EXPECT_EQ("STRING(\x95\x5C') END", Tokens("'\x95\x5C\\''"));
  std::string dbcs32, dbcs33;
  // The limit of 32 counts characters: these 64 bytes pass, and one more pair is refused.
  for (int i = 0; i < 32; ++i) dbcs32 += "\x88\xA0";
  dbcs33 = dbcs32 + "\x88\xA0";
  EXPECT_EQ("IDENTIFIER(" + dbcs32 + ") END", Tokens(dbcs32.c_str()));
  EXPECT_EQ("!3122", Tokens(dbcs33.c_str()));
  std::string a32(32, 'a');
  EXPECT_EQ("IDENTIFIER(" + a32 + ") END", Tokens(a32.c_str()));
}

}  // namespace
