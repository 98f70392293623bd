// The New Class and Create Class From dialogs.
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "designer/tool_grid.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/class_names.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"

namespace {

constexpr UINT kHelpMessage = 0x83FF;
constexpr int kObjectPage = 1, kObjectTools = 24, kGridColumns = 4;
constexpr WORD kFieldType = 4;

// New Class controls.
constexpr int kNewName = 2501, kNewList = 2502, kNewNameLabel = 2503, kNewDescriptionLabel = 2504,
              kNewDescription = 2506, kNewKind = 2507, kNewGrid = 2208;
// Create Class From controls.
constexpr int kFromName = 2801, kFromChange = 2802, kFromDescription = 2803, kFromList = 2804,
              kFromObjectName = 2805, kFromObjects = 2806;

// Both dialogs work on the class editor's outline while that editor is open, and on the current
// outline otherwise.
WORD EditorOutline() { return OedClassEditor().editor ? OedClassEditor().outline : OutlCurrentIndex(); }

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Copies a list selection into the name edit without matching it again.
bool copyingName = false;

// Follows typing in the name edit: the list moves to the class that matches the text, and the OK
// button is set anew for the name.
void NameTyped(HWND dialog, int nameId, int listId) {
  if (copyingName) return;
  OedListSelectTyped(GetDlgItem(dialog, listId), OedWindowText(GetDlgItem(dialog, nameId)));
  OedEnableOkForName(dialog, nameId, listId);
}

void ListChosen(HWND dialog, int nameId, int listId) {
  HWND list = GetDlgItem(dialog, listId);
  std::string name = OedListText(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)));
  // SetWindowText sends EN_CHANGE before it returns, and NameTyped would then select in the list
  // again. With the flag set NameTyped does nothing, so the OK button is updated here by hand.
  copyingName = true;
  SetWindowText(GetDlgItem(dialog, nameId), name.c_str());
  copyingName = false;
  OedEnableOkForName(dialog, nameId, listId);
}

// After a class was made: another one with Shift, else the dialog ends.
void Created(HWND dialog, HITEM cls, int descriptionId, int nameId, int listId) {
  // The description is optional: an empty one leaves the new class as it was created.
  std::string description = OedWindowText(GetDlgItem(dialog, descriptionId));
  if (!description.empty()) OutlCall(EditorOutline(), [&] {
    OedSetClassDescription(cls, description.c_str());
    return 0;
  });
  if (!ShiftDown()) {
    EndDialog(dialog, 1);
    return;
  }
  // The list is filled again so that it includes the class just made. The name stays in its edit
  // while the description is emptied.
  OutlCall(EditorOutline(), [&] { return OedFillClassList(GetDlgItem(dialog, listId), 0); });
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  SetWindowText(GetDlgItem(dialog, descriptionId), "");
  // The name still in the edit now belongs to an existing class, so the OK button is judged again
  // against the refilled list.
  OedEnableOkForName(dialog, nameId, listId);
}

// --- New Class ---------------------------------------------------------

struct Kind {
  WORD classType;
  int tool;
};
// Entry i of the combo is described by kinds[i], so the combo must not sort its entries, and both
// must be filled together.
std::vector<Kind> kinds;

// Shifts a control by (dx, dy) and grows it by (dw, dh). Its screen position is first turned into
// the dialog's client coordinates, which SetWindowPos expects for a child. A control the template
// lacks is passed over.
void MoveBy(HWND dialog, int id, int dx, int dy, int dw, int dh) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return;
  RECT r;
  GetWindowRect(c, &r);
  POINT at{r.left, r.top};
  ScreenToClient(dialog, &at);
  SetWindowPos(c, 0, at.x + dx, at.y + dy, r.right - r.left + dw, r.bottom - r.top + dh, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillKinds(HWND dialog) {
  const ClassEditorShellServices& sv = OedClassServices();
  HWND combo = GetDlgItem(dialog, kNewKind);
  kinds.clear();
  for (int tool = 0; tool < kObjectTools && sv.toolToObjectType; ++tool) {
    WORD objectType = 0;
    if (!sv.toolToObjectType(tool, kObjectPage, &objectType)) continue;
    WORD classType = CmpObjectTypeToClassType(objectType);
    if (!classType || !ItemTypeListHas(itype::ClassDefines, classType, TRUE)) continue;
    std::string text = ItemTypeLabel(classType) ? ItemTypeLabel(classType) : "";
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) continue;
    SendMessage(combo, CB_SETITEMDATA, at, classType);
    kinds.push_back({classType, tool});
  }
  if (sv.sizeComboDropDown) sv.sizeComboDropDown(combo);
}

