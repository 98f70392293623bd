// The "VBX Properties" dialog: its procedure, the values applied from its
// editors, and the editor entry of VBX items.
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/owner_draw.h"
#include "platform/gdi/gdi.h"
#include "windows/lib_startup.h"
#include "windows/vbx_controls.h"
#include "windows/vbx_event_constants.h"
#include "windows/vbx_std_events.h"
#include "windows/vbx_prop_block.h"
#include "windows/vbx_prop_editor.h"
#include "platform/user/list_text.h"

namespace {

constexpr int kDialog = 70;
// The answers to the caller of the editor, not the IDOK and IDCANCEL with which the dialog itself
// ends.
constexpr int kResultOk = 6;
constexpr int kResultCancel = 4;

// A non-standard event of the control in the event list.
struct EventEntry {
  std::string name;  // at most 79 characters
  int index;         // in the control's events
  bool checked;      // its constant exists (or is to be made)
};

// What one open dialog works on. It lives on the stack of VBXPROPERTYEDITOR and stays valid
// because DialogBoxParam returns only once the dialog has ended.
struct DialogState {
  VbxControl* control;
  std::string itemText;
  bool events = false;  // the event view is shown
  HWND eventList = 0;
  std::vector<EventEntry> entries{};
};
// Filled at WM_INITDIALOG and emptied at WM_DESTROY. Messages outside that span find no state, so
// users of StateOf test for null.
std::map<HWND, DialogState*> dialogs;
VbxEditorRoutines routines{};

DialogState* StateOf(HWND dialog) {
  auto it = dialogs.find(dialog);
  return it == dialogs.end() ? nullptr : it->second;
}

std::string ItemTextOf(HWND dialog, int id) {
  char text[301] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Goes from the selected line to its text and from the text to the property index. The lines may
// thus be a filtered part of the properties in any order, but each must be a bare property name.
// -1 when nothing is selected.
int SelectedProperty(HWND dialog, VbxControl* control) {
  HWND list = GetDlgItem(dialog, VBXDLG_PROPERTIES);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (at < 0) return -1;
  return control->propIndex(ListBoxText(list, at).c_str());
}

// Without the designer's routines the property view lists the names.
BOOL LeastInit(HWND dialog) {
  VbxControl* c = VbxDialogControl(dialog);
  HWND list = GetDlgItem(dialog, VBXDLG_PROPERTIES);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int p = 0; c && p < c->propCount(); ++p)
    if (VbxIsPropertySettable(p, c)) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->propName(p)));
  return TRUE;
}

// An event "Spin" gives "VBX_Spin". Finding, adding and deleting all build the name here and so
// agree on it, the cut to 79 characters included.
std::string ConstantName(const EventEntry& e) { return "VBX_" + e.name; }

// The event list, made when it is first shown: every non-standard event,
// checked when its constant exists.
void MakeEventList(HWND dialog, DialogState& s) {
  DWORD base = GetDialogBaseUnits();
  // The base units are the average character width and the height. With 8 by 16 the list starts at
  // (12, 24) and is 200 by 160 pixels.
  int bx = LOWORD(base), by = HIWORD(base);
  s.eventList = CreateWindow("ListBox", "", 0x50A00028, 6 * bx / 4, 3 * by / 2, 25 * bx, 10 * by, dialog,
                             static_cast<HMENU>(VBXDLG_EVENTS_LIST), wndInstance, nullptr);
  // No entries have been gathered yet and eventList stays 0, so the next switch to the event view
  // tries again without doubling entries.
  if (!s.eventList) return;
  SendMessage(s.eventList, WM_SETFONT, SendMessage(dialog, WM_GETFONT, 0, 0), FALSE);
  WORD outline = s.control->outline();
  for (int i = 0; i < s.control->eventCount(); ++i) {
    const char* name = s.control->eventName(i);
    if (!name || VbxIsStdEvent(name)) continue;
    EventEntry e{std::string(name).substr(0, 79), i, false};
    e.checked = VbxFindEventConstant(outline, ConstantName(e).c_str()) != 0;
    s.entries.push_back(e);
  }
  // Runs only after entries is complete: growing the vector could move the strings whose addresses
  // go to the list box.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    int at = static_cast<int>(SendMessage(s.eventList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.entries[i].name.c_str())));
    // The line carries its index in entries, so EntryOf need not rely on the line's position.
    SendMessage(s.eventList, LB_SETITEMDATA, at, static_cast<LPARAM>(i));
    if (s.entries[i].checked) SendMessage(s.eventList, LB_SETSEL, TRUE, at);
  }
}

