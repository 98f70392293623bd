// Token numbers of the statement language and the value a token leaves.
// The numbers are fixed: the parse tables and the query-condition reader
// depend on them.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/numlib/number.h"

enum CmpToken : WORD {
  END_OF_INPUT = 0,
  ERROR_TOKEN = 256,
  IDENTIFIER = 257,
  PLUS = 258,
  TIMES = 259,
  LPAREN = 260,
  RPAREN = 261,
  END = 262,
  MINUS = 263,
  DIVIDE = 264,
  COLON = 265,
  DOT = 266,
  STRING = 267,
  NUMBER_TOKEN = 268,
  COMMA = 269,
  OR = 270,
  AND = 271,
  NOT = 272,
  LESS = 273,
  GREATER = 274,
  EQUAL = 275,
  GREATEREQ = 276,
  DOTDOT = 277,
  BAR = 278,
  AMPERSAND = 279,
  DATETIME = 280,
  RBRACKET = 281,
  LBRACKET = 282,
  CONCAT = 283,
  NOTEQ = 284,
  LESSEQ = 285,
  HASH = 286,
  START_CALL = 287,
  START_EXPRESSION = 288,
  START_RETURN = 289,
  START_SET = 290,
  START_CONSTANT = 291,
};

// What the last token left: a Number or Date/Time value, the text of an
// identifier or string (the token text buffer), the token number of any
// other token; a reduced symbol's value is its parse-tree node's offset.
union CmpValue {
  BYTE bytes[NUMBER_SIZE];
  NUMBER number;
  LPSTR text;
  DWORD value;
  WORD token;
  WORD node;
};
