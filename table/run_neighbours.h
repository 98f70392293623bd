// What the table built-ins use of the format, edit, string and list
// built-ins.
#pragma once

#include "builtins/edit_builtins.h"  // TevEditCopyString
#include "builtins/fmt_builtins.h"   // TevFmtStrToField
#include "builtins/list_builtins.h"  // LibIsListWindow, TevListClear, TevListAdd
#include "builtins/str_convert.h"    // TevStrToNumber
