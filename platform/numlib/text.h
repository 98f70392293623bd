// Characters and texts of 8-bit ANSI strings, single- or double-byte.
//
// The multi-byte state is off by default: every byte is one character.
// TxtSetMultiByte turns it on with a lead-byte table (tests use it; the
// default table is that of the usual Japanese code page), and then the
// functions that count characters step over a lead byte and its trail byte
// together.
//
// Functions that write a text take the buffer and its size in bytes, always
// terminate it (when size > 0) and answer the length written, cutting at a
// character boundary when the buffer is too small.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"

// Multi-byte state.
BOOL TxtIsMultiByte();                                      // 51
// on: the state; ranges: pairs of first and last lead byte, ended by a 0,
// or null for the default table.
void TxtSetMultiByte(BOOL on, const BYTE* ranges = nullptr);
BOOL TxtIsLeadByte(BYTE c);
BOOL TxtIsLeadAt(const char* s, int pos);                   // 48
int TxtByteClass(const char* s, int pos);                   // 70: 0 single, 1 lead, 2 trail
constexpr int TXT_SINGLE = 0, TXT_LEAD = 1, TXT_TRAIL = 2;
const char* TxtNext(const char* p);                          // AnsiNext
unsigned TxtCharCode(const char* s, int pos);               // 81: lead * 256 + trail
BOOL TxtIsIdentMb1(unsigned c);                              // 156: a double-byte letter's lead
BOOL TxtIsIdentMb2(unsigned c);                              // 157: single-byte kana

// Character tests (ANSI code page 1252 letters).
BOOL TxtIsSpace(int c);                                      // 78
BOOL TxtIsHexDigit(int c);                                   // 83
BOOL TxtIsAlpha(int c);
BOOL TxtIsAlnum(int c);
int TxtToUpperChar(int c);
int TxtToLowerChar(int c);

// Scanning.
const char* TxtSkipBlanks(const char* s);                    // 52: first non-blank
int TxtLength(const char* s);                                // 56: characters
int TxtByteLength(const char* s);                            // 66
const char* TxtFindChar(const char* s, unsigned code);       // 71: or null
const char* TxtFindAny(const char* s, const char* set);      // 82: or null
unsigned TxtLastChar(const char* s);                          // 80: 0 for empty
BOOL TxtBeginsWith(const char* s, const char* prefix);       // case-sensitive
BOOL TxtEquals(const char* a, const char* b);                 // 74: case-sensitive
// Position of the pattern in the text (0-based) or -1; letters compared
// without case; '%' stands for any run of characters, '_' for one.
int TxtScan(const char* s, const char* pattern);             // 64

// In place.
char* TxtTrimInPlace(char* s);                               // 86: leading and trailing blanks
char* TxtUpperInPlace(char* s);                              // 54
char* TxtLowerInPlace(char* s);                              // 55

// Substrings by characters (positions and counts in characters).
int TxtLeft(const char* s, int n, char* out, int size);                  // 58
int TxtRight(const char* s, int n, char* out, int size);                 // 63
int TxtMid(const char* s, int pos, int n, char* out, int size);          // 59
// Where characters [pos, pos + n) of s lie, cut to its end: the first
// byte, and their byte count in *bytes. Reads no byte past them.
const char* TxtMidSpan(const char* s, int pos, int n, int* bytes);
int TxtReplace(const char* s, int pos, int n, const char* with, char* out, int size);  // 62
int TxtProper(const char* s, char* out, int size);                       // 60
// Leading and trailing blanks removed, inner runs of blanks made one.
int TxtTrim(const char* s, char* out, int size);                         // 61
// By bytes; a double-byte character is never split (the cut moves left).
int TxtLeftB(const char* s, int n, char* out, int size);                 // 65
int TxtRightB(const char* s, int n, char* out, int size);                // 67
int TxtMidB(const char* s, int pos, int n, char* out, int size);         // 68
int TxtReplaceB(const char* s, int pos, int n, const char* with, char* out, int size);  // 72
// Full- and half-width forms: single-byte text has only one form.
int TxtFullWidth(const char* s, char* out, int size);                    // 88
int TxtHalfWidth(const char* s, char* out, int size);                    // 89

// Words and tokens.
// The first blank-delimited word after leading blanks.
int TxtNormalizeName(const char* s, char* out, int size);                // 73
// Skips characters of `skip`, then copies up to a character of `delims`
// (or the end) into out, at most max - 1 bytes; answers the bytes consumed
// from s (the skipped ones included, the delimiter not).
int TxtToken(const char* s, const char* skip, const char* delims, char* out, int max);  // 77
// Skips characters of `skip`; when `prefix` follows, copies the name after
// it up to a delimiter (at most max - 1 bytes) and answers the characters
// consumed; 0 when no prefixed name follows.
int TxtPrefixedName(const char* s, const char* skip, const char* delims, char prefix,
                    char* out, int max);                                   // 146
// The next ":name" bind reference of an SQL text at or after `from`,
// outside quoted literals and not a ":digit" position number: answers the
// offset of the colon and sets the name's offset and length; -1 when none.
int TxtNextBindName(const char* sql, int from, int* nameStart, int* nameLen);

// Paths and names.
const char* TxtFileNamePart(const char* path);               // 85: after the last \ / or :
BOOL TxtHasWildcards(const char* s);                         // 103: * or ?
BOOL TxtIsValidFileName(const char* name);                   // 84
// Whole-text match; '*' any run, '?' one character; letters without case.
BOOL TxtWildcardMatch(const char* pattern, const char* text);
