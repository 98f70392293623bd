// The tokenizer of statement and expression texts: one line of text in,
// tokens out, each leaving its value in TokenValue. Two variants with the
// same rules: by bytes, and by characters on multi-byte systems.
#pragma once

#include "compiler/tokens.h"

constexpr int kTokenTextCapacity = 8000;
constexpr int kMaxIdentifierLength = 32;

// Shared with the parser, which copies it at every shift.
extern CmpValue TokenValue;

void CmpSetSource(LPCSTR text);
void CmpPushBackToken(WORD token);
// The next token; scanning errors are reported and thrown (CmpError).
int CmpNextToken();
// For readers outside the statement compiler: always by characters; an
// error stores its string id in *error and answers 0.
int CmpNextTokenMb(WORD* error);
// Characters consumed so far, and where scanning goes on.
int CmpSourcePosition();
LPCSTR CmpSourcePointer();
// The identifier in the token text buffer: IDENTIFIER, AND, OR, NOT, or 0
// for a reserved statement word.
int CmpKeywordToken();
BOOL CmpIsIdentStart(BYTE ch);
BOOL CmpIsIdentChar(BYTE ch);

// The token text buffer (8000 bytes), allocated with the compile buffers.
BOOL CmpAllocTokenBuffer();
void CmpFreeTokenBuffer();
LPSTR CmpTokenText();
