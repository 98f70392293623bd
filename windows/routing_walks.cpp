// Walks over the program's item windows, the dialogs owned by MDI
// children, and the design settings given to every design window.
#include "platform/kernel/module.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/prop_block.h"
#include "windows/routing.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"

namespace {

// While a dialog is set here, walks visit the sample in its place, or skip the dialog if the
// sample is missing or gone.
HWND classEditorDialog = 0, classEditorSample = 0;

constexpr char kOwnerChildProp[] = "Tarn:DlgOwnerChild";
constexpr char kOwnerHiddenProp[] = "Tarn:DlgOwnerHidden";

// The types whose children a walk descends into.
bool IsContainer(HWND w) {
  switch (WndGetItemType(w)) {
    case 1: case 2: case 3: case 19: case 66: case 270: case 403: return true;
    default: return false;
  }
}

bool OwnInstance(HWND w) { return GetWindowWord(w, GWW_HINSTANCE) == tarn::ProgramInstance() || WndIsOwnWindow(w); }

// Every sibling from first on, visited through a snapshot: visitors may
// destroy windows.
BOOL WalkSiblings(HWND first, bool topLevel, WndVisitor visit, LPVOID data) {
  WndList* list = WndListCreate();
  // Without a list nothing is visited, and TRUE lets an enclosing walk go on.
  if (!list) return TRUE;
  // Top-level siblings include other programs' windows, which are left out here; children are
  // taken unfiltered and tested in the loop.
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT))
    if (!topLevel || OwnInstance(w)) WndListAdd(list, w);
  BOOL ok = TRUE;
  for (HWND w = WndListGet(list, 0); w && ok; w = WndListGet(list, 2)) {
    // An earlier visitor call may have destroyed this window since the snapshot.
    if (!IsWindow(w)) continue;
    if (classEditorDialog && w == classEditorDialog) {
      if (!classEditorSample || !IsWindow(classEditorSample)) continue;
      w = classEditorSample;
    }
    HWND parent = GetParent(w);
    // The MDI client is not shown to the visitor itself; the walk goes straight to the MDI
    // children in it.
    if (parent && WndGetItemType(parent) == 19 && WndIsMdiClientClass(w)) {
      ok = WndForEachMdiChild(w, visit, data);
      continue;
    }
    if (!WndIsOwnWindow(w)) continue;
    if (!visit(w, data)) {
      ok = FALSE;
      break;
    }
    // The visitor may have destroyed the window it was given, so it is tested again before its
    // children are looked up.
    if (!IsWindow(w) || !IsContainer(w)) continue;
    WORD type = WndGetItemType(w);
    // For these two types the toolbar and the inner window are fetched by their ids, so other
    // direct children, such as a status bar, are not visited. The toolbar and its children come
    // before the inner window.
    if (type == 19 || type == 403) {
      if (HWND bar = GetDlgItem(w, WND_TOOLBAR_ID)) {
        if (!visit(bar, data) || (IsWindow(bar) && !WndForEachChild(bar, visit, data))) {
          ok = FALSE;
          break;
        }
      }
      if (!IsWindow(w)) continue;
      HWND inner = GetDlgItem(w, WND_CLIENT_CHILD_ID);
      if (!inner) continue;
      // Under type 19 the inner window is the MDI client, which is walked but not visited. Under
      // type 403 it is an item window, visited first and then walked.
      if (type == 19) ok = WndForEachMdiChild(inner, visit, data);
      else if (!visit(inner, data)) ok = FALSE;
      else if (IsWindow(inner)) ok = WndForEachChild(inner, visit, data);
    } else {
      ok = WndForEachChild(w, visit, data);
    }
  }
  WndListFree(list);
  return ok;
}

