/*
 * Turns the tokenizer's and parser's results into text that a test can compare with one string.
 * Both helpers run inside RunGuarded, so a thrown error comes back as a code and is printed after
 * an exclamation mark.
 */
#include "compiler_world.h"

#include "platform/numlib/number.h"
#include "tree_text.h"

namespace cmptest {

const char* TokenName(int token) {
  static const char* const kNames[] = {
      "IDENTIFIER", "PLUS",    "TIMES",     "LPAREN",     "RPAREN",      "END",       "MINUS",
      "DIVIDE",     "COLON",   "DOT",       "STRING",     "NUMBER",      "COMMA",     "OR",
      "AND",        "NOT",     "LESS",      "GREATER",    "EQUAL",       "GREATEREQ", "DOTDOT",
      "BAR",        "AMP",     "DATETIME",  "RBRACKET",   "LBRACKET",    "CONCAT",    "NOTEQ",
      "LESSEQ",     "HASH",    "START_CALL", "START_EXPRESSION", "START_RETURN", "START_SET",
      "START_CONSTANT"};
  if (token == 0) return "END_OF_INPUT";
  // The names are indexed by distance from IDENTIFIER, so the table must keep the order of the
  // token constants, without gaps.
  if (token >= IDENTIFIER && token <= START_CONSTANT) return kNames[token - IDENTIFIER];
  return "?";
}

std::string Tokens(const char* text, int limit) {
  std::string out;
  CmpSetSource(text);
  int code = RunGuarded([&] {
    for (int i = 0; i < limit; ++i) {
      int t = CmpNextToken();
      if (!out.empty()) out += " ";
      out += TokenName(t);
      if (t == IDENTIFIER || t == STRING) out += "(" + std::string(TokenValue.text) + ")";
      if (t == NUMBER_TOKEN) {
        char buf[64];
        NumToText(&TokenValue.number, buf, sizeof buf);
        out += "(" + std::string(buf) + ")";
      }
      if (t == END || t == 0) break;
    }
  });
  // Tokens read before the error stay in the list, with the error id after them.
  if (code) out += (out.empty() ? "!" : " !") + std::to_string(code);
  return out;
}

std::string Parse(WORD startToken, const char* text) {
  std::string out;
  int code = RunGuarded([&] {
    // Constants go through an entry point of their own; other start tokens are passed on to
    // CmpParseText.
    if (startToken == START_CONSTANT) CmpParseAs291(text, 0x12345);
    else CmpParseText(text, startToken);
    out = ParsedTreeText();
  });
  // The source position is read after the throw, while it still tells where parsing stopped.
  if (code) out = "!" + std::to_string(code) + "@" + std::to_string(CmpSourcePosition());
  return out;
}

}  // namespace cmptest
