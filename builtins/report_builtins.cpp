#include "builtins/report_builtins.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "builtins/receive.h"
#include "builtins/report_table.h"
#include "builtins/str_result.h"
#include "builtins/string_buffers.h"
#include "compiler/symbol_table.h"
#include "engine/arrays.h"
#include "model/item_nav.h"
#include "model/type_groups.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"
#include "platform/oleobj/oleobj.h"
#include "windows/tbl_messages.h"
#include "windows/host_callbacks.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// Language command constants 1..9 to engine command codes.
constexpr WPARAM kCommands[10] = {0, 23, 24, 26, 29, 37, 36, 62, 98, 105};

HITEM ItemOf(HWND window) { return static_cast<HITEM>(WndGetPropLongAt(window, WND_EXT_ITEM)); }

// An item of 0 and a failed lookup both give the empty string, which RptTableLists takes as a
// reason to refuse the table.
std::string NameOf(HITEM item) {
  char name[128] = "";
  return item && CmpFindNameByValue(item, name, sizeof name) ? std::string(name) : std::string();
}

// A live report's variable of the expected engine type; 0 when none.
WPARAM FindVar(HWND window, LPCSTR name, int type, HWND* engine) {
  RptInstance* inst = IsWindow(window) ? RptSlot(RptFindReport(window)) : nullptr;
  if (!inst) return 0;
  *engine = inst->engineHandle;
  WPARAM id = static_cast<WPARAM>(SendMessage(*engine, RPT_MSG_VARBYNAME, 0, reinterpret_cast<LPARAM>(name)));
  // The type must match exactly. A string call on an object variable finds nothing, although
  // binding lets a string variable feed either kind of input.
  if (!id || SendMessage(*engine, RPT_MSG_VARTYPE, id, 0) != type) return 0;
  return id;
}

// index counts from the array's lower bound, not from 0: with bounds 1 to 2, index 1 reads element
// 2, and index 2 is past the end and gives the fallback. A null, short or unconvertible element
// gives the fallback too, so callers cannot tell it from a real value.
LONG ArrayLong(LONG array, LONG index, LONG fallback) {
  WORD id = static_cast<WORD>(array);
  LONG lower = 0, upper = 0;
  if (ArrGetInfo(id, nullptr, nullptr, &lower, &upper) <= 0 || lower + index > upper) return fallback;
  NUMBER n;
  WORD got = NUMBER_SIZE;
  if (!ArrGetElement(&got, n.b, lower + index, id) || got < NUMBER_SIZE || NumIsNull(&n)) return fallback;
  int32_t v = 0;
  return NumToLong(&n, &v) == NUM_OK ? v : fallback;
}

}  // namespace

// Builds an input name from a column title. " Unit Price" with number 2 is trimmed, stops at the
// inner blank and gives "Unit2". The number at the end keeps apart columns that share a title.
std::string RptMakeIdentifier(LPCSTR title, int number) {
  std::string t = title ? std::string(title).substr(0, 49) : std::string();
  size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  t = a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
  // A title that is empty or starts with a non-letter is replaced, and the number is still added
  // at the end: "2nd" with number 2 becomes "A2" and then "A22".
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) t = "A" + std::to_string(number);
  std::string out;
  for (char c : t) {
    // Line breaks are dropped instead of ending the name, so a title set on two lines keeps both
    // words: "Unit", a break and "Price" with number 4 give "UnitPrice4".
    if (c == '\r' || c == '\n') continue;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
    out += c;
  }
  return out + std::to_string(number);
}

