// The data sources of a form (its child tables) and the fields of a table
// (its columns), by name, and a column's values read into an array.
#include <cstdio>
#include <cstring>
#include <string>

#include "builtins/dyn_arrays.h"
#include "builtins/field_access.h"
#include "builtins/field_builtins.h"
#include "builtins/str_convert.h"
#include "engine/arrays.h"
#include "engine/call_services.h"
#include "engine/engine.h"
#include "engine/formats.h"
#include "engine/run_window_services.h"
#include "engine/tools_library.h"
#include "windows/tbl_messages.h"
#include "windows/window_identity.h"

namespace {

constexpr LONG kTypeTableWindow = 0x2, kTypeChildTable = 0x80000;
constexpr LONG kTypeVantorTable = 0x400000, kTypeVantorChild = 0x800000;
constexpr LONG kSelectNumber = 1, kSelectString = 2, kSelectDate = 4, kSelectRowHeader = 8;
constexpr LONG kDtDateTimeCode = 2, kDtNumberCode = 3, kDtStringCode = 5, kDtLongStringCode = 7;
constexpr int kToolBarId = 0x7FF2;
constexpr int kNameBytes = 66;
constexpr int kCellBytes = 256;

bool Live(HWND window) { return window && IsWindow(window); }

// Collects names into an array, or finds the window of one name.
struct Walk {
  LONG array = 0;
  // Chooses the mode: when set, the walk searches for this name and fills only found; when null,
  // it collects names into array.
  LPCSTR wanted = nullptr;
  LONG count = 0;
  HWND found = 0;

