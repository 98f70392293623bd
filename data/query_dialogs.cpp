/*
 * Edits a query table's detail links or its conditions in one shared dialog procedure, and picks
 * the detail tables in a second dialog. The global g holds the working copy: Edit resets it, runs
 * the dialog and clears it again. Each row of the lines list carries its entry's index plus one,
 * which ties the list to g.edits.entries. Selecting a line loads the controls from its entry, and
 * changing a control writes the entry back and redraws its line. The stored items are touched only
 * on OK, through QryStoreEdits, so Cancel just drops the working copy.
 */
#include "data/query_dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/query_links.h"
#include "model/error_box.h"
#include "model/files/subtree_ops.h"
#include "model/outline.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/list_text.h"

namespace {

constexpr UINT kHelpMessage = 0x83FF;
constexpr UINT kKeepLinkEnds = KPLM_RESET;  // posted to the dialog itself
constexpr UINT kConditionsChanged = 2771, kDeleteCondition = 2772, kNoDetailTables = 2773, kDeleteLink = 2774,
               kLinksChanged = 2775, kColumnsOf = 2776, kColumnsPlain = 2777;
// The link control's own reset in conditions mode: rows 7 and 4 shown.
constexpr LPARAM kConditionsReset = MAKELONG(7, 4);

// The callbacks are optional and each is tested before its call. Without them, dialogs run through
// DialogBox and items go through ItemDelete.
QryDialogServices services{};

// The one editing dialog open, from its opener's call until it returns.
struct EditState {
  WORD outline = 0;
  QryLinkEdits edits;
  // Makes Cancel ask before the edits are dropped.
  bool changed = false;
  int current = -1;  // the entry shown, -1 none
  // 0 means no line is left to edit, 1 a line is being edited, 2 there is no detail table to link
  // to, 3 the dialog opened without lines. New is off in 2, OK is off in 3, and the editing
  // controls work only in 1.
  int state = 3;
  bool self = false;  // the dialog is changing its own controls
};
EditState g;

// The Detail Tables dialog's own rows.
struct TablesState {
  // True when the dialog opened without chosen tables. OK then needs at least one row; otherwise
  // it stays on, so that the last table can be removed too.
  bool wasEmpty = false;
} tables;

LRESULT Send(HWND d, int id, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessage(d, id, m, w, l); }
int Sel(HWND d, int id) { return static_cast<int>(Send(d, id, LB_GETCURSEL)); }
bool Links() { return g.edits.mode == kQryEditLinks; }
// The pointer leads into the entries vector, so it must not be held across NewEntry's push_back.
// It is null when no entry is shown.
QryEditEntry* Current() {
  return g.current >= 0 && g.current < static_cast<int>(g.edits.entries.size()) ? &g.edits.entries[g.current] : nullptr;
}

// Runs f with the dialog's own changes not counting as the user's.
template <typename F>
void Self(F f) {
  // The old value is put back rather than false, so a nested call does not end the outer one's
  // protection. SetDlgItemText sends EN_CHANGE before it returns, which is why the flag covers
  // only the time f runs.
  bool saved = g.self;
  g.self = true;
  f();
  g.self = saved;
}

std::string Load(UINT id) {
  char b[256] = {};
  LoadString(tarn::ProgramInstance(), id, b, sizeof b);
  return b;
}

bool Ask(HWND d, UINT id) { return ErrMessageBox(d, id, MB_YESNO | MB_ICONEXCLAMATION) == IDYES; }

// Callers turn row k into column k + 1, so the titles must stand in column order.
void FillTitles(HWND d, int id, HITEM window) {
  Send(d, id, LB_RESETCONTENT);
  for (const std::string& t : QryColumnTitles(window)) Send(d, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

// The item travels as the row's data, so tables are never looked up by name; 0 means no row is
// selected.
HITEM ComboTable(HWND d) {
  int row = static_cast<int>(Send(d, kQryDetailCombo, CB_GETCURSEL));
  return row < 0 ? 0 : static_cast<HITEM>(Send(d, kQryDetailCombo, CB_GETITEMDATA, static_cast<WPARAM>(row)));
}

void FillCombo(HWND d) {
  Send(d, kQryDetailCombo, CB_RESETCONTENT);
  for (const QryDetailEntry& e : g.edits.details) {
    if (e.removed) continue;
    std::string name = QryWindowName(e.table);
    int row = static_cast<int>(Send(d, kQryDetailCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str())));
    Send(d, kQryDetailCombo, CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(e.table));
  }
}

int ComboCount(HWND d) { return static_cast<int>(Send(d, kQryDetailCombo, CB_GETCOUNT)); }

// The row of the lines list that shows an entry, -1 when none does.
int RowOf(HWND d, int entry) {
  int n = static_cast<int>(Send(d, kQryLines, LB_GETCOUNT));
  for (int i = 0; i < n; ++i)
    if (Send(d, kQryLines, LB_GETITEMDATA, static_cast<WPARAM>(i)) == entry + 1) return i;
  return -1;
}

void AddLine(HWND d, int entry) {
  std::string line = QryEntryLine(g.edits, g.edits.entries[entry]);
  int row = static_cast<int>(Send(d, kQryLines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())));
  // Adding one keeps entry 0 apart from a row without data: entry 0 is stored as 1, and a plain 0
  // reads back as -1, no entry.
  Send(d, kQryLines, LB_SETITEMDATA, static_cast<WPARAM>(row), entry + 1);
}

// The entry's line again in its place, without flicker.
void ReplaceLine(HWND d, int entry) {
  int row = RowOf(d, entry);
  if (row < 0) return;
  HWND list = GetDlgItem(d, kQryLines);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  std::string line = QryEntryLine(g.edits, g.edits.entries[entry]);
  // A list box cannot change a row's text, so the row is deleted and inserted again. That loses
  // its data and the selection, and both are set anew before drawing is switched back on.
  Send(d, kQryLines, LB_DELETESTRING, static_cast<WPARAM>(row));
  Send(d, kQryLines, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(line.c_str()));
  Send(d, kQryLines, LB_SETITEMDATA, static_cast<WPARAM>(row), entry + 1);
  Send(d, kQryLines, LB_SETCURSEL, static_cast<WPARAM>(row));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void Enable(HWND d, int id, bool on) {
  // SetState names the controls of both editing modes, and one that the open dialog lacks is
  // passed over.
  if (HWND w = GetDlgItem(d, id)) EnableWindow(w, on);
}

// Delete depends on the selected line, so the selection must be set before this is called. Apply
// is only ever switched off here; typing in the variable field switches it on.
void SetState(HWND d, int state) {
  g.state = state;
  bool edit = state == 1;
  for (int id : {kQryColumns, kQryValues, kQryLinkControl, kQryDetailCombo, kQryVariable}) Enable(d, id, edit);
  if (!edit) Enable(d, kQryApply, false);
  Enable(d, kQryNew, state != 2);
  Enable(d, kQryDelete, state == 1 && Sel(d, kQryLines) >= 0);
  Enable(d, IDOK, state != 3);
}

// The link's ends follow the rows selected in the two lists.
void KeepLinkEnds(HWND d) {
  for (int side = 1; side <= 2; ++side) {
    int id = side == 1 ? kQryColumns : kQryValues;
    // The control takes an end as a row counted from the top visible one: with row 12 selected and
    // row 10 on top it is 2. No selection gives -1.
    int sel = Sel(d, id), top = static_cast<int>(Send(d, id, LB_GETTOPINDEX));
    // Only the list with the focus has its selection moved; the other keeps its row even when that
    // is out of view.
    if (sel >= 0 && GetFocus() == GetDlgItem(d, id)) {
      // A selection scrolled out of view gives way to the nearest visible row.
      RECT r{};
      GetClientRect(GetDlgItem(d, id), &r);
      int height = std::max(1, static_cast<int>(Send(d, id, LB_GETITEMHEIGHT)));
      int visible = std::max(1, static_cast<int>(r.bottom / height));
      // With rows 16 pixels high in a 128 pixel list, 8 are visible. If row 10 is on top, a
      // selection at 5 moves to 10 and one at 20 to 17.
      int shown = std::clamp(sel, top, top + visible - 1);
      // The count is checked because a short list may end before its last visible place.
      if (shown != sel && shown < static_cast<int>(Send(d, id, LB_GETCOUNT))) {
        Self([&] { Send(d, id, LB_SETCURSEL, static_cast<WPARAM>(shown)); });
        sel = shown;
      }
    }
    Send(d, kQryLinkControl, KPLM_SETEND, static_cast<WPARAM>(side), sel >= 0 ? sel - top : -1);
  }
}

void SelectValue(HWND d, const std::string& variable) {
  LRESULT row = Send(d, kQryValues, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(variable.c_str()));
  // A variable typed by hand may not be among the offered names, so it gets a row of its own to
  // select.
  if (row < 0) row = Send(d, kQryValues, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(variable.c_str()));
  Send(d, kQryValues, LB_SETCURSEL, static_cast<WPARAM>(row));
}

// The detail column list shows the table's titles, the row titled as the
// master column selected (the first without one).
void ShowDetailTable(HWND d, HITEM table) {
  FillTitles(d, kQryValues, table);
  std::string title = ListBoxText(GetDlgItem(d, kQryColumns), Sel(d, kQryColumns));
  // The found column is 1-based and 0 means no match: column 4 selects row 3, and 0 falls back to
  // row 0.
  int column = QryFindColumnByTitle(table, title.c_str());
  Send(d, kQryValues, LB_SETCURSEL, static_cast<WPARAM>(column ? column - 1 : 0));
}

void ShowEntry(HWND d, int entry) {
  g.current = entry;
  QryEditEntry* e = Current();
  if (!e) return;
  Self([&] {
    Send(d, kQryColumns, LB_SETCURSEL, static_cast<WPARAM>(e->column - 1));
    if (e->kind == kQryLink) {
      int n = ComboCount(d);
      for (int i = 0; i < n; ++i)
        if (static_cast<HITEM>(Send(d, kQryDetailCombo, CB_GETITEMDATA, static_cast<WPARAM>(i))) == e->detail)
          Send(d, kQryDetailCombo, CB_SETCURSEL, static_cast<WPARAM>(i));
      // The titles must be filled in before the row is selected, because refilling the list clears
      // its selection.
      FillTitles(d, kQryValues, e->detail);
      Send(d, kQryValues, LB_SETCURSEL, static_cast<WPARAM>(e->detailColumn - 1));
    } else {
      // The link control answers list box messages for its operators, which sit in order from row
      // 0, so operator 1 is row 0.
      Send(d, kQryLinkControl, LB_SETCURSEL, static_cast<WPARAM>(e->op - 1));
      SetDlgItemText(d, kQryVariable, e->variable.c_str());
      SelectValue(d, e->variable);
    }
  });
  // Controls and entry agree now, so there is nothing to apply. Variable text typed for the
  // earlier line and not applied has been overwritten.
  Enable(d, kQryApply, false);
  KeepLinkEnds(d);
}

// The current entry rewritten from the controls.
void EditCurrent(HWND d) {
  QryEditEntry* e = Current();
  if (!e) return;
  g.changed = true;
  e->column = Sel(d, kQryColumns) + 1;
  if (e->kind == kQryLink) {
    e->detailColumn = Sel(d, kQryValues) + 1;
    // Without a table selected in the combo the entry keeps the one it has.
    if (HITEM t = ComboTable(d)) e->detail = t;
  } else {
    e->op = static_cast<int>(Send(d, kQryLinkControl, LB_GETCURSEL)) + 1;
    char text[kQryVariableMax + 1] = {};
    GetDlgItemText(d, kQryVariable, text, sizeof text);
    e->variable = text;
    Self([&] { SelectValue(d, e->variable); });
    Enable(d, kQryApply, false);
  }
  ReplaceLine(d, g.current);
  KeepLinkEnds(d);
}

void SelectLine(HWND d, int row) {
  int n = static_cast<int>(Send(d, kQryLines, LB_GETCOUNT));
  // This also turns away the -1 of a list without a selection.
  if (row < 0 || row >= n) return;
  Send(d, kQryLines, LB_SETCURSEL, static_cast<WPARAM>(row));
  // The row was selected first because SetState looks at it to enable Delete; the entry is loaded
  // before the controls are opened for editing.
  ShowEntry(d, static_cast<int>(Send(d, kQryLines, LB_GETITEMDATA, static_cast<WPARAM>(row))) - 1);
  SetState(d, 1);
}

void NewEntry(HWND d) {
  QryEditEntry e;
  e.kind = Links() ? kQryLink : kQryCondition;
  e.column = 1;
  if (Links()) {
    // A link needs a table to lead to, so without one no entry is made. Otherwise it starts at the
    // first table in the combo and column 1 on both sides.
    if (!ComboCount(d)) return;
    e.detail = static_cast<HITEM>(Send(d, kQryDetailCombo, CB_GETITEMDATA, 0));
    e.detailColumn = e.loadedDetailColumn = 1;
  } else {
    e.loadedColumn = 1;
    e.op = 1;
    // A new condition starts with the value selected in the list, cut to the length the variable
    // field may hold.
    e.variable = ListBoxText(GetDlgItem(d, kQryValues), Sel(d, kQryValues)).substr(0, kQryVariableMax);
  }
  g.edits.entries.push_back(e);
  // What OK would store has changed, also for a new line.
  g.changed = true;
  AddLine(d, static_cast<int>(g.edits.entries.size()) - 1);
  SelectLine(d, static_cast<int>(Send(d, kQryLines, LB_GETCOUNT)) - 1);
}

void DeleteEntry(HWND d) {
  int row = Sel(d, kQryLines);
  if (row < 0 || !Ask(d, Links() ? kDeleteLink : kDeleteCondition)) return;
  int entry = static_cast<int>(Send(d, kQryLines, LB_GETITEMDATA, static_cast<WPARAM>(row))) - 1;
  // The entry is marked, not erased. Erasing would shift the later entries, and the indexes kept
  // in the rows would then name the wrong ones.
  if (entry >= 0 && entry < static_cast<int>(g.edits.entries.size())) g.edits.entries[entry].deleted = true;
  g.changed = true;
  Send(d, kQryLines, LB_DELETESTRING, static_cast<WPARAM>(row));
  // The deleted entry must stop being current before another line is chosen, or a control change
  // could still write to it.
  g.current = -1;
  if (Send(d, kQryLines, LB_GETCOUNT) > 0) SelectLine(d, 0);
  else SetState(d, 0);
}

// After the detail tables were chosen: lines follow the tables.
void AfterTables(HWND d) {
  // The indexes returned are the entries that need a new line. Rows of entries marked deleted go
  // next, and those without a row are skipped.
  for (size_t i : QryFollowDetailTables(&g.edits)) AddLine(d, static_cast<int>(i));
  for (size_t i = 0; i < g.edits.entries.size(); ++i)
    if (g.edits.entries[i].deleted)
      if (int row = RowOf(d, static_cast<int>(i)); row >= 0) Send(d, kQryLines, LB_DELETESTRING, static_cast<WPARAM>(row));
  // The combo is refilled before a line is selected, because ShowEntry finds the link's table
  // among its rows.
  FillCombo(d);
  if (Send(d, kQryLines, LB_GETCOUNT) > 0) {
    int row = Sel(d, kQryLines);
    // Deleting the selected row leaves no selection, and the first line is taken then.
    SelectLine(d, row >= 0 ? row : 0);
  } else if (ComboCount(d)) {
    SetState(d, 0);
  } else {
    Send(d, kQryValues, LB_RESETCONTENT);
    SetState(d, 2);
  }
}

int RunModal(int id, HWND owner, DLGPROC proc) {
  if (services.runModal) return services.runModal(MAKEINTRESOURCE(id), owner, proc);
  return DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(id), owner, proc);
}

// Only an answer of 1 counts as chosen; both Cancel and a dialog that could not be opened give
// false.
bool RunTables(HWND d) { return RunModal(kQryDetailTablesDialog, d, FESDLGFNDETAILTABLES) == 1; }

void PlaceLinkControl(HWND d) {
  HWND left = GetDlgItem(d, kQryColumns), right = GetDlgItem(d, kQryValues), link = GetDlgItem(d, kQryLinkControl);
  if (!left || !right || !link) return;
  RECT l{}, r{};
  GetWindowRect(left, &l);
  GetWindowRect(right, &r);
  // The control fills the gap between the lists at the left list's height. If the left list ends
  // at x = 200 and the right begins at 320, it becomes 120 wide.
  POINT a{l.right, l.top}, b{r.left, l.bottom};
  ScreenToClient(d, &a);
  ScreenToClient(d, &b);
  MoveWindow(link, a.x, a.y, b.x - a.x, b.y - a.y, FALSE);
  SendMessage(link, WM_SETFONT, static_cast<WPARAM>(SendMessage(d, WM_GETFONT, 0, 0)), FALSE);
}

// Called for each offered name and for each loaded condition's variable; data points to the dialog
// handle. A name already listed is not added twice.
void AddValueName(LPCSTR name, void* data) {
  HWND d = *static_cast<HWND*>(data);
  if (Send(d, kQryValues, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) < 0)
    Send(d, kQryValues, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

BOOL InitEditDialog(HWND d) {
  PlaceLinkControl(d);
  FillTitles(d, kQryColumns, g.edits.window);
  if (Links()) {
    Send(d, kQryLinkControl, KPLM_RESET, 0, 0);
    // The links are loaded before the combo is filled, since FillCombo shows g.edits.details.
    QryLoadLinks(&g.edits);
    FillCombo(d);
    if (!ComboCount(d)) {
      // Without a detail table there is nothing to link, so the table dialog comes first. If it is
      // cancelled, or no table remains after AfterTables, the editor closes with 0.
      if (!RunTables(d) || (AfterTables(d), !ComboCount(d))) {
        EndDialog(d, 0);
        return TRUE;
      }
    }
  } else {
    Send(d, kQryLinkControl, KPLM_RESET, 0, kConditionsReset);
    // Operators are added in number order, which lets the rest of the code take row + 1 as the
    // operator.
    for (int op = 1; op <= kQryOperatorCount; ++op)
      Send(d, kQryLinkControl, KPLM_ADDOPERATOR, 0, reinterpret_cast<LPARAM>(QryOperatorText(op)));
    if (services.valueNames) services.valueNames(g.outline, g.edits.window, AddValueName, &d);
    QryLoadConditions(&g.edits);
    for (const QryEditEntry& e : g.edits.entries) AddValueName(e.variable.c_str(), &d);
  }
  // AfterTables may already have added lines above; without this reset they would appear twice.
  Send(d, kQryLines, LB_RESETCONTENT);
  for (size_t i = 0; i < g.edits.entries.size(); ++i)
    if (!g.edits.entries[i].deleted) AddLine(d, static_cast<int>(i));
  g.changed = false;
  if (Send(d, kQryLines, LB_GETCOUNT) > 0) SelectLine(d, 0);
  else SetState(d, 3);
  return TRUE;
}

void StoreAndEnd(HWND d) {
  // These callbacks read g for the outline, which holds because Edit clears g only after the
  // dialog has returned.
  QryStoreServices store{};
  store.deleteItem = [](HITEM item) -> BOOL {
    return services.deleteItem ? services.deleteItem(g.outline, item) : ItemDelete(item);
  };
  store.beginUpdate = [] {
    if (services.beginViewUpdate) services.beginViewUpdate(g.outline);
  };
  store.endUpdate = [] {
    if (services.endViewUpdate) services.endViewUpdate(g.outline);
  };
  QryStoreEdits(&g.edits, store);
  EndDialog(d, 1);
}

void OnLinkNotify(HWND d, WORD code) {
  switch (code) {
    case KPLN_LEFTTOP:
    case KPLN_RIGHTTOP: {
      int id = code == KPLN_LEFTTOP ? kQryColumns : kQryValues;
      // The link end was put at the list's top, so the first visible row becomes the selection
      // before the entry is rewritten.
      Send(d, id, LB_SETCURSEL, static_cast<WPARAM>(Send(d, id, LB_GETTOPINDEX)));
      EditCurrent(d);
      break;
    }
    case KPLN_LEFTEND:
    case KPLN_RIGHTEND: {
      int side = code == KPLN_LEFTEND ? 1 : 2, id = side == 1 ? kQryColumns : kQryValues;
      LRESULT end = Send(d, kQryLinkControl, KPLM_GETEND, static_cast<WPARAM>(side));
      // This reverses KeepLinkEnds: end 2 with row 10 on top selects row 12. A negative end leaves
      // the selection alone.
      if (end >= 0) Send(d, id, LB_SETCURSEL, static_cast<WPARAM>(end + Send(d, id, LB_GETTOPINDEX)));
      EditCurrent(d);
      break;
    }
    case KPLN_OPERATOR: EditCurrent(d); break;
    default: break;  // 112 and above are the control's own
  }
}

BOOL OnEditCommand(HWND d, int id, WORD code) {
  switch (id) {
    case kQryColumns:
      if (code == LBN_SELCHANGE && !g.self) EditCurrent(d);
      return TRUE;
    case kQryValues:
      if (code != LBN_SELCHANGE || g.self) return TRUE;
      if (!Links()) {
        // EditCurrent reads the variable from the text field, not from the list, so the picked
        // value is copied there first. Self keeps that from enabling Apply.
        std::string value = ListBoxText(GetDlgItem(d, kQryValues), Sel(d, kQryValues)).substr(0, kQryVariableMax);
        Self([&] { SetDlgItemText(d, kQryVariable, value.c_str()); });
      }
      EditCurrent(d);
      return TRUE;
    case kQryDetailCombo:
      if (code == CBN_SELCHANGE && !g.self) {
        // The column list must show the new table before EditCurrent reads a column from it.
        ShowDetailTable(d, ComboTable(d));
        if (Current() && Current()->kind == kQryLink) EditCurrent(d);
      }
      return TRUE;
    case kQryLines:
      if (code == LBN_SELCHANGE) SelectLine(d, Sel(d, kQryLines));
      return TRUE;
    case kQryVariable:
      // Typing does not change the entry yet; it waits for Apply or for another control's edit,
      // which reads the field as well.
      if (code == EN_CHANGE && !g.self && Current()) Enable(d, kQryApply, true);
      return TRUE;
    case kQryApply: EditCurrent(d); return TRUE;
    case kQryNew: NewEntry(d); return TRUE;
    case kQryDelete: DeleteEntry(d); return TRUE;
    case kQryTables:
      if (RunTables(d)) AfterTables(d);
      return TRUE;
    case kQryLinkControl: OnLinkNotify(d, code); return TRUE;
    case IDOK: StoreAndEnd(d); return TRUE;
    case IDCANCEL:
      // Any answer but Yes keeps the dialog open with its edits.
      if (g.changed && !Ask(d, Links() ? kLinksChanged : kConditionsChanged)) return TRUE;
      EndDialog(d, 0);
      return TRUE;
    default: return FALSE;
  }
}

// Returns 1 after OK and 0 after Cancel. Since g is shared, a second editor opened meanwhile would
// wipe the first one's edits. The mode must be set before the dialog runs, because its procedure
// serves both kinds and asks Links().
int Edit(WORD outline, HITEM window, int mode) {
  g = EditState{};
  g.outline = outline;
  g.edits.window = window;
  g.edits.mode = mode;
  int id = mode == kQryEditLinks ? kQryLinksDialog : kQryConditionsDialog;
  int answer = OutlCall(outline, [&]() { return RunModal(id, GetActiveWindow(), FESDLGFNCOLUMNLINKS); });
  g = EditState{};
  return answer;
}

// ---- the Detail Tables dialog ----

HITEM RowItem(HWND d, int list, int row) {
  return static_cast<HITEM>(Send(d, list, LB_GETITEMDATA, static_cast<WPARAM>(row)));
}

bool ListHolds(HWND d, int list, const std::string& name) {
  return Send(d, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) >= 0;
}

void AddTable(HWND d, int list, HITEM table) {
  std::string name = QryWindowName(table);
  // A name already listed is left out, so Add One and Add All can be repeated without doubles.
  if (ListHolds(d, list, name)) return;
  int row = static_cast<int>(Send(d, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str())));
  Send(d, list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(table));
}

void EnableTableButtons(HWND d) {
  bool any = Send(d, kQryDetailList, LB_GETCOUNT) > 0;
  Enable(d, kQryRemoveOne, any);
  Enable(d, kQryRemoveAll, any);
  if (tables.wasEmpty) Enable(d, IDOK, any);
}

void ShowColumnsOf(HWND d, HITEM table) {
  std::string caption = table ? Load(kColumnsOf) : Load(kColumnsPlain);
  if (table) {
    // The loaded text is a format that takes the table's name; without a table the plain caption
    // is used as it is.
    char b[320] = {};
    wsprintf(b, caption.c_str(), QryWindowName(table).c_str());
    caption = b;
  }
  SetDlgItemText(d, kQryColumnsCaption, caption.c_str());
  FillTitles(d, kQryColumnTitles, table);
}

void SelectedColumns(HWND d, int list) {
  int row = Sel(d, list);
  ShowColumnsOf(d, row >= 0 ? RowItem(d, list, row) : 0);
}

BOOL InitTables(HWND d) {
  std::vector<HITEM> candidates = QryDetailCandidates(g.edits.window);
  if (candidates.empty()) {
    ErrMessageBox(d, kNoDetailTables, MB_OK | MB_ICONEXCLAMATION);
    EndDialog(d, 0);
    return TRUE;
  }
  for (HITEM c : candidates) AddTable(d, kQryAvailableList, c);
  for (const QryDetailEntry& e : g.edits.details)
    if (!e.removed) AddTable(d, kQryDetailList, e.table);
  // Taken after the tables already chosen were added, and before EnableTableButtons, which relies
  // on it.
  tables.wasEmpty = Send(d, kQryDetailList, LB_GETCOUNT) == 0;
  ShowColumnsOf(d, 0);
  EnableTableButtons(d);
  return TRUE;
}

void TablesOk(HWND d) {
  int n = static_cast<int>(Send(d, kQryDetailList, LB_GETCOUNT));
  std::vector<HITEM> chosen;
  for (int i = 0; i < n; ++i) chosen.push_back(RowItem(d, kQryDetailList, i));
  // Compares the rows with the known details. With A and B known and B and C chosen, A is marked
  // removed, B stays as it is and C is appended. A table removed earlier and chosen again gets its
  // old entry back.
  for (QryDetailEntry& e : g.edits.details)
    if (std::find(chosen.begin(), chosen.end(), e.table) == chosen.end()) e.removed = true;
  for (HITEM t : chosen) {
    auto it = std::find_if(g.edits.details.begin(), g.edits.details.end(), [t](const QryDetailEntry& e) { return e.table == t; });
    if (it == g.edits.details.end()) {
      g.edits.details.push_back({t, 0, false, true});
    } else if (it->removed) {
      it->removed = false;
      it->changed = true;
    }
  }
  EndDialog(d, 1);
}

}  // namespace

// Copies the set; null puts back the empty one.
void QrySetDialogServices(const QryDialogServices* s) { services = s ? *s : QryDialogServices{}; }

int QryEditConditions(WORD outline, HITEM window) { return Edit(outline, window, kQryEditConditions); }
int QryEditLinks(WORD outline, HITEM window) { return Edit(outline, window, kQryEditLinks); }

BOOL FESDLGFNCOLUMNLINKS(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitEditDialog(d);
    // Messages are packed as in 16-bit Windows: the control's id is in wParam and the notification
    // code in the high word of lParam.
    case WM_COMMAND: return OnEditCommand(d, static_cast<int>(LOWORD(wParam)), HIWORD(lParam));
    // A child control asks for its colors when it is about to draw, as a list does after
    // scrolling. The update is posted so that it runs after that drawing, with the new top row in
    // place.
    case WM_CTLCOLOR: PostMessage(d, kKeepLinkEnds, 0, 0); return FALSE;
    case kKeepLinkEnds: KeepLinkEnds(d); return TRUE;
    case kHelpMessage:
      if (services.help) services.help(Links() ? kQryLinksDialog : kQryConditionsDialog);
      return TRUE;
    default: return FALSE;
  }
}

