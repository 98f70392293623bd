/*
 * Splits one line of text into tokens with a single file-wide cursor, tk. CmpSetSource places it,
 * and each call to CmpNextToken or CmpNextTokenMb scans one token from there. Both share Scan,
 * which skips blanks and picks a reader by the first character; they differ in how an error
 * leaves, through the error functions or as an id with the answer 0. A reader moves the cursor
 * only when it succeeds, so after a bad token the position still marks its start. The text is not
 * copied and must outlive the scanning.
 */
#include "compiler/tokenizer.h"

#include <cstring>

#include "compiler/compile_errors.h"
#include "compiler/literal_readers.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/ordinals.h"
#include "platform/numlib/text.h"

CmpValue TokenValue;

namespace {

struct TokenizerState {
  LPCSTR source = nullptr;  // next character of the text
  // Falls to -1 once END was given at the terminating zero; Scan then answers END_OF_INPUT.
  int remaining = 0;        // bytes from the source position to the end
  int initial = 0;          // bytes of the whole text
  // 0 means none. Only CmpNextToken takes it, and it empties the text buffer first, so a
  // pushed-back token must not need its text.
  WORD pushedBack = 0;
  HGLOBAL textHandle = 0;
  LPSTR text = nullptr;     // the token text buffer
};
TokenizerState tk;

// An error found while scanning: the string id and its one argument.
struct ScanError {
  UINT id = 0;
  enum { kNone, kText, kChar } arg = kNone;
  // Borrowed from the source text or the token buffer, so it must be used before either changes.
  LPCSTR text = nullptr;
  int ch = 0;
};

constexpr UINT kIllegalCharacter = 3001;
constexpr UINT kStringTooLong = 3004;
constexpr UINT kInvalidDateTime = 3009;
constexpr UINT kInvalidNumber = 3010;
constexpr UINT kTooComplex = 3019;
constexpr UINT kStringNotTerminated = 3018;
constexpr UINT kIllegalSymbol = 3120;
constexpr UINT kIdentifierTooLong = 3122;

// Failure needs a number of its own, because 0 is already END_OF_INPUT.
constexpr int kScanFailed = -1;

int Fail(ScanError* e, UINT id, LPCSTR text) {
  e->id = id;
  e->arg = ScanError::kText;
  e->text = text;
  return kScanFailed;
}

// One character: a byte, or a lead byte with its trail byte.
int CharBytes(LPCSTR p, bool mb) {
  if (!*p) return 0;
  // A lead byte right before the terminating zero counts as one byte, so that no step jumps over
  // the end.
  return mb && TxtIsLeadByte(static_cast<BYTE>(*p)) && p[1] ? 2 : 1;
}

void MoveTo(LPCSTR p) {
  // Must come before the source changes, as the distance is measured from the old position.
  tk.remaining -= static_cast<int>(p - tk.source);
  tk.source = p;
}

int ScanHex(LPCSTR p, ScanError* e) {
  LPCSTR q = p + 2;
  DWORD value = 0;
  while (TxtIsHexDigit(static_cast<BYTE>(*q))) {
    int c = static_cast<BYTE>(*q);
    // 'A' is 65, so subtracting 55 gives 10. For 0x1F the value goes from 1 to 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<DWORD>(IsCharAlpha(static_cast<char>(c)) ? TxtToUpperChar(c) - 55 : c - '0');
    ++q;
  }
  long digits = q - p - 2;
  // Eight digits fill a DWORD. A longer run has shifted digits out of value by now, but it is
  // refused before value is used, as is "0x" alone.
  if (digits < 1 || digits > 8) return Fail(e, kInvalidNumber, p);
  NumFromULong(&TokenValue.number, value);
  MoveTo(q);
  return NUMBER_TOKEN;
}

int ScanIdentifier(LPCSTR p, bool mb, ScanError* e) {
  // Copied up to the buffer's size; the length check below sees the whole.
  int chars = 0, stored = 0;
  LPCSTR q = p;
  while (*q && CmpIsIdentChar(static_cast<BYTE>(*q))) {
    int n = CharBytes(q, mb);
    // Strictly less, which leaves one byte for the terminating zero.
    if (stored + n < kTokenTextCapacity) {
      std::memcpy(tk.text + stored, q, n);
      stored += n;
    }
    q += n;
    ++chars;
  }
  tk.text[stored] = 0;
  // Reads the token buffer, so the name must be stored and terminated before this call.
  int token = CmpKeywordToken();
  if (token == 0) return Fail(e, kIllegalSymbol, tk.text);
  // With mb the limit counts characters: 32 two-byte characters pass although they take 64 bytes.
  int length = mb ? chars : static_cast<int>(q - p);
  if (length > kMaxIdentifierLength) return Fail(e, kIdentifierTooLong, tk.text);
  MoveTo(q);
  TokenValue.text = tk.text;
  return token;
}

int ScanString(LPCSTR p, bool mb, ScanError* e) {
  // Find the closing quote; a backslash takes the next character as it is.
  LPCSTR q = p + 1;
  int stored = 0;
  while (*q && *q != '\'') {
    if (*q == '\\') {
      ++q;
      // A backslash at the very end stops the search on the zero, and the string is reported as
      // not terminated.
      if (!*q) break;
    }
    int n = CharBytes(q, mb);
    q += n;
    stored += n;
  }
  if (*q != '\'') return Fail(e, kStringNotTerminated, p);
  int written = static_cast<int>(q - p - 1);
  // For 'a\'b' written is 4 and stored is 3. Neither count is below the bytes copied later, so the
  // text and its zero fit the buffer.
  if ((mb ? stored : written) >= kTokenTextCapacity) return Fail(e, kStringTooLong, p);
  int out = 0;
  // Steps just as the search above did; the two loops have to change together, or this one could
  // miss q.
  for (LPCSTR r = p + 1; r < q;) {
    if (*r == '\\') ++r;
    int n = CharBytes(r, mb);
    std::memcpy(tk.text + out, r, n);
    out += n;
    r += n;
  }
  tk.text[out] = 0;
  MoveTo(q + 1);
  TokenValue.text = tk.text;
  return STRING;
}

// Tokens of one or two punctuation characters.
int ScanPunctuation(LPCSTR p, ScanError* e) {
  char c = p[0], next = c ? p[1] : 0;
  int token = 0, length = 1;
  switch (c) {
    case 0: token = END; length = 0; break;
    case '!':
      if (next == '=') {
        token = NOTEQ;
        length = 2;
      } else {
        // The rest of the text is a comment.
        token = END;
        length = static_cast<int>(std::strlen(p));
      }
      break;
    case '#': token = HASH; break;
    case '&': token = AMPERSAND; break;
    case '(': token = LPAREN; break;
    case ')': token = RPAREN; break;
    case '*': token = TIMES; break;
    case '+': token = PLUS; break;
    case ',': token = COMMA; break;
    case '-': token = MINUS; break;
    // The comma expression sets the length while it chooses the longer token. A point comes here
    // only after both number readers in Scan answered 0.
    case '.': token = next == '.' ? (length = 2, DOTDOT) : DOT; break;
    case '/': token = DIVIDE; break;
    case ':': token = COLON; break;
    case '<': token = next == '=' ? (length = 2, LESSEQ) : LESS; break;
    case '=': token = EQUAL; break;
    case '>': token = next == '=' ? (length = 2, GREATEREQ) : GREATER; break;
    case '[': token = LBRACKET; break;
    case ']': token = RBRACKET; break;
    case '|': token = next == '|' ? (length = 2, CONCAT) : BAR; break;
    default:
      e->id = kIllegalCharacter;
      e->arg = ScanError::kChar;
      e->ch = static_cast<BYTE>(c);
      return kScanFailed;
  }
  MoveTo(p + length);
  if (token == END && c == 0) {
    // Counted as consumed, so that an error after the end is placed
    // behind the text; the position never moves past the terminating zero.
    tk.remaining = -1;
  }
  // Clears the whole DWORD first, since the token covers only a WORD of it.
  TokenValue.value = 0;
  TokenValue.token = static_cast<WORD>(token);
  return token;
}

int Scan(bool mb, ScanError* e) {
  if (!tk.source) return END_OF_INPUT;
  // After the end of the text there is no further token.
  if (tk.remaining < 0) return END_OF_INPUT;
  if (!CmpAllocTokenBuffer()) {
    e->id = kTooComplex;
    return kScanFailed;
  }
  LPCSTR p = TxtSkipBlanks(tk.source);
  MoveTo(p);
  BYTE c = static_cast<BYTE>(*p);
  // Tested before the number readers, which would otherwise be given the leading 0.
  if (c == '0' && TxtToUpperChar(static_cast<BYTE>(p[1])) == 'X') return ScanHex(p, e);
  // Date-times and numbers begin with a digit or a point; any other token
  // leaves the token's number null, as the date-time reader does.
  if (!((c >= '0' && c <= '9') || c == '.')) {
    NumSetNull(&TokenValue.number);
  } else {
    // Tried before the plain number because both can begin with digits. Negative is an error, 0
    // means no date-time here, and a positive answer is the length read.
    int n = CmpReadDateTimeLiteral(p, &TokenValue.number);
    if (n < 0) return Fail(e, kInvalidDateTime, p);
    if (n > 0) {
      MoveTo(p + n);
      return DATETIME;
    }
    double d = 0.0;
    n = NumReadDouble(p, &d);
    if (n < 0) return Fail(e, kInvalidNumber, p);
    if (n > 0) {
      if (NumFromDouble(&TokenValue.number, d) != NUM_OK) return Fail(e, kInvalidNumber, p);
      MoveTo(p + n);
      return NUMBER_TOKEN;
    }
  }
  if (CmpIsIdentStart(c)) return ScanIdentifier(p, mb, e);
  if (c == '\'') return ScanString(p, mb, e);
  return ScanPunctuation(p, e);
}

// Folds only the ASCII letters of a, so b must be given in upper case. Both must end together:
// "Setup" does not match "SET".
bool EqualsNoCase(LPCSTR a, LPCSTR b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    if (x != *b) return false;
  }
  return *a == *b;
}

}  // namespace

