#include "builtins/dialogs.h"

#include "builtins/add_on.h"
#include "builtins/evaluate.h"
#include "builtins/globals.h"
#include "builtins/pause_quit.h"
#include "builtins/services.h"
#include "builtins/tev.h"
#include "builtins/window_control.h"
#include "builtins/window_params.h"
#include "builtins/yield.h"
#include "model/catch_frame.h"
#include "engine/fatal_error.h"
#include "model/run_state.h"
#include "compiler/outline_sections.h"
#include "engine/engine.h"
#include "engine/host_shell.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

#include <map>
#include <vector>

namespace {

constexpr char kAppWindowProp[] = "TQ:AppWindow";
constexpr char kModalProp[] = "TQ:Modal";    // the id of the dialog's modal record
constexpr char kEndedProp[] = "TQ:Ended";    // 1 once the dialog was ended
constexpr UINT kCreateComplete = 0x2038;  // TVM_CreateComplete
constexpr int kClientChildId = 0x7FF0;
constexpr int kToolBarId = 0x7FF2;

enum ModalFlags : WORD { kSystemModal = 1, kEnded = 2, kBeingDestroyed = 4 };

// A modal record: a running loop's, or the early result of a dialog ended
// from its own creation actions before its loop began.
struct ModalRecord {
  LONG result = 0;
  WORD flags = 0;
  HLOCAL disabled = 0;
  HWND previousSysModal = 0;
  BOOL loopRunning = FALSE;
};
std::map<WORD, ModalRecord> records;
int modalCreations = 0;  // TevModalDialog creations under way
WORD nextRecordId = 1;

WORD NewRecord() {
  while (nextRecordId == 0 || records.count(nextRecordId)) ++nextRecordId;
  WORD id = nextRecordId++;
  records[id] = ModalRecord{};
  return id;
}

ModalRecord* RecordOf(HWND dialog) {
  auto it = records.find(GetProp(dialog, kModalProp));
  return it == records.end() ? nullptr : &it->second;
}

bool AnyAppWindow() {
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT))
    if (LibIsAppWindow(h)) return true;
  return false;
}

// The live run-time windows made from a template: top-level ones and the
// children of MDI clients.
WORD InstancesOf(HITEM tmpl) {
  WORD n = 0;
  auto count = [&](HWND h) {
    if (WndIsOwnWindow(h) && WndIsRunMode(h) && ItemOfWindow(h) == tmpl) ++n;
  };
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
    count(h);
    if (!WndIsOwnWindow(h) || WndGetItemType(h) != 19) continue;
    if (HWND client = GetDlgItem(h, WND_CLIENT_CHILD_ID))
      for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) count(c);
  }
  return n;
}

// The outline's "Reject Multiple Window Instances?" option.
constexpr WORD kNoMultipleInstances = 263;

// Creation steps from the parent check on. Answers 0 on failure.
HWND Create(HITEM tmpl, const LibTemplateInfo& info, HWND parent, const void* params) {
  // The caller's strings end with the creation; the window took copies.
  struct DropArgs {
    HITEM tmpl;
    const void* params;
    BOOL any;
    ~DropArgs() {
      if (any) LibDropWindowParamArgs(tmpl, params);
    }
  } drop{tmpl, params, info.hasParameters};
  if (parent && !IsWindow(parent)) return 0;
  WORD instances = info.instances ? info.instances : InstancesOf(tmpl);
  if ((info.singleInstance || CmpDesignOptionYes(kNoMultipleInstances)) && instances > 0) {
    RunFatalError(kErrMultipleInstances, FALSE);
    return 0;
  }
  if (info.kind == kTemplateMdiChild && !LibIsMdiWindow(parent)) {
    RunFatalError(kErrMdiChildParent, FALSE);
    return 0;
  }
  // Each further instance opens down and to the right of the last.
  POINT savedOffset = wndCreateOffset;
  wndCreateOffset = POINT{instances * 2 * wndCharSize.x, instances * wndCharSize.y};
  HWND window = LibCreateItemWindow(tmpl, parent, info.hasParameters ? params : nullptr);
  wndCreateOffset = savedOffset;

  if (window && IsWindow(window)) SetProp(window, kAppWindowProp, 1);
  return IsWindow(window) ? window : 0;
}

// Runs the dialog until it ends, a stop is asked for or no application
// window is left.
void ModalLoop(HWND dialog, WORD id) {
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
        return;
      }
      LibTranslateMessage(&msg);
      if ((records[id].flags & kEnded) || RunState.stopRequested) return;
    }
    if ((records[id].flags & kEnded) || RunState.stopRequested || !IsWindow(dialog) || !AnyAppWindow()) return;
    if (!LibPeekMessageWait(TRUE)) return;  // nothing can ever come
  }
}

}  // namespace

