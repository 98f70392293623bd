// Cell text on a row's data: reading, writing (a cell never shrinks),
// long data, changed marks and the cells' own text colours.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "table/tbl_internal.h"

namespace {
// Reads and edits the packed cells of a row, which lie one after another in a single data block. A
// cell is an optional colour prefix, a length word and its data, so a column is found by walking
// over the cells before it. RowLock holds the block while TblParseCell splits a cell into its
// parts. Growing a cell releases the lock, opens space and locks again, which voids earlier
// pointers. Calls without a row argument work on the context row, and OnRow switches that row for
// the length of one call.
constexpr WORD kColorTag = 0x7F01;
// The length word's low 15 bits hold the byte count and its top bit the changed mark: a changed
// cell of 3 bytes has 0x8003.
constexpr WORD kLengthMask = 0x7FFF;
constexpr WORD kChanged = 0x8000;

bool Editing(TblInstance* inst, WORD column) {
  return inst->editor && inst->focusColumn == column && inst->focusRow == inst->contextRow;
}

// Locks a row's data for a scope; end is where its block ends.
struct RowLock {
  RowSet* rs;
  short index;
  BYTE* data = nullptr;
  BYTE* end = nullptr;
  RowLock(RowSet* r, short i) : rs(r), index(i) { lock(); }
  ~RowLock() { release(); }
  void lock() {
    // data stays null without a row set or when the lock fails, so users of a RowLock must test it
    // before touching a cell.
    if (rs && RowSetLockData(rs, index, &data)) end = data + RowSetDataSize(rs, index);
  }
  void release() {
    // Release may come early: with data null, the destructor's second call does nothing.
    if (data) RowSetUnlockData(rs, index);
    data = end = nullptr;
  }
  BYTE* cell(int columnIndex) const { return TblCellData(data, end, columnIndex); }
  void parse(BYTE* at, TblParsedCell* c) const { TblParseCell(at, end, c); }
  // The row's cells all lie within its block.
  bool holds(int columnCount) const {
    return TblRowDataLength(data, end, columnCount) <= static_cast<UINT>(end - data);
  }
};
}  // namespace

void TblParseCell(BYTE* cell, const BYTE* end, TblParsedCell* out) {
  *out = TblParsedCell{};
  BYTE* at = cell;
  auto left = [&] { return end > at ? static_cast<UINT>(end - at) : 0u; };
  while (left() >= 2) {
    WORD w = tarn::get16(at);
    // A tag with fewer than 6 bytes left is not taken as a colour; the loop ends and the word is
    // read as a length.
    if (w == kColorTag && left() >= 6) {
      out->hasColor = TRUE;
      out->color = tarn::get32(at + 2);
      at += 6;
    } else if (w > kColorTag && w <= 0x7FFF) {
      at += 2;  // a word the table never writes: skipped
    } else {
      break;
    }
  }
  out->headerSize = static_cast<UINT>(at - cell) + 2;
  if (left() < 2) {
    out->data = at + left();
    return;  // the length word lies past the block: an empty cell
  }
  WORD len = tarn::get16(at);
  out->data = at + 2;
  out->changed = (len & kChanged) != 0;
  UINT room = left() - 2;
  // The length is cut to what the block holds: a length word of 10 with 4 bytes left gives length
  // 4 and whole false.
  out->length = std::min<UINT>(len & kLengthMask, room);
  out->whole = (len & kLengthMask) <= room;
}

// Rewrites the header in place, 8 bytes with a colour and 2 without. Nothing is moved, so the room
// for a new colour must be open beforehand.
void TblWriteCellHeader(BYTE* cell, const TblParsedCell& parsed) {
  BYTE* at = cell;
  if (parsed.hasColor) {
    tarn::put16(at, kColorTag);
    tarn::put32(at + 2, parsed.color);
    at += 6;
  }
  tarn::put16(at, static_cast<WORD>((parsed.length & kLengthMask) | (parsed.changed ? kChanged : 0)));
}

// Offsets, not pointers, run past the block: a cell past it still counts
// its length word, so a walk's end beyond the block's size says that the
// block is shorter than its cells.
namespace {
// A 4-byte block holding one cell with 2 data bytes, walked for 3 columns, gives offsets 4, 6 and
// 8; 8 exceeds 4, so RowLock::holds answers false.
UINT CellOffset(BYTE* row, const BYTE* end, int columnIndex) {
  UINT size = static_cast<UINT>(end - row), at = 0;
  for (int i = 0; i < columnIndex; ++i) {
    if (at >= size) {
      at += 2;
      continue;
    }
    TblParsedCell c;
    TblParseCell(row + at, end, &c);
    at = c.whole ? static_cast<UINT>(c.data - row) + c.length : size + 2;
  }
  return at;
}
}  // namespace