BOOL CmpAllocTokenBuffer() {
  if (tk.text) return TRUE;
  tk.textHandle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTokenTextCapacity);
  if (!tk.textHandle) return FALSE;
  // The block stays locked until CmpFreeTokenBuffer, which keeps tk.text valid between tokens.
  tk.text = static_cast<LPSTR>(GlobalLock(tk.textHandle));
  return tk.text != nullptr;
}

// A TokenValue.text left by an identifier or a string points into this buffer and is dead
// afterwards.
void CmpFreeTokenBuffer() {
  if (!tk.textHandle) return;
  GlobalUnlock(tk.textHandle);
  GlobalFree(tk.textHandle);
  tk.textHandle = 0;
  tk.text = nullptr;
}

LPSTR CmpTokenText() { return tk.text; }

void CmpSetSource(LPCSTR text) {
  tk.source = text;
  tk.initial = tk.remaining = text ? static_cast<int>(std::strlen(text)) : 0;
}

void CmpPushBackToken(WORD token) { tk.pushedBack = token; }

int CmpNextToken() {
  if (tk.text) tk.text[0] = 0;
  if (tk.pushedBack) {
    int token = tk.pushedBack;
    tk.pushedBack = 0;
    return token;
  }
  ScanError e;
  int token = Scan(TxtIsMultiByte() != FALSE, &e);
  if (token != kScanFailed) return token;
  // The error calls throw, so no token is returned past this point. An error without an argument
  // goes through CmpErrorText with a null text.
  if (e.arg == ScanError::kChar) CmpErrorChar(e.id, e.ch);
  CmpErrorText(e.id, e.text);
}

