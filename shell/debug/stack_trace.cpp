// The Stack Trace window: the stopped statement and the statement of each
// saved run context, named by the function, menu item or message action
// they belong to; choosing a line shows its statement.
#include <vector>

#include "engine/debug_state.h"
#include "engine/run_context.h"
#include "model/run_state.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/type_info.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/debug/debug_windows.h"
#include "shell/loop/modeless_list.h"
#include "shell/views/line_text.h"

namespace {

// Runs parallel to the list box: entry i belongs to line i. Fill adds to both together, and the
// box must keep the order of insertion, or a click would show another line's statement.
std::vector<HITEM> shown;  // the statement of each line

bool IsOwnerType(WORD t) {
  return t == itype::IntFunName || t == itype::MenuItem || t == itype::OnMessage || t == itype::OnSqlError;
}
bool IsWindowType(WORD t) {
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::MDIWindow || t == itype::DialogBox;
}

// Both texts come with a length and are copied by it, not up to a terminator. A null text or a
// length of 0 leaves its part empty, but the space between them stays.
std::string LabelAndValue(HITEM item) {
  int len = 0, level = 0;
  BOOL marked = FALSE;
  LPCSTR label = ItemGetLabelText(item, &len, &level, &marked);
  std::string s = label ? std::string(label, static_cast<size_t>(len > 0 ? len : 0)) : "";
  int valueLength = 0;
  LPCSTR value = OedLineValueText(item, &valueLength);
  s += " ";
  if (value && valueLength > 0) s.append(value, static_cast<size_t>(valueLength));
  return s;
}

void Fill(HWND d) {
  HWND list = GetDlgItem(d, kDbgStackList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  shown.clear();
  std::vector<HITEM> statements;
  if (const RunContext* stop = DbgStopContext()) statements.push_back(stop->currentStatement);
  for (int i = 0; const RunContext* c = RunGetContextAt(i); ++i) statements.push_back(c->currentStatement);
  for (HITEM s : statements) {
    // A context without a statement gets neither a line nor an entry, so the indices still match.
    if (!s) continue;
    std::string line = DbgStackLineText(s);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    shown.push_back(s);
  }
}

}  // namespace

std::string DbgStackLineText(HITEM statement) {
  HITEM owner = 0, window = 0;
  // One climb finds both names: the nearest owner type is kept, and a window counts only above
  // that owner. A message action of a field in a form window gives the form, " / " and the action;
  // a function with no window above it gives its own text alone.
  for (HITEM h = statement; h; h = ItemParent(h)) {
    WORD t = ItemGetType(h);
    if (!owner && IsOwnerType(t)) owner = h;
    else if (owner && IsWindowType(t)) {
      window = h;
      break;
    }
  }
  // Also the answer for a null statement, for which the loop never runs.
  if (!owner) return "HUH?";
  std::string line = LabelAndValue(owner);
  return window ? LabelAndValue(window) + " / " + line : line;
}

BOOL DlgFnUserDebugStack(HWND d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      MaiRegisterModelessDialog(d);
      Dbg.stackTrace = d;
      Fill(d);
      return TRUE;
    case kDbgRefreshStack: Fill(d); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kDbgStackList:
          // The control id is the whole wParam and the notification code the high word of lParam.
          if (HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
            LRESULT at = SendMessage(GetDlgItem(d, kDbgStackList), LB_GETCURSEL, 0, 0);
            // LB_GETCURSEL answers -1 when nothing is selected.
            if (at >= 0 && static_cast<size_t>(at) < shown.size() && DbgHost().showItem)
              DbgHost().showItem(shown[static_cast<size_t>(at)]);
          }
          return TRUE;
        case IDOK:
        case IDCANCEL: DestroyWindow(d); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: DestroyWindow(d); return TRUE;
    case WM_DESTROY:
      // Cleared only while it still names this window, so that closing an older window cannot drop
      // the handle of a newer one.
      if (Dbg.stackTrace == d) Dbg.stackTrace = 0;
      MaiUnregisterModelessDialog(d);
      return FALSE;
    default: return FALSE;
  }
}