void LibUpdateOwnWindows() {
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindowInstance(h) == tarn::ProgramInstance()) UpdateWindow(h);
}

static HWND ChildParent(HWND window);

BOOL LibIsAppWindow(HWND window) {
  return IsWindow(window) && (GetProp(window, kAppWindowProp) || LibIsItemWindow(window)) ? TRUE : FALSE;
}

HWND TevCreateWindow(HITEM tmpl, HWND parent, const void* params) {
  LibTemplateInfo info;
  if (!tmpl || !LibGetTemplateInfo(tmpl, &info) || info.kind == kTemplateNone) return 0;
  if (info.kind == kTemplateDialog && info.dialogType != 1) return 0;  // modal ones run through TevModalDialog
  return Create(tmpl, info, parent, params);
}

// By name no parameter values were passed: a template that needs them is
// never created, also when the developer goes on after the error.
HWND TevCreateWindowFromStr(LPCSTR name, HWND parent) {
  HITEM tmpl = name && *name ? LibLookupTemplate(name) : 0;
  LibTemplateInfo info;
  if (!tmpl || !LibGetTemplateInfo(tmpl, &info) || info.kind == kTemplateNone) return 0;
  if (info.hasParameters) {
    RunFatalError(kErrWindowParamsByName, FALSE);
    return 0;
  }
  return TevCreateWindow(tmpl, parent, nullptr);
}

LONG TevModalDialog(HITEM tmpl, HWND owner, const void* params) {
  LibTemplateInfo info;
  if (!tmpl || !LibGetTemplateInfo(tmpl, &info) || info.kind != kTemplateDialog || info.dialogType == 1) return -1;
  ++modalCreations;
  HWND dialog = Create(tmpl, info, owner, params);
  --modalCreations;
  if (!dialog) return -1;

  // Ended by its own creation actions: the early result, no loop.
  if (GetProp(dialog, kEndedProp)) {
    ModalRecord* early = RecordOf(dialog);
    LONG result = early ? early->result : 0;
    records.erase(GetProp(dialog, kModalProp));
    RemoveProp(dialog, kModalProp);
    TevDestroyWindow(dialog);
    return result;
  }

  WORD id = NewRecord();
  SetProp(dialog, kModalProp, id);
  {
    ModalRecord& r = records[id];
    r.loopRunning = TRUE;
    if (info.dialogType == 2) {
      r.flags |= kSystemModal;
      r.previousSysModal = SetSysModalWindow(dialog);
    } else {
      r.disabled = LibDisableAppWindows(dialog, 0, 0);
    }
  }
  if (WndIsOwnWindow(dialog)) RunSendToActions(dialog, kCreateComplete, 0, 0);
  else SendMessage(dialog, kCreateComplete, 0, 0);

  int code = RunGuarded([&] { ModalLoop(dialog, id); });

  ModalRecord r = records[id];
  records.erase(id);
  if (IsWindow(dialog)) RemoveProp(dialog, kModalProp);
  if (!(r.flags & kEnded) && r.disabled) LibDisableAppWindows(0, 1, r.disabled);
  if (!(r.flags & kBeingDestroyed) && IsWindow(dialog)) TevDestroyWindow(dialog);
  if (r.flags & kSystemModal) {
    if (GetSysModalWindow() == dialog) SetSysModalWindow(0);
    if (r.previousSysModal && IsWindow(r.previousSysModal)) SetSysModalWindow(r.previousSysModal);
  }
  if (code == 0 && !RunState.stopRequested) return r.result;
  LibLeaveOnStop();
  return -1;
}

LONG TevModalDialogFromStr(LPCSTR name, HWND owner, const void* params) {
  HITEM tmpl = name && *name ? LibLookupTemplate(name) : 0;
  if (!tmpl) return -1;
  return TevModalDialog(tmpl, owner, params);
}

BOOL TevEndDialog(HWND window, LONG result) { return LibEndModalWindow(window, result, FALSE); }

