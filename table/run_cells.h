// Cells of a table's context row by column control id (0x8000 + index),
// as the opcode handlers' field texts reach a table's columns: through the
// table's messages alone, so that any layer may use them.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/user/user.h"
#include "windows/tbl_messages.h"

inline bool LibTblIsColumnId(HWND table, WORD id) { return id >= TBL_ColumnId && table && IsWindow(table); }

inline LONG LibTblGetCellText(HWND table, WORD id, LPSTR buffer, LONG max) {
  if (!buffer || max <= 0) return 0;
  buffer[0] = 0;
  if (!LibTblIsColumnId(table, id)) return 0;
  TblCellBuffer rec{0, static_cast<WORD>(id - TBL_ColumnId), buffer, static_cast<WORD>(std::min<LONG>(max, 0xFFFF))};
  SendMessage(table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&rec));
  buffer[max - 1] = 0;
  return static_cast<LONG>(std::strlen(buffer));
}

inline LONG LibTblGetCellTextLength(HWND table, WORD id) {
  if (!LibTblIsColumnId(table, id)) return 0;
  LONG n = static_cast<LONG>(SendMessage(table, TBL_GetCellTextLength, static_cast<WPARAM>(id - TBL_ColumnId), 0));
  return n < 0 ? 0 : n;
}

inline BOOL LibTblSetCellText(HWND table, WORD id, LPCSTR text) {
  if (!LibTblIsColumnId(table, id)) return FALSE;
  return SendMessage(table, TBL_SetCellText, static_cast<WPARAM>(id - TBL_ColumnId),
                     reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}
