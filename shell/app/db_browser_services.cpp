/*
 * Fills one table of callbacks for the database browser and hands it to the data layer, so that
 * the browser can reach the shell through function pointers. Most entries are small lambdas that
 * fit a shell call to the signature the table wants. The main window and the fonts are read when
 * asked for, not when the table is built, so later changes to them are seen.
 */
#include "shell/app/db_browser_services.h"

#include "data/db_browser.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "shell/app/outline_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/tool_bar.h"
#include "shell/app/tool_bar_fill.h"
#include "shell/display/display_resources.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"
#include "shell/prefs/prefs.h"

void MaiInstallDbBrowserServices() {
  DbBrowserServices s{};
  s.mainWindow = [] { return hwndOutlineFrame; };
  s.registerModeless = [](HWND dialog, BOOL add) {
    if (add) MaiRegisterModelessDialog(dialog);
    else MaiUnregisterModelessDialog(dialog);
  };
  s.runModal = MaiRunModalDialog;
  // The bar is created first and then filled by the rebuild; a failed create returns 0 before
  // that. The window is looked up by id because the create result serves here just as a success
  // test.
  s.createToolBar = [](HWND parent, int id) -> HWND {
    if (!OedToolBarCreate(parent, id)) return 0;
    OedBrowserBarRebuild();
    return GetDlgItem(parent, id);
  };
  s.toolBarHeight = OedToolBarHeight;
  s.customFont = [] { return maiDisplay.hfontMenu; };
  s.variablePitchFont = [] { return maiDisplay.hfontVarPitch; };
  s.createStatusBar = [](HWND parent, int id) { return OedCreateStatusBar(parent, id, 0); };
  s.setStatusText = [](HWND window, int id, UINT text, UINT timer) { OedSetDlgTextIdTimed(window, id, text, timer); };
  s.getProfileString = [](UINT key, LPSTR out, int size) { return EdcGetProfileString(key, 0, out, size); };
  s.writeProfileString = [](UINT key, LPCSTR text) { EdcWriteProfileString(key, text); };
  s.help = [](int context) { MAIWINHELP(HELP_CONTEXT, static_cast<LPARAM>(context)); };
  DbSetBrowserServices(&s);
}
