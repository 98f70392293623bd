// The Class Editor window: the class list, the selected class's
// description and base classes, and the commands that open its dialogs.
#include "editors/class_editor.h"

#include <cstring>

#include "compiler/compiler.h"
#include "editors/attr_menu_popup.h"
#include "editors/attr_services.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "engine/host_shell.h"
#include "model/run_state.h"
#include "model/class_names.h"
#include "model/error_box.h"
#include "model/grammar/data_kinds.h"
#include "model/files/subtree_ops.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_flags.h"
#include "model/marks.h"
#include "model/value_text.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "windows/design_sync.h"
#include "windows/geometry_writeback.h"
#include "windows/routing.h"
#include "windows/windows.h"

namespace {

// Drives a single modeless window whose whole condition is kept in the shared `state`, while
// `services` holds optional hooks into the rest of the program. Picking a class in the list,
// typing its name or asking for the current one all lead to ApplySelection, which switches `state`
// to that class and refreshes the bases, description, sample and buttons. Dialogs that create
// classes or change bases return 1 on success, after which the lists are refilled from the
// outline. Outline access goes through OutlCall with the outline remembered in InitEditor, so that
// must run before the rest.
ClassEditorShellServices services;
ClassEditorState state;

constexpr LPCSTR kEditorProp = "TQ:EditClassesBox";
constexpr UINT kPinCommand = 3;
constexpr UINT kPinText = 2095;
constexpr UINT kHelpMessage = 0x83FF;
constexpr UINT kRedrawPin = 1224;
constexpr size_t kDescriptionBlock = 100;
constexpr int kMaxDescription = 200;
// A selection that came from typing in the name edit leaves the edit alone.
bool selectingFromName = false;

// Reads the header of the current outline, which is why it is reached through OutlCall with the
// editor's outline. Gives 0 when there is no header, no top item or no application item.
HITEM ApplicationItem() {
  BYTE* hdr = OutlCurrentHeader();
  HITEM root = hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
  return root ? ItemFindChildOfType(root, itype::Application, FALSE) : 0;
}

HITEM PositionItem() {
  HITEM app = ApplicationItem();
  return app ? ItemFindChildOfType(app, itype::ClassEditorPosition, TRUE) : 0;
}

void SetVisibleSetting(BOOL visible) {
  HITEM position = OutlCall(state.outline, PositionItem);
  if (!position) return;
  OutlCall(state.outline, [position, visible] {
    HITEM v = ItemFindChildOfType(position, itype::Visible, FALSE);
    // The setting is stored as a two byte list, the flag followed by a zero: {1, 0} for visible
    // and {0, 0} for hidden.
    BYTE value[2] = {static_cast<BYTE>(visible ? 1 : 0), 0};
    if (v) ItemStoreAttr(v, DK_LIST, value, 2);
    return 0;
  });
}

HWND Item(int id) { return GetDlgItem(state.editor, id); }

// Ends a line edit in progress through the host's hook. FALSE means the edit did not end, and
// callers then give up their command; without a hook there is nothing to end and the answer is
// true.
bool EndLineEdit() {
  const AttrShellServices& shell = AttrServices();
  return !shell.endLineEdit || shell.endLineEdit(TRUE);
}

bool IsFunctionClass() { return state.classType == itype::ClassFunction; }

void SetDefaultButton(int id) { SendMessage(state.editor, DM_SETDEFID, id, 0); }

// The buttons that follow the base class list.
void RefreshBaseButtons() {
  HWND bases = Item(ced::Bases);
  OedFillBaseList(bases, state.cls, state.classType);
  BOOL any = SendMessage(bases, LB_GETCOUNT, 0, 0) > 0;
  EnableWindow(bases, any);
  EnableWindow(Item(ced::DerivedLabel), any);
  BOOL included = state.cls && OutlCall(state.outline, ItemIsIncluded, state.cls);
  // An included class can't be derived here. Otherwise one existing base is enough to enable the
  // button, so bases can still be removed when no further candidate exists; with no bases, at
  // least one possible base is required.
  BOOL derive = state.cls && !included && (any || OedClassHasPossibleBases(state.cls, state.classType));
  EnableWindow(Item(ced::Derive), derive);
}

void ShowDescription() {
  std::string text = state.cls ? OedClassDescription(state.cls) : std::string();
  if (text.size() > kMaxDescription) text.resize(kMaxDescription);
  HWND edit = Item(ced::Description);
  // Filling the edit is no edit of the class.
  HITEM cls = state.cls;
  // Setting the text can send EN_UPDATE, and DescriptionUpdated returns at once while state.cls is
  // 0. Without this, merely showing a 250 character description would write its first 200 back to
  // the class.
  state.cls = 0;
  SetWindowText(edit, text.c_str());
  state.cls = cls;
  EnableWindow(edit, cls != 0);
  EnableWindow(Item(ced::DescriptionLabel), cls != 0);
}

void ShowInOutline() {
  const AttrShellServices& shell = AttrServices();
  // Only the active editor moves the outline's selection; a refresh that happens while another
  // window is active leaves it alone.
  if (!state.cls || GetActiveWindow() != state.editor) return;
  if (shell.showItem) shell.showItem(state.cls);
  OutlSelectItem(state.cls, TRUE, FALSE, TRUE, 1);
  if (shell.refreshOutline) shell.refreshOutline(0);
}

// Forgets the class along with the global classEditorClass, which has to stay in step with
// state.cls. The sample's fields are not touched, so callers delete the sample first.
void ClearClass() {
  state.cls = 0;
  state.classType = state.objectType = 0;
  state.name.clear();
  classEditorClass = 0;
}

// The class of the list's selection becomes the selected class.
void ApplySelection() {
  HWND list = Item(ced::Classes);
  int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  std::string name = at >= 0 ? OedListText(list, at) : std::string();
  // The edit answers with EN_CHANGE, which can bring Command back into this function with
  // selectingFromName set. That flag stops a further SetWindowText, so the nesting ends there, and
  // the outer call then finds the class already selected and takes the short way out below.
  if (!selectingFromName) SetWindowText(Item(ced::Name), name.c_str());
  HITEM cls = name.empty() ? 0 : OutlCall(state.outline, ClsFindClassByName, name.c_str());
  // Reselecting the same class refreshes nothing but the outline. Callers that need the full
  // refresh, such as after refilling the list, set state.cls to 0 beforehand.
  if (cls && cls == state.cls) {
    ShowInOutline();
    return;
  }
  WORD type = cls ? OutlCall(state.outline, ItemGetType, cls) : 0;
  // Worked out before ClearClass, which zeroes the state.cls tested here. A sample carries over
  // from one class to the next only if it was showing and the new class is not a function class.
  bool keepShown = state.shown && state.cls && cls && type != itype::ClassFunction;
  bool childSample = keepShown && !state.topLevel;
  // The old sample is hidden and deleted while `state` still describes the old class.
  OedClassSampleShow(FALSE, !childSample);
  OedClassSampleDelete();
  ClearClass();
  if (cls) {
    state.cls = cls;
    state.classType = type;
    state.objectType = CmpClassTypeToObjectType(type);
    state.name = name;
    classEditorClass = cls;
    ShowInOutline();
  }
  RefreshBaseButtons();
  if (keepShown) OedClassSampleShow(TRUE, FALSE);
  OedUpdateShowHide();
  EnableWindow(Item(ced::OpenView), state.cls != 0);
  ShowDescription();
  // With no class the default button is New, and with a class whose sample is not showing it is
  // Show. While a sample is showing the default stays as it was.
  if (!state.cls) SetDefaultButton(ced::New);
  else if (!state.shown) SetDefaultButton(ced::Show);
}

void SelectByName(const std::string& name) {
  HWND list = Item(ced::Classes);
  int at = name.empty() ? LB_ERR : OedListFindExact(list, name);
  // An empty or unknown name falls back to the first entry. In an empty list `at` stays LB_ERR,
  // which clears the list's selection and makes ApplySelection clear the class.
  if (at == LB_ERR && SendMessage(list, LB_GETCOUNT, 0, 0) > 0) at = 0;
  SendMessage(list, LB_SETCURSEL, at, 0);
  ApplySelection();
}

void RefillKeepingSelection() {
  // A copy is needed, because ApplySelection clears state.name on its way.
  std::string keep = state.name;
  OedFillClassList(Item(ced::Classes), Item(ced::Name));
  state.cls = 0;  // re-found by name
  SelectByName(keep);
  RefreshBaseButtons();
}

// Replaces the references under the class's DerivedFrom item with the names in the list box, in
// the same order. Leaving the lambda early when there is no such item still reaches endViewUpdate,
// so the begin and end hooks stay paired. The change is propagated last, when the new references
// are in place.
void WriteBases(HITEM cls, HWND bases) {
  const AttrShellServices& shell = AttrServices();
  if (shell.beginViewUpdate) shell.beginViewUpdate();
  OutlCall(state.outline, [cls, bases] {
    HITEM derived = ItemFindChildOfType(cls, itype::DerivedFrom, FALSE);
    if (!derived) return 0;
    if (OutlCurrentItem() == derived) OutlClearSelection();
    while (HITEM c = ItemFirstRealChild(derived)) ItemDelete(c);
    // New references take over the mark of their parent, so a marked DerivedFrom item keeps a
    // uniformly marked subtree.
    BOOL marked = ItemIsMarked(derived);
    int n = static_cast<int>(SendMessage(bases, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
      HITEM ref = ItemAppendChild(derived, itype::BaseClassRef, nullptr);
      if (!ref) break;
      std::string name = OedListText(bases, k);
      ItemSetDataFromText(ref, kOwnTypeProperty, name.c_str(), 1, TRUE);
      if (marked) ItemSetMarkTree(ref, TRUE, derived);
    }
    return 0;
  });
  if (shell.invalidateItemViews) shell.invalidateItemViews(cls);
  if (shell.endViewUpdate) shell.endViewUpdate(0);
  WndPropagateClassChange(state.outline, cls);
}

void RunDerive() {
  if (!EndLineEdit() || !state.cls) return;
  // The dialog leaves its result in the Bases list box, which WriteBases reads. RefreshBaseButtons
  // then refills that list from the class itself, so it must not run before the write.
  if (OedRunDialog(50, state.editor, OEDDLGFNDERIVECLASSES) == 1) {
    WriteBases(state.cls, Item(ced::Bases));
    RefreshBaseButtons();
  }
}

void RunCreate(int dialog, DLGPROC proc) {
  if (!EndLineEdit()) return;
  if (OedRunDialog(dialog, state.editor, proc) != 1) return;
  HWND list = Item(ced::Classes);
  int n = OedFillClassList(list, Item(ced::Name));
  state.cls = 0;
  // Selects the last entry, so index 4 when the refilled list has five. This relies on the fill
  // putting the newly created class at the end.
  SendMessage(list, LB_SETCURSEL, n - 1, 0);
  ApplySelection();
  EnableWindow(Item(ced::OpenView), state.cls != 0);
}

void OpenView() {
  if (!EndLineEdit() || !state.cls) return;
  if (services.openClassView) services.openClassView(state.cls);
  const AttrShellServices& shell = AttrServices();
  if (HWND frame = shell.outlineFrame ? shell.outlineFrame() : 0) BringWindowToTop(frame);
}

void ShowOrHide(bool show) {
  // The line edit is tested last, so a command that can't apply anyway does not end it.
  if (!state.cls || IsFunctionClass() || !EndLineEdit()) return;
  OedClassSampleShow(show, TRUE);
  if (!show) OedClassSampleDelete();
}

// The editor's right click selects the entry under the point and opens
// the class's attribute popup.
void RightClick(POINT pt) {
  HWND list = Item(ced::Classes);
  int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  // The point is relative to the list box, and rows have one height. With rows of 16, a top index
  // of 3 and y at 40, the entry is 3 + 40 / 16 = 5. A height that can't be read gives -1, and a
  // click below the last entry is ignored.
  int at = height > 0 ? top + pt.y / height : -1;
  if (at < 0 || at >= SendMessage(list, LB_GETCOUNT, 0, 0)) return;
  SendMessage(list, LB_SETCURSEL, at, 0);
  ApplySelection();
  if (state.cls && EndLineEdit()) OedPopupMenuTrack(state.outline, state.cls, state.editor, TPM_RIGHTBUTTON);
}


void DescriptionUpdated() {
  // Also the guard that ShowDescription relies on when it fills the edit with state.cls set to 0.
  if (!state.cls) return;
  std::string text = OedWindowText(Item(ced::Description));
  state.description.assign(text.begin(), text.end());
  // The bytes are handed on as a bare pointer without a length, so the text needs its closing
  // zero.
  state.description.push_back(0);
  OutlCall(state.outline, [&] {
    OedSetClassDescription(state.cls, state.description.data());
    return 0;
  });
}

// In mode 2 the user can't change the pin: the system menu entry is grayed and its command
// ignored.
bool PinningFixed() { return services.pinningMode && services.pinningMode() == 2; }

void TogglePin() {
  if (services.pinDesignWindow) services.pinDesignWindow(state.editor, TRUE);
  // A sample in its own top level window is pinned together with the editor; one shown inside the
  // editor needs no call of its own.
  if (state.shown && state.topLevel && state.sampleWindow && services.pinDesignWindow)
    services.pinDesignWindow(state.sampleWindow, TRUE);
}

BOOL InitEditor(HWND dialog) {
  // Must come first, because Item and everything built on it look controls up through
  // state.editor, and CreateDialogParam has not yet returned the handle.
  state.editor = dialog;
  state.outline = OutlCurrentIndex();
  HMENU system = GetSystemMenu(dialog, FALSE);
  if (system) {
    char text[64] = {};
    LoadString(GetWindowInstance(dialog), kPinText, text, sizeof text);
    AppendMenu(system, MF_SEPARATOR, 0, nullptr);
    AppendMenu(system, MF_STRING, kPinCommand, text);
  }
  SetProp(dialog, kEditorProp, static_cast<HANDLE>(1));
  state.description.assign(kDescriptionBlock, 0);
  ShowWindow(Item(ced::Marker), SW_HIDE);
  RECT whole, marker;
  GetWindowRect(dialog, &whole);
  GetWindowRect(Item(ced::Marker), &marker);
  // The hidden Marker control shows where the short form ends. With the window from 100 to 500 and
  // the marker's top at 380, the full height is 400 and the short one 280. Both must be known
  // before OedSetEditorHeight is called.
  state.fullHeight = whole.bottom - whole.top;
  state.shortHeight = marker.top - whole.top;
  OedSetEditorHeight(FALSE);
  for (int id : {ced::Bases, ced::Derive, ced::DerivedLabel, ced::Description, ced::DescriptionLabel})
    EnableWindow(Item(id), FALSE);
  if (RunShell().registerModeless) RunShell().registerModeless(dialog, TRUE);
  // Records that the editor is open. Only WM_CLOSE records the opposite, so a window destroyed in
  // another way leaves the setting on.
  SetVisibleSetting(TRUE);
  ShowWindow(Item(ced::Canvas), SW_HIDE);
  OedFillClassList(Item(ced::Classes), Item(ced::Name));
  SetWindowProc(Item(ced::Classes), OedForwardRightClickProc);
  SelectByName(OutlCall(state.outline, OedClassOfCurrentPosition));
  OedUpdateShowHide();
  EnableWindow(Item(ced::OpenView), state.cls != 0);
  if (SendMessage(Item(ced::Classes), LB_GETCOUNT, 0, 0) == 0) {
    SetDefaultButton(ced::New);
    SetFocus(Item(ced::New));
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the focus
    // to its own choice.
    return FALSE;
  }
  return TRUE;
}

// The sample and preview go while state.editor and state.cls are still set; the handle is cleared
// only after the hooks that report the closing.
void Destroyed() {
  if (RunShell().registerModeless) RunShell().registerModeless(state.editor, FALSE);
  OedClassSampleShow(FALSE, FALSE);
  OedClassSampleDelete();
  OedClassPreviewDelete();
  ClearClass();
  state.description.clear();
  if (services.editorWindowChanged) services.editorWindowChanged(0);
  state.editor = 0;
  WndSetClassEditorWindows(0, 0);
}

BOOL Command(HWND dialog, UINT id, UINT code, LPARAM lParam) {
  switch (id) {
    case ced::Classes:
      if (code == LBN_SELCHANGE) {
        if (!EndLineEdit()) {
          // The list box has already moved its selection when LBN_SELCHANGE arrives, so a refused
          // line edit means putting the old class back.
          SelectByName(state.name);
          return TRUE;
        }
        ApplySelection();
      } else if (code == LBN_DBLCLK) {
        ShowOrHide(!state.shown);
      }
      return TRUE;
    case ced::Name:
      if (code == EN_CHANGE) {
        std::string text = OedWindowText(Item(ced::Name));
        if (OedListSelectTyped(Item(ced::Classes), text) != LB_ERR) {
          // The user is still typing, so the flag keeps ApplySelection from overwriting the
          // partial name with the full one found in the list.
          selectingFromName = true;
          ApplySelection();
          selectingFromName = false;
        }
      }
      return TRUE;
    case ced::Description:
      // Posted rather than called, so the line edit ends only after the focus change has run its
      // course.
      if (code == EN_SETFOCUS) PostMessage(dialog, kOedEndLineEditPosted, 0, 0);
      else if (code == EN_UPDATE) DescriptionUpdated();
      return TRUE;
    case ced::Bases:
      if (code == LBN_DBLCLK) {
        HWND bases = Item(ced::Bases);
        std::string name = OedListText(bases, static_cast<int>(SendMessage(bases, LB_GETCURSEL, 0, 0)));
        // Jumps to the base class by way of the name edit: its EN_CHANGE finds the name in the
        // class list and selects it.
        if (!name.empty()) SetWindowText(Item(ced::Name), name.c_str());
      }
      return TRUE;
    case ced::Derive: RunDerive(); return TRUE;
    case ced::New: RunCreate(25, OEDDLGFNNEWCLASS); return TRUE;
    case ced::CreateFrom: RunCreate(28, OEDDLGFNMAKECLASS); return TRUE;
    case ced::OpenView: OpenView(); return TRUE;
    case ced::Show: ShowOrHide(true); return TRUE;
    case ced::Hide: ShowOrHide(false); return TRUE;
    case IDCANCEL: SendMessage(dialog, WM_CLOSE, 0, 0); return TRUE;
    default: {
      const AttrShellServices& shell = AttrServices();
      HWND frame = shell.outlineFrame ? shell.outlineFrame() : 0;
      // Commands the editor does not know are passed to the outline frame, if there is one, and
      // count as handled either way.
      if (frame && services.frameCommand) services.frameCommand(frame, id, lParam);
      return TRUE;
    }
  }
}

}  // namespace

ClassEditorState& OedClassEditor() { return state; }
const ClassEditorShellServices& OedClassServices() { return services; }
// Null resets to an empty set of hooks, which is why each hook is tested before it is called.
void OedSetClassEditorServices(const ClassEditorShellServices* s) { services = s ? *s : ClassEditorShellServices{}; }

HWND OedClassEditorWindow() { return state.editor && IsWindow(state.editor) ? state.editor : HWND{0}; }

BOOL OedIsClassEditorWindow(HWND window) {
  if (!window) return FALSE;
  // The preview is the editor's own only while the application is designed.
  if (!RunState.running && classEditorPreview && window == classEditorPreview) return TRUE;
  if (!classEditorSampleShown || !classEditorSampleWindow) return FALSE;
  // A sample with accessories is a frame with the sample's form inside.
  return window == classEditorSampleWindow ||
         (IsChild(classEditorSampleWindow, window) && ItemOfWindow(window) == classEditorSampleShown);
}

// Changes to other classes are ignored, as are changes that come while no editor is open.
void OedClassDescriptionChanged(HITEM cls) {
  if (state.editor && cls && cls == state.cls) ShowDescription();
}

void OedClassBasesChanged(HITEM cls) {
  if (state.editor && cls && cls == state.cls) RefreshBaseButtons();
}

void OedShowClassEditor(HWND frame, UINT) {
  if (HWND editor = OedClassEditorWindow()) {
    // Only one editor exists at a time. An open one is moved to the current class, pinned if it
    // was not, and brought to the front.
    SendMessage(editor, kOedSelectCurrentClass, 0, 0);
    if (services.isPinned && !services.isPinned(editor) && services.pinDesignWindow) {
      services.pinDesignWindow(editor, FALSE);
      if (state.shown && state.topLevel && state.sampleWindow) services.pinDesignWindow(state.sampleWindow, FALSE);
    }
    BringWindowToTop(editor);
    return;
  }
  HINSTANCE instance = frame ? GetWindowInstance(frame) : 0;
  HWND editor = CreateDialogParam(instance, MAKEINTRESOURCE(60), 0, OEDDLGFNEDITCLASS, 0);
  if (!editor) {
    ErrMessageBox(frame, 2121, MB_ICONEXCLAMATION);
    return;
  }
  if (services.editorWindowChanged) services.editorWindowChanged(editor);
  // WM_INITDIALOG runs inside CreateDialogParam, so state.outline is already set here. The stored
  // position is applied before the window is shown.
  if (HITEM position = OutlCall(state.outline, PositionItem)) ItemApplyDesignChange(state.outline, position, editor);
  ShowWindow(editor, SW_SHOW);
}

void OedSetEditorHeight(BOOL full) {
  if (!state.editor) return;
  RECT r;
  GetWindowRect(state.editor, &r);
  int height = full ? state.fullHeight : state.shortHeight;
  if (r.bottom - r.top == height) return;
  // Only the height changes: SWP_NOMOVE makes the zero coordinates count for nothing, and the
  // width is passed back as it was read.
  SetWindowPos(state.editor, 0, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OEDDLGFNEDITCLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // While the program is not running, the pin hook sees each message first. Its result goes
  // through DWL_MSGRESULT, because a dialog procedure's own return value mostly says just whether
  // the message was handled.
  if (!RunState.running && services.pinHitTest) {
    LRESULT result = 0;
    if (services.pinHitTest(&result, dialog, message, wParam, lParam)) {
      SetWindowLong(dialog, DWL_MSGRESULT, static_cast<LONG>(result));
      return TRUE;
    }
  }
  switch (message) {
    case WM_INITDIALOG: return InitEditor(dialog);
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return OedDrawClassEntry(dialog, message, lParam);
    case WM_COMMAND: return Command(dialog, LOWORD(wParam), HIWORD(lParam), lParam);
    case kOedEndLineEditPosted: EndLineEdit(); return TRUE;
    case kOedClassListRightClick: {
      // The casts through SHORT keep the sign, so a coordinate left of or above the list stays
      // negative instead of becoming a large number.
      POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      RightClick(pt);
      return TRUE;
    }
    case kOedClassesChanged: RefillKeepingSelection(); return TRUE;
    case kOedSelectCurrentClass: SelectByName(OutlCall(state.outline, OedClassOfCurrentPosition)); return TRUE;
    case WM_INITMENUPOPUP:
      // A nonzero high word marks the system menu, the only one that holds the pin command. Its
      // gray and check states are brought up to date each time it opens.
      if (HIWORD(lParam)) {
        HMENU system = reinterpret_cast<HMENU>(wParam);
        EnableMenuItem(system, kPinCommand, MF_BYCOMMAND | (PinningFixed() ? MF_GRAYED : MF_ENABLED));
        BOOL pinned = services.isPinned && services.isPinned(dialog);
        CheckMenuItem(system, kPinCommand, MF_BYCOMMAND | (pinned ? MF_CHECKED : MF_UNCHECKED));
      }
      return FALSE;
    case WM_SYSCOMMAND:
      if (wParam == kPinCommand) {
        if (!PinningFixed()) TogglePin();
        return TRUE;
      }
      return FALSE;
    case WM_MOVE:
      // Moves that arrive before InitEditor has set state.editor, or after Destroyed has cleared
      // it, are not stored. Neither is the place of a minimized window.
      if (state.editor == dialog && !IsIconic(dialog)) WndStoreToolWindowPos(dialog, itype::ClassEditorPosition);
      return FALSE;
    case WM_CLOSE:
      SetVisibleSetting(FALSE);
      DestroyWindow(dialog);
      return TRUE;
    case WM_ACTIVATEAPP: {
      const AttrShellServices& shell = AttrServices();
      HWND frame = shell.outlineFrame ? shell.outlineFrame() : 0;
      // SW_SHOWNA shows the editor without activating it, so coming back to the application does
      // not take the focus from the window that gets it.
      if (wParam && frame && !IsIconic(frame)) ShowWindow(dialog, SW_SHOWNA);
      return FALSE;
    }
    case WM_MOUSEACTIVATE: SetWindowLong(dialog, DWL_MSGRESULT, MA_ACTIVATE); return TRUE;
    case WM_DESTROY: Destroyed(); return FALSE;
    case WM_NCDESTROY: RemoveProp(dialog, kEditorProp); return FALSE;
    case kHelpMessage: return OedDialogHelp(lParam, 60);
    case kRedrawPin:
      if (services.paintPinButton) services.paintPinButton(dialog);
      return TRUE;
    case WM_SETTEXT:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      // WS_CAPTION is made of two style bits, so both are compared; testing for nonzero would also
      // accept a window with only a border. The redraw is posted so the pin is painted after the
      // default caption painting, which would otherwise cover it.
      if ((GetWindowLong(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && !RunState.running)
        PostMessage(dialog, kRedrawPin, 0, 0);
      return FALSE;
    default: return FALSE;
  }
}

LRESULT OedForwardRightClickProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // The list box handles the message first, then the parent gets the same parameters. Their
  // coordinates are still relative to the list box, as RightClick expects.
  LRESULT result = CallWindowProc(GetClassProc(control), control, message, wParam, lParam);
  if (message == WM_RBUTTONDOWN) SendMessage(GetParent(control), kOedClassListRightClick, wParam, lParam);
  return result;
}