// Fills two parallel lists, one entry per visible column, in the form RptSplitNames reads. FALSE
// means that the table or an enclosing item it depends on has no name; the strings are then left
// untouched.
BOOL RptTableLists(HWND table, std::string* inputs, std::string* variables) {
  HITEM item = ItemOf(table);
  std::string name = NameOf(item);
  if (name.empty()) return FALSE;
  if (WndGetItemType(table) == 3) {
    HITEM form = ItemParent(item);
    while (form && !ItemTypeIsFormLike(ItemGetType(form))) form = ItemParent(form);
    if (form && NameOf(form).empty()) return FALSE;
    for (HITEM up = form ? ItemParent(form) : 0; up; up = ItemParent(up))
      if (ItemGetType(up) == 19 && NameOf(up).empty()) return FALSE;
  }
  inputs->clear();
  variables->clear();
  int count = static_cast<int>(SendMessage(table, TBL_GetColumnCount, 0, 0)), copied = 0;
  // Inputs are numbered by visible columns, variables by column position. For a table tblX with
  // columns Name, a hidden one and Total, the lists are ":Name1,:Total2" and "tblX#1,tblX#3".
  // Using one counter for both would bind Total to the hidden column.
  for (int i = 0; i < count; ++i) {
    HWND column = static_cast<HWND>(SendMessage(table, TBL_GetColumnWindow, static_cast<WPARAM>(i), 0));
    if (!column || !SendMessage(column, TBL_QueryColumnFlags, 0, COL_Visible)) continue;
    char title[256] = "";
    GetWindowText(column, title, sizeof title);
    ++copied;
    *inputs += (copied == 1 ? ":" : ",:") + RptMakeIdentifier(title, copied);
    *variables += (copied == 1 ? "" : ",") + name + "#" + std::to_string(i + 1);
  }
  return TRUE;
}

HWND TevReportView(HWND owner, HWND parent, LPCSTR tpl, LPCSTR variables, LPCSTR inputs, LONG* error) {
  RptOpenArgs a;
  a.owner = owner;
  a.parent = parent;
  a.templateName = tpl;
  a.variables = variables;
  a.inputs = inputs;
  a.view = TRUE;
  return RptOpen(a, error);
}

namespace {

BOOL PrintAndClose(const RptOpenArgs& a, LONG* error) {
  HWND window = RptOpen(a, error);
  // The window may already be gone when RptOpen returns, hence the IsWindow test. The result
  // depends on the handle alone, so a report that has closed itself still counts as printed.
  if (window && IsWindow(window)) TevReportClose(window);
  return window != 0;
}

// A print of a report template with its bindings, copies and page range.
RptOpenArgs PrintArgs(HWND owner, LPCSTR tpl, LPCSTR variables, LPCSTR inputs, LONG copies, LONG flags, LONG first,
                      LONG last) {
  RptOpenArgs a;
  a.owner = owner;
  a.templateName = tpl;
  a.variables = variables;
  a.inputs = inputs;
  a.copies = static_cast<int>(copies);
  a.flags = flags;
  a.firstPage = static_cast<int>(first);
  a.lastPage = static_cast<int>(last);
  return a;
}

}  // namespace

BOOL TevReportPrint(HWND owner, LPCSTR tpl, LPCSTR variables, LPCSTR inputs, LONG copies, LONG flags, LONG first,
                    LONG last, LONG* error) {
  return PrintAndClose(PrintArgs(owner, tpl, variables, inputs, copies, flags, first, last), error);
}

BOOL TevReportPrintToFile(HWND owner, LPCSTR tpl, LPCSTR file, LPCSTR variables, LPCSTR inputs, LONG copies,
                          LONG flags, LONG first, LONG last, BOOL format, LONG* error) {
  RptOpenArgs a = PrintArgs(owner, tpl, variables, inputs, copies, flags, first, last);
  a.outputFile = file;
  a.toFile = TRUE;
  a.format = format;
  return PrintAndClose(a, error);
}

BOOL TevReportCreate(LPCSTR tpl, LPCSTR variables, LPCSTR inputs, BOOL defaultLayout, LONG* error) {
  return RptCreate(tpl, variables, inputs, defaultLayout, error, 0, 0) != 0;
}

BOOL TevReportTableCreate(LPCSTR tpl, HWND table, LONG* error) {
  std::string inputs, variables;
  // When the lists cannot be built, the call returns before anything is written to error, so the
  // caller must not read a code from it. The view and print variants for tables behave alike.
  if (!RptTableLists(table, &inputs, &variables)) return FALSE;
  return RptCreate(tpl, variables.c_str(), inputs.c_str(), TRUE, error, table, ItemFirstChild(ItemOf(table))) != 0;
}

