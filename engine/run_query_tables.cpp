// Services of query table windows: copies of their items' query records,
// the row-header column test, and the reset of their detail tables run as
// evaluated text in the window's own context.
#include <cstring>

#include "engine/upper_routines.h"
#include "engine/host_callbacks.h"
#include "engine/run_context.h"
#include "engine/run_query_columns.h"
#include "engine/run_window_services.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/grammar/data_kinds.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "windows/window_identity.h"

namespace {

constexpr UINT kResetText = 21889;
constexpr UINT kTableBaseId = 0x430;
constexpr int kQueryTextBytes = 20;
constexpr int kNameBytes = 65;

// Windows of these types serve as their own form when a context is built; RunInitExecContext looks
// for the parent of any other.
bool IsFormLike(HWND w) {
  WORD t = WndGetItemType(w);
  return t == itype::FormWindow || t == itype::DialogBox || t == itype::FormToolBar || t == itype::TableWindow ||
         t == itype::VantorTableWindow || t == itype::MDIWindow;
}

// Evaluates one text in the record's context; FALSE when it failed.
BOOL EvaluateIn(const RunContext& record, LPCSTR text) {
  HSTRING context = RunBuiltins().contextString(&record);
  if (!context) return FALSE;
  LONG error = 0, position = 0;
  BYTE number[13] = {}, date[13] = {};
  HSTRING string = 0;
  HWND window = 0;
  DWORD length = 0;
  LONG result = RunBuiltins().compileAndEvaluate(text, &error, &position, number, &string, date, &window, TRUE,
                                      HstrLock(context, &length));
  HstrUnlock(context);
  HstrRelease(context);
  if (string) HstrRelease(string);
  return result != 0;
}

}  // namespace

// Finds the attribute and copies it within one OutlCall. The caller owns the copy and gives it
// back through RunFreeGlobalCopy. Null stands for no item, a missing or empty attribute, or no
// memory; the length is not reported.
LPVOID RunCopyItemAttrData(WORD outline, HITEM item, BYTE kind) {
  return OutlCall(outline, [item, kind]() -> LPVOID {
    WORD len = 0;
    BYTE* data = item ? ItemFindAttr(item, kind, &len) : nullptr;
    if (!data || !len) return nullptr;
    LPVOID copy = MemAllocFar(len);
    if (copy) std::memcpy(copy, data, len);
    return copy;
  });
}

void RunFreeGlobalCopy(LPVOID copy) {
  if (copy) MemFarFree(copy);
}

WORD RunGetItemDataWord(WORD outline, HITEM item) {
  return OutlCall(outline, [item]() -> WORD {
    WORD len = 0;
    BYTE* data = item ? ItemFindAttr(item, DK_VANTORCOLUMNINFO, &len) : nullptr;
    // The word takes bytes 4 and 5, so the record must have at least 6. A shorter or missing
    // record gives 0, which a caller can't tell from a stored 0.
    return data && len >= 6 ? tarn::get16(data + 4) : 0;
  });
}

// The record starts with three fields of 20 bytes: database at 0, user at 20 and password at 40,
// so fewer than 60 bytes is refused. Each buffer passed must hold 20 bytes; a null one is skipped.
BOOL RunGetQueryColumnTexts(HWND window, LPSTR database, LPSTR user, LPSTR password) {
  HITEM item = window && IsWindow(window) ? ItemOfWindow(window) : 0;
  if (!item) return FALSE;
  return OutlCall(OutlOfWindow(window), [=]() -> BOOL {
    WORD len = 0;
    BYTE* data = ItemFindAttr(item, DK_VANTORQUERYDEF, &len);
    if (!data || len < 3 * kQueryTextBytes) return FALSE;
    LPSTR out[] = {database, user, password};
    for (int i = 0; i < 3; ++i) {
      if (!out[i]) continue;
      std::memcpy(out[i], data + i * kQueryTextBytes, kQueryTextBytes);
      // The last byte is overwritten with the ending zero, so at most 19 characters of a field are
      // kept.
      out[i][kQueryTextBytes - 1] = 0;
    }
    return TRUE;
  });
}

BOOL RunIsRowHeaderColumn(HWND column) {
  HWND table = column && IsWindow(column) ? GetParent(column) : 0;
  if (!table) return FALSE;
  // Column ids count from a base the table itself reports. With a base of 100 the row header is
  // the column with id 100 + 32767 = 32867.
  LONG base = static_cast<LONG>(SendMessage(table, kTableBaseId, 0, 0));
  return GetDlgCtrlID(column) - base == 0x7FFF;
}

void RunInitExecContext(HWND window, HITEM item, RunContext* record) {
  RunSaveContext(record);
  record->currentStatement = item;
  record->hWndItem = window;
  record->hWndForm = window && !IsFormLike(window) ? RunBuiltins().parentNoOwner(window) : window;
  // The form's instance: names of the window and its children are read
  // through it.
  record->currentWindowItem = window ? ItemOfWindow(window) : 0;
  FARADDR data = record->hWndForm ? RunWindowInstanceData(record->hWndForm) : 0;
  if (data) record->formData = record->itemWindowData = record->instance1 = record->instance2 = data;
}

// Builds one text for each detail table from the format and the table's name, and evaluates it. No
// detail table counts as success. The first failure ends the loop, and the tables before it stay
// reset.
BOOL RunVantorTblReset(HWND window) {
  if (!RunIsQueryTableWindow(window)) return FALSE;
  HITEM item = ItemOfWindow(window);
  HITEM detail = item ? ItemFindChildOfType(item, itype::ObjectLinksDetailTable, TRUE) : 0;
  if (!detail) return TRUE;
  char format[64] = {};
  if (LoadString(tarn::ProgramInstance(), kResetText, format, sizeof format) <= 0) return FALSE;
  for (; detail; detail = ItemNextRealSibling(detail)) {
    // The walk goes over all following siblings, so items of other types are passed over.
    if (ItemGetType(detail) != itype::ObjectLinksDetailTable) continue;
    // A new record each time, because the detail item becomes the context's current statement.
    RunContext record{};
    RunInitExecContext(window, detail, &record);
    if (!record.hWndForm) return FALSE;
    char name[kNameBytes] = {};
    ItemTextCopy(detail, kOwnTypeProperty, name, sizeof name, FALSE, nullptr);
    // Room for a format of 63 characters, a name of 64 and the ending zero.
    char text[sizeof format + kNameBytes] = {};
    FmtToBuffer(text, sizeof text, format, static_cast<LPCSTR>(name));
    if (!EvaluateIn(record, text)) return FALSE;
  }
  return TRUE;
}
