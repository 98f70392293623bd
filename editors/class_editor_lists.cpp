// The class lists of the Class Editor and its dialogs.
#include <cstring>

#include "compiler/compiler.h"
#include "editors/attr_services.h"
#include "editors/class_editor_state.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/error_box.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "model/value_text.h"
#include "platform/user/controls.h"
#include "platform/user/owner_draw.h"
#include "platform/gdi/gdi.h"
#include "platform/user/winhelp.h"
#include "windows/containers.h"

namespace {

// Fills, searches and draws the class list boxes, and holds the helpers for names, descriptions,
// help and dialog start that go with them. The fill functions pack the class type and the included
// flag into an entry's item data, and OedDrawClassEntry unpacks both when the entry is painted, so
// the two sides must agree on the layout. Drawing and dialogs go through the shell services when
// these are installed and otherwise fall back to plain text and a plain modal dialog.
constexpr size_t kMaxName = 64;

// Takes whatever CmpIsValidIdentifier writes to the buffer and disregards its verdict. The 65
// zeroed bytes have room for kMaxName characters and the terminator.
std::string Identifier(const std::string& text) {
  char buffer[65] = {};
  CmpIsValidIdentifier(text.c_str(), buffer, sizeof buffer);
  return buffer;
}

}  // namespace

std::string OedWindowText(HWND window) {
  int n = GetWindowTextLength(window);
  // One byte more than the reported length, for the terminator. The reported length can exceed the
  // real one, so the string is cut at the terminator afterwards.
  std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  GetWindowText(window, text.data(), n + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string OedListText(HWND list, int index) {
  LRESULT n = SendMessage(list, LB_GETTEXTLEN, index, 0);
  // An index outside the list gives an empty string.
  if (n == LB_ERR) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Compares entry by entry because the list box's own exact search ignores case; here "Order" and
// "ORDER" are different names.
int OedListFindExact(HWND list, const std::string& text) {
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int k = 0; k < n; ++k)
    if (OedListText(list, k) == text) return k;
  return LB_ERR;
}

int OedListSelectTyped(HWND list, const std::string& text) {
  // Finds the first entry that starts with the text, ignoring case: "frm" can select "frmMain".
  // Empty text or no match gives LB_ERR, which is -1, and selecting -1 clears the selection.
  int at = text.empty() ? LB_ERR
                        : static_cast<int>(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(text.c_str())));
  SendMessage(list, LB_SETCURSEL, at, 0);
  return at;
}

int OedFillClassList(HWND list, HWND nameEdit) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  int count = 0;
  for (HITEM c = ItemFirstRealChild(ClsClassDefinesSection()); c; c = ItemNextRealSibling(c)) {
    WORD type = ItemGetType(c);
    // Spin field classes are left out of the list and of the count.
    if (type == itype::ClassSpinField) continue;
    std::string name = ClsDefName(c);
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // A negative answer is a list box error such as lack of space. The fill ends there and the
    // count covers the entries added so far.
    if (at < 0) break;
    // Low word the type, high word 1 for an included class. The index returned by the list is
    // used, since a sorted list may place the entry anywhere.
    SendMessage(list, LB_SETITEMDATA, at, MAKELONG(type, ItemIsIncluded(c) ? 1 : 0));
    ++count;
  }
  if (nameEdit) EnableWindow(nameEdit, count > 0);
  return count;
}

void OedFillBaseList(HWND list, HITEM cls, WORD classType) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (!cls) return;
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
    std::string name = Identifier(ClsOwnText(ref));
    HITEM base = ClsFindClassByName(name.c_str());
    // A base whose definition is not found is still listed, with the type of the derived class and
    // marked as not included.
    WORD type = base ? ItemGetType(base) : classType;
    BOOL included = base ? ItemIsIncluded(base) : FALSE;
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (at >= 0) SendMessage(list, LB_SETITEMDATA, at, MAKELONG(type, included ? 1 : 0));
  }
}

// A possible base is another class of the same type or a function class, which can serve any type.
// A definition bearing the same name as the class does not count. The search ends at the first
// hit.
BOOL OedClassHasPossibleBases(HITEM cls, WORD classType) {
  std::string own = ClsDefName(cls);
  for (HITEM c = ItemFirstRealChild(ClsClassDefinesSection()); c; c = ItemNextRealSibling(c)) {
    WORD type = ItemGetType(c);
    if ((type == classType || type == itype::ClassFunction) && c != cls && ClsDefName(c) != own) return TRUE;
  }
  return FALSE;
}

// An object tool chosen over an active design window comes first, through the tool's default
// class. Without one, the search climbs from the marked item through its parents, and the nearest
// class definition or class instance wins.
std::string OedClassOfCurrentPosition() {
  const AttrShellServices& shell = AttrServices();
  HWND active = GetActiveWindow();
  if (active && WndIsTopLevelDesignWindow(active) && WndIsObjectTool(WndGetDesignToolType())) {
    char buffer[65] = {};
    BOOL none = FALSE;
    // Either the flag or an empty buffer means that the tool has no default class; the search then
    // goes on in the outline.
    if (ClsGetDefaultClassName(WndGetDesignToolType(), buffer, sizeof buffer, &none) && !none && buffer[0])
      return buffer;
  }
  (void)shell;
  HITEM h = ItemNextMarked(tarn::get32(OutlCurrentHeader() + ohdr::hItemTop));
  for (; h; h = ItemParent(h)) {
    if (ItemIsClassDef(h)) return Identifier(ClsDefName(h));
    if (ItemIsClassRef(h)) return ClsClassNameOf(h);
  }
  return {};
}

void OedErrorBox(HWND owner, UINT id) { ErrMessageBox(owner, id, MB_ICONEXCLAMATION); }