BOOL FESDLGFNDETAILTABLES(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitTables(d);
    case WM_COMMAND: {
      WORD code = HIWORD(lParam);
      switch (LOWORD(wParam)) {
        case kQryAvailableList:
          // A double click acts as the matching button by sending its command through this same
          // procedure.
          if (code == LBN_DBLCLK) return FESDLGFNDETAILTABLES(d, WM_COMMAND, kQryAddOne, 0);
          if (code == LBN_SELCHANGE) SelectedColumns(d, kQryAvailableList);
          return TRUE;
        case kQryDetailList:
          if (code == LBN_DBLCLK) return FESDLGFNDETAILTABLES(d, WM_COMMAND, kQryRemoveOne, 0);
          if (code == LBN_SELCHANGE) SelectedColumns(d, kQryDetailList);
          return TRUE;
        case kQryAddOne:
          if (int row = Sel(d, kQryAvailableList); row >= 0) AddTable(d, kQryDetailList, RowItem(d, kQryAvailableList, row));
          break;
        case kQryAddAll:
          for (int i = 0, n = static_cast<int>(Send(d, kQryAvailableList, LB_GETCOUNT)); i < n; ++i)
            AddTable(d, kQryDetailList, RowItem(d, kQryAvailableList, i));
          break;
        case kQryRemoveOne:
          // Rows change only in the list box; g.edits.details is left alone until TablesOk, so
          // Cancel has nothing to undo.
          if (int row = Sel(d, kQryDetailList); row >= 0) Send(d, kQryDetailList, LB_DELETESTRING, static_cast<WPARAM>(row));
          break;
        case kQryRemoveAll: Send(d, kQryDetailList, LB_RESETCONTENT); break;
        case IDOK: TablesOk(d); return TRUE;
        case IDCANCEL: EndDialog(d, 0); return TRUE;
        default: return FALSE;
      }
      // Reached only by the four add and remove buttons, the commands that can change the number
      // of chosen tables.
      EnableTableButtons(d);
      return TRUE;
    }
    case kHelpMessage:
      if (services.help) services.help(kQryDetailTablesDialog);
      return TRUE;
    default: return FALSE;
  }
}
