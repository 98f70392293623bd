// The Watch Variables window and its Select Watch Variables dialog: the
// watch list with each expression's value in the stopped context.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/debug_state.h"
#include "compiler/symbol_table.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/winhelp.h"
#include "shell/debug/debug_windows.h"
#include "shell/debug/watches.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"
#include "platform/user/owner_draw.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_text.h"
#include "table/table_window.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"

namespace {

constexpr int kHelpContext = 11;
constexpr int kValuesTable = 3603;  // the table that takes the placeholder's place
constexpr WORD kValueChars = 100;
constexpr int kScopeSearch = 3712, kScopeList = 3701, kScopeVars = 3705, kAddOne = 3707, kAddAll = 3702,
              kWatchList = 3704, kClearOne = 3708, kClearAll = 3703, kExpression = 3709, kChange = 3711,
              kAddExpression = 3710;

// A null text and a length of 0 both give an empty string, which callers take to mean that the
// item has no name.
std::string ValueOf(HITEM item) {
  int n = 0;
  LPCSTR v = OedLineValueText(item, &n);
  return v && n > 0 ? std::string(v, static_cast<size_t>(n)) : "";
}

// Row i of the table: watch i's expression and value.
int FetchWatch(int, HWND table, LONG row) {
  // Rows are read from DbgWatches at the time of the fetch. A row beyond the list, for instance
  // after it has become shorter, ends the fetching.
  if (row < 0 || row >= static_cast<LONG>(DbgWatches.size())) return TBL_NoMoreRows;
  const DebugWatch& w = DbgWatches[static_cast<size_t>(row)];
  std::string value = DbgWatchText(w);
  SendMessage(table, TBL_SetCellText, 0, reinterpret_cast<LPARAM>(w.expression.c_str()));
  SendMessage(table, TBL_SetCellText, 1, reinterpret_cast<LPARAM>(value.c_str()));
  return TBL_RowFetched;
}

// The reset discards the rows, and the new range runs from 0 to the last watch: five watches give
// 0 to 4. The empty list must return before the subtraction, because size() - 1 would wrap and
// become 65535 as a WORD.
void Refill(HWND d) {
  HWND table = GetDlgItem(d, kValuesTable);
  // There is no table when PlaceTable could not create one; the window then stays open without
  // values.
  if (!table) return;
  SendMessage(table, TBL_Reset, 0, 0);
  if (DbgWatches.empty()) return;
  WORD last = static_cast<WORD>(DbgWatches.size() - 1);
  SendMessage(table, TBL_SetRange, 0, static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(0, last))));
}

// A child table in the placeholder's rectangle: "Variable" two thirds of
// the width, "Value" the rest.
void PlaceTable(HWND d) {
  // GetWindowRect answers in screen coordinates, while CreateWindow places a child in its parent's
  // client area, hence the two conversions. The placeholder is destroyed once its rectangle is
  // known; a dialog without one gets the table at 0, 0 with a size of 200 by 100.
  HWND place = GetDlgItem(d, kDbgVarsPlace);
  RECT r{0, 0, 200, 100};
  if (place) {
    GetWindowRect(place, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(d, &a);
    ScreenToClient(d, &b);
    r = RECT{a.x, a.y, b.x, b.y};
    DestroyWindow(place);
  }
  int width = r.right - r.left;
  static const char* const kTitles[] = {"Variable", "Value"};
  TblColumnDescriptor columns[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The subtractions keep both columns inside the table: a width of 200 gives 200 * 2 / 3 - 2 =
    // 131 and 200 / 3 - 1 = 65, together 196.
    columns[i].width = static_cast<WORD>(i == 0 ? width * 2 / 3 - 2 : width / 3 - 1);
    columns[i].maxLength = kValueChars;
    columns[i].flags = COL_Visible;
    columns[i].title = kTitles[i];
  }
  TblCreateRecord record{};
  record.columnCount = 2;
  record.viewKind = TBL_ViewColumns;
  record.flagsA = TCR_Live;
  record.rowHeaderColumn = 0xFFFF;
  record.columns = columns;
  // For a child window the menu argument carries the control id, by which Refill finds the table
  // again.
  HWND table = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top, width,
                            r.bottom - r.top, d, static_cast<HMENU>(kValuesTable), tarn::ProgramInstance(), &record);
  if (table) SendMessage(table, TBL_SetHook, TBL_HookFetch, reinterpret_cast<LPARAM>(&FetchWatch));
}