// The dialogs that an MDI child opened: top-level user-mode dialog boxes
// (or accessory frames around one) owned by its MDI window.
template <typename F>
void ForEachOwnedDialog(HWND child, F each) {
  // The Windows owner of such a dialog is the MDI frame, which the frame's children share. The
  // property stored on the dialog tells which child opened it.
  HWND frame = WndGetContainerFrame(child);
  if (!frame) return;
  WndList* list = WndListCreate();
  if (!list) return;
  // A snapshot is needed because the callback hides, shows or destroys windows while the loop
  // runs.
  WndListFill(list, GetTopWindow(0));
  for (HWND w = WndListGet(list, 0); w; w = WndListGet(list, 2)) {
    if (!IsWindow(w) || !WndIsOwnWindow(w) || !WndIsRunMode(w) || GetWindow(w, GW_OWNER) != frame) continue;
    HWND dialog = w;
    if (WndGetItemType(w) == 403) dialog = GetDlgItem(w, WND_CLIENT_CHILD_ID);
    if (!dialog || WndGetItemType(dialog) != 66) continue;
    // The callback gets the top-level window and the dialog in it; the two are the same when there
    // is no accessory frame.
    if (WndDialogOwnerChild(dialog) == child) each(w, dialog);
  }
  WndListFree(list);
}

// grid selects the fields that count: width and height when true, flags and set when false.
struct Setting {
  WORD flags;
  BOOL set;
  int width, height;
  bool grid;
};

// Tables take just the scroll bar flag, and in reverse: setting "no design scroll" sends 0,
// clearing it sends 1.
void ApplyToTable(HWND table, const Setting& s) {
  if (!s.grid && (s.flags & WND_FF_NO_DESIGN_SCROLL)) SendMessage(table, 1094, 4, s.set ? 0 : 1);
}

BOOL ApplySetting(HWND w, LPVOID data) {
  const Setting& s = *static_cast<const Setting*>(data);
  WORD type = WndGetItemType(w);
  if (WndIsFormClass(w)) {
    // Sizes below 1 are raised to 1, so a width of 0 or -5 gives 1.
    if (s.grid) WndSetGridSize(w, s.width < 1 ? 1 : s.width, s.height < 1 ? 1 : s.height);
    else WndSetFormFlags(w, s.flags, s.set);
    // Tables placed directly on the form are reached here, without a walk.
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (WndIsTableClass(c)) ApplyToTable(c, s);
  } else if (type == 2 || type == 3) {
    ApplyToTable(w, s);
  }
  return TRUE;
}

// Run-mode windows are left unchanged, but TRUE lets the walk continue past them.
BOOL DesignTop(HWND w, LPVOID data) {
  if (WndIsRunMode(w)) return TRUE;
  ApplySetting(w, data);
  return TRUE;
}

// Applies the setting to the program's design-mode top-level windows and then to the design
// windows below them. The cast serves the visitor's untyped pointer; ApplySetting only reads
// through it.
void Broadcast(const Setting& s) {
  WndList* list = WndListCreate();
  if (!list) return;
  WndListFill(list, GetTopWindow(0));
  for (HWND w = WndListGet(list, 0); w; w = WndListGet(list, 2)) {
    if (!IsWindow(w) || !WndIsOwnWindow(w) || WndIsRunMode(w) || !WndIsTopLevelItem(w)) continue;
    ApplySetting(w, const_cast<Setting*>(&s));
    WndForEachChild(w, DesignTop, const_cast<Setting*>(&s));
  }
  WndListFree(list);
  // The sample is addressed directly, whether or not the loop came across it.
  if (classEditorSample && IsWindow(classEditorSample)) ApplySetting(classEditorSample, const_cast<Setting*>(&s));
}

}  // namespace

// For 0 the walk starts at the first top-level window and keeps to this program's own. The result
// is FALSE when the visitor ended the walk.
BOOL WndForEachChild(HWND window, WndVisitor visitor, LPVOID data) {
  if (!visitor) return TRUE;
  if (!window) return WalkSiblings(GetTopWindow(0), true, visitor, data);
  return WalkSiblings(GetWindow(window, GW_CHILD), false, visitor, data);
}

