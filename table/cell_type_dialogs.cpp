// The dialogs that define a form-view column as a radio group (template
// 10000) or a check box (template 10001). The column keeps its old cell
// type until OK succeeds.
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "table/tbl_internal.h"
#include "platform/user/list_text.h"

namespace {

// The two dialogs number their controls separately, and some ids overlap: 10009 is New in the
// radio dialog but the off value in the check box dialog. An id means something only together with
// its dialog.
enum : int {
  // Define Radio Button Group
  kRadioColumn = 10002,
  kRadioGroupLabel = 10004,
  kRadioValue = 10006,
  kRadioLabel = 10008,
  kRadioNew = 10009,
  kRadioApply = 10010,
  kRadioDelete = 10011,
  kRadioDefault = 10012,
  kRadioList = 10013,
  kRadioIgnoreCase = 10014,
  // Define Check Box
  kCheckColumn = 10003,
  kCheckLabel = 10005,
  kCheckOn = 10007,
  kCheckOff = 10009,
  kCheckIgnoreCase = 10010,
};

// String resource ids, loaded by Box. They are a separate set from the control ids, so 10002 can
// be both a message and a column field.
enum : UINT {
  kNoValue = 10001,
  kNoMemory = 10002,
  kNoButton = 10004,
  kDuplicate = 10005,
  kSaveChanges = 10006,
};

constexpr UINT kHelpMessage = 0x8401;
constexpr LPCSTR kCaption = "Vantor";

typedef void (*TblHelpProc)(WORD, WORD, DWORD);

std::string Text(HWND dlg, int id) {
  char text[256] = {};
  GetDlgItemText(dlg, id, text, sizeof text);
  return text;
}

int Box(HWND dlg, UINT id, UINT style) {
  char text[256] = {};
  LoadString(tarn::ProgramInstance(), id, text, sizeof text);
  return MessageBox(dlg, text, kCaption, style);
}

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) != 0; }
void Toggle(HWND dlg, int id) { CheckDlgButton(dlg, id, !Checked(dlg, id)); }
bool Modified(HWND dlg, int id) { return SendDlgItemMessage(dlg, id, EM_GETMODIFY, 0, 0) != 0; }
void ClearModified(HWND dlg, int id) { SendDlgItemMessage(dlg, id, EM_SETMODIFY, 0, 0); }

// The dialog parameter packs both values as TblDefineCellType makes it with MAKELPARAM: table
// handle in the low word, column id in the high word.
HWND Table(LPARAM param) { return static_cast<HWND>(LOWORD(param)); }
WORD ColumnId(LPARAM param) { return HIWORD(param); }

std::string Title(HWND table, WORD column) {
  char text[256] = {};
  if (HWND window = GetDlgItem(table, column)) GetWindowText(window, text, sizeof text);
  return text;
}

// The column's cell-type data when it has the given type.
std::string DataOf(HWND table, WORD column, WORD type) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  // The type bits sit in the high word of the flags, where StoreCellType shifts them. An empty
  // result stands for a column of another type as well as for one without data.
  if (!col || !(HIWORD(col->flags) & type) || !col->cellTypeData) return {};
  std::string data(static_cast<LPCSTR>(GlobalLock(col->cellTypeData)), col->cellTypeSize);
  GlobalUnlock(col->cellTypeData);
  return data;
}

// Gives the column its new type: the old control and data go first.
bool StoreCellType(HWND table, WORD column, WORD type, bool ignoreCase, WORD word, const std::string& data) {
  TblColumnRecord* col = TblGetColumnRecord(table, &column);
  if (!col) return false;
  // The new block is allocated before the old type is cleared, so a failed allocation leaves the
  // column as it was.
  HGLOBAL block = TblGlobalAlloc(table, GHND, static_cast<DWORD>(data.size()));
  if (!block) return false;
  std::memcpy(GlobalLock(block), data.data(), data.size());
  GlobalUnlock(block);
  // The record is looked up again after the allocation and once more after the clearing, so that
  // no pointer taken before either call is written through.
  col = &TblGetInstance(table)->column(column);
  TblClearCellType(table, col);
  col = &TblGetInstance(table)->column(column);
  // These bits are only added to the flags, so the clearing above has to come first.
  col->flags |= static_cast<DWORD>(type | (ignoreCase ? COL_IgnoreCase : 0)) << 16;
  col->cellTypeWord = word;
  col->cellTypeData = block;
  col->cellTypeSize = static_cast<WORD>(data.size());
  return true;
}

void CallHelp(LPARAM lp, DWORD topic) {
  if (auto help = reinterpret_cast<TblHelpProc>(lp)) help(1, 0, topic);
}