HWND TevReportTableView(HWND table, HWND parent, LPCSTR tpl, LONG* error) {
  std::string inputs, variables;
  if (!RptTableLists(table, &inputs, &variables)) return 0;
  RptOpenArgs a;
  a.owner = table;
  a.parent = parent;
  a.templateName = tpl;
  a.variables = variables.c_str();
  a.inputs = inputs.c_str();
  a.view = TRUE;
  a.table = TRUE;
  a.scope = ItemFirstChild(ItemOf(table));
  return RptOpen(a, error);
}

BOOL TevReportTablePrint(HWND table, LPCSTR tpl, LONG options, LONG* error) {
  std::string inputs, variables;
  if (!RptTableLists(table, &inputs, &variables)) return FALSE;
  RptOpenArgs a;
  a.owner = table;
  a.templateName = tpl;
  a.variables = variables.c_str();
  a.inputs = inputs.c_str();
  // The options array may be short or partly null. Each missing entry takes its default: no flags,
  // pages 1 to 0x7FFF, one copy. An array with two elements thus sets flags and first page only.
  a.flags = ArrayLong(options, 0, 0);
  a.firstPage = static_cast<int>(ArrayLong(options, 1, 1));
  a.lastPage = static_cast<int>(ArrayLong(options, 2, 0x7FFF));
  a.copies = static_cast<int>(ArrayLong(options, 3, 1));
  a.table = TRUE;
  a.scope = ItemFirstChild(ItemOf(table));
  return PrintAndClose(a, error);
}

// Destroying the engine window can release the slot before the call returns, so inst must not be
// used afterwards. TRUE means that a report was found.
BOOL TevReportClose(HWND window) {
  RptInstance* inst = RptSlot(RptFindReport(window));
  if (!inst) return FALSE;
  // The engine tells the end, which releases the slot.
  DestroyWindow(inst->engineWindow);
  return TRUE;
}

BOOL TevReportCmd(HWND window, LONG command) {
  RptInstance* inst = RptSlot(RptFindReport(window));
  // The range test guards the index into kCommands. Its entry 0 is a filler that lets the command
  // serve as index directly: command 5 sends 37.
  if (!inst || command < 1 || command > 9) return FALSE;
  return SendMessage(inst->engineWindow, RPT_MSG_COMMAND, kCommands[command], 0) != 0;
}

BOOL TevReportReset(HWND window) {
  RptInstance* inst = RptSlot(RptFindReport(window));
  if (inst) SendMessage(inst->engineWindow, RPT_MSG_COMMAND, RPT_CODE_FIRST, 0);
  return TRUE;
}

BOOL TevReportDlgOptions(HWND window, LPCSTR caption, LPCSTR text1, LPCSTR text2, LPCSTR text3) {
  if (!IsWindow(window)) return FALSE;
  RptInstance* inst = RptSlot(RptFindReport(window));
  if (!inst) return FALSE;
  HWND engine = inst->engineHandle;
  // Empty or null texts are skipped and leave the engine's text as it is. Each message overwrites
  // answer, so the result reflects the last text sent, and with no text at all it is FALSE.
  LRESULT answer = 0;
  if (caption && *caption) answer = SendMessage(engine, RPT_MSG_CAPTION, 0, reinterpret_cast<LPARAM>(caption));
  if (text1 && *text1) answer = SendMessage(engine, RPT_MSG_DLGTEXT, 1, reinterpret_cast<LPARAM>(text1));
  if (text2 && *text2) answer = SendMessage(engine, RPT_MSG_DLGTEXT, 2, reinterpret_cast<LPARAM>(text2));
  if (text3 && *text3) answer = SendMessage(engine, RPT_MSG_TEXT, 0, reinterpret_cast<LPARAM>(text3));
  return answer != 0;
}

LONG TevReportSetPrintParameter(HWND window, LONG, LONG) {
  if (!IsWindow(window)) return FALSE;
  int slot = RptFindReport(window);
  return slot < 0 ? -1 : slot;
}

