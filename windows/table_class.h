// The table window's classes as the window layer tells them: their names
// and the tag each class keeps in its first class long.
#pragma once

#include "platform/user/user.h"

constexpr const char* TBL_TableClass = "Tarn:Table";
constexpr const char* TBL_ChildTableClass = "Tarn:ChildTable";
constexpr DWORD kTblTagTable = 0x5441'4C57;   // "WLAT" in memory
constexpr DWORD kTblTagColumn = 0x434F'4C57;  // "WLOC" in memory

// 1 a table window, 2 a table column, 0 any other window.
int TblGetClassKind(HWND window);