BOOL OedCheckClassName(HWND dialog, const std::string& name) {
  // A name of 64 characters passes and one of 65 gets error 2078, as does an empty one. Names
  // already in use are the concern of OedEnableOkForName.
  if (name.empty() || name.size() > kMaxName) {
    OedErrorBox(dialog, 2078);
    return FALSE;
  }
  return TRUE;
}

void OedEnableOkForName(HWND dialog, int nameId, int listId) {
  std::string name = OedWindowText(GetDlgItem(dialog, nameId));
  BOOL ok = !name.empty() && OedListFindExact(GetDlgItem(dialog, listId), name) == LB_ERR;
  EnableWindow(GetDlgItem(dialog, IDOK), ok);
}

std::string OedClassDescription(HITEM cls) {
  HITEM d = cls ? ItemFindChildOfType(cls, itype::Description, FALSE) : 0;
  return d ? ClsOwnText(d) : std::string();
}

void OedSetClassDescription(HITEM cls, LPCSTR text) {
  HITEM d = cls ? ItemFindChildOfType(cls, itype::Description, FALSE) : 0;
  if (!d) return;
  const AttrShellServices& shell = AttrServices();
  int lines = 1;
  // Counts one line more than there are line breaks: "a\nb" gives 2, a null text gives 1. The
  // count handed on is capped at 255.
  for (const char* p = text; p && *p; ++p) lines += *p == '\n';
  if (shell.beginViewUpdate) shell.beginViewUpdate();
  ItemSetDataFromText(d, kOwnTypeProperty, text ? text : "", lines > 255 ? 255 : lines, TRUE);
  if (shell.repaintItemLine) shell.repaintItemLine(OedClassEditor().outline, d);
  if (shell.endViewUpdate) shell.endViewUpdate(0);
}

BOOL OedDialogHelp(LPARAM lParam, DWORD context) {
  // The message brings the help function itself in lParam. It may be null, and the message counts
  // as handled either way.
  auto help = reinterpret_cast<BOOL (*)(UINT, LPARAM)>(lParam);
  if (help) help(HELP_CONTEXT, static_cast<LPARAM>(context));
  return TRUE;
}

namespace {

// The entry of a plain-text list, for a shell that draws no icons.
void DrawPlain(const DRAWITEMSTRUCT* d) {
  // An empty list box asks for its focus to be drawn with item -1, which has no text.
  if (d->itemID == static_cast<UINT>(-1)) return;
  std::string text = OedListText(d->hwndItem, static_cast<int>(d->itemID));
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  HBRUSH b = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d->hDC, &d->rcItem, b);
  DeleteObject(b);
  COLORREF old = SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  int mode = SetBkMode(d->hDC, TRANSPARENT);
  TextOut(d->hDC, d->rcItem.left + 2, d->rcItem.top + 1, text.c_str(), static_cast<int>(text.size()));
  // The device context belongs to the list, so its mode and colour are put back before returning.
  SetBkMode(d->hDC, mode);
  SetTextColor(d->hDC, old);
  if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
}

HWND ListOf(HWND dialog, UINT message, LPARAM structure) {
  if (message == WM_DRAWITEM) return reinterpret_cast<const DRAWITEMSTRUCT*>(structure)->hwndItem;
  // The measure structure has no window handle, only the control's id, so the list is looked up in
  // the dialog.
  return GetDlgItem(dialog, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(structure)->CtlID));
}

}  // namespace

BOOL OedDrawClassEntry(HWND dialog, UINT message, LPARAM structure) {
  if ((message != WM_DRAWITEM && message != WM_MEASUREITEM) || !structure) return FALSE;
  const ClassEditorShellServices& s = OedClassServices();
  HWND list = ListOf(dialog, message, structure);
  if (!s.typeListOwnerDraw) {
    if (message == WM_DRAWITEM) DrawPlain(reinterpret_cast<const DRAWITEMSTRUCT*>(structure));
    return TRUE;
  }
  DWORD data = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(structure)->itemData : 0;
  // Measuring passes no item data here, so the type falls back to that of the class selected in
  // the editor.
  WORD type = LOWORD(data) ? LOWORD(data) : OedClassEditor().classType;
  OutlCall(OedClassEditor().outline ? OedClassEditor().outline : OutlCurrentIndex(), [&] {
    s.typeListOwnerDraw(list, message, structure, type, 0, HIWORD(data) != 0, 0);
    return 0;
  });
  return TRUE;
}

// Unlike OedDrawClassEntry, takes what to draw from the caller's item and not from the entry's
// data.
BOOL OedDrawItemEntry(HWND dialog, UINT message, LPARAM structure, HITEM item) {
  if ((message != WM_DRAWITEM && message != WM_MEASUREITEM) || !structure) return FALSE;
  const ClassEditorShellServices& s = OedClassServices();
  if (!s.itemListOwnerDraw) {
    if (message == WM_DRAWITEM) DrawPlain(reinterpret_cast<const DRAWITEMSTRUCT*>(structure));
    return TRUE;
  }
  HWND list = ListOf(dialog, message, structure);
  OutlCall(OedClassEditor().outline ? OedClassEditor().outline : OutlCurrentIndex(), [&] {
    s.itemListOwnerDraw(list, message, structure, item, 0, 0x04);
    return 0;
  });
  return TRUE;
}

int OedRunDialog(int id, HWND owner, DLGPROC proc) {
  const ClassEditorShellServices& s = OedClassServices();
  if (s.runModalDialog) return s.runModalDialog(MAKEINTRESOURCE(id), owner, proc);
  return DialogBoxParam(GetWindowInstance(owner), MAKEINTRESOURCE(id), owner, proc, 0);
}
