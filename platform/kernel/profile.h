// WIN.INI and private profile files. A file name without a folder lives in
// the Windows directory (windows_dir.h); other names are paths. Sections
// and keys compare without case; lines the functions do not touch (comments,
// unknown lines, other sections) are kept as they were. A write goes to a
// temporary file in the same folder, is synced, then renamed over the old
// file, so a crash leaves either the old or the new file whole.
#pragma once

#include "platform/kernel/wintypes.h"

#include <functional>
#include <string>

// A null section lists the section names, a null key the keys of a
// section: each name zero-terminated, the list ending with a second zero.
// A value in matching quotes loses them. Answers the characters copied
// without the final zero; size - 1 for a cut value, size - 2 for a cut list.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size, LPCSTR file);
// The leading decimal digits of the value (a '-' allowed), 0 when there are
// none, def when the key is missing. The result is 16 bits.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
// A null value deletes the key, a null key the whole section. A key, value
// or section name that would break the file's lines (line breaks, '=' in a
// key or ';' or '[' at its start, ']' in a section name) is refused.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace tarn {

// Called with the temporary file's path after it was written and synced,
// before the rename; answering false stops the write there as a crash
// would (the write answers FALSE). Tests install it; an empty function
// removes it.
void SetProfileBeforeRenameHook(std::function<bool(const std::string&)> hook);

// The native path of a profile file name, as the functions above use it.
std::string ProfilePath(const char* file);

}  // namespace tarn
