// A whole row's cell texts at once, as a fill writes each fetched row: the
// instance found once, the row's new data built beside it and the block
// grown once, one view command for the row. The cells end as writing each
// text on its own would leave them (a cell never shrinks).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "table/table_window.h"
#include "table/tbl_hook_passes.h"
#include "table/tbl_internal.h"
#include "windows/tbl_messages.h"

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
  HWND column = TblFillColumnWindow(table, static_cast<WORD>(index));
  return column && pre(&answer, column, TBL_SetCellText, static_cast<WPARAM>(TBL_ColumnId + index), lp);
}

// One cell of the row as it is to be: parsed as it was, and for a cell
// that takes a text, the text and the data length it then has (a cell
// never shrinks). A cell the block did not wholly hold keeps what it held
// and gets a length word that says so.
struct CellPlan {
  TblParsedCell c;
  BYTE* at;
  UINT header;  // the header's bytes as written
  LPCSTR text;  // null: the cell stays as it was
  UINT n;
  UINT length;
  WORD columnFlags;
};

UINT PlannedSize(const CellPlan& p) { return p.header + (p.text ? p.length : p.c.length); }

// A cell's new bytes: its header as it was with the new length, the text
// with its zero, and what lay beyond the text before.
BYTE* WriteCell(BYTE* out, const CellPlan& p) {
  const TblParsedCell& c = p.c;
  UINT length = p.text ? p.length : c.length;
  if (c.whole) {
    std::memcpy(out, p.at, p.header);
    tarn::put16(out + p.header - 2, static_cast<WORD>((length & 0x7FFF) | (c.changed ? 0x8000 : 0)));
  } else {
    TblParsedCell h = c;
    h.length = length;
    TblWriteCellHeader(out, h);
  }
  BYTE* to = out + p.header;
  if (c.length) std::memcpy(to, c.data, c.length);
  if (!p.text) return to + length;
  if (p.n) {
    std::memcpy(to, p.text, p.n);
    to[p.n] = 0;
    if (p.columnFlags & COL_UpperCase) AnsiUpperBuff(reinterpret_cast<LPSTR>(to), p.n);
    if (p.columnFlags & COL_LowerCase) AnsiLowerBuff(reinterpret_cast<LPSTR>(to), p.n);
  } else if (length) {
    to[0] = 0;
  }
  return to + length;
}

bool AllZero(const BYTE* at, UINT n) {
  for (; n >= 8; at += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    if (w) return false;
  }
  for (; n; ++at, --n)
    if (*at) return false;
  return true;
}

// A block of zeros (a row just fetched) holds an empty length word for
// each cell: the row's bytes are then each cell's length word and text in
// turn, written straight into the block once it is large enough.
BOOL WriteFreshRow(HWND table, TblInstance* inst, RowSet* rs, short index, const LPCSTR* texts, const bool* finished,
                   int count, BYTE* data, UINT room) {
  int columns = inst->columnCount;
  UINT lengths[256];
  WORD flags[256];
  UINT size = 2u * static_cast<UINT>(columns);
  for (int i = 0; i < count; ++i) {
    lengths[i] = 0;
    if (finished[i]) continue;
    lengths[i] = TblCellTextLength(texts[i] ? texts[i] : "");
    flags[i] = LOWORD(inst->column(TBL_ColumnId + i).flags);
    if (lengths[i]) size += lengths[i] + 1;
  }
  if (size > room && (!RowSetResizeData(rs, index, RowSetGrownSize(size)) || !RowSetPeekData(rs, index, &data, &room)))
    return FALSE;
  if (size > room) return FALSE;
  BYTE* out = data;
  for (int i = 0; i < columns; ++i) {
    UINT n = i < count ? lengths[i] : 0;
    tarn::put16(out, static_cast<WORD>(n ? n + 1 : 0));
    out += 2;
    if (!n) continue;
    std::memcpy(out, texts[i], n);
    out[n] = 0;
    if (flags[i] & COL_UpperCase) AnsiUpperBuff(reinterpret_cast<LPSTR>(out), n);
    if (flags[i] & COL_LowerCase) AnsiLowerBuff(reinterpret_cast<LPSTR>(out), n);
    out += n + 1;
  }
  if (count) TblViewCommand(table, TVC_RowCells, TBL_ColumnId, static_cast<WORD>(count));
  return TRUE;
}

// The buffers a row is built in, kept from row to row.
struct RowBuild {
  std::vector<CellPlan> plans;
  std::vector<BYTE> bytes;
};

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
  bool finished[256];
  if (count > static_cast<int>(sizeof finished)) count = static_cast<int>(sizeof finished);
  std::fill_n(finished, count, false);
  if (auto pre = inst->hook<TblPreHook>(inst->live() ? TBL_HookPreLive : TBL_HookPreNotLive)) {
    // A fill offers only the cells its hook does not leave alone.
    BOOL called = FALSE;
    if (!TblFillRowPasses(table, pre, count, &called)) {
      for (int i = 0; i < count; ++i) {
        if (TblFillCellPasses(table, pre, i, &called)) continue;
        called = TRUE;
        finished[i] = FinishedByHook(table, pre, i, texts[i] ? texts[i] : "");
      }
    }
    if (called) {
      if (!IsWindow(table) || !(inst = TblGetInstance(table)) || !inst->rows()) return FALSE;
      count = std::min<int>(count, inst->columnCount);
    }
  }
  RowSet* rs = inst->rows();
  short index = inst->contextRow;
  BYTE* data = nullptr;
  UINT room = 0;
  if (!RowSetPeekData(rs, index, &data, &room)) return FALSE;
  if (AllZero(data, room)) return WriteFreshRow(table, inst, rs, index, texts, finished, count, data, room);
  // The row's bytes are built in buffers kept from row to row; a call made
  // while they are in use (from a notification on the way) builds its own.
  static RowBuild kept;
  static bool keptInUse = false;
  RowBuild own;
  RowBuild& build = keptInUse ? own : kept;
  struct InUse {
    bool& flag;
    bool was;
    ~InUse() { flag = was; }
  } inUse{keptInUse, keptInUse};
  keptInUse = true;
  // The cells as they are to be, then the row's new bytes at once.
  build.plans.resize(inst->columnCount);
  UINT size = 0;
  BYTE* at = data;
  BYTE* end = data + room;
  for (int i = 0; i < inst->columnCount; ++i) {
    CellPlan& p = build.plans[static_cast<size_t>(i)];
    TblParseCell(at, end, &p.c);
    p.at = at;
    p.header = p.c.whole ? p.c.headerSize : p.c.hasColor ? 8 : 2;
    p.text = nullptr;
    if (i < count && !finished[i]) {
      p.text = texts[i] ? texts[i] : "";
      p.n = TblCellTextLength(p.text);
      p.length = p.n ? std::max<UINT>(p.c.length, p.n + 1) : p.c.length;
      p.columnFlags = LOWORD(inst->column(TBL_ColumnId + i).flags);
    }
    size += PlannedSize(p);
    at = p.c.whole ? p.c.data + p.c.length : end;
  }
  if (build.bytes.size() < size) build.bytes.resize(size);
  BYTE* out = build.bytes.data();
  for (const CellPlan& p : build.plans) out = WriteCell(out, p);
  if (size > room && (!RowSetResizeData(rs, index, RowSetGrownSize(size)) || !RowSetPeekData(rs, index, &data, &room)))
    return FALSE;
  if (size > room) return FALSE;
  std::memcpy(data, build.bytes.data(), size);
  if (count) TblViewCommand(table, TVC_RowCells, TBL_ColumnId, static_cast<WORD>(count));
  return TRUE;
}