// Serves two purposes: it picks the top-level windows that become scopes, and it decides which
// nested items add their name to a variable's prefix. A type added here changes both.
bool IsWindowItemType(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::ChildTable || t == itype::MDIWindow ||
         t == itype::DialogBox || t == itype::VantorTableWindow || t == itype::VantorChildTable;
}

// Sections whose items declare no variable of the scope.
bool Skipped(WORD t) {
  // A section named here is passed over with everything beneath it, since AddVariablesBelow does
  // not descend into it.
  return t == itype::ExtFunctions || t == itype::IntReturns || t == itype::AppActions || t == itype::OnActions ||
         t == itype::MenuActions || t == itype::DoActions || t == itype::IntFunctions || t == itype::WindowParameters;
}

// The items that hold variables: the global Variables, then each
// top-level window and each internal function.
std::vector<HITEM> scopes;

// The order built here is also the order of the dialog's scope list, whose selected index is used
// directly as an index into this vector. The global Variables come first when they exist, which
// makes them the fallback of StoppedScope.
void CollectScopes() {
  scopes.clear();
  HITEM app = ItemFindByTypePath(0, itype::Application);
  if (HITEM vars = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Variables)) scopes.push_back(vars);
  if (!app) return;
  if (HITEM fns = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::IntFunctions))
    for (HITEM f = ItemFirstRealChild(fns); f; f = ItemNextRealSibling(f))
      if (ItemGetType(f) == itype::IntFunName) scopes.push_back(f);
  for (HITEM w = ItemFirstRealChild(app); w; w = ItemNextRealSibling(w))
    if (IsWindowItemType(ItemGetType(w))) scopes.push_back(w);
}

std::string ScopeName(HITEM scope) {
  return ItemGetType(scope) == itype::Variables ? std::string("Variables") : ValueOf(scope);
}

// The scope of the stopped statement: its function or top-level window.
HITEM StoppedScope() {
  // Climbs from the stopped statement through its parents until one of them is a collected scope,
  // so CollectScopes must have run before. Without a stop, or when no parent matches, the first
  // scope is taken; the result is 0 only when there are no scopes.
  const RunContext* ctx = DbgStopContext();
  for (HITEM h = ctx ? ctx->currentStatement : 0; h; h = ItemParent(h))
    if (std::find(scopes.begin(), scopes.end(), h) != scopes.end()) return h;
  return scopes.empty() ? 0 : scopes.front();
}

// Walks the outline depth first and appends the names in that order. A named window item extends
// the prefix for everything below it: with the prefix "frm.", a child table tbl holding a column
// col yields "frm.tbl.col".
void AddVariablesBelow(HITEM item, const std::string& prefix, std::vector<std::string>* out) {
  for (HITEM c = ItemFirstRealChild(item); c; c = ItemNextRealSibling(c)) {
    WORD t = ItemGetType(c);
    if (Skipped(t)) continue;
    std::string name = ValueOf(c);
    if (CmpValueKindOfType(t) && !name.empty()) {
      WORD len = 0;
      const BYTE* bounds = ItemFindAttr(c, DK_ARRAYBOUNDS, &len);
      // The first four bytes of the bounds, read as a signed number, become the index: an array
      // nums whose bounds begin with 1 is offered as "nums[1]". A shorter attribute leaves the
      // name without an index.
      if (bounds && len >= 4) name += "[" + std::to_string(static_cast<LONG>(tarn::get32(bounds))) + "]";
      out->push_back(prefix + name);
    }
    // Descends whether or not the item itself was listed, because sections that are no variables
    // can contain some. A window without a name passes the prefix on unchanged, which avoids a
    // stray dot.
    AddVariablesBelow(c, IsWindowItemType(t) && !name.empty() ? prefix + name + "." : prefix, out);
  }
}

// The names a scope offers: its variables and fields, qualified by the
// windows on the way; the global Variables add the system variables.
std::vector<std::string> VariableNames(HITEM scope) {
  std::vector<std::string> names;
  if (!scope) return names;
  if (ItemGetType(scope) == itype::Variables) {
    AddVariablesBelow(scope, "", &names);
    for (const char* s : {"hWndMDI", "hWndForm", "hWndItem", "wParam", "lParam", "SqlDatabase", "SqlUser",
                          "SqlPassword"})
      names.push_back(s);
    return names;
  }
  // A window scope starts the prefix with its own name, while the variables of a function are
  // offered unqualified.
  AddVariablesBelow(scope, IsWindowItemType(ItemGetType(scope)) ? ValueOf(scope) + "." : "", &names);
  return names;
}