// Ending a dialog before its loop began keeps the result for the loop and
// answers TRUE: the dialog did end, with that result.
BOOL LibEndModalWindow(HWND window, LONG result, BOOL alreadyDestroying) {
  if (!IsWindow(window) || GetProp(window, kEndedProp)) return FALSE;
  ModalRecord* r = RecordOf(window);
  if (!r) {
    // Only a dialog still being created by TevModalDialog may end early;
    // a modeless window is no modal dialog.
    if (modalCreations > 0 && !GetProp(window, kAppWindowProp)) {
      SetProp(window, kEndedProp, 1);
      WORD id = NewRecord();
      records[id].result = result;
      SetProp(window, kModalProp, id);
      return TRUE;
    }
    return FALSE;
  }
  SetProp(window, kEndedProp, 1);
  if (r->disabled) LibDisableAppWindows(0, 1, r->disabled);
  r->disabled = 0;
  HWND frame = LibFrameOf(window);
  SetWindowPos(frame, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (GetSysModalWindow() == frame) SetSysModalWindow(0);
  r->result = result;
  r->flags |= alreadyDestroying ? (kEnded | kBeingDestroyed) : kEnded;
  return TRUE;
}

namespace {

// An MDI child leaves through its client; the children opened after it
// close up their ids, unless the client already renumbered them.
BOOL DestroyMdiChild(HWND child) {
  HWND client = GetParent(child);
  int id = GetDlgCtrlID(child);
  std::vector<std::pair<HWND, int>> later;
  for (HWND h = GetWindow(child, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && GetDlgCtrlID(h) > id) later.emplace_back(h, GetDlgCtrlID(h));
  SendMessage(client, WM_MDIDESTROY, child, 0);
  for (const auto& [h, was] : later)
    if (IsWindow(h) && GetDlgCtrlID(h) == was) SetWindowWord(h, GWW_ID, static_cast<WORD>(was - 1));
  return TRUE;
}

}  // namespace

BOOL TevDestroyWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  if (!LibIsAppWindow(window)) return DestroyWindow(window);
  HWND frame = LibFrameOf(window);
  if (GetActiveWindow() == frame) {
    HWND owner = GetWindow(frame, GW_OWNER);
    if (owner) SetActiveWindow(owner);
  }
  // The environment takes back its tool windows before the window's
  // owned windows go with it.
  if (WndIsOwnWindow(frame) && !WndIsRunMode(frame)) RunShell().designWindowDestroyed(frame);
  bool mdiChild = WndIsOwnWindow(frame) && WndIsMdiChildItem(frame);
  bool topLevel = GetParent(frame) == 0 || (GetWindowLong(frame, GWL_STYLE) & WS_CHILD) == 0;
  HWND parent = GetParent(frame);
  // A field that awaits validation inside the window is forgotten.
  LONG pendingValue = 0;
  if (HWND pending = WndGetPendingField(&pendingValue))
    if (pending == window || IsChild(window, pending)) WndClearPendingField();
  BOOL ok = TRUE;
  if (mdiChild) {
    ok = DestroyMdiChild(frame);
  } else if ((RecordOf(frame) || (WndIsOwnWindow(frame) && WndIsFormClass(frame))) &&
             LibEndModalWindow(frame, 0, FALSE)) {
    // A running modal dialog ends its loop, which then destroys it.
    return TRUE;
  } else {
    ok = DestroyWindow(frame);
  }
  if (topLevel && !mdiChild) LibUpdateOwnWindows();
  if (mdiChild && parent && IsWindow(parent)) UpdateWindow(parent);
  return ok;
}

BOOL LibDestroyUserWindows() {
  for (const auto& [id, r] : records)
    if (r.loopRunning) libDestroyingWindows = TRUE;
  std::vector<HWND> own;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
    // A combo box's drop-down list goes with its combo box.
    if (WndIsComboListBox(h)) continue;
    HWND owner = GetWindow(h, GW_OWNER);
    if (LibIsAppWindow(h) || (owner && LibIsAppWindow(owner))) own.push_back(h);
  }
  for (HWND h : own)
    if (IsWindow(h)) TevDestroyWindow(h);
  libDestroyingWindows = FALSE;
  // What the run handed out dies with its windows.
  LibForgetContexts();
  LibForgetGlobalHandles();
  LibAddOnReset();
  return TRUE;
}

// The parent of a child window; 0 for a top-level one (whose GetParent
// would be its owner).
static HWND ChildParent(HWND window) {
  return (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : 0;
}

// A child of a form's tool bar belongs to the form.
static HWND ToolBarToForm(HWND parent) {
  return parent && GetDlgCtrlID(parent) == kToolBarId && ChildParent(parent) ? ChildParent(parent) : parent;
}

// An MDI child lives in its MDI window's client; the language's parent is
// the MDI window itself.
static HWND MdiWindowOf(HWND child) { return WndIsMdiChildItem(child) ? GetParent(GetParent(child)) : 0; }

HWND LibParentWindowNoOwner(HWND window) {
  if (!IsWindow(window)) return 0;
  HWND parent = ChildParent(window);
  if (parent && GetDlgCtrlID(window) == kClientChildId) return ChildParent(parent);
  return ToolBarToForm(parent);
}

HWND TevParentWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  HWND frame = ChildParent(window) && GetDlgCtrlID(window) == kClientChildId ? GetParent(window) : window;
  if (HWND mdi = MdiWindowOf(frame)) return mdi;
  if (HWND parent = LibParentWindowNoOwner(window)) return parent;
  // A top-level window, or the client child of one: the frame's owner.
  return GetWindow(frame, GW_OWNER);
}