// The radio group dialog's values, parallel to its list of labels.
struct RadioState {
  HWND table = 0;
  WORD column = 0;
  // values[i] belongs to list entry i, so each insertion or deletion must be made in both at the
  // same index.
  std::vector<std::string> values;
  int defaultIndex = 0;
  int remembered = LB_ERR;  // the selection when an edit last changed
};
// Points to the state on TblDefineCellType's stack while the radio dialog runs and is null when
// none does.
RadioState* radio = nullptr;

int Selection(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, kRadioList, LB_GETCURSEL, 0, 0)); }
int Count(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, kRadioList, LB_GETCOUNT, 0, 0)); }
std::string Label(HWND dlg, int index) { return ListBoxText(GetDlgItem(dlg, kRadioList), index); }

// With no selection, the next Apply adds an entry instead of replacing one.
void SelectNothing(HWND dlg) {
  SendDlgItemMessage(dlg, kRadioList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EnableWindow(GetDlgItem(dlg, kRadioApply), FALSE);
  EnableWindow(GetDlgItem(dlg, kRadioDelete), FALSE);
}

bool SameValue(HWND dlg, const std::string& a, const std::string& b) {
  return Checked(dlg, kRadioIgnoreCase) ? lstrcmpi(a.c_str(), b.c_str()) == 0 : a == b;
}

// Applies the two edits to the selected entry, or adds them as a new one.
bool Apply(HWND dlg) {
  std::string label = Text(dlg, kRadioLabel), value = Text(dlg, kRadioValue);
  int sel = Selection(dlg);
  if (Count(dlg) > 0) {
    // LB_FINDSTRINGEXACT ignores case, so the labels Yes and YES clash whatever the Ignore Case
    // box says; the box governs only the values compared below.
    int found = static_cast<int>(
        SendDlgItemMessage(dlg, kRadioList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(label.c_str())));
    bool duplicate = found != LB_ERR && found != sel;
    // The selected entry may keep its own value, so it is skipped; with no selection sel is -1 and
    // no entry is skipped.
    for (int i = 0; !duplicate && i < static_cast<int>(radio->values.size()); ++i)
      duplicate = i != sel && SameValue(dlg, radio->values[i], value);
    if (duplicate) {
      Box(dlg, kDuplicate, MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dlg, kRadioLabel));
      SendDlgItemMessage(dlg, kRadioLabel, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
      return false;
    }
  }
  if (sel == LB_ERR) {
    // The count before the insertion is the new entry's index: with two entries present the third
    // gets index 2.
    if (Checked(dlg, kRadioDefault)) radio->defaultIndex = Count(dlg);
    SendDlgItemMessage(dlg, kRadioList, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(label.c_str()));
    radio->values.push_back(value);
  } else {
    // A list box string cannot be changed in place, so it is deleted and inserted at the same
    // index; the other entries keep their places.
    SendDlgItemMessage(dlg, kRadioList, LB_DELETESTRING, sel, 0);
    SendDlgItemMessage(dlg, kRadioList, LB_INSERTSTRING, sel, reinterpret_cast<LPARAM>(label.c_str()));
    radio->values[static_cast<size_t>(sel)] = value;
  }
  SelectNothing(dlg);
  ClearModified(dlg, kRadioLabel);
  ClearModified(dlg, kRadioValue);
  return true;
}

void ClearEdits(HWND dlg) {
  SetDlgItemText(dlg, kRadioLabel, "");
  SetDlgItemText(dlg, kRadioValue, "");
  ClearModified(dlg, kRadioLabel);
  ClearModified(dlg, kRadioValue);
}

void RadioInit(HWND dlg, LPARAM param) {
  radio->table = Table(param);
  radio->column = ColumnId(param);
  std::string title = Title(radio->table, radio->column);
  SetDlgItemText(dlg, kRadioColumn, title.c_str());
  SetDlgItemText(dlg, kRadioGroupLabel, title.c_str());
  EnableWindow(GetDlgItem(dlg, kRadioColumn), FALSE);
  SelectNothing(dlg);
  SendDlgItemMessage(dlg, kRadioList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dlg, kRadioLabel, EM_LIMITTEXT, 99, 0);
  std::string data = DataOf(radio->table, radio->column, COL_RadioGroup);
  if (!data.empty()) {
    DWORD size = static_cast<DWORD>(data.size());
    if (LPCSTR group = TblCellTypeString(data.data(), size, 0)) SetDlgItemText(dlg, kRadioGroupLabel, group);
    // String 0 is the group label, then come pairs: for Size, Small, S, Large, L, k = 0 reads
    // strings 1 and 2 and k = 1 reads 3 and 4. The loop ends when no further label is found.
    for (int k = 0; LPCSTR label = TblCellTypeString(data.data(), size, 1 + 2 * k); ++k) {
      LPCSTR value = TblCellTypeString(data.data(), size, 2 + 2 * k);
      SetDlgItemText(dlg, kRadioLabel, label);
      SetDlgItemText(dlg, kRadioValue, value ? value : "");
      // Nothing is selected at this point, so Apply appends the pair and clears the selection
      // again for the next round.
      Apply(dlg);
    }
    SelectNothing(dlg);
    WORD column = radio->column;
    TblColumnRecord* col = TblGetColumnRecord(radio->table, &column);
    CheckDlgButton(dlg, kRadioIgnoreCase, col && (HIWORD(col->flags) & COL_IgnoreCase));
    radio->defaultIndex = col ? col->cellTypeWord : 0;
  }
  ClearEdits(dlg);
}

void RadioSelectionChanged(HWND dlg) {
  int sel = Selection(dlg);
  // Unsaved edits belong to the entry selected before this click. The list already shows the new
  // selection, so for Yes the old one is put back for Apply and the new one restored afterwards.
  if (Modified(dlg, kRadioLabel) || Modified(dlg, kRadioValue)) {
    if (Box(dlg, kSaveChanges, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      SendDlgItemMessage(dlg, kRadioList, LB_SETCURSEL, radio->remembered, 0);
      Apply(dlg);
      // Index sel still names the clicked entry: Apply either replaces in place or appends at the
      // end.
      SendDlgItemMessage(dlg, kRadioList, LB_SETCURSEL, sel, 0);
    }
  }
  if (sel == LB_ERR || sel >= static_cast<int>(radio->values.size())) return;
  CheckDlgButton(dlg, kRadioDefault, FALSE);
  EnableWindow(GetDlgItem(dlg, kRadioDelete), TRUE);
  SetDlgItemText(dlg, kRadioValue, radio->values[static_cast<size_t>(sel)].c_str());
  SetDlgItemText(dlg, kRadioLabel, Label(dlg, sel).c_str());
  ClearModified(dlg, kRadioLabel);
  ClearModified(dlg, kRadioValue);
  radio->remembered = sel;
  if (radio->defaultIndex == sel) CheckDlgButton(dlg, kRadioDefault, TRUE);
}

void RadioDelete(HWND dlg) {
  int sel = Selection(dlg);
  if (sel == LB_ERR) return;
  SendDlgItemMessage(dlg, kRadioList, LB_DELETESTRING, sel, 0);
  // Erased at the list's index to keep both parallel. With default 2, deleting entry 0 moves the
  // default to 1, and deleting entry 2 resets it to 0.
  radio->values.erase(radio->values.begin() + sel);
  // The default follows its entry; deleting the default makes the first one it.
  if (radio->defaultIndex == sel)
    radio->defaultIndex = 0;
  else if (radio->defaultIndex > sel)
    --radio->defaultIndex;
  ClearEdits(dlg);
  SelectNothing(dlg);
}

// Builds the data in the order RadioInit reads it, each string with its own zero byte and one more
// at the end: Size, Small and S take 5 + 6 + 2 + 1 = 14 bytes. A false result keeps the dialog
// open.
bool RadioOk(HWND dlg) {
  if (radio->values.empty()) {
    Box(dlg, kNoButton, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::string data = Text(dlg, kRadioGroupLabel);
  data.push_back('\0');
  for (size_t i = 0; i < radio->values.size(); ++i) {
    data += Label(dlg, static_cast<int>(i));
    data.push_back('\0');
    data += radio->values[i];
    data.push_back('\0');
  }
  data.push_back('\0');
  return StoreCellType(radio->table, radio->column, COL_RadioGroup, Checked(dlg, kRadioIgnoreCase),
                       static_cast<WORD>(radio->defaultIndex), data);
}

}  // namespace

BOOL TBLRADIOBUTTONCOLUMN(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      RadioInit(dlg, lp);
      return TRUE;
    case WM_DESTROY:
      if (radio) radio->values.clear();
      return FALSE;
    case kHelpMessage:
      CallHelp(lp, 4160);
      return TRUE;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  if (!radio) return FALSE;
  int id = static_cast<int>(wp);
  WORD code = HIWORD(lp);
  switch (id) {
    case kRadioValue:
    case kRadioLabel:
      if (code == EN_CHANGE) {
        // A label is required for Apply, a value is not.
        EnableWindow(GetDlgItem(dlg, kRadioApply), GetWindowTextLength(GetDlgItem(dlg, kRadioLabel)) > 0);
        // Noted now because LBN_SELCHANGE arrives only after the selection has moved.
        radio->remembered = Selection(dlg);
      }
      return TRUE;
    case kRadioApply: Apply(dlg); return TRUE;
    case kRadioNew:
      // Pending edits are applied first; if they clash with another entry, they stay in the fields
      // and New does nothing more.
      if ((Modified(dlg, kRadioLabel) || Modified(dlg, kRadioValue)) && !Apply(dlg)) return TRUE;
      ClearEdits(dlg);
      SelectNothing(dlg);
      CheckDlgButton(dlg, kRadioDefault, FALSE);
      SetFocus(GetDlgItem(dlg, kRadioLabel));
      return TRUE;
    case kRadioDelete: RadioDelete(dlg); return TRUE;
    case kRadioDefault: {
      Toggle(dlg, kRadioDefault);
      int sel = Selection(dlg);
      // Without a selection the index falls back to 0 for now; if the box is still checked when a
      // new entry is applied, Apply makes that entry the default.
      radio->defaultIndex = Checked(dlg, kRadioDefault) && sel != LB_ERR ? sel : 0;
      return TRUE;
    }
    case kRadioList:
      if (code == LBN_SELCHANGE) RadioSelectionChanged(dlg);
      return TRUE;
    case kRadioIgnoreCase: Toggle(dlg, kRadioIgnoreCase); return TRUE;
    case IDOK:
      if (RadioOk(dlg)) EndDialog(dlg, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
  }
}

BOOL TBLCHECKBOXCOLUMN(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Static because the values from WM_INITDIALOG are needed again at OK; the radio dialog uses its
  // RadioState for this.
  static HWND table;
  static WORD column;
  switch (msg) {
    case WM_INITDIALOG: {
      table = Table(lp);
      column = ColumnId(lp);
      std::string title = Title(table, column);
      SetDlgItemText(dlg, kCheckColumn, title.c_str());
      SetDlgItemText(dlg, kCheckLabel, title.c_str());
      EnableWindow(GetDlgItem(dlg, kCheckColumn), FALSE);
      std::string data = DataOf(table, column, COL_CheckBox);
      if (!data.empty()) {
        DWORD size = static_cast<DWORD>(data.size());
        int ids[] = {kCheckLabel, kCheckOn, kCheckOff};
        for (int i = 0; i < 3; ++i)
          if (LPCSTR s = TblCellTypeString(data.data(), size, i)) SetDlgItemText(dlg, ids[i], s);
        WORD c = column;
        TblColumnRecord* col = TblGetColumnRecord(table, &c);
        CheckDlgButton(dlg, kCheckIgnoreCase, col && (HIWORD(col->flags) & COL_IgnoreCase));
      }
      return TRUE;
    }
    case kHelpMessage:
      CallHelp(lp, 4150);
      return TRUE;
    case WM_COMMAND:
      switch (static_cast<int>(wp)) {
        case kCheckIgnoreCase: Toggle(dlg, kCheckIgnoreCase); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case IDOK: {
          std::string label = Text(dlg, kCheckLabel), on = Text(dlg, kCheckOn), off = Text(dlg, kCheckOff);
          if (on.empty() || off.empty()) {
            Box(dlg, kNoValue, MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
          }
          // Adding the zero as a character keeps it in the string: Paid, Y and N give 5 + 2 + 2 +
          // 1 = 10 bytes.
          std::string data = label + '\0' + on + '\0' + off + '\0' + '\0';
          if (!StoreCellType(table, column, COL_CheckBox, Checked(dlg, kCheckIgnoreCase), 0, data)) {
            Box(dlg, kNoMemory, MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
          }
          EndDialog(dlg, 1);
          return TRUE;
        }
        default: return FALSE;
      }
    default: return FALSE;
  }
}

LRESULT TblDefineCellType(HWND table, WORD column, BOOL radioGroup) {
  TblInstance* inst = TblGetInstance(table);
  if ((inst->viewKind != TBL_ViewForm && inst->viewKind != TBL_ViewField) || !inst->live()) return 0;
  if (!TblGetColumnRecord(table, &column)) return 0;
  RadioState state;
  // The previous pointer is restored afterwards, so a radio dialog opened while another runs
  // leaves the outer one's state in place.
  RadioState* outer = radio;
  if (radioGroup) radio = &state;
  int answer = DialogBoxParam(tarn::ProgramInstance(), MAKEINTRESOURCE(radioGroup ? 10000 : 10001), table,
                              radioGroup ? TBLRADIOBUTTONCOLUMN : TBLCHECKBOXCOLUMN,
                              MAKELPARAM(table, column));
  if (radioGroup) radio = outer;
  if (answer != 1) return 0;
  // Messages ran while the dialog was open, so the instance is fetched again instead of using the
  // earlier pointer.
  if ((inst = TblGetInstance(table)))
    if (auto m = inst->method<TblViewRepaintRows>(TVM_RepaintRows)) m(table, TBL_MinRow, TBL_MaxRow, 3, FALSE);
  TblNotifyOwner(table, TBN_CellTypeChanged, GetDlgItem(table, column));
  return 1;
}