void ShowScopeVariables(HWND d) {
  HWND vars = GetDlgItem(d, kScopeVars);
  SendMessage(vars, LB_RESETCONTENT, 0, 0);
  LRESULT at = SendMessage(GetDlgItem(d, kScopeList), LB_GETCURSEL, 0, 0);
  // The list was emptied above, so without a selected scope it stays empty.
  if (at < 0 || static_cast<size_t>(at) >= scopes.size()) return;
  for (const std::string& n : VariableNames(scopes[static_cast<size_t>(at)]))
    SendMessage(vars, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
}

std::string ListText(HWND list, LRESULT i) {
  char buf[kDbgWatchTextMax + 64] = "";
  LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  // LB_GETTEXT takes no buffer size, so the length is checked first. The buffer has 40 + 64 = 104
  // bytes: 103 characters still fit with their terminator, and 104 or more give an empty string. A
  // bad index, for which the length is negative, does the same.
  if (n < 0 || n >= static_cast<LRESULT>(sizeof buf)) return "";
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  return buf;
}

bool Listed(HWND list, const std::string& text) {
  // The start index -1 searches the whole list. LB_FINDSTRINGEXACT compares whole strings but
  // ignores case, so "Total" counts as listed when "TOTAL" is.
  return SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) >= 0;
}

void AddTo(HWND list, const std::string& text) {
  // Empty texts and duplicates are dropped without a message, so callers such as Add All can pass
  // everything they have.
  if (!text.empty() && !Listed(list, text)) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Removes spaces and tabs at both ends but none inside, so a text of blanks alone comes back empty
// and can be refused by the caller.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? "" : s.substr(i);
}

void EnableAdd(HWND d) {
  HWND vars = GetDlgItem(d, kScopeVars);
  LRESULT at = SendMessage(vars, LB_GETCURSEL, 0, 0);
  // Add needs a selected variable whose text is not yet among the watches, so the answer depends
  // on both lists.
  EnableWindow(GetDlgItem(d, kAddOne), at >= 0 && !Listed(GetDlgItem(d, kWatchList), ListText(vars, at)));
}

// The scope list shows each scope as the outline does: its item's icon
// and its name.
BOOL DrawScope(HWND d, UINT msg, LPARAM lParam) {
  bool measure = msg == WM_MEASUREITEM;
  // The two messages carry different structures, so the control id has to be read according to the
  // message.
  UINT id = measure ? reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID
                    : reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID;
  if (id != kScopeList) return FALSE;
  HITEM scope = 0;
  if (!measure) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // An itemID of -1 means there is no item to draw, as in an empty list, and itemData is not
    // used then. Measuring also goes on with scope 0.
    if (di->itemID != static_cast<UINT>(-1)) scope = static_cast<HITEM>(di->itemData);
  }
  OedItemListOwnerDraw(GetDlgItem(d, kScopeList), msg, lParam, scope, 0, kItemListOwnText);
  return TRUE;
}

}  // namespace