BYTE* TblCellData(BYTE* row, const BYTE* end, int columnIndex) {
  UINT at = CellOffset(row, end, columnIndex);
  UINT size = static_cast<UINT>(end - row);
  // A column past the block lands on its end, where TblParseCell finds an empty cell.
  return row + std::min(at, size);
}

UINT TblRowDataLength(BYTE* row, const BYTE* end, int columnCount) { return CellOffset(row, end, columnCount); }

int TblGetCellText(HWND table, WORD column, LPSTR buffer, int size) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  TblInstance* inst = TblGetInstance(table);
  if (!col || !inst->rows()) return 0;
  // While the cell is being edited its current text is in the editor, not in the row's data.
  if (col->dataType == COL_DataText && Editing(inst, column)) {
    if (size == 0) return static_cast<int>(SendMessage(inst->editor, WM_GETTEXTLENGTH, 0, 0));
    return static_cast<int>(SendMessage(inst->editor, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
  }
  RowLock lock(inst->rows(), inst->contextRow);
  if (!lock.data) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  TblParsedCell c;
  lock.parse(lock.cell(column - TBL_ColumnId), &c);
  // Text ends at the first zero, not at the cell's length: "HI" written over "HELLO" leaves 6
  // bytes in the cell but reads as 2 letters.
  int n = 0;
  while (n < static_cast<int>(c.length) && c.data[n]) ++n;
  if (size <= 0 || !buffer) return n;
  // The closing zero takes one byte of size: "HELLO" into 4 bytes gives "HEL" and the answer 3.
  n = std::min(n, size - 1);
  std::memcpy(buffer, c.data, static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

BOOL TblWriteCellBytes(HWND, TblInstance* inst, WORD column, UINT offset, const BYTE* source, UINT count) {
  RowSet* rs = inst->rows();
  short index = inst->contextRow;
  int ci = column - TBL_ColumnId;
  // Longer data could not be read back: its length word would read as a prefix.
  if (offset + count > TBL_MaxCellData) return FALSE;
  UINT cellOffset, length, total;
  {
    RowLock lock(rs, index);
    if (!lock.data || !lock.holds(inst->columnCount)) return FALSE;
    BYTE* cell = lock.cell(ci);
    TblParsedCell c;
    lock.parse(cell, &c);
    cellOffset = static_cast<UINT>(cell - lock.data);
    length = c.length;
    total = TblRowDataLength(lock.data, lock.end, inst->columnCount);
    if (length < offset + count) {
      // Writing 6 bytes at offset 0 over a cell of 3 opens a gap of 3 behind its data, ahead of
      // the next cell.
      UINT gap = offset + count - length;
      UINT end = cellOffset + c.headerSize + length;
      // Unlock before the block may move.
      lock.release();
      if (!RowSetInsertCellSpace(rs, index, end, gap, total + gap)) return FALSE;
      lock.lock();
      if (!lock.data || static_cast<UINT>(lock.end - lock.data) < total + gap) return FALSE;
      // The block may have moved, so the cell is found again by its offset. Its header still has
      // the old length; parsing it first keeps the colour and the changed mark.
      cell = lock.data + cellOffset;
      lock.parse(cell, &c);
      c.length = offset + count;
      TblWriteCellHeader(cell, c);
      length = c.length;
    }
    lock.parse(cell, &c);
    // A count of 0 ends the text with a zero at offset, and the cell keeps its length. An offset
    // equal to the length zeroes the last byte instead.
    if (count)
      std::memcpy(c.data + offset, source, count);
    else if (c.length)
      c.data[offset < c.length ? offset : c.length - 1] = 0;
  }
  return TRUE;
}

BOOL TblSetCellText(HWND table, WORD column, LPARAM lp) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  TblInstance* inst = TblGetInstance(table);
  if (!col || !inst->rows()) return FALSE;
  auto* text = reinterpret_cast<LPCSTR>(lp);
  if ((col->dataType == COL_DataText || col->dataType == COL_DataPainted) && Editing(inst, column) &&
      (text || col->dataType != COL_DataLong)) {
    // An edited cell takes the text in its editor, selected from the start; the row's data is not
    // written here.
    SendMessage(inst->editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    SendMessage(inst->editor, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    inst->flags3 |= TBF3_TextSetWhileEditing;
    return TRUE;
  }
  // In a long column these two values are codes, not addresses, so they must be caught before lp
  // is read as text.
  if (col->dataType == COL_DataLong && (lp == 10002 || lp == 10003)) {
    BYTE marker[2] = {static_cast<BYTE>(lp == 10002 ? 0x12 : 0x13), 0};
    if (!TblWriteCellBytes(table, inst, column, 0, marker, 2)) return FALSE;
  } else {
    if (!text) text = "";
    UINT n = TblCellTextLength(text);
    if (n) {
      // The case is changed in a copy, since the caller's text is const; with both flags set lower
      // case wins, as it runs last.
      std::vector<char> copy(text, text + n);
      copy.push_back(0);
      WORD low = LOWORD(col->flags);
      if (low & COL_UpperCase) AnsiUpperBuff(copy.data(), n);
      if (low & COL_LowerCase) AnsiLowerBuff(copy.data(), n);
      if (!TblWriteCellBytes(table, inst, column, 0, reinterpret_cast<const BYTE*>(copy.data()), n + 1)) return FALSE;
    } else if (!TblWriteCellBytes(table, inst, column, 0, nullptr, 0)) {
      return FALSE;
    }
  }
  TblViewCommand(table, TVC_CellText, column);
  return TRUE;
}

namespace {
// Runs an operation on a row (fetched first), the context row restored.
template <class F>
int OnRow(HWND table, short row, bool fetch, F f) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst->rows()) return 0;
  short saved = inst->contextRow;
  int result = 0;
  if (fetch ? TblFetchRow(table, row) == TBL_RowFetched : TblSetContextRow(table, row)) result = f();
  // The instance is looked up again, because the fetch or f may have made the pointer stale. The
  // context row is put back even when the row could not be reached.
  if ((inst = TblGetInstance(table))) inst->contextRow = saved;
  return result;
}
}  // namespace

// An answer of 0 is either an empty text or a row that could not be fetched; in the second case
// the buffer is not written.
int TblGetRowCellText(HWND table, short row, WORD column, LPSTR buffer, int size) {
  return OnRow(table, row, true, [&] { return TblGetCellText(table, column, buffer, size); });
}

int TblRowCellTextLength(HWND table, short row, WORD column) {
  return OnRow(table, row, true, [&] { return TblGetCellText(table, column, nullptr, 0); });
}

BOOL TblSetLongData(HWND table, WORD column, const BYTE* data, WORD length) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  TblInstance* inst = TblGetInstance(table);
  if (!col || !inst->rows()) return FALSE;
  // Data starts at byte 4, behind the length kept in bytes 2 and 3, so a maxLength of 100 takes at
  // most 96 bytes.
  length = static_cast<WORD>(std::min<int>(length, std::max(col->maxLength - 4, 0)));
  // The data goes in before its length, so a failure here leaves the old length standing.
  if (length && !TblWriteCellBytes(table, inst, column, 4, data, length)) return FALSE;
  BYTE word[2];
  tarn::put16(word, length);
  return TblWriteCellBytes(table, TblGetInstance(table), column, 2, word, 2);
}

int TblGetLongData(HWND table, WORD column, BYTE* buffer, int size) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  TblInstance* inst = TblGetInstance(table);
  if (!col || col->dataType != COL_DataLong || !inst->rows()) return 0;
  RowLock lock(inst->rows(), inst->contextRow);
  if (!lock.data) return 0;
  TblParsedCell c;
  lock.parse(lock.cell(column - TBL_ColumnId), &c);
  // A cell that holds just a two-byte marker from TblSetCellText ends here, as it has no data
  // length.
  if (c.length < 4) return 0;
  int length = std::min<int>(tarn::get16(c.data + 2), static_cast<int>(c.length) - 4);
  if (size <= 0 || !buffer) return length;
  int n = std::min(length, size);
  std::memcpy(buffer, c.data + 4, static_cast<size_t>(n));
  return n;
}

