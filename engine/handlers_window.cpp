// The window registers and the lookups of windows and items that
// qualified references compile to.
#include "engine/fatal_error.h"
#include "engine/handler_services.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/window_services.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/user/user.h"
#include "windows/window_identity.h"

namespace {

// Parent chains of live windows are short; a damaged one ends here.
constexpr int kMaxParentWalk = 256;
constexpr BYTE kDlgItemKind = 11;
constexpr BYTE kBaseForm = 4;
constexpr BYTE kBaseMdi = 12;

void PutWindow(const BYTE* node, HWND w) { tarn::put16(RunNodeResult(node), static_cast<WORD>(w)); }

void GetForm(const BYTE* node) { PutWindow(node, RunRegs.hWndForm); }
void GetMdi(const BYTE* node) { PutWindow(node, RunRegs.hWndMDI); }
void GetItem(const BYTE* node) { tarn::put32(RunNodeResult(node), OperandDword(node, 0)); }

// The window of an item. A list box or child table, which does not keep
// its window on its item while running, is found through the window of the
// nearest enclosing window item or form tool bar, by its control id.
void GetItemWindow(const BYTE* node) {
  HITEM item = OperandDword(node, 0);
  HWND w = 0;
  WORD type = ItemGetType(item);
  if (type == itype::ListBox || type == itype::ChildTable || type == itype::VantorChildTable) {
    HITEM up = ItemParent(item);
    for (int i = 0; up && i < kMaxParentWalk; ++i, up = ItemParent(up))
      if (ItemIsWindowItem(up) || ItemGetType(up) == itype::FormToolBar) break;
    HWND parent = up ? ItemWindow(up) : 0;
    if (parent) w = GetDlgItem(parent, ItemGetDlgItem(item));
  } else {
    w = ItemWindow(item);
  }
  if (!w || !RunWindows().isWindow(w)) {
    RunFatalError(kErrVariableReference, TRUE);
    w = 0;
  }
  PutWindow(node, w);
}

// The window a window's variables reach up to: an MDI child's is the MDI
// window above the client window it sits in.
HWND Up(HWND w) {
  HWND p = RunHandlers().parentWindow(w);
  return p && WndIsMdiClientClass(p) ? GetParent(p) : p;
}

// The first window from start up its parents whose item is the one asked.
HWND FindUp(HWND w, HITEM item) {
  for (int i = 0; w && i < kMaxParentWalk; ++i, w = Up(w))
    if (ItemOfWindow(w) == item) return w;
  return 0;
}

void ParentByItem(const BYTE* node) { PutWindow(node, FindUp(RunRegs.hWndForm, OperandDword(node, 0))); }

void ParentByItemFrom(const BYTE* node) {
  HWND start = OperandWindow(node, 0);
  HWND w = RunWindows().isWindow(start) ? FindUp(start, OperandDword(node, 1)) : 0;
  if (!w) RunFatalError(kErrWindowHandle, TRUE);
  PutWindow(node, w);
}

void ParentByLevel(const BYTE* node) {
  HWND w = RunRegs.hWndForm;
  for (int level = NodeFlags(node); w && level > 0; --level) w = Up(w);
  PutWindow(node, w);
}

void DlgId(const BYTE* node) {
  tarn::put16(RunNodeResult(node), ItemGetDlgItem(ItemOfWindow(RunRegs.hWndItem)));
}

// A column's DLGITEM record holds more than the id; the id is its first word.
void ColumnDlgId(const BYTE* node) {
  BYTE record[64] = {};
  ItemGetAttr(ItemOfWindow(RunRegs.hWndItem), kDlgItemKind, record, sizeof record);
  tarn::put16(RunNodeResult(node), tarn::get16(record));
}

void ItemOfDlg(const BYTE* node) {
  BYTE base = NodeFlags(node) & kModeMask;
  HWND w = base == kBaseForm ? RunRegs.hWndForm : base == kBaseMdi ? RunRegs.hWndMDI : 0;
  if (NodeOperandCount(node) == 1) w = w ? RunWindows().childById(w, OperandWord(node, 0)) : 0;
  tarn::put32(RunNodeResult(node), w ? ItemOfWindow(w) : 0);
}

void ItemViaSymbol(const BYTE* node) {
  WORD out = 0;
  if (!RunHandlers().symbolInWindow(OperandWord(node, 0), OperandWindow(node, 1), &out)) {
    RunFatalError(kErrVarNotOfWindow, TRUE);
    out = 0;
  }
  tarn::put16(RunNodeResult(node), out);
}

}  // namespace

void RunSetWindowHandlers() {
  RunSetOpcode(OP_GETHWNDFORM, GetForm, 0, 0, 0, 0);
  RunSetOpcode(OP_GETHWNDMDI, GetMdi, 0, 0, 0, 0);
  RunSetOpcode(OP_GETHITEM, GetItem, 0, 0, 0, 0);
  RunSetOpcode(OP_GETHITEMHND, GetItemWindow, 0, 0, 0, 0);
  RunSetOpcode(OP_GETPARENTHWNDBYHITEM, ParentByItem, 0, 0, 0, 0);
  RunSetOpcode(OP_GETPARENTHWNDBYHITEMIND, ParentByItemFrom, 0, 0, 0, 0);
  RunSetOpcode(OP_GETPARENTHWNDBYLEVEL, ParentByLevel, 0, 0, 0, 0);
  RunSetOpcode(OP_GETDLGID, DlgId, 0, 0, 0, 0);
  RunSetOpcode(OP_GETCOLUMNDLGID, ColumnDlgId, 0, 0, 0, 0);
  RunSetOpcode(OP_GETHITEMOFDLG, ItemOfDlg, 0, 0, 0, 0);
  RunSetOpcode(OP_GETITEMVIASYMANDHWND, ItemViaSymbol, 0, 0, 0, 0);
}