BOOL WndForEachMdiChild(HWND client, WndVisitor visitor, LPVOID data) {
  if (!client || !visitor) return TRUE;
  WndList* list = WndListCreate();
  if (!list) return TRUE;
  WndListFill(list, GetWindow(client, GW_CHILD));
  BOOL ok = TRUE;
  for (HWND w = WndListGet(list, 0); w && ok; w = WndListGet(list, 2)) {
    if (!IsWindow(w) || !WndIsOwnWindow(w)) continue;
    // A child is visited before its descendants, which are skipped if the visit destroyed it.
    ok = visitor(w, data) && (!IsWindow(w) || WndForEachChild(w, visitor, data));
  }
  WndListFree(list);
  return ok;
}

HWND WndInnerWindow(HWND window) {
  if (window && WndGetItemType(window) == 403)
    if (HWND inner = GetDlgItem(window, WND_CLIENT_CHILD_ID)) return inner;
  return window;
}

void WndSetClassEditorWindows(HWND dialog, HWND sample) {
  classEditorDialog = dialog;
  classEditorSample = sample;
}

// A new owner also clears the hidden mark, so a later show does not act on a mark left from the
// earlier owner.
void WndSetDialogOwner(HWND dialog, HWND mdiChild) {
  SetProp(dialog, kOwnerChildProp, mdiChild);
  RemoveProp(dialog, kOwnerHiddenProp);
}

HWND WndDialogOwnerChild(HWND dialog) {
  HWND child = static_cast<HWND>(GetProp(dialog, kOwnerChildProp));
  // The stored handle can outlive the child, so a dead one is reported as no owner.
  return child && IsWindow(child) ? child : 0;
}

BOOL WndIsOwnerHidden(HWND dialog) { return GetProp(dialog, kOwnerHiddenProp) != 0; }

void WndSetOwnerHidden(HWND dialog, BOOL hidden) {
  if (hidden) SetProp(dialog, kOwnerHiddenProp, 1);
  else RemoveProp(dialog, kOwnerHiddenProp);
}

// Hiding marks the dialogs that were visible, and showing brings back just the marked ones. A
// dialog already hidden when its MDI child is minimised therefore stays hidden on restore. The
// host routines get the inner dialog, whereas the plain calls act on the top-level window.
void WndShowOwnedDialogs(HWND child, BOOL show) {
  const WndRoutingHost& h = WndRouting();
  ForEachOwnedDialog(child, [&](HWND top, HWND dialog) {
    if (!show && IsWindowVisible(top)) {
      if (h.hideWindow) h.hideWindow(dialog);
      else ShowWindow(top, SW_HIDE);
      WndSetOwnerHidden(dialog, TRUE);
    } else if (show && WndIsOwnerHidden(dialog)) {
      if (h.showWindow) h.showWindow(dialog);
      else ShowWindow(top, SW_SHOW);
      WndSetOwnerHidden(dialog, FALSE);
    }
  });
}

void WndDestroyOwnedDialogs(HWND child) {
  const WndRoutingHost& h = WndRouting();
  ForEachOwnedDialog(child, [&](HWND top, HWND) {
    if (!IsWindow(top)) return;
    // Here the host gets the top-level window, so an accessory frame goes together with its
    // dialog.
    if (h.destroyWindow) h.destroyWindow(top);
    else DestroyWindow(top);
  });
}

// Accepts a dialog opened by whichever living child of the frame. *dialog is cleared first, so it
// is 0 after FALSE.
BOOL WndOwnedDialog(HWND frame, HWND topLevel, HWND* dialog) {
  if (dialog) *dialog = 0;
  if (!topLevel || !IsWindow(topLevel) || GetWindow(topLevel, GW_OWNER) != frame) return FALSE;
  HWND d = WndGetItemType(topLevel) == 403 ? GetDlgItem(topLevel, WND_CLIENT_CHILD_ID) : topLevel;
  if (!d || WndGetItemType(d) != 66 || !WndDialogOwnerChild(d)) return FALSE;
  if (dialog) *dialog = d;
  return TRUE;
}

void WndSetDesignFormFlags(WORD flags, BOOL set) { Broadcast(Setting{flags, set, 0, 0, false}); }
void WndSetDesignGridSize(int width, int height) { Broadcast(Setting{0, FALSE, width, height, true}); }