int TblGetRowLongData(HWND table, short row, WORD column, BYTE* buffer, int size, BOOL fetch) {
  return OnRow(table, row, fetch, [&] { return TblGetLongData(table, column, buffer, size); });
}

// Here index is a place in the row set, not a row number. Nothing is fetched, and a row without
// data answers FALSE.
BOOL TblGetCellChanged(HWND table, short index, WORD column) {
  TblInstance* inst = TblGetInstance(table);
  if (!TblGetColumnRecord(table, &column) || !inst->rows()) return FALSE;
  RowLock lock(inst->rows(), index);
  if (!lock.data) return FALSE;
  TblParsedCell c;
  lock.parse(lock.cell(column - TBL_ColumnId), &c);
  return c.changed;
}

BOOL TblSetCellChanged(HWND table, short index, WORD column, BOOL value) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs || (column != 0xFFFF && !TblGetColumnRecord(table, &column))) return FALSE;
  WORD flags = 0;
  RowSetGetFlags(rs, index, &flags);
  // A row that cannot be fetched has no marks to clear, so clearing succeeds and setting fails.
  if (!(flags & ROW_Fetched) && TblFetchRow(table, RowSetIndexToNumber(rs, index)) != TBL_RowFetched) return !value;
  {
    RowLock lock(rs, index);
    inst = TblGetInstance(table);
    if (!lock.data || !lock.holds(inst->columnCount)) return !value;
    BYTE* cell = lock.data;
    for (int i = 0; i < inst->columnCount; ++i) {
      TblParsedCell c;
      lock.parse(cell, &c);
      if (column == 0xFFFF || column == TBL_ColumnId + i) {
        c.changed = value;
        // The colour is unchanged, so the header keeps its size and the walk can go on from
        // c.data.
        TblWriteCellHeader(cell, c);
      }
      cell = c.data + c.length;
    }
  }
  // Clearing a mark leaves the row's edited flag as it is.
  if (value) RowSetChangeFlags(rs, index, ROW_Edited, TRUE);
  return TRUE;
}

