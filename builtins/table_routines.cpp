/*
 * Fills a table of function pointers with string, edit, format and window built-ins and installs
 * it, so that table code can call them through it.
 */
#include "builtins/table_routines.h"

#include "builtins/edit_builtins.h"
#include "builtins/fmt_builtins.h"
#include "builtins/str_convert.h"
#include "builtins/string_buffers.h"
#include "builtins/window_control.h"
#include "table/builtin_routines.h"

void LibInstallTableRoutines() {
  TblBuiltinRoutines r{};
  r.strSetText = LibStrSetText;
  r.editCopyString = TevEditCopyString;
  r.fmtStrToField = TevFmtStrToField;
  r.invalidateWindow = TevInvalidateWindow;
  r.strToNumber = TevStrToNumber;
  TblInstallBuiltinRoutines(&r);
}
