// The opcode handlers reach the window layer, the built-ins, data access
// and the compiled symbol table through the services installed here.
#include "shell/app/engine_handlers.h"

#include <cstdint>

#include "builtins/contract.h"
#include "builtins/dialogs.h"
#include "builtins/geometry.h"
#include "builtins/window_family.h"
#include "compiler/access_codes.h"
#include "compiler/symbol_table.h"
#include "data/sql_handles.h"
#include "engine/array_builtins.h"
#include "engine/handler_services.h"
#include "model/window_maps.h"
#include "table/run_cells.h"
#include "windows/containers.h"

namespace {

bool WindowScope(BYTE symbolClass) {
  return symbolClass == kSymWindow || symbolClass == kSymMdiVariable || symbolClass == kSymMdiChild ||
         symbolClass == kSymToolBarChild;
}

// The symbol's name, then the entry of that name that the window's item
// declares: a variable's offset or a child's control id.
BOOL SymbolInWindow(WORD symbol, HWND window, WORD* out) {
  HITEM owner = window ? ItemOfWindow(window) : 0;
  char name[kMaxSymbolName * 2 + 1] = {};
  SymbolCursor cursor;
  if (!owner || !CmpSymbolBySymbolValue(symbol, name, sizeof name, &cursor)) return FALSE;
  SymbolInfo s;
  for (BOOL more = CmpLookup(name, &cursor, &s); more; more = CmpLookupNext(&cursor, &s)) {
    if (s.owner != owner || !WindowScope(s.SymClass())) continue;
    *out = CmpSymbolPlace(s.item, s.itemType, s.value);
    return TRUE;
  }
  return FALSE;
}

// Column ids (0x8000 and up) are the negative ids of table cells.
int FieldText(HWND parent, WORD id, LPSTR buffer, int size) {
  return static_cast<int>(LibGetItemText(parent, static_cast<int16_t>(id), buffer, size));
}
int FieldTextLength(HWND parent, WORD id) {
  return static_cast<int>(LibGetItemTextLength(parent, static_cast<int16_t>(id)));
}
// Clipped to the field's maximum data length.
BOOL SetFieldText(HWND parent, WORD id, LPCSTR text) {
  if (!parent || !IsWindow(parent)) return FALSE;
  LibSetWindowText(parent, static_cast<int16_t>(id), text);
  return TRUE;
}

BOOL GlobalByName(LPCSTR name, WORD* offset, BYTE* kind) {
  SymbolCursor cursor;
  SymbolInfo s;
  for (BOOL more = CmpLookup(name, &cursor, &s); more; more = CmpLookupNext(&cursor, &s)) {
    if (s.SymClass() != kSymGlobal) continue;
    *offset = static_cast<WORD>(s.value);
    *kind = s.valueKind;
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void MaiInstallEngineHandlerServices() {
  static RunHandlerServices services = [] {
    RunSetHandlerServices(nullptr);
    RunHandlerServices s = RunHandlers();
    s.getItemText = FieldText;
    s.getItemTextLength = FieldTextLength;
    s.setItemText = SetFieldText;
    s.setRadioCheck = WndSetRadioCheck;
    s.parentWindow = TevParentWindow;
    s.sqlYieldContext = DbGetYieldContext;
    s.symbolInWindow = SymbolInWindow;
    s.globalByName = GlobalByName;
    return s;
  }();
  RunSetHandlerServices(&services);
  LibInstallBuiltins(RunArrayBuiltinTable());
}