BOOL TblSetCellColor(HWND table, WORD column, DWORD color, BOOL keepDiscardable) {
  TblInstance* inst = TblGetInstance(table);
  RowSet* rs = inst->rows();
  if (!rs || !TblGetColumnRecord(table, &column)) return FALSE;
  short index = inst->contextRow;
  int ci = column - TBL_ColumnId;
  bool anyOther = false;
  {
    RowLock lock(rs, index);
    if (!lock.data || !lock.holds(inst->columnCount)) return FALSE;
    BYTE* cell = lock.cell(ci);
    TblParsedCell c;
    lock.parse(cell, &c);
    UINT cellOffset = static_cast<UINT>(cell - lock.data);
    UINT total = TblRowDataLength(lock.data, lock.end, inst->columnCount);
    if (color < TBL_NoCellColor) {
      if (!c.hasColor) {
        lock.release();
        // Six bytes for the tag and the colour open at the cell's start. The length and changed
        // mark parsed before are then written back behind them.
        if (!RowSetInsertCellSpace(rs, index, cellOffset, 6, total + 6)) return FALSE;
        lock.lock();
        if (!lock.data || static_cast<UINT>(lock.end - lock.data) < total + 6) return FALSE;
        cell = lock.data + cellOffset;
      }
      c.hasColor = TRUE;
      c.color = color;
      TblWriteCellHeader(cell, c);
    } else if (c.hasColor) {
      // Closes the gap without resizing the block: with total 20 and the cell at 4, bytes 10 to 19
      // move to 4 and bytes 14 to 19 become zero.
      std::memmove(cell, cell + 6, total - cellOffset - 6);
      std::memset(lock.data + total - 6, 0, 6);
    }
    BYTE* at = lock.data;
    for (int i = 0; i < inst->columnCount; ++i) {
      TblParsedCell p;
      lock.parse(at, &p);
      if (p.hasColor) anyOther = true;
      at = p.data + p.length;
    }
  }
  if (color < TBL_NoCellColor) {
    if (!keepDiscardable) RowSetChangeFlags(rs, index, ROW_Colored, TRUE);
  } else if (!anyOther) {
    // The scan above ran after the removal, so the row loses its flag only when no cell has a
    // colour left.
    RowSetChangeFlags(rs, index, ROW_Colored, FALSE);
  }
  TblViewCommand(table, TVC_CellColor, column);
  inst = TblGetInstance(table);
  if (inst->editor && inst->focusColumn == column) InvalidateRect(inst->editor, nullptr, TRUE);
  return TRUE;
}

DWORD TblGetCellColor(HWND table, WORD column, short index) {
  TblInstance* inst = TblGetInstance(table);
  if (inst->rows() && TblGetColumnRecord(table, &column)) {
    RowLock lock(inst->rows(), index);
    if (lock.data) {
      TblParsedCell c;
      lock.parse(lock.cell(column - TBL_ColumnId), &c);
      if (c.hasColor) return c.color;
    }
  }
  if (auto hook = inst->hook<TblColorHook>(TBL_HookColors)) {
    HDC dc = GetDC(table);
    // Set before the hook runs, so that a hook that picks no text colour leaves the system's
    // window text colour as the answer.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    hook(table, dc);
    DWORD color = GetTextColor(dc);
    ReleaseDC(table, dc);
    return color;
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}
