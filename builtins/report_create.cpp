#include <cctype>
#include <cstring>

#include "builtins/report_table.h"
#include "builtins/tev.h"
#include "engine/debug_state.h"
#include "platform/kernel/bytes.h"
#include "windows/tbl_messages.h"

namespace {

// Engine types of the variable types; 0 for handles and templates.
WORD EngineType(BYTE type) {
  switch (type) {
    case RPT_VarNumber: return RPT_TYPE_NUMBER;
    case RPT_VarString: return RPT_TYPE_STRING;
    case RPT_VarDateTime: return RPT_TYPE_DATE;
    default: return 0;
  }
}

// The visible columns in index order.
std::vector<HWND> VisibleColumns(HWND table) {
  std::vector<HWND> columns;
  int count = static_cast<int>(SendMessage(table, TBL_GetColumnCount, 0, 0));
  for (int i = 0; i < count; ++i) {
    HWND c = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, static_cast<WPARAM>(i), 0));
    // Hidden columns are dropped, so a position in the result counts visible columns only: with
    // the second of three hidden, the third is at position 1.
    if (c && SendMessage(c, TBL_QueryColumnFlags, 0, COL_Visible)) columns.push_back(c);
  }
  return columns;
}

// Fills the input's record of the table layout block from its column.
void LayoutRecord(BYTE* block, size_t index, WORD id, HWND column, WORD engineType, int* x) {
  // Records of 208 bytes follow a 150-byte header, so index 2 starts at byte 566.
  BYTE* rec = block + 150 + 208 * index;
  tarn::put16(rec, id);
  tarn::put16(rec + 2, static_cast<WORD>(*x));
  // The stored width is ten times the column's: 80 gives 800 and moves x from 1250 to 2300, with
  // 250 left between columns.
  int width = 10 * static_cast<int>(SendMessage(column, TBL_GetColumnWidth, 0, 0));
  tarn::put16(rec + 4, static_cast<WORD>(width));
  char title[65] = "";
  GetWindowText(column, title, sizeof title);
  std::memcpy(rec + 6, title, std::strlen(title));
  WORD align = engineType == RPT_TYPE_NUMBER ? 2 : 0;
  tarn::put16(rec + 138, align);
  tarn::put16(rec + 140, align);
  *x += width + 250;
}

}  // namespace

LONG RptCreate(LPCSTR templateName, LPCSTR variables, LPCSTR inputs, BOOL defaultLayout, LONG* errorVar, HWND table,
               HITEM scope) {
  int slot = RptStartReport(errorVar);
  if (slot < 0) return 0;
  RptInstance* inst = RptSlot(slot);
  inst->mode = table ? kRptTable : 0;
  inst->owner = table;
  DbgTraceText(DbgTrace::Report, "Report Create", table, slot, templateName);
  HWND writer = 0;
  // Gives up the writer window, if there is one yet, and the slot before the error is shown.
  auto fail = [&](int code, int number = 0, LPCSTR text = nullptr) -> LONG {
    if (writer) DestroyWindow(writer);
    RptRelease(slot);
    RptError(errorVar, code, number, text);
    return 0;
  };
  int failed = 0;
  std::string name;
  if (!RptBindVariables(inst, variables, scope, &failed, &name)) return fail(RPT_ErrBind, failed, name.c_str());
  writer = CreateWindow(tarn::report::kEngineClass, "KREPENG", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  if (!writer) return fail(RPT_ErrRptWindow);
  static const WORD kPage[6] = {8500, 11000, 1250, 1000, 1250, 1000};
  BYTE page[12];
  for (int i = 0; i < 6; ++i) tarn::put16(page + 2 * i, kPage[i]);
  SendMessage(writer, RPT_MSG_PAGE, 0, reinterpret_cast<LPARAM>(page));
  SendMessage(writer, RPT_MSG_NEWREPORT, 0, 0);

  std::vector<std::string> names = RptSplitNames(inputs && *inputs ? inputs : variables, TRUE);
  std::vector<BYTE> layout;
  std::vector<HWND> columns;
  if (table) {
    layout.assign(150 + 208 * names.size(), 0);
    char title[145] = "";
    GetWindowText(table, title, sizeof title);
    std::memcpy(layout.data(), title, std::strlen(title));
    tarn::put16(layout.data() + 144, 250);
    tarn::put16(layout.data() + 146, static_cast<WORD>((SendMessage(writer, 1136, 0, 0) & 1) + 0x1A));
    columns = VisibleColumns(table);
  }
  WORD previous = 0;
  int x = 1250;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names pair with variables by position. A name past the last variable gets type 0 and fails
    // as RPT_ErrType; too few names pass the loop and fail after it as RPT_ErrCount.
    BYTE type = i < inst->variables.size() ? inst->variables[i].type : 0;
    WORD engineType = EngineType(type);
    if (!engineType) return fail(RPT_ErrType, static_cast<int>(i) + 1);
    std::vector<BYTE> rec(6 + names[i].size() + 1, 0);
    tarn::put16(rec.data(), previous);
    tarn::put16(rec.data() + 2, engineType);
    std::memcpy(rec.data() + 6, names[i].c_str(), names[i].size());
    // The answer is the new input's id, which the next record carries in its first word; the first
    // record carries 0.
    previous = static_cast<WORD>(SendMessage(writer, RPT_MSG_NEWINPUT, 0, reinterpret_cast<LPARAM>(rec.data())));
    if (table && i < columns.size()) LayoutRecord(layout.data(), i, previous, columns[i], engineType, &x);
  }
  if (names.size() != inst->variables.size()) return fail(RPT_ErrCount);
  if (defaultLayout) {
    WORD found = 0;
    // Two bytes of kind, then two 8-byte pointers: the callback at 2 and the address of the local
    // found at 10, which stays valid because SendMessage returns only after the message was
    // handled.
    BYTE enumBlock[18] = {};
    tarn::put16(enumBlock, 32);
    RPTENUMOBJECTSPROC proc = TEVREPORTENUMREPORTOBJECTS;
    WORD* foundAt = &found;
    std::memcpy(enumBlock + 2, &proc, sizeof proc);
    std::memcpy(enumBlock + 10, &foundAt, sizeof foundAt);
    SendMessage(writer, RPT_MSG_ENUMOBJECTS, 0, reinterpret_cast<LPARAM>(enumBlock));
    SendMessage(writer, RPT_MSG_SELECT, found, 0);
    if (table) {
      tarn::put16(layout.data() + 148, static_cast<WORD>(names.size()));
      SendMessage(writer, RPT_MSG_TABLELAYOUT, 0, reinterpret_cast<LPARAM>(layout.data()));
    } else {
      SendMessage(writer, RPT_MSG_DEFAULTLAYOUT, 0, 0);
    }
  }
  LONG result = static_cast<LONG>(
      SendMessage(writer, RPT_MSG_WRITE, 0, reinterpret_cast<LPARAM>(templateName ? templateName : "")));
  DestroyWindow(writer);
  RptRelease(slot);
  return result;
}
