// The query table built-ins: fill again, reset, discard and apply edits.
#include "data/query_fill.h"

#include "model/item_class.h"
#include "model/outline.h"
#include "model/error_box.h"
#include "model/window_maps.h"
#include "platform/kernel/msgbox.h"
#include "table/run_builtins.h"
#include "windows/item_attrs.h"

namespace {

constexpr WORD kAutoExecute = 275;
constexpr UINT kDiscardEdits = 2757;

// The window's own item tells: the window layer keeps a query table's
// type as that of a plain table.
bool IsQueryTableWindow(HWND w) {
  // A null or destroyed window gives item 0 and so FALSE, without entering its outline.
  HITEM item = w && IsWindow(w) ? ItemOfWindow(w) : 0;
  return item && OutlCall(OutlOfWindow(w), [item]() { return ItemIsQueryTable(item); });
}

// Lets built-ins of different signatures share one table; whoever calls an entry must use the
// function's real signature.
template <class F>
LIBPROC P(F* f) {
  return reinterpret_cast<LIBPROC>(f);
}

// Ascending by number.
const LibBuiltin kQueryTable[] = {
    {536, "TevVantorTblPopulate", P(TevVantorTblPopulate)},
    {561, "TevVantorTblDiscardEdits", P(TevVantorTblDiscardEdits)},
    {562, "TevVantorTblApplyEdits", P(TevVantorTblApplyEdits)},
    {574, "TevVantorTblReset", P(TevVantorTblReset)},
    {583, "TevVantorTblMaybeReset", P(TevVantorTblMaybeReset)},
    {0, nullptr, nullptr},
};

}  // namespace

// The window is checked before it is reset, so a plain table keeps its rows and just gets FALSE.
BOOL TevVantorTblPopulate(HWND window) {
  if (!IsQueryTableWindow(window)) return FALSE;
  TevTblReset(window);
  return QryFill(window);
}

BOOL TevVantorTblReset(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  return TevVantorTblPopulate(window);
}

BOOL TevVantorTblMaybeReset(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  HITEM item = ItemOfWindow(window);
  // A window without an item, or whose item does not have this attribute set to yes, is left
  // untouched.
  if (!item || !OutlCall(OutlOfWindow(window), [item]() { return WndAttrYes(item, kAutoExecute); })) return FALSE;
  return TevVantorTblReset(window);
}

// Edits are dropped by filling the table again. Any answer but Yes returns FALSE and keeps them.
BOOL TevVantorTblDiscardEdits(HWND window) {
  if (ErrMessageBox(0, kDiscardEdits, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return FALSE;
  return TevVantorTblPopulate(window);
}

BOOL TevVantorTblApplyEdits(HWND window) { return QryApplyEdits(window); }

// The table ends with an entry of number 0 and null pointers, which takes the place of a count.
const LibBuiltin* DbQueryBuiltinTable() { return kQueryTable; }
