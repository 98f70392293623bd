// A whole row's cell texts at once, as a fill writes each fetched row: the
// instance found once, the row's new data built beside it and the block
// grown once, one view command for the row. The cells end as writing each
// text on its own would leave them (a cell never shrinks).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "table/table_window.h"
#include "table/tbl_internal.h"
#include "table/tbl_messages.h"

namespace {

// With an editor open on the row the editor takes its cell's text: the
// cells go one by one, as messages.
bool NeedsSingleCells(TblInstance* inst) { return inst->editor && inst->focusRow == inst->contextRow; }

// A hook that sees the table's messages first is offered each cell's text
// as the message would offer it, to the table and then to the column; a
// cell it finishes is not written here.
bool FinishedByHook(HWND table, TblPreHook pre, int index, LPCSTR text) {
  LRESULT answer = 0;
  auto lp = reinterpret_cast<LPARAM>(text);
  if (pre(&answer, table, TBL_SetCellText, static_cast<WPARAM>(index), lp)) return true;
  if (!IsWindow(table)) return true;
  HWND column = GetDlgItem(table, TBL_ColumnId + index);
  return column && pre(&answer, column, TBL_SetCellText, static_cast<WPARAM>(TBL_ColumnId + index), lp);
}

// One cell's new bytes: its header as it was with the new length, the text
// with its zero, and what lay beyond the text before.
void AppendCell(std::vector<BYTE>& out, const TblParsedCell& c, BYTE* cell, LPCSTR text, WORD columnFlags) {
  UINT n = static_cast<UINT>(std::strlen(text));
  UINT length = n ? std::max<UINT>(c.length, n + 1) : c.length;
  size_t at = out.size();
  out.insert(out.end(), cell, c.data);
  tarn::put16(out.data() + at + c.headerSize - 2,
              static_cast<WORD>((length & 0x7FFF) | (c.changed ? 0x8000 : 0)));
  size_t data = out.size();
  out.resize(data + length);
  BYTE* to = out.data() + data;
  if (c.length) std::memcpy(to, c.data, c.length);
  if (n) {
    std::memcpy(to, text, n + 1);
    if (columnFlags & COL_UpperCase) AnsiUpperBuff(reinterpret_cast<LPSTR>(to), n);
    if (columnFlags & COL_LowerCase) AnsiLowerBuff(reinterpret_cast<LPSTR>(to), n);
  } else if (length) {
    to[0] = 0;
  }
}

}  // namespace

BOOL TblSetRowTexts(HWND table, const LPCSTR* texts, int count) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || !inst->rows() || count < 0) return FALSE;
  count = std::min<int>(count, inst->columnCount);
  if (NeedsSingleCells(inst)) {
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i)
      if (!SendMessage(table, TBL_SetCellText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(texts[i] ? texts[i] : "")))
        ok = FALSE;
    return ok;
  }
  bool finished[256] = {};
  if (count > static_cast<int>(sizeof finished)) count = static_cast<int>(sizeof finished);
  if (auto pre = inst->hook<TblPreHook>(inst->live() ? TBL_HookPreLive : TBL_HookPreNotLive)) {
    for (int i = 0; i < count; ++i) finished[i] = FinishedByHook(table, pre, i, texts[i] ? texts[i] : "");
    if (!IsWindow(table) || !(inst = TblGetInstance(table)) || !inst->rows()) return FALSE;
    count = std::min<int>(count, inst->columnCount);
  }
  RowSet* rs = inst->rows();
  short index = inst->contextRow;
  // The row's bytes are built in a buffer kept from row to row; a call made
  // while it is in use (from a notification on the way) builds its own.
  static std::vector<BYTE> kept;
  static bool keptInUse = false;
  std::vector<BYTE> own;
  std::vector<BYTE>& built = keptInUse ? own : kept;
  struct InUse {
    bool& flag;
    bool was;
    ~InUse() { flag = was; }
  } inUse{keptInUse, keptInUse};
  keptInUse = true;
  built.clear();
  BYTE* data = nullptr;
  if (!RowSetLockData(rs, index, &data)) return FALSE;
  UINT room = RowSetDataSize(rs, index);
  built.reserve(room + 64);
  BYTE* at = data;
  for (int i = 0; i < inst->columnCount; ++i) {
    TblParsedCell c;
    TblParseCell(at, &c);
    BYTE* next = c.data + c.length;
    if (i < count && !finished[i])
      AppendCell(built, c, at, texts[i] ? texts[i] : "", LOWORD(inst->column(TBL_ColumnId + i).flags));
    else
      built.insert(built.end(), at, next);
    at = next;
  }
  UINT size = static_cast<UINT>(built.size());
  if (size > room) {
    // Unlocked while the block may move.
    RowSetUnlockData(rs, index);
    if (!RowSetResizeData(rs, index, size) || !RowSetLockData(rs, index, &data)) return FALSE;
  }
  std::memcpy(data, built.data(), size);
  RowSetUnlockData(rs, index);
  if (count) TblViewCommand(table, TVC_RowCells, TBL_ColumnId, static_cast<WORD>(count));
  return TRUE;
}
