// The designer preferences of WIN.INI and the profile routines through
// which every part of the shell reads and writes the program's section.
#pragma once

#include "platform/kernel/wintypes.h"
#include "shell/prefs/pref_keys.h"

// The block of designer preferences: 848 bytes, zero-filled, allocated on
// first use and kept until the program ends.
constexpr DWORD kMaiPrefsSize = 848;
extern LPBYTE MaiPrefs;

// Reads every field of the block from WIN.INI. A non-null section that is
// not the program's (compared without case) reads nothing and answers
// FALSE, as does a block that cannot be had.
BOOL MaiPrefsLoad(LPCSTR section);
BOOL MaiPrefsAlloc();
// Frees the block (program end, tests).
void MaiPrefsFree();

// The integer fields of the block, and OutlineFont's point size; 0 without
// a block or for an id that names no integer field (which Set ignores).
int MaiPrefGetInt(UINT keyId);
void MaiPrefSetInt(UINT keyId, int value);
// The text fields: NewApp, the seven extensions, OutlineFont's face, the
// three enhancements, IncludePath, IncludeEditor. The buffer holds
// EdcPrefFieldSize(keyId) bytes (or `size`, when smaller); an empty text
// without a block; other ids copy nothing.
void MaiPrefGetString(UINT keyId, LPSTR out);
void MaiPrefGetString(UINT keyId, LPSTR out, int size);
int EdcPrefFieldSize(UINT keyId);

// The program's section name (the product name).
LPCSTR MaiPrefsSection();

// Profile routines on the program's section, by the string id of the key.
// defaultId 0 is an empty default. Answers the characters copied.
int EdcGetProfileString(UINT keyId, UINT defaultId, LPSTR out, int size);
// The profile conversion: leading digits (a '-' allowed), 0 for none,
// def for a missing key; a signed 16-bit result.
int EdcGetProfileInt(UINT keyId, int def);
// The SqlPassword key is refused any text but an empty one.
BOOL EdcWriteProfileString(UINT keyId, LPCSTR text);
BOOL EdcWriteProfileInt(UINT keyId, int value);

// A key of the table (literal keys included) read or written with the
// table's default; a key of another section uses that section.
int PrefReadString(const PrefKey& key, LPSTR out, int size);
int PrefReadInt(const PrefKey& key);
BOOL PrefWriteString(const PrefKey& key, LPCSTR text);
BOOL PrefWriteInt(const PrefKey& key, int value);

// Integer lists: runs of 1 to 4 digits, everything else skipped. The
// block comes from MemAllocFar and is the caller's to free; 0 and a
// count of 0 when the list is empty.
LPWORD EdcReadIntList(UINT keyId, WORD* count);
BOOL EdcWriteIntList(UINT keyId, const WORD* words, WORD count);
// The same on text, without WIN.INI.
LPWORD PrefParseIntList(LPCSTR text, WORD* count);
void PrefFormatIntList(const WORD* words, WORD count, LPSTR out);

// File dialog patterns: kinds 0 App, 1 Run, 2 Exe, 3 Icon, 4 Resource,
// 5 Apt, 6 Library. Writes "*." and the extension, or the extension alone
// when it has a '.'; out holds kFileFilterSize bytes. Unknown kinds give
// an empty text.
constexpr int kFileFilterSize = 8;
void EdcBuildFileFilter(int kind, LPSTR out);

// Splits "Face,12" into the face (at most faceSize - 1 characters) and
// the point size (0 when there is none).
void MaiParseFontSpec(LPCSTR text, LPSTR face, int faceSize, int* pointSize);
// SlowAnimateInterval: decimal seconds to milliseconds; 1000 for a text
// that is no such number or whose milliseconds do not fit a signed
// 16-bit word or are negative.
int MaiParseSeconds(LPCSTR text);