// LB_GETITEMDATA answers a negative LB_ERR for a line that does not exist, such as itemID -1 of an
// empty list; this and an index outside entries give null. The pointer holds only while entries
// does not grow.
EventEntry* EntryOf(DialogState& s, int at) {
  LRESULT i = SendMessage(s.eventList, LB_GETITEMDATA, at, 0);
  return i >= 0 && static_cast<size_t>(i) < s.entries.size() ? &s.entries[static_cast<size_t>(i)] : nullptr;
}

void DrawEntry(DialogState& s, const DRAWITEMSTRUCT& d) {
  EventEntry* e = EntryOf(s, static_cast<int>(d.itemID));
  if (!e) return;
  RECT r = d.rcItem;
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(d.hDC, &r, back);
  DeleteObject(back);
  int h = r.bottom - r.top;
  if (e->checked) {
    // A tick in the box the size of the line.
    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(d.hDC, pen);
    MoveTo(d.hDC, r.left + 2, r.top + h / 2);
    LineTo(d.hDC, r.left + h / 2, r.bottom - 3);
    LineTo(d.hDC, r.left + h - 2, r.top + 2);
    SelectObject(d.hDC, old);
    DeleteObject(pen);
  }
  r.left += h + 2;
  SetBkMode(d.hDC, TRANSPARENT);
  DrawText(d.hDC, e->name.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// A checked event gets its constant, an unchecked one loses it.
void ApplyEvents(DialogState& s) {
  // The checks can be edited only in the list; if it was never made, the constants stay as they
  // are.
  if (!s.eventList) return;
  WORD outline = s.control->outline();
  for (const EventEntry& e : s.entries) {
    bool exists = VbxFindEventConstant(outline, ConstantName(e).c_str()) != 0;
    // The value is 1024 plus the place among all the control's events, standard ones counted:
    // index 5 gives 1029.
    if (e.checked && !exists) VbxAddEventConstant(outline, ConstantName(e).c_str(), 1024 + e.index);
    if (!e.checked && exists) VbxDeleteEventConstant(outline, ConstantName(e).c_str());
  }
  VbxRebuildEventCache(outline);
}

BOOL DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Stored before the init call, as LeastInit finds its control through this entry.
      dialogs[dialog] = reinterpret_cast<DialogState*>(lParam);
      return routines.init ? routines.init(dialog) : LeastInit(dialog);
    case WM_COMMAND: {
      DialogState* s = StateOf(dialog);
      if (!s) return FALSE;
      int id = LOWORD(wParam);
      int code = HIWORD(lParam);
      int property = SelectedProperty(dialog, s->control);
      switch (id) {
        case VBXDLG_PROPERTIES:
          if (code == LBN_SELCHANGE && routines.select) routines.select(dialog);
          return TRUE;
        case VBXDLG_VALUE_LIST:
          if (code == CBN_SELCHANGE) VbxApplyValueList(dialog, property);
          return TRUE;
        case VBXDLG_VALUE_TEXT:
          if (code == EN_KILLFOCUS) VbxApplyValueText(dialog, property);
          return TRUE;
        case VBXDLG_CHOOSE:
          if (routines.choose) routines.choose(dialog);
          return TRUE;
        case VBXDLG_EVENTS_LIST:
          if (code == LBN_SELCHANGE)
            for (int i = 0, n = static_cast<int>(SendMessage(s->eventList, LB_GETCOUNT, 0, 0)); i < n; ++i)
              if (EventEntry* e = EntryOf(*s, i)) e->checked = SendMessage(s->eventList, LB_GETSEL, i, 0) > 0;
          // DrawEntry paints from the checked field, not from the selection state, so the lines
          // must be painted again once it changes.
          InvalidateRect(s->eventList, nullptr, TRUE);
          return TRUE;
        case VBXDLG_EVENTS:
          s->events = !s->events;
          if (s->events && !s->eventList) MakeEventList(dialog, *s);
          if (routines.show) routines.show(dialog, s->events ? 4 : 5);
          return TRUE;
        case IDOK:
          // OK by the Enter key leaves the focus in the text field, so no EN_KILLFOCUS has applied
          // the text yet. A hidden field is passed over, since its text need not belong to the
          // selected property.
          if (IsWindowVisible(GetDlgItem(dialog, VBXDLG_VALUE_TEXT))) VbxApplyValueText(dialog, property);
          // Event constants change only here, so Cancel has nothing to undo for them; property
          // values are applied as they are edited.
          ApplyEvents(*s);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    }
    case WM_MEASUREITEM:
      if (auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); m && m->CtlID == VBXDLG_EVENTS_LIST) {
        DialogState* s = StateOf(dialog);
        RECT r{};
        if (s && s->eventList) GetClientRect(s->eventList, &r);
        m->itemWidth = static_cast<UINT>(r.right);
        m->itemHeight = HIWORD(GetDialogBaseUnits());
        return TRUE;
      }
      return FALSE;
    case WM_DRAWITEM:
      if (auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam); d && d->CtlID == VBXDLG_EVENTS_LIST) {
        if (DialogState* s = StateOf(dialog)) DrawEntry(*s, *d);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // Comes before the entry is erased, so that the end routine can still ask VbxDialogControl.
      if (routines.end) routines.end(dialog);
      dialogs.erase(dialog);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// Copies the set, so the caller's struct need not live on. Null empties it, and the property view
// then comes from LeastInit. The one set serves every dialog.
void VbxInstallEditorRoutines(const VbxEditorRoutines* r) { routines = r ? *r : VbxEditorRoutines{}; }

VbxControl* VbxDialogControl(HWND dialog) {
  DialogState* s = StateOf(dialog);
  return s ? s->control : nullptr;
}

std::string VbxDialogItemText(HWND dialog) {
  DialogState* s = StateOf(dialog);
  return s ? s->itemText : "";
}

// Number types take the leading number: "12abc" gives 12, text without a number 0. Properties of
// other types are left alone, and so is everything when property is -1, nothing selected.
void VbxApplyValueText(HWND dialog, int property) {
  VbxControl* c = VbxDialogControl(dialog);
  if (!c || property < 0) return;
  std::string text = ItemTextOf(dialog, VBXDLG_VALUE_TEXT);
  switch (c->propType(property)) {
    case VBX_DT_HSZ: c->setText(property, text.c_str()); break;
    case VBX_DT_SHORT:
    case VBX_DT_BOOL:
    case VBX_DT_ENUM: c->setNumber(property, std::atoi(text.c_str())); break;
    case VBX_DT_LONG: c->setNumber(property, std::strtol(text.c_str(), nullptr, 10)); break;
    default: break;
  }
}

void VbxApplyValueList(HWND dialog, int property) {
  VbxControl* c = VbxDialogControl(dialog);
  if (!c || property < 0) return;
  HWND list = GetDlgItem(dialog, VBXDLG_VALUE_LIST);
  int at = static_cast<int>(SendMessage(list, CB_GETCURSEL, 0, 0));
  if (at < 0) return;
  std::string chosen = ComboBoxText(list, at);
  const char* text = chosen.c_str();
  const char* name = c->propName(property);
  WORD type = c->propType(property);
  // Here the position in the list is the value, whatever the line says: the third line sets 2. The
  // lines must therefore stand in value order from 0. The two named properties go this way
  // whatever their declared type.
  if (!lstrcmpi(name, "MousePointer") || !lstrcmpi(name, "BorderStyle") || type == VBX_DT_BOOL || type == VBX_DT_ENUM) {
    c->setNumber(property, at);
    int drawMode = c->propIndex("DrawMode");
    if (drawMode >= 0) c->setNumber(drawMode, 2);
  } else if (type == VBX_DT_HSZ) {
    c->setText(property, text);
  } else if (type == VBX_DT_SHORT || type == VBX_DT_LONG) {
    c->setNumber(property, std::strtol(text, nullptr, 10));
  }
  c->refresh();
}

int VBXPROPERTYEDITOR(HWND owner, HWND holder, LPCSTR itemText, VbxSavedProps* record) {
  VbxControl* c = VbxControlOf(holder);
  if (!c || !record) return -1;
  int tag = c->propIndex("Tag");
  if (tag >= 0) c->setText(tag, itemText ? itemText : "");
  DialogState state{c, itemText ? itemText : ""};
  int result = DialogBoxParam(wndInstance, MAKEINTRESOURCE(kDialog), owner, DialogProc,
                              reinterpret_cast<LPARAM>(&state));
  if (result == IDOK) {
    HGLOBAL block = VbxPropSave(c);
    // The old block is freed only once the new one exists, so when saving fails the record keeps
    // what it had.
    if (!block) return kResultCancel;
    if (record->data) GlobalFree(record->data);
    record->data = block;
    record->size = c->savedSize;
    return kResultOk;
  }
  // Edits went straight to the control, so cancelling loads the saved block over them. A dialog
  // that could not be opened ends here too, since its result is not IDOK.
  VbxPropLoad(record->data, c);
  return kResultCancel;
}