BOOL TevReportGetDateTimeVar(HWND window, LPCSTR name, BYTE* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_DATE, &engine);
  return id && SendMessage(engine, RPT_MSG_VARGET, id, reinterpret_cast<LPARAM>(value)) == 1;
}

BOOL TevReportSetDateTimeVar(HWND window, LPCSTR name, const BYTE* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_DATE, &engine);
  if (!id) return FALSE;
  // The first byte is masked in a local copy because value is const and belongs to the caller.
  // value must point to NUMBER_SIZE readable bytes, whatever length the number itself has.
  BYTE v[NUMBER_SIZE];
  std::memcpy(v, value, NUMBER_SIZE);
  v[0] &= NUM_COUNT_MASK;
  return SendMessage(engine, RPT_MSG_VARSET, id, reinterpret_cast<LPARAM>(v)) == 1;
}

BOOL TevReportGetNumberVar(HWND window, LPCSTR name, BYTE* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_NUMBER, &engine);
  return id && SendMessage(engine, RPT_MSG_VARGET, id, reinterpret_cast<LPARAM>(value)) != 0;
}

BOOL TevReportSetNumberVar(HWND window, LPCSTR name, const BYTE* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_NUMBER, &engine);
  return id && SendMessage(engine, RPT_MSG_VARSET, id, reinterpret_cast<LPARAM>(value)) != 0;
}

BOOL TevReportGetStringVar(HWND window, LPCSTR name, HSTRING* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_STRING, &engine);
  if (!id) return FALSE;
  LRESULT size = SendMessage(engine, RPT_MSG_VARSIZE, id, 0);
  // The buffer has one zero byte more than the reported size, so strlen stays inside it even if
  // the engine fills that whole size. A size of 0 or less still gets a small buffer.
  std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 1) + 1, 0);
  if (SendMessage(engine, RPT_MSG_VARGET, id, reinterpret_cast<LPARAM>(buf.data())) != 1) return FALSE;
  return LibStrSetText(value, buf.data(), static_cast<DWORD>(std::strlen(buf.data())));
}

BOOL TevReportSetStringVar(HWND window, LPCSTR name, LPCSTR value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_STRING, &engine);
  return id && SendMessage(engine, RPT_MSG_VARSET, id, reinterpret_cast<LPARAM>(value ? value : "")) == 1;
}

BOOL TevReportGetObjectVar(HWND window, LPCSTR name, HSTRING* value) {
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_OBJECT, &engine);
  if (!id) return FALSE;
  LRESULT size = SendMessage(engine, RPT_MSG_VARSIZE, id, 0);
  // Object data may contain zero bytes, so the length comes from the reported size and not from
  // strlen as in the string variant.
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (SendMessage(engine, RPT_MSG_VARGET, id, reinterpret_cast<LPARAM>(bytes.data())) != 1) return FALSE;
  // No object: the empty string.
  return LibStrSetText(value, bytes.data(), static_cast<DWORD>(bytes.size())) || bytes.empty();
}

BOOL TevReportSetObjectVar(HWND window, LPCSTR name, HSTRING value) {
  // The bytes are copied before the release, which may free them. The release comes ahead of the
  // first return, so the reference is given up on failure as well, and the caller must not count
  // on it afterwards.
  std::string bytes = LibStrBytes(value);
  HstrRelease(value);
  HWND engine = 0;
  WPARAM id = FindVar(window, name, RPT_TYPE_OBJECT, &engine);
  if (!id) return FALSE;
  // No null test is needed: FindVar found the same report a moment ago, or the call would have
  // returned.
  RptInstance* inst = RptSlot(RptFindReport(window));
  // An empty value creates no object and sends 0 to the engine.
  DWORD object = 0;
  if (!bytes.empty()) {
    object = KOOMCREATEOBJECT(static_cast<DWORD>(WndHostOleClient(inst->owner)), bytes.data(),
                              static_cast<DWORD>(bytes.size()), 1);
    if (!object) return FALSE;
  }
  // The engine takes the object over.
  return SendMessage(engine, RPT_MSG_VARSET, id, reinterpret_cast<LPARAM>(&object)) == 1;
}