  // FALSE once the wanted name is found.
  bool Take(HWND window) {
    char name[kNameBytes] = {};
    RunGetWindowName(window, name, sizeof name);
    if (wanted) {
      // The match is exact, including upper and lower case.
      if (std::strcmp(name, wanted)) return true;
      found = window;
      return false;
    }
    // count is both the next index, starting at 0, and the total the callers return.
    LibArrayPutText(array, count++, name, static_cast<DWORD>(std::strlen(name)));
    return true;
  }
  void Finish() {
    // Three names give bounds 0 to 2, and none gives 0 to -1, an empty array. A search leaves the
    // array alone.
    if (!wanted && array) ArrSetBounds(static_cast<WORD>(array), 0, count - 1);
  }
};

// A table the layer made without an item type counts by its class.
LONG TableType(HWND window) {
  LONG type = TevGetType(window);
  if (type || !WndIsTableClass(window)) return type;
  return (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? kTypeChildTable : kTypeTableWindow;
}
bool IsSourceTable(HWND window) { return (TableType(window) & (kTypeChildTable | kTypeVantorChild)) != 0; }
bool IsTable(HWND window) {
  return (TableType(window) & (kTypeTableWindow | kTypeChildTable | kTypeVantorTable | kTypeVantorChild)) != 0;
}

// The child tables among a window's children, hWnd itself left out.
bool ChildSources(HWND parent, HWND self, Walk& walk) {
  // A parent of 0, as when GetDlgItem finds no such child, gives an empty loop and true. False
  // comes back only when the wanted window was found, which tells the caller to stop walking.
  for (HWND c = parent ? GetWindow(parent, GW_CHILD) : 0; c; c = GetWindow(c, GW_HWNDNEXT))
    if (c != self && IsSourceTable(c) && !walk.Take(c)) return false;
  return true;
}

// The first top-level item window or MDI child above a window; a client
// child stands for its frame.
HWND TopOf(HWND window) {
  HWND w = window;
  while (w && !WndIsTopLevelItem(w) && !WndIsMdiChildItem(w)) w = GetParent(w);
  if (w && WndIsClientChild(w)) w = GetParent(w);
  return w;
}

void WalkSources(HWND window, Walk& walk) {
  RunTakeStringSegments();  // the items' names are read below
  // A dead window or one without a top-level item above it leaves the walk empty, so the callers
  // answer 0.
  HWND top = Live(window) ? TopOf(window) : static_cast<HWND>(0);
  if (!top) return;
  WORD type = WndGetItemType(top);
  if (WndIsMdiOrAccFrame(type)) {
    // The tool bar's tables come first, and a name found there ends the search before the client
    // child is looked at.
    if (!ChildSources(GetDlgItem(top, kToolBarId), window, walk)) return;
    if (type == itype::AccFrame) ChildSources(GetDlgItem(top, WND_CLIENT_CHILD_ID), window, walk);
  } else if (IsTable(top)) {
    // A top-level table is itself the one source for what lies inside it, but not for itself.
    if (top != window) walk.Take(top);
  } else if (WndIsFormClass(top)) {
    ChildSources(top, window, walk);
  }
}

bool Selected(HWND column, LONG flags) {
  // A row-header column needs its own flag in addition to the flag of its data type: a numeric one
  // is left out with flags 1 and taken with flags 9.
  if (RunIsRowHeaderColumn(column) && !(flags & kSelectRowHeader)) return false;
  switch (TevGetDataType(column)) {
    case kDtDateTimeCode: return (flags & kSelectDate) != 0;
    case kDtNumberCode: return (flags & kSelectNumber) != 0;
    case kDtStringCode:
    case kDtLongStringCode: return (flags & kSelectString) != 0;
    default: return false;
  }
}

void WalkFields(HWND table, LONG flags, Walk& walk) {
  if (!Live(table) || !IsTable(table)) return;
  // Columns come in the order of the table's child windows, which is also the order of the
  // collected names.
  for (HWND c = GetWindow(table, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (LibItemType(c) == itype::TableColumn && Selected(c, flags) && !walk.Take(c)) return;
}

HWND ColumnTable(HWND column) {
  return LibItemType(column) == itype::TableColumn ? GetParent(column) : static_cast<HWND>(0);
}

// Each row that is neither hidden nor marked deleted, from the first; the
// table's context row is put back afterwards.
template <class F>
LONG ForEachRow(HWND table, F each) {
  // Saved because the messages sent for the rows may move the context row.
  short context = static_cast<short>(SendMessage(table, TBL_GetContextRow, 0, 0));
  // The same record goes into each search, so each one continues from the row the last one stored.
  // Starting at -1 lets row 0 be found.
  TblRowSearch s{-1, 0, static_cast<WORD>(ROW_Hidden | ROW_MarkDeleted)};
  LONG n = 0;
  while (SendMessage(table, TBL_FindNextRow, 0, reinterpret_cast<LPARAM>(&s)))
    if (!each(s.row, n++)) break;
  // The cast to WORD passes a context row of -1 as 0xFFFF instead of sign-extending it over the
  // whole parameter.
  SendMessage(table, TBL_SetContextRow, 0, static_cast<WORD>(context));
  return n;
}

}  // namespace

// The flags are not looked at: child tables count whatever the types of their columns.
LONG TevDataQuerySources(HWND window, LONG, LONG array) {
  Walk walk;
  walk.array = array;
  WalkSources(window, walk);
  walk.Finish();
  return walk.count;
}

HWND TevDataGetSourceWindow(HWND window, LPCSTR name) {
  Walk walk;
  // A null name becomes an empty one, since a null wanted would switch the walk to collecting into
  // array 0.
  walk.wanted = name ? name : "";
  WalkSources(window, walk);
  return walk.found;
}

LONG TevDataQueryFields(HWND table, LONG flags, LONG array) {
  Walk walk;
  walk.array = array;
  WalkFields(table, flags, walk);
  walk.Finish();
  return walk.count;
}

HWND TevDataGetFieldWindow(HWND table, LPCSTR name) {
  Walk walk;
  walk.wanted = name ? name : "";
  // Without the row-header flag, a row-header column is not found by name.
  WalkFields(table, kSelectNumber | kSelectString | kSelectDate, walk);
  return walk.found;
}

// The name plays no part; the answer is the number of rows that are neither hidden nor marked
// deleted.
LONG TevDataQueryFieldExtent(HWND column, LPCSTR) {
  HWND table = ColumnTable(column);
  if (!table) return 0;
  return ForEachRow(table, [](short, LONG) { return true; });
}

LONG TevDataGetFieldData(HWND column, LONG array) {
  HWND table = ColumnTable(column);
  // Outside run mode there are no rows to read, and the array is left as it was.
  if (!table || !WndIsRunMode(column)) return 0;
  // The array's element type, not the column's, decides what is stored. Other element types are
  // refused before the array is touched.
  BYTE kind = ArrGetType(static_cast<WORD>(array));
  if (kind != ARR_NUMBER && kind != ARR_STRING && kind != ARR_DATE) return 0;
  LONG type = TevGetDataType(column);
  // String columns carry no number or date format, so their text goes through the general string
  // conversions; the others are read under the column's own format.
  bool plainText = type == kDtStringCode || type == kDtLongStringCode;
  // Column ids count up from TBL_ColumnId, so the id TBL_ColumnId + 2 gives index 2.
  WORD index = static_cast<WORD>(static_cast<WORD>(GetDlgCtrlID(column)) - TBL_ColumnId);
  LONG stored = 0;
  ForEachRow(table, [&](short row, LONG) {
    // A fetch may run the application's actions.
    RunPushContext();
    // The row is fetched before its cell is read, so that the text belongs to a loaded row.
    SendMessage(table, TBL_FetchRow, 0, static_cast<WORD>(row));
    RunPopContext();
    char text[kCellBytes] = {};
    TblCellBuffer rec{row, index, text, sizeof text};
    SendMessage(table, TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&rec));
    // The last byte is forced to zero, so a long cell ends after 255 characters and strlen stays
    // within the buffer.
    text[sizeof text - 1] = 0;
    if (kind == ARR_STRING) {
      LibArrayPutText(array, stored++, text, static_cast<DWORD>(std::strlen(text)));
      return true;
    }
    NUMBER value;
    if (plainText) {
      if (kind == ARR_NUMBER) TevStrToNumber(text, value.b);
      else TevStrToDate(text, value.b);
    } else if (!(kind == ARR_NUMBER ? FmtTextToNumber(column, &value, text, FALSE)
                                    : FmtTextToDate(column, &value, text, FALSE))) {
      // Text that does not convert still takes an element, as null, so that element n stays the
      // value of the nth visited row.
      Tools().setNull(&value);
    }
    ArrPutElement(NUMBER_SIZE, value.b, stored++, static_cast<WORD>(array));
    return true;
  });
  // Elements past this read are cut off by the new upper bound: 5 rows give 0 to 4, no rows give 0
  // to -1.
  ArrSetBounds(static_cast<WORD>(array), 0, stored - 1);
  return stored;
}
