#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_handles.h"
#include "data/sql_scan.h"
#include "data/sql_statement.h"
#include "data/table_fill.h"
#include "engine/formats.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "platform/user/controls.h"
#include "table/run_builtins.h"
#include "table/table_window.h"
#include "windows/tbl_messages.h"
#include "windows/fonts.h"
#include "windows/prop_block.h"

namespace {

constexpr DWORD kBrandSybase = 8;
constexpr BYTE kKindText = 1;
constexpr BYTE kTypeLong = 6;
enum : WORD { kFetchOk = 0, kFetchEnd = 1, kFetchUpdated = 2, kFetchDeleted = 3 };
constexpr WORD kDataTypeWord = 18;

LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(w, msg, wp, lp); }

// Characters a column of a client type code shows; 0 for a code outside 1..10.
int DisplayLength(BYTE type, BYTE length, BYTE precision) {
  switch (type) {
    case 1: return 11;
    case 2: return 6;
    case 3: return 27;
    case 4:
    case 5: return length;
    case 6: return 4;
    case 7: return precision + 1;
    case 8: return 10;
    case 9: return 15;
    case 10: return 26;
    default: return 0;
  }
}

}  // namespace

// Codes 1 and 3 give the same answer whether or not a row was fetched, while 0 and 2 need a
// fetched row. Any other code answers 0 without a row, and code - 3 with one, so 10 becomes 7.
int DbFetchCodeToAnswer(BOOL fetched, LONG code) {
  if (!fetched && code != kFetchEnd && code != kFetchUpdated && code != kFetchDeleted && code != kFetchOk) return 0;
  switch (code) {
    case kFetchOk:
    case kFetchUpdated: return fetched ? TBL_RowFetched : 0;
    case kFetchEnd: return TBL_NoMoreRows;
    case kFetchDeleted: return TBL_RowDeleted;
    default: return static_cast<int>(code - 3);
  }
}

BOOL DbCreateAutoColumns(WORD h, HWND window, int* width, BOOL list) {
  DbCursorRecord* r = DbRecord(h);
  if (!r) return FALSE;
  BYTE n = 0;
  if (DbApi().SelectCount(r->cursor, &n) || n == 0) return FALSE;
  std::vector<int> tabs;
  bool newColumns = false;
  if (list) {
    *width = 0;
    tabs.assign(n, 0);
  } else {
    // Old columns are replaced if they can be destroyed. If they cannot, they are kept and filled
    // as they stand, provided their number equals that of the select list.
    LONG existing = static_cast<LONG>(Send(window, TBL_GetColumnCount));
    if (existing == 0) {
      newColumns = true;
    } else if (TevTblDestroyColumns(window)) {
      newColumns = true;
    } else if (existing != n) {
      return FALSE;
    }
  }
  POINT charSize{};
  WndGetFontCharSize(static_cast<HFONT>(Send(window, WM_GETFONT)), &charSize);
  if (charSize.x <= 0) charSize.x = 8;

  // Emptied here and filled after the loop, so a column that cannot be described leaves no partial
  // set of entries behind.
  r->into.clear();
  std::vector<DbColumnEntry> entries;
  WORD offset = 0;
  int total = 0;
  for (BYTE i = 1; i <= n; ++i) {
    BYTE type = 0, length = 0, nameLength = 64, precision = 0, scale = 0;
    char name[65] = {};
    if (DbApi().DescribeColumn(r->cursor, i, &type, &length, name, &nameLength, &precision, &scale)) return FALSE;
    // The length comes back from the client; the cap keeps the terminator inside the 65 bytes.
    name[std::min<int>(nameLength, 64)] = 0;
    int shown = DisplayLength(type, length, precision);
    if (type < 1 || type > 10) return FALSE;
    if (list) {
      ++shown;
      total += (shown + 3) * charSize.x;
      // Tab stops count in quarters of a character width and add up from the left. Columns showing
      // 10 and 4 characters have shown at 11 and 5 here, which puts the stops at 14 * 4 = 56 and
      // 56 + 8 * 4 = 88.
      tabs[i - 1] = (i > 1 ? tabs[i - 2] : 0) + (shown + 3) * 4;
    } else {
      if (newColumns) {
        NUMBER two;
        Tools().fromLong(&two, 2);
        HWND made = TevTblCreateColumn(window, i, two.b, type == kTypeLong ? 0x7F00 : shown, name);
        if (made == static_cast<HWND>(static_cast<WORD>(0xFFFF))) return FALSE;
      }
      // One byte more for the terminator, added after the column was created so that its width
      // does not include it.
      ++shown;
    }
    // A slot's size travels to the client in a byte.
    shown = std::min(shown, 255);
    DbColumnEntry e;
    e.offset = offset;
    e.size = static_cast<WORD>(shown);
    e.dataKind = kKindText;
    e.flags = type == kTypeLong ? kDbEntryLong : 0;
    offset = static_cast<WORD>(offset + shown);
    entries.push_back(e);
  }
  r->into = std::move(entries);
  // The client is given addresses inside this buffer, so it must not be resized between the bind
  // and the last fetch. The extra byte keeps it from being empty.
  r->intoValues.assign(offset + 1u, 0);
  if (list) {
    Send(window, LB_SETTABSTOPS, 0, 0);
    Send(window, LB_SETTABSTOPS, n, reinterpret_cast<LPARAM>(tabs.data()));
    // A nonzero width asks the caller to measure its lines and set the extent itself; with several
    // columns the extent follows from their widths.
    if (n < 2) *width = charSize.x;
    else Send(window, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(total));
  }
  // From now on DbFetchTableRow sends this handle's rows to DbFetchIntoTable instead of through
  // INTO names.
  r->flags |= kDbTableFill;
  return TRUE;
}

