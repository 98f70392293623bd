// The running application's windows come from the window layer: the
// built-ins (and run start) ask it to build a template's window and what
// kind of template an item is.
#include "shell/app/window_builtins.h"

#include "shell/app/design_system_menu.h"
#include "shell/frame/frame_services.h"
#include "shell/app/outline_frame.h"
#include "shell/app/tool_windows.h"
#include "designer/designer.h"
#include "editors/class_editor.h"
#include "editors/editors.h"
#include "model/app_record.h"
#include "windows/ole_objects.h"
#include "windows/edit_commands.h"
#include "windows/window_identity.h"

#include "builtins/fmt_builtins.h"
#include "builtins/services.h"
#include "builtins/window_params.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "builtins/tev.h"
#include "table/run_builtins.h"
#include "engine/dispatch.h"
#include "engine/engine.h"
#include "engine/formats.h"
#include "engine/host_shell.h"
#include "engine/run_window_services.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"
#include "model/run_state.h"
#include "engine/statements.h"
#include "windows/item_create.h"
#include "platform/user/menus.h"
#include "windows/menu_hooks.h"
#include "windows/run_hooks.h"
#include "windows/window_identity.h"

namespace {

HWND CreateWindowOf(HITEM tmpl, HWND parent, const void* params) {
  return WndCreateItemWindow(OutlCurrentIndex(), tmpl, parent, TRUE, params);
}

BOOL TemplateInfo(HITEM tmpl, LibTemplateInfo* info) {
  WORD type = ItemGetType(tmpl);
  switch (type) {
    case itype::FormWindow:
    case itype::TableWindow:
    case itype::MDIWindow:
    case itype::VantorTableWindow:
      info->kind = kTemplateTopLevel;
      break;
    case itype::DialogBox:
      info->kind = kTemplateDialog;
      if (ItemFindChildOfType(tmpl, itype::DialogType, FALSE))
        info->dialogType = static_cast<int>(ItemGetListValue(tmpl, itype::DialogType));
      break;
    default:
      return FALSE;
  }
  // A window defined inside an MDI window's contents is its child.
  HITEM parent = ItemParent(tmpl);
  if (info->kind == kTemplateTopLevel && parent && ItemGetType(parent) == itype::MDIContents)
    info->kind = kTemplateMdiChild;
  HITEM params = ItemFindChildOfType(tmpl, itype::WindowParameters, FALSE);
  info->hasParameters = params && ItemFirstRealChild(params) != 0;
  return TRUE;
}

// A menu's condition evaluates with the engine's current item on it.
BOOL EvalMenuCondition(HITEM condition, BOOL def) {
  HITEM saved = RunState.currentStatement;
  RunState.currentStatement = condition;
  BOOL r = RunEvalCondition(condition, def);
  RunState.currentStatement = saved;
  return r;
}

BOOL DispatchAccelerator(HWND window, WORD id) {
  RunAccelEnabled = 0;
  LRESULT result = 0;
  RunDispatchMessage(window, WM_COMMAND, id, MAKELONG(0, 1), &result);
  return RunAccelEnabled != 0;
}

BOOL IsMdiWindow(HWND window) {
  return window && IsWindow(window) && ItemGetType(ItemOfWindow(window)) == itype::MDIWindow;
}

}  // namespace

void MaiInstallWindowBuiltinServices() {
  LibWindowServices w;
  w.createWindow = CreateWindowOf;
  w.templateInfo = TemplateInfo;
  w.isMdiWindow = IsMdiWindow;
  w.isItemWindow = WndIsOwnWindow;
  w.tableFocus = TevTblQueryFocus;
  w.tableAnyRows = TevTblAnyRows;
  LibSetWindowServices(w);
  WndEditCommandRoutines edit;
  edit.command = FedEditCommand;
  edit.state = FedEditCommandState;
  WndInstallEditCommands(&edit);
  // The actions of the windows built for the running application.
  WndRunHooks hooks = WndGetRunHooks();
  LRESULT (*toActions)(HWND, UINT, WPARAM, LPARAM) = RunSendToActions;
  hooks.sendToActions = toActions;
  hooks.storeParameters = LibStoreWindowParams;
  // A top-level design window carries the outline's commands in its system menu.
  hooks.designWindowCreated = [](HWND window) {
    if (OedIsTopLevelDesignWindow(window)) OedDesignSystemMenu(window, GetSystemMenu(window, FALSE));
    OedDesignWindowEvent(window, 1);
  };
  // The class editor keeps the sample it waits for, also one design sync made again.
  hooks.classEditorWindowCreated = OedClassSampleCreated;
  hooks.mainWindow = [] { return hwndOutlineFrame; };
  hooks.creatingAtCommand = [] { return creatingNewWindowItem; };
  hooks.pinDesignWindow = MaiPinNewDesignWindow;
  // Design windows follow the designer's preferences and the class editor.
  hooks.designPrefs = [](WndDesignPrefs* p) {
    p->grid = designGridActive != 0;
    p->gridShow = designGridVisible != 0;
    p->designScrollBars = RunAppRecord && (RunAppRecord[arDesignScrollBars] | RunAppRecord[arDesignScrollBars + 1]);
    p->gridWidth = designGridWidth;
    p->gridHeight = designGridHeight;
  };
  hooks.clsEditorCurrentClass = []() -> HITEM { return classEditorClass; };
  WndSetRunHooks(&hooks);
  // Field conversions read the format words that the window layer set.
  LibInstallFormatServices();
  // The menus built from items run the application's conditions and accelerators.
  WndMenuHooks menus{};
  menus.evalCondition = EvalMenuCondition;
  menus.findItemByText = RunFindItemByText;
  menus.dispatchAccelerator = DispatchAccelerator;
  menus.enterToTab = [] { return runEnterToTab; };
  menus.drawMenuBar = [](HWND w) { DrawMenuBar(w); };
  menus.objectMenuTitle = OleObjectMenuText;
  WndSetMenuHooks(&menus);
  // A running table's edit messages act on its selected rows.
  RunShellServices host = RunShell();
  host.tableEdit = [](HWND table, UINT message) -> BOOL {
    if (message == WM_PASTE) return TevTblPasteRows(table);
    if (message != WM_CLEAR) TevTblCopyRows(table, ROW_Selected, 0);
    if (message != WM_COPY) TevTblSetFlagsAnyRows(table, ROW_MarkDeleted, TRUE, ROW_Selected, 0);
    return TRUE;
  };
  RunSetShellServices(host);
}