// The grid gets the object tools; the dialog grows by what the grid needs
// beyond its place in the template.
void FillGrid(HWND dialog) {
  const ClassEditorShellServices& sv = OedClassServices();
  HWND grid = GetDlgItem(dialog, kNewGrid);
  // Needs the kinds already collected, so FillKinds must have run.
  if (!grid || kinds.empty()) return;
  // Division rounded up: 24 tools in 4 columns give (24 + 3) / 4 = 6 rows.
  int rows = (kObjectTools + kGridColumns - 1) / kGridColumns;
  SendMessage(grid, FED_GRID_SETDIMS, 0, MAKELONG(rows, kGridColumns));
  int cellW = 0, cellH = 0;
  for (int tool = 0; tool < kObjectTools; ++tool) {
    WORD objectType = 0;
    if (!sv.toolToObjectType || !sv.toolToObjectType(tool, kObjectPage, &objectType)) continue;
    HBITMAP picture = sv.toolBitmap ? sv.toolBitmap(objectType) : 0;
    if (!picture) continue;
    SendMessage(grid, FED_GRID_SETBITMAP, tool, static_cast<LPARAM>(picture));
    BITMAP bm{};
    // Half the bitmap's width counts as the cell's width, so a 48 by 24 picture makes a 24 by 24
    // cell. The last picture read sets the size for the whole grid.
    if (GetObject(picture, sizeof bm, &bm)) cellW = bm.bmWidth / 2, cellH = bm.bmHeight;
  }
  // With no picture to measure, the dialog keeps the size its template gave it.
  if (!cellW || !cellH) return;
  // The grid answers with the size it needs for such cells, width in the low word and height in
  // the high word.
  LONG need = static_cast<LONG>(SendMessage(grid, FED_GRID_SIZEFOR, 0, MAKELONG(cellW, cellH)));
  RECT r;
  GetWindowRect(grid, &r);
  // The growth over the template: a grid of 100 by 150 that needs 120 by 180 gives dx 20 and dy
  // 30. Either can be negative, and the controls then move closer together.
  int dx = LOWORD(need) - (r.right - r.left), dy = HIWORD(need) - (r.bottom - r.top);
  SetWindowPos(grid, 0, 0, 0, LOWORD(need), HIWORD(need), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // What lies below the grid moves down by dy, and what lies to its right moves right by dx. The
  // description and the kind combo get wider and the class list taller, so they keep filling the
  // dialog, which grows by the same amounts.
  MoveBy(dialog, kNewDescriptionLabel, 0, dy, 0, 0);
  MoveBy(dialog, kNewDescription, 0, dy, dx, 0);
  MoveBy(dialog, IDOK, dx, dy, 0, 0);
  MoveBy(dialog, IDCANCEL, dx, dy, 0, 0);
  MoveBy(dialog, kNewKind, 0, 0, dx, 0);
  for (int id : {kNewNameLabel, kNewName}) MoveBy(dialog, id, dx, 0, 0, 0);
  MoveBy(dialog, kNewList, dx, 0, 0, dy);
  RECT d;
  GetWindowRect(dialog, &d);
  SetWindowPos(dialog, 0, 0, 0, d.right - d.left + dx, d.bottom - d.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A kind chosen in the combo selects its tool, a tool chosen in the grid
// its kind; at the start both follow the entry.
void KindChosen(HWND dialog, int entry, BOOL inList, BOOL inGrid) {
  // Also catches CB_ERR, which is negative, and the first call when no kind was found.
  if (entry < 0 || entry >= static_cast<int>(kinds.size())) return;
  const ClassEditorShellServices& sv = OedClassServices();
  if (sv.selectClassObjectType) {
    // The flags name the control the user has just used, which is left alone; the other one is
    // told to follow.
    sv.selectClassObjectType(dialog, kinds[entry].classType, !inList, !inGrid);
  } else {
    SendMessage(GetDlgItem(dialog, kNewKind), CB_SETCURSEL, entry, 0);
    if (HWND grid = GetDlgItem(dialog, kNewGrid)) SendMessage(grid, FED_GRID_SELECT, kinds[entry].tool, TRUE);
  }
  // The name is what has to be typed next, whichever control the kind was chosen in.
  SetFocus(GetDlgItem(dialog, kNewName));
}

// Tools without a class type have no entry, so tool numbers and entries differ: if only tools 0
// and 2 qualify, tool 2 is entry 1. Gives -1 for a tool that was left out.
int KindOfTool(int tool) {
  for (size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k].tool == tool) return static_cast<int>(k);
  return -1;
}

BOOL InitNewClass(HWND dialog) {
  // The grid shows the class page: its tools are the kinds of class.
  classEditorToolPage = kClassToolPage;
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  OutlCall(EditorOutline(), [&] { return OedFillClassList(GetDlgItem(dialog, kNewList), 0); });
  // The order matters: the grid is laid out only when there are kinds, and the first choice below
  // needs both controls filled.
  FillKinds(dialog);
  FillGrid(dialog);
  int page = 0;
  const ClassEditorShellServices& sv = OedClassServices();
  // The dialog starts on the kind made by the tool for kFieldType. Without the shell's routine the
  // tool is -1, which matches no kind, and the first entry is taken.
  int fieldTool = sv.objectTypeToTool ? sv.objectTypeToTool(kFieldType, &page) : -1;
  int entry = KindOfTool(fieldTool);
  KindChosen(dialog, entry >= 0 ? entry : 0, FALSE, FALSE);
  // FALSE keeps the focus that KindChosen put on the name edit; TRUE would let the dialog manager
  // move it.
  return FALSE;
}

void NewClassOk(HWND dialog) {
  std::string name = OedWindowText(GetDlgItem(dialog, kNewName));
  // A rejected name leaves the dialog open with its entries untouched.
  if (!OedCheckClassName(dialog, name)) return;
  int entry = static_cast<int>(SendMessage(GetDlgItem(dialog, kNewKind), CB_GETCURSEL, 0, 0));
  if (entry < 0 || entry >= static_cast<int>(kinds.size())) {
    OedErrorBox(dialog, 2079);
    return;
  }
  WORD type = kinds[entry].classType;
  HITEM cls = OutlCall(EditorOutline(), [&] { return ClsCreateClass(name.c_str(), type, 0, FALSE); });
  // If no class was created the dialog also stays open, so the user can change the entries and try
  // again.
  if (cls) Created(dialog, cls, kNewDescription, kNewName, kNewList);
}

// --- Create Class From -------------------------------------------------

bool IsSourceType(WORD t) {
  return (t >= 1 && t <= 20) || t == 22 || t == itype::DialogBox;
}
// Sections that are searched for objects but are not listed themselves.
bool IsSearchSection(WORD t) {
  return t == itype::FormToolBar || t == itype::FormContents || t == itype::TableContents || t == itype::MDIContents;
}

// Lists objects depth first, each ahead of what it contains: an object whose contents section
// holds fields A and B yields the object, A, B. An item that is neither a section nor a usable
// object is skipped along with all below it.
void CollectObjects(HITEM parent, std::vector<HITEM>* out) {
  for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c)) {
    WORD t = ItemGetType(c);
    if (IsSearchSection(t)) {
      CollectObjects(c, out);
      continue;
    }
    if (!IsSourceType(t) || ItemIsFlag02(c)) continue;
    out->push_back(c);
    CollectObjects(c, out);
  }
}