namespace {

// A long column of the current row, read in pieces.
std::string ReadLongColumn(DbCursorRecord* r, BYTE column) {
  std::string text;
  DWORD total = 0;
  if (DbApi().LongLength(r->cursor, column, &total) == 0 && total) {
    text.resize(total);
    DWORD got = 0;
    // Set while the pieces are read and put back to 0 below; the loop is left by break, never by
    // return, so that the reset is reached.
    DbApi().SetInMessage(r->cursor, 0x4400);
    while (got < total) {
      WORD n = 0;
      WORD asked = static_cast<WORD>(std::min<DWORD>(kDbLongReadPiece, total - got));
      // An error or an empty piece ends the reading, and the text is then cut to the bytes that
      // arrived.
      if (DbApi().ReadLong(r->cursor, column, text.data() + got, asked, &n) || n == 0) break;
      got += n;
    }
    DbApi().EndLong(r->cursor);
    DbApi().SetInMessage(r->cursor, 0);
    text.resize(got);
  }
  return text;
}

enum : BYTE { kShownAsText = 0, kShownAsDate = 1, kShownAsNumber = 2 };

// A design-time Number or Date/Time column shows the value in its format.
BYTE ShownAs(HWND table, WORD index) {
  HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, index));
  if (!column || Send(column, TBL_QueryColumnFlags, 0, COL_RunTime)) return kShownAsText;
  WORD type = WndGetPropWordAt(column, kDataTypeWord);
  return type == 1 ? kShownAsDate : type == 2 ? kShownAsNumber : kShownAsText;
}

// How each column of a table shows its values, found when the fill binds
// its buffers rather than for every row.
std::unordered_map<HWND, std::vector<BYTE>> shownAs;
// The entry a fill's rows ask for, found once: entries stay where they are
// until erased.
HWND lastShownTable = 0;
std::vector<BYTE>* lastShown = nullptr;

// Asks the columns again when renew is set or the stored count differs from n, as with 5 stored
// kinds and 6 entries. The reference leads into shownAs and holds until that entry is erased or
// refilled.
const std::vector<BYTE>& ColumnsShownAs(HWND table, size_t n, bool renew) {
  if (!lastShown || lastShownTable != table) {
    lastShown = &shownAs[table];
    lastShownTable = table;
  }
  std::vector<BYTE>& kinds = *lastShown;
  if (renew || kinds.size() != n) {
    kinds.assign(n, kShownAsText);
    for (size_t i = 0; i < n; ++i) kinds[i] = ShownAs(table, static_cast<WORD>(i));
  }
  return kinds;
}

// The text in the column's format; text that does not parse stays as it came.
const char* InColumnFormat(HWND table, WORD index, BYTE kind, const char* text, char* out) {
  // The caller compares pointers to learn the outcome: out comes back only when the text was both
  // parsed and formatted.
  if (kind == kShownAsText) return text;
  HWND column = static_cast<HWND>(Send(table, TBL_GetColumnWindow, index));
  NUMBER value;
  out[0] = 0;
  if (kind == kShownAsDate) {
    if (!FmtTextToDate(column, &value, text, FALSE) || !FmtDateToText(column, out, &value)) return text;
  } else if (!FmtTextToNumber(column, &value, text, FALSE) || !FmtFormatNumber(column, out, &value, TRUE)) {
    return text;
  }
  return out;
}

}  // namespace

