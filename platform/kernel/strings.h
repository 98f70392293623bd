// Strings and characters of the 8-bit ANSI character set (code page 1252):
// copying, comparing, case mapping, ANSI/OEM conversion and wsprintf.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstdarg>
#include <cstddef>

int lstrlen(LPCSTR s);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
// Copies at most max - 1 characters and always terminates (max > 0).
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int max);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
// Both compare by the ANSI collation: letters in alphabetical order with
// accented forms next to their base letter; lstrcmp puts lower case before
// upper case only where the strings differ in nothing else. Answers -1, 0, 1.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

// A pointer whose value is below 0x10000 carries one character in its low
// byte: the converted character comes back the same way.
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
UINT AnsiUpperBuff(LPSTR s, UINT len);
UINT AnsiLowerBuff(LPSTR s, UINT len);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);

// ANSI (1252) <-> OEM (437). Characters without a match become their
// unaccented letter, a line-drawing look-alike, or '_'. Source and
// destination may be the same buffer.
void AnsiToOem(LPCSTR src, LPSTR dst);
void OemToAnsi(LPCSTR src, LPSTR dst);
void AnsiToOemBuff(LPCSTR src, LPSTR dst, UINT len);
void OemToAnsiBuff(LPCSTR src, LPSTR dst, UINT len);

BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

// Formats into dst, writing at most 1024 bytes with the terminating zero.
// Integer arguments are passed as int-sized values (int, UINT, WORD, LONG,
// DWORD); %d %i %u %x %X %c take their low 16 bits, as the 16-bit system
// did, the 'l' forms all 32 bits. %s takes a native char pointer; the F and
// N size prefixes are accepted and mean nothing here.
int wsprintf(LPSTR dst, LPCSTR fmt, ...);
int wvsprintf(LPSTR dst, LPCSTR fmt, va_list args);

namespace tarn {

constexpr size_t kWsprintfLimit = 1024;

// The same formatting bounded by the caller's buffer size (zero-terminated
// when size > 0). Answers the characters written, without the zero.
int wsprintfn(char* dst, size_t size, const char* fmt, ...);
int wvsprintfn(char* dst, size_t size, const char* fmt, va_list args);

unsigned char AnsiUpperChar(unsigned char c);
unsigned char AnsiLowerChar(unsigned char c);
// Case-insensitive equality by AnsiUpper, as keys and names compare.
bool AnsiEqualNoCase(const char* a, const char* b);

}  // namespace tarn