// Entry i of the object list stands for objects[i]; drawing, selecting and OK all rely on it, so
// the list box must keep the order of insertion.
std::vector<HITEM> objects;

// Brings the dialog in line with the selected object. copyText is false when the selection came
// from typing, so that the user's text is not replaced in mid-word.
void ObjectChosen(HWND dialog, bool copyText) {
  HWND list = GetDlgItem(dialog, kFromObjects);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  HWND change = GetDlgItem(dialog, kFromChange);
  if (at < 0 || at >= static_cast<int>(objects.size())) return;
  if (copyText) {
    copyingName = true;
    SetWindowText(GetDlgItem(dialog, kFromObjectName), OedListText(list, at).c_str());
    copyingName = false;
  }
  BOOL included = OutlCall(EditorOutline(), ItemIsIncluded, objects[at]);
  // An included item rules out the change option, so the box is unchecked and disabled. Choosing
  // another object enables it again but does not bring the check mark back.
  if (included) SendMessage(change, BM_SETCHECK, 0, 0);
  EnableWindow(change, !included);
}

BOOL InitMakeClass(HWND dialog) {
  SendMessage(GetDlgItem(dialog, kFromChange), BM_SETCHECK, 1, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  HWND list = GetDlgItem(dialog, kFromObjects);
  objects.clear();
  int select = 0;
  // Everything that reads items runs inside this one call, so that the handles are looked up in
  // the editor's outline.
  OutlCall(EditorOutline(), [&] {
    OedFillClassList(GetDlgItem(dialog, kFromList), 0);
    BYTE* hdr = OutlCurrentHeader();
    HITEM root = hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
    // With no application section the object list stays empty, nothing is selected and OK ends in
    // the error box.
    HITEM app = root ? ItemFindChildOfType(root, itype::Application, FALSE) : 0;
    if (app) CollectObjects(app, &objects);
    for (HITEM h : objects) {
      std::string text = ClsOwnText(h);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The object at or above the first marked item.
    for (HITEM m = ItemNextMarked(tarn::get32(OutlCurrentHeader() + ohdr::hItemTop)); m; m = ItemParent(m)) {
      // A marked item such as a section is not listed itself, so the search climbs to the nearest
      // parent that is. If none is found, the first object stays chosen.
      auto it = std::find(objects.begin(), objects.end(), m);
      if (it != objects.end()) {
        select = static_cast<int>(it - objects.begin());
        break;
      }
    }
    return 0;
  });
  if (!objects.empty()) {
    SendMessage(list, LB_SETCURSEL, select, 0);
    ObjectChosen(dialog, true);
  }
  return TRUE;
}

void MakeClassOk(HWND dialog) {
  std::string name = OedWindowText(GetDlgItem(dialog, kFromName));
  if (!OedCheckClassName(dialog, name)) return;
  int at = static_cast<int>(SendMessage(GetDlgItem(dialog, kFromObjects), LB_GETCURSEL, 0, 0));
  // Covers both an empty list and one without a selection, where LB_GETCURSEL returns a negative
  // value.
  if (at < 0 || at >= static_cast<int>(objects.size())) {
    OedErrorBox(dialog, 2079);
    return;
  }
  HITEM object = objects[at];
  BOOL change = SendMessage(GetDlgItem(dialog, kFromChange), BM_GETCHECK, 0, 0) != 0;
  HITEM cls = OutlCall(EditorOutline(), [&] {
    // The type is read inside the outline call, as the object belongs to that outline. A type with
    // no class counterpart gives 0; then no class is made and the dialog stays open.
    WORD type = CmpObjectTypeToClassType(ItemGetType(object));
    return type ? ClsCreateClass(name.c_str(), type, object, change) : HITEM{0};
  });
  if (cls) Created(dialog, cls, kFromDescription, kFromName, kFromList);
}

}  // namespace

BOOL OEDDLGFNNEWCLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitNewClass(dialog);
    // The grid's page is shared state that InitNewClass changed, so it is reset when the dialog
    // goes away.
    case WM_DESTROY: classEditorToolPage = 0; return FALSE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return OedDrawClassEntry(dialog, message, lParam);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kNewGrid:
          if (HIWORD(lParam) == FED_GRID_SELCHANGE) {
            int entry = KindOfTool(static_cast<int>(SendMessage(GetDlgItem(dialog, kNewGrid), FED_GRID_GETSEL, 0, 0)));
            // A tool without a kind leaves the previous choice in force.
            if (entry >= 0) KindChosen(dialog, entry, FALSE, TRUE);
          }
          return TRUE;
        case kNewKind:
          if (HIWORD(lParam) == CBN_SELCHANGE)
            KindChosen(dialog, static_cast<int>(SendMessage(GetDlgItem(dialog, kNewKind), CB_GETCURSEL, 0, 0)), TRUE,
                       FALSE);
          return TRUE;
        case kNewName:
          if (HIWORD(lParam) == EN_CHANGE) NameTyped(dialog, kNewName, kNewList);
          return TRUE;
        case kNewList:
          if (HIWORD(lParam) == LBN_SELCHANGE) ListChosen(dialog, kNewName, kNewList);
          return TRUE;
        case IDOK: NewClassOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    case kHelpMessage: return OedDialogHelp(lParam, 25);
    default: return FALSE;
  }
}

BOOL OEDDLGFNMAKECLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitMakeClass(dialog);
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      // Two lists in this dialog are owner-drawn, and both messages arrive here. The control id
      // sits in a different structure for each message, so the message picks the cast.
      UINT id = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID
                                       : reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID;
      if (id != kFromObjects) return OedDrawClassEntry(dialog, message, lParam);
      // Measuring has no object to name, so the index is set to the largest UINT, which fails the
      // bounds test below and passes item 0. An empty list's itemID of -1 ends the same way.
      UINT at = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemID : UINT(-1);
      return OedDrawItemEntry(dialog, message, lParam, at < objects.size() ? objects[at] : 0);
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kFromObjects:
          if (HIWORD(lParam) == LBN_SELCHANGE) ObjectChosen(dialog, true);
          return TRUE;
        case kFromObjectName:
          // Text set by ObjectChosen is ignored here. For real typing the matching object is
          // selected and the text left alone; without a match the earlier selection's settings
          // stay.
          if (HIWORD(lParam) == EN_CHANGE && !copyingName) {
            HWND list = GetDlgItem(dialog, kFromObjects);
            if (OedListSelectTyped(list, OedWindowText(GetDlgItem(dialog, kFromObjectName))) != LB_ERR)
              ObjectChosen(dialog, false);
          }
          return TRUE;
        case kFromName:
          if (HIWORD(lParam) == EN_CHANGE) NameTyped(dialog, kFromName, kFromList);
          return TRUE;
        case kFromList:
          if (HIWORD(lParam) == LBN_SELCHANGE) ListChosen(dialog, kFromName, kFromList);
          return TRUE;
        case IDOK: MakeClassOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    case kHelpMessage: return OedDialogHelp(lParam, 28);
    default: return FALSE;
  }
}