// With bind set, hands over the buffers and returns without fetching, leaving row and code unused.
// Otherwise fetches one row and writes it to the table.
BOOL DbFetchIntoTable(HWND table, WORD h, BOOL bind, LONG row, LONG* code) {
  DbCursorRecord* r = DbRecord(h);
  if (!r || r->into.empty()) return FALSE;
  if (bind) {
    for (size_t i = 0; i < r->into.size(); ++i) {
      const DbColumnEntry& e = r->into[i];
      // A long column gets no buffer; ReadLongColumn reads it once the row has been fetched.
      if (e.flags & kDbEntryLong) continue;
      if (DbApi().SetSelectBuffer(r->cursor, static_cast<BYTE>(i + 1), e.dataKind, r->intoValues.data() + e.offset,
                                  static_cast<BYTE>(e.size), 0, 0, 0, 0, 0))
        return FALSE;
    }
    // Forgotten first, since the erasing below may remove the entry it points to.
    lastShown = nullptr;
    for (auto it = shownAs.begin(); it != shownAs.end();) it = IsWindow(it->first) ? std::next(it) : shownAs.erase(it);
    ColumnsShownAs(table, r->into.size(), true);
    return TRUE;
  }
  std::fill(r->intoValues.begin(), r->intoValues.end(), 0);
  LONG ignored = 0;
  if (!code) code = &ignored;
  BOOL fetched = DbIsResultSetMode(h) ? SqlFetchRow(h, row, code) : SqlFetchNext(h, code);
  if (!fetched) return FALSE;
  // The kinds the bind found, unless the table or its columns changed.
  const std::vector<BYTE>& kinds = lastShown && lastShownTable == table && lastShown->size() == r->into.size()
                                       ? *lastShown
                                       : ColumnsShownAs(table, r->into.size(), false);
  // The row's texts go to the table together: one write of the row's data.
  size_t n = r->into.size();
  // These pointers lead into intoValues and spare, so neither may be resized or refilled before
  // TblSetRowTexts has run.
  LPCSTR texts[kDbMaxIntoNames];
  n = std::min<size_t>(n, kDbMaxIntoNames);
  static std::vector<std::string> spare;
  if (spare.size() < n) spare.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const DbColumnEntry& e = r->into[i];
    const char* text = "";
    if (e.flags & kDbEntryLong) {
      spare[i] = ReadLongColumn(r, static_cast<BYTE>(i + 1));
      text = spare[i].c_str();
    } else if (e.size) {
      // A column's text ends at its slot's last byte.
      char* slot = reinterpret_cast<char*>(r->intoValues.data() + e.offset);
      slot[e.size - 1] = 0;
      text = slot;
    }
    if (kinds[i] != kShownAsText) {
      char formatted[kValueTextBytes];
      const char* shown = InColumnFormat(table, static_cast<WORD>(i), kinds[i], text, formatted);
      if (shown == formatted) {
        // The formatted buffer ends with this turn of the loop, so its text is moved to spare
        // before the pointer is kept.
        spare[i] = formatted;
        text = spare[i].c_str();
      }
    }
    texts[i] = text;
  }
  // The table was checked when it was filled.
  TblSetRowTexts(table, texts, static_cast<int>(n));
  return TRUE;
}

// With SELECT text the statement is prepared here and gets automatic columns if it has no INTO
// entries. Without text the handle must already have entries, or the fill fails.
BOOL TevTblPopulate(HWND table, WORD h, LPCSTR select, LONG method) {
  if (RunState.running && !LibIsTableLike(table)) return FALSE;
  if (!DbCheckHandle(h)) return FALSE;
  bool haveText = select && *select;
  if (haveText) {
    if (!DbIsSelectText(select)) return FALSE;
    if (!SqlPrepare(h, select)) return FALSE;
  }
  if (!TevTblReset(table)) return FALSE;
  // TblSqlFetch looks the handle up from the table, so it has to be in place before rows are
  // fetched below.
  if (RunState.running) TblSetSqlHandle(table, h);
  DbCursorRecord* r = DbRecord(h);
  if (!r) return FALSE;
  bool early = r->brand == kBrandSybase;
  if (early && !SqlExecute(h)) return FALSE;
  if (r->into.empty()) {
    int width = 0;
    if (!haveText || !DbCreateAutoColumns(h, table, &width, FALSE)) {
      if (haveText) DbReleaseStatement(h);
      return FALSE;
    }
  }
  if ((r->flags & kDbTableFill) && !DbFetchIntoTable(table, h, TRUE, 0, nullptr)) return FALSE;
  if (!early && !SqlExecute(h)) return FALSE;

  switch (method) {
    case TBL_FillAll: {
      // The range is opened to the largest row so that it does not limit the fetch, then narrowed
      // to what came: 25 rows give 0 to 24.
      if (!TevTblSetRange(table, 0, kLangMaxRow)) return FALSE;
      LONG n = TblFetchRowsFrom(table, 0);
      if (!TevTblSetRange(table, 0, n - 1)) return FALSE;
      // An empty result is a success, although there is no row 0 to fetch.
      return TevTblFetchRow(table, 0) != 0 || n == 0;
    }
    case TBL_FillAllBackground: {
      if (!TevTblSetRange(table, 0, kLangMaxRow)) return FALSE;
      LONG first = 0, last = -1;
      if (!TevTblQueryVisibleRange(table, &first, &last)) return FALSE;
      // Filling starts after the last visible row: with rows 0 to 9 in view, at 10.
      return DbAddFillSlot(table, last + 1);
    }
    default: return TevTblSetRange(table, 0, kLangMaxRow);
  }
}
