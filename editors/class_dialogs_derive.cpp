// The Derive Classes dialog: the ordered base classes of the class the
// Class Editor has selected.
#include <string>

#include "compiler/compiler.h"
#include "editors/class_editor_state.h"
#include "model/class_names.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/controls.h"

namespace {

// Runs a modal dialog with two list boxes, the classes that can still become bases and the bases
// already chosen. Init fills the chosen list from the Class Editor's own base list, then offers
// the classes that pass its filters. The arrow buttons and double clicks carry entries across
// together with their item data. Nothing reaches the outline from here: Ok only rewrites the
// editor's base list and ends with 1, and the editor stores the bases on that result. Cancel ends
// with 0 and leaves that list as it was.
constexpr UINT kHelpMessage = 0x83FF;
constexpr int kAvailable = 5001, kSelected = 5002, kRight = 5003, kLeft = 5004, kUp = 5005, kDown = 5006,
              kDescription = 5007;
constexpr UINT kNoMemory = 2119;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

int Count(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }
int Selection(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }

void EnableArrows(HWND dialog) {
  int available = Count(Item(dialog, kAvailable)), selected = Count(Item(dialog, kSelected));
  EnableWindow(Item(dialog, kRight), available > 0);
  EnableWindow(Item(dialog, kLeft), selected > 0);
  // Reordering needs two entries, so one chosen base enables the left arrow but neither up nor
  // down.
  EnableWindow(Item(dialog, kUp), selected > 1);
  EnableWindow(Item(dialog, kDown), selected > 1);
}

void ShowDescription(HWND dialog, HWND list) {
  std::string name = OedListText(list, Selection(list));
  std::string text = OutlCall(OedClassEditor().outline, [&] {
    // The list holds only text, so the class is looked up by name; a name that finds no class
    // blanks the description.
    HITEM cls = ClsFindClassByName(name.c_str());
    return cls ? OedClassDescription(cls) : std::string();
  });
  SetWindowText(Item(dialog, kDescription), text.c_str());
}

// Moves the entry at `at` of `from` to `to` (at the end, or at `place`),
// keeping its data; FALSE when the entry could not be placed.
bool MoveEntry(HWND from, int at, HWND to, int place = -1) {
  // An index outside the list counts as success. LB_GETCURSEL gives -1 when nothing is selected,
  // so an arrow pressed without a selection does nothing and raises no memory error.
  if (at < 0 || at >= Count(from)) return true;
  std::string text = OedListText(from, at);
  LRESULT data = SendMessage(from, LB_GETITEMDATA, at, 0);
  // A place of -1 makes LB_INSERTSTRING append, and unlike LB_ADDSTRING it never sorts. The insert
  // comes before the delete, so when it fails the entry is still in `from`.
  LRESULT put = SendMessage(to, LB_INSERTSTRING, place, reinterpret_cast<LPARAM>(text.c_str()));
  if (put < 0) return false;
  SendMessage(to, LB_SETITEMDATA, put, data);
  SendMessage(from, LB_DELETESTRING, at, 0);
  SendMessage(to, LB_SETCURSEL, put, 0);
  return true;
}

void Shift(HWND dialog, int by) {
  HWND list = Item(dialog, kSelected);
  int at = Selection(list), n = Count(list);
  int place = at + by;
  if (at < 0 || place < 0 || place >= n) return;
  if (!MoveEntry(list, at, list, place)) OedErrorBox(dialog, kNoMemory);
}

bool Listed(HWND list, const std::string& name) { return OedListFindExact(list, name) != LB_ERR; }

BOOL Init(HWND dialog) {
  ClassEditorState& s = OedClassEditor();
  HWND available = Item(dialog, kAvailable), selected = Item(dialog, kSelected);
  HWND bases = GetDlgItem(s.editor, ced::Bases);
  // The chosen list has to be filled first, because the loop over the outline checks it to leave
  // out classes that are already bases. The item data travels with each name.
  for (int k = 0, n = bases ? Count(bases) : 0; k < n; ++k) {
    std::string name = OedListText(bases, k);
    LRESULT at = SendMessage(selected, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Ending with 0 keeps an incomplete list from being accepted, since the caller writes the
    // bases only on 1.
    if (at < 0) {
      EndDialog(dialog, 0);
      return TRUE;
    }
    SendMessage(selected, LB_SETITEMDATA, at, SendMessage(bases, LB_GETITEMDATA, k, 0));
  }
  OutlCall(s.outline, [&] {
    HITEM own = s.cls;
    for (HITEM c = ItemFirstRealChild(ClsClassDefinesSection()); c; c = ItemNextRealSibling(c)) {
      WORD type = ItemGetType(c);
      // Candidates are classes of the edited class's own type, plus function classes whatever that
      // type is.
      if (type != s.classType && type != itype::ClassFunction) continue;
      char id[65] = {};
      std::string name = ClsDefName(c);
      if (!CmpIsValidIdentifier(name.c_str(), id, sizeof id) || name == s.name) continue;
      if (Listed(available, name) || Listed(selected, name)) continue;
      // A class that derives from this one would make a cycle.
      if (own && CmpClassDerivesFrom(c, own)) continue;
      LRESULT at = SendMessage(available, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      if (at >= 0) SendMessage(available, LB_SETITEMDATA, at, type);
    }
    return 0;
  });
  EnableArrows(dialog);
  return TRUE;
}

// Copies the chosen bases, in list order, over the editor's base list. The result 1 tells the
// caller to read that list, so it must be filled before EndDialog.
void Ok(HWND dialog) {
  HWND bases = GetDlgItem(OedClassEditor().editor, ced::Bases), selected = Item(dialog, kSelected);
  if (bases) {
    SendMessage(bases, LB_RESETCONTENT, 0, 0);
    for (int k = 0, n = Count(selected); k < n; ++k) {
      std::string name = OedListText(selected, k);
      LRESULT at = SendMessage(bases, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      if (at >= 0) SendMessage(bases, LB_SETITEMDATA, at, SendMessage(selected, LB_GETITEMDATA, k, 0));
    }
  }
  EndDialog(dialog, 1);
}

}  // namespace

BOOL OEDDLGFNDERIVECLASSES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return Init(dialog);
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return OedDrawClassEntry(dialog, message, lParam);
    case WM_COMMAND: {
      HWND available = Item(dialog, kAvailable), selected = Item(dialog, kSelected);
      switch (LOWORD(wParam)) {
        case kAvailable:
        case kSelected: {
          HWND list = LOWORD(wParam) == kAvailable ? available : selected;
          HWND other = list == available ? selected : available;
          if (HIWORD(lParam) == LBN_SELCHANGE) {
            // Clears the other list's selection so the description belongs to the one entry just
            // picked. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not come back here.
            SendMessage(other, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ShowDescription(dialog, list);
          } else if (HIWORD(lParam) == LBN_DBLCLK) {
            if (!MoveEntry(list, Selection(list), other)) OedErrorBox(dialog, kNoMemory);
            EnableArrows(dialog);
          }
          return TRUE;
        }
        case kRight:
          if (!MoveEntry(available, Selection(available), selected)) OedErrorBox(dialog, kNoMemory);
          EnableArrows(dialog);
          return TRUE;
        case kLeft:
          if (!MoveEntry(selected, Selection(selected), available)) OedErrorBox(dialog, kNoMemory);
          EnableArrows(dialog);
          return TRUE;
        case kUp: Shift(dialog, -1); EnableArrows(dialog); return TRUE;
        case kDown: Shift(dialog, 1); EnableArrows(dialog); return TRUE;
        case IDOK: Ok(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    }
    case kHelpMessage: return OedDialogHelp(lParam, 50);
    default: return FALSE;
  }
}
