// Rows as text on the clipboard: cells separated by tabs, rows ended by
// CR LF.
#include <cstring>
#include <string>

#include "engine/tools_library.h"
#include "platform/user/clipboard.h"
#include "table/run_builtins.h"
#include "table/builtin_routines.h"
#include "windows/tbl_messages.h"

namespace {

constexpr DWORD kClipLimit = 0xFFFF;
constexpr int kCellBytes = 512;

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

HWND ColumnAt(HWND table, int position) {
  LONG index = static_cast<short>(static_cast<WORD>(Send(table, TBL_GetColumnOrder, static_cast<WPARAM>(position))));
  if (index < 0) return 0;
  return static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(index)));
}

// Reads one field of the clipboard text: ends at a tab, CR (LF after it
// skipped), LF or the end; *lineEnd tells whether the line ended too. A
// field keeps at most size - 1 bytes; the character that does not fit is
// passed over and ends the field, the rest becoming the next field.
const char* LibClipReadField(const char* p, char* out, int size, bool* lineEnd, bool* textEnd) {
  int room = size;
  int n = 0;
  *lineEnd = *textEnd = false;
  const bool multi = Tools().isMultiByte && Tools().isMultiByte();
  for (;;) {
    char c = *p;
    if (c == 0) {
      *lineEnd = *textEnd = true;
      break;
    }
    if (c == '\t') {
      ++p;
      break;
    }
    if (c == '\r' || c == '\n') {
      ++p;
      if (c == '\r' && *p == '\n') ++p;
      *lineEnd = true;
      if (*p == 0) *textEnd = true;
      break;
    }
    int width = (multi && Tools().isLeadAt(p, 0) && p[1]) ? 2 : 1;
    if (room - width < 1) {
      p += width;
      break;
    }
    for (int i = 0; i < width; ++i) out[n++] = p[i];
    room -= width;
    p += width;
  }
  out[n] = 0;
  return p;
}

const char* LibClipSkipLine(const char* p, bool* textEnd) {
  while (*p && *p != '\r' && *p != '\n') ++p;
  if (*p == '\r') ++p;
  if (*p == '\n') ++p;
  *textEnd = *p == 0;
  return p;
}

}  // namespace

BOOL TevTblCopyRows(HWND table, LONG on, LONG off) {
  if (!LibIsTableLike(table)) return FALSE;
  std::string text;
  text.reserve(4096);
  DWORD counted = 0;
  bool anyColumn = false;
  LONG row = kLangMinRow;
  while (counted < kClipLimit && TevTblFindNextRow(table, &row, on, off)) {
    if (TevTblFetchRow(table, row) != TBL_RowFetched) continue;
    auto append = [&](const char* piece, DWORD length) {
      counted += length;
      if (counted < kClipLimit) text.append(piece, length);
    };
    for (int position = 0;; ++position) {
      HWND column = ColumnAt(table, position);
      if (!column) break;
      if (!Send(column, TBL_QueryColumnFlags, 0, COL_Visible)) continue;
      char cell[kCellBytes] = {};
      WORD index = static_cast<WORD>(GetDlgCtrlID(column) - TBL_ColumnId);
      TblCellBuffer rec{0, index, cell, sizeof cell};
      Send(table, TBL_GetCellText, 0, reinterpret_cast<LPARAM>(&rec));
      if (position != 0) append("\t", 1);
      append(cell, static_cast<DWORD>(std::strlen(cell)));
      anyColumn = true;
    }
    append("\r\n", 2);
  }
  if (!anyColumn) return FALSE;
  return TblBuiltins().editCopyString(text.c_str());
}

BOOL TevTblPasteRows(HWND table) {
  if (!LibIsTableLike(table)) return FALSE;
  LONG count = static_cast<LONG>(Send(table, TBL_GetColumnCount));
  for (LONG i = 0; i < count; ++i) {
    HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, static_cast<WPARAM>(i)));
    if (!column || !Send(column, TBL_QueryColumnFlags, 0, COL_Editable)) return FALSE;
  }
  std::string clip;
  if (!tarn::user::clipboard_text(clip)) return FALSE;
  BOOL result = FALSE;
  const char* p = clip.c_str();
  bool textEnd = *p == 0;
  while (!textEnd) {
    LONG row = TevTblInsertRow(table, kLangMaxRow);
    if (row == kLangTblError) break;
    if (!TevTblSetContext(table, row)) break;
    bool lineEnd = false;
    for (int position = 0; !lineEnd && !textEnd; ++position) {
      HWND column = ColumnAt(table, position);
      if (!column) {
        // More fields than columns: the rest of the line goes.
        p = LibClipSkipLine(p, &textEnd);
        break;
      }
      char field[kCellBytes];
      p = LibClipReadField(p, field, sizeof field, &lineEnd, &textEnd);
      if (TblBuiltins().fmtStrToField(column, field, TRUE)) result = TRUE;
    }
  }
  return result;
}