BOOL DLGFNUSERDEBUGSELECT(HWND d, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND vars = GetDlgItem(d, kScopeVars), watches = GetDlgItem(d, kWatchList);
  switch (msg) {
    // A list with fixed-height owner-drawn items is measured before WM_INITDIALOG, when the scopes
    // of this opening are not collected yet; DrawScope therefore measures without one.
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return DrawScope(d, msg, lParam);
    case WM_INITDIALOG:
    {
      // Collected again at each opening, so that the list follows the outline as it is now.
      CollectScopes();
      HWND list = GetDlgItem(d, kScopeList);
      for (HITEM scope : scopes) {
        std::string name = ScopeName(scope);
        LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The item handle travels with the line for DrawScope; the other handlers go by the line's
        // index.
        if (at >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(scope));
      }
      HITEM stopped = StoppedScope();
      auto at = std::find(scopes.begin(), scopes.end(), stopped);
      // The selection has to be set before ShowScopeVariables, which reads it back from the list.
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the variables must be filled explicitly.
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at == scopes.end() ? 0 : at - scopes.begin()), 0);
      ShowScopeVariables(d);
      // From here on the edits touch only the list box; DbgWatches changes on OK, and Cancel needs
      // nothing undone.
      for (const DebugWatch& w : DbgWatches) AddTo(watches, w.expression);
      EnableAdd(d);
      return TRUE;
    }
    case WM_COMMAND: {
      WORD notify = HIWORD(static_cast<DWORD>(lParam));
      switch (wParam) {
        case kScopeVars:
          if (notify == LBN_SELCHANGE) EnableAdd(d);
          return TRUE;
        case kScopeList:
          if (notify == LBN_SELCHANGE) {
            ShowScopeVariables(d);
            EnableAdd(d);
          }
          return TRUE;
        case kScopeSearch:
          if (notify == EN_CHANGE) {
            char buf[64] = "";
            GetDlgItemText(d, kScopeSearch, buf, sizeof buf);
            // Selects the first scope whose name begins with the typed text, ignoring case; when
            // none does, the selection and the variables stay as they were. The selection made
            // here sends no notification either, hence the direct calls.
            if (buf[0] && SendMessage(GetDlgItem(d, kScopeList), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(buf)) >= 0) {
              ShowScopeVariables(d);
              EnableAdd(d);
            }
          }
          return TRUE;
        case kAddOne: {
          LRESULT at = SendMessage(vars, LB_GETCURSEL, 0, 0);
          if (at >= 0) AddTo(watches, ListText(vars, at));
          EnableAdd(d);
          return TRUE;
        }
        case kAddAll: {
          LRESULT n = SendMessage(vars, LB_GETCOUNT, 0, 0);
          for (LRESULT i = 0; i < n; ++i) AddTo(watches, ListText(vars, i));
          EnableAdd(d);
          return TRUE;
        }
        case kClearOne: {
          LRESULT at = SendMessage(watches, LB_GETCURSEL, 0, 0);
          if (at >= 0) SendMessage(watches, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
          EnableAdd(d);
          return TRUE;
        }
        case kClearAll:
          SendMessage(watches, LB_RESETCONTENT, 0, 0);
          EnableAdd(d);
          return TRUE;
        case kAddExpression:
        case kChange: {
          // Room for 40 characters and the terminator; GetDlgItemText cuts longer input to that
          // length.
          char buf[kDbgWatchTextMax + 1] = "";
          GetDlgItemText(d, kExpression, buf, sizeof buf);
          std::string text = Trimmed(buf);
          if (text.empty()) {
            MessageBeep(0);
            return TRUE;
          }
          LRESULT at = SendMessage(watches, LB_GETCURSEL, 0, 0);
          // Change replaces the selected watch at its own position, keeping the order of the
          // others. With nothing selected it acts like adding an expression. A list box has no
          // message to alter a line's text, so the line is deleted and inserted anew.
          if (wParam == kChange && at >= 0) {
            SendMessage(watches, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
            SendMessage(watches, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
          } else {
            AddTo(watches, text);
          }
          return TRUE;
        }
        case IDOK: {
          std::vector<std::string> list;
          LRESULT n = SendMessage(watches, LB_GETCOUNT, 0, 0);
          for (LRESULT i = 0; i < n; ++i) list.push_back(ListText(watches, i));
          // The watches take the order of the list box. They are evaluated before the dialog ends,
          // so the Watch Variables window has only to refill its table on IDOK.
          DbgSetWatches(list);
          DbgEvaluateWatches();
          EndDialog(d, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(d, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

BOOL DLGFNUSERDEBUGVARS(HWND d, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      MaiRegisterModelessDialog(d);
      Dbg.watchVars = d;
      // The table must exist before Refill looks for it by its id.
      PlaceTable(d);
      // Tested at every opening: when all watches were cleared and the window closed, opening it
      // again brings the default ones back.
      if (DbgWatches.empty()) DbgSetDefaultWatches();
      DbgEvaluateWatches();
      Refill(d);
      return TRUE;
    case kDbgReevaluate:
      // Evaluation comes first because FetchWatch shows the stored values and computes none
      // itself.
      DbgEvaluateWatches();
      Refill(d);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kDbgSelectVars:
          if (MaiRunModalDialog(MAKEINTRESOURCE(37), d, DLGFNUSERDEBUGSELECT) == IDOK) Refill(d);
          return TRUE;
        case IDOK:
        case IDCANCEL: DestroyWindow(d); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: DestroyWindow(d); return TRUE;
    case WM_DESTROY:
      // Another window may have taken over the handle in the meantime; it is cleared only if it is
      // still this one.
      if (Dbg.watchVars == d) Dbg.watchVars = 0;
      MaiUnregisterModelessDialog(d);
      return FALSE;
    case kTvmHelp:
    case kMaiHelpMessage: MAIWINHELP(HELP_CONTEXT, kHelpContext); return TRUE;
    default: return FALSE;
  }
}