int CmpNextTokenMb(WORD* error) {
  if (tk.text) tk.text[0] = 0;
  ScanError e;
  int token = Scan(true, &e);
  if (token != kScanFailed) return token;
  // Written only on failure. As 0 is also END_OF_INPUT, a caller that must tell them apart clears
  // *error beforehand.
  if (error) *error = static_cast<WORD>(e.id);
  return 0;
}

// After the final END of a text of 3 bytes this is 3 - (-1) = 4, one behind the text.
int CmpSourcePosition() { return tk.initial - tk.remaining; }
LPCSTR CmpSourcePointer() { return tk.source; }

int CmpKeywordToken() {
  LPCSTR w = tk.text;
  if (!w) return IDENTIFIER;
  // The words of each first letter: AND, OR and NOT are operators, the
  // statement words are reserved.
  switch (*w >= 'a' && *w <= 'z' ? *w - 32 : *w) {
    case 'A': return EqualsNoCase(w, "AND") ? AND : IDENTIFIER;
    case 'B': return EqualsNoCase(w, "BREAK") ? 0 : IDENTIFIER;
    case 'C': return EqualsNoCase(w, "CALL") || EqualsNoCase(w, "CASE") ? 0 : IDENTIFIER;
    case 'E': return EqualsNoCase(w, "ELSE") ? 0 : IDENTIFIER;
    case 'I': return EqualsNoCase(w, "IF") ? 0 : IDENTIFIER;
    case 'L': return EqualsNoCase(w, "LOOP") ? 0 : IDENTIFIER;
    case 'N': return EqualsNoCase(w, "NOT") ? NOT : IDENTIFIER;
    case 'O': return EqualsNoCase(w, "OR") ? OR : IDENTIFIER;
    case 'R': return EqualsNoCase(w, "RETURN") ? 0 : IDENTIFIER;
    case 'S': return EqualsNoCase(w, "SET") ? 0 : IDENTIFIER;
    case 'W': return EqualsNoCase(w, "WHEN") || EqualsNoCase(w, "WHILE") ? 0 : IDENTIFIER;
    default: return IDENTIFIER;
  }
}

BOOL CmpIsIdentStart(BYTE ch) {
  if (IsCharAlpha(static_cast<char>(ch)) || ch == '_') return TRUE;
  return TxtIsMultiByte() && (TxtIsIdentMb1(ch) || TxtIsIdentMb2(ch));
}

BOOL CmpIsIdentChar(BYTE ch) {
  if (IsCharAlphaNumeric(static_cast<char>(ch)) || ch == '_') return TRUE;
  return TxtIsMultiByte() && (TxtIsIdentMb1(ch) || TxtIsIdentMb2(ch));
}
