// The statement parser: a table-driven LALR(1) parser whose tables are
// made from compiler/statement_grammar.txt at build time. A start token
// chooses the construct; the semantic actions build the parse tree in the
// compile buffer.
#pragma once

#include "compiler/tokens.h"
#include "model/item.h"

constexpr int kParserStackStates = 101;  // a deeper parse gives up

constexpr UINT kParseSucceeded = 3156;  // what a finished parse answers
constexpr UINT kSyntaxError = 3158;

// The stacks live from compiler start to exit.
BOOL CmpAllocParserStacks();
void CmpFreeParserStacks();

// The guarded parse: the compile buffer's handle, its header naming the
// root. Errors are reported and thrown on to the caller's guard.
HGLOBAL CmpParseText(LPCSTR text, WORD startToken);
HGLOBAL CmpParseTextWithValue(LPCSTR text, WORD startToken, DWORD value);
HGLOBAL CmpParseAs287(LPCSTR text);   // Call statement
HGLOBAL CmpParseAs288(LPCSTR text);   // expression
HGLOBAL CmpParseAs288b(LPCSTR text);  // condition
HGLOBAL CmpParseAs289(LPCSTR text);   // Return statement
HGLOBAL CmpParseAs290(LPCSTR text);   // Set statement
HGLOBAL CmpParseAs291(LPCSTR text, HITEM declaringItem);  // constant

// The parser itself: kParseSucceeded once the last reduction has saved the
// root, 1 when it gives up.
int CmpParse();
// The reduction's semantic action (parse_actions.cpp): the rule's values
// are top[-(n-1)] .. top[0]; the result starts as the first symbol's.
void CmpReduceAction(int rule, const CmpValue* top, CmpValue* result);
// The root saved by the last reduction (which also sets cmpParseDone), and
// the text being parsed.
extern WORD cmpParseRoot;
extern BOOL cmpParseDone;
extern LPCSTR cmpParseSource;
