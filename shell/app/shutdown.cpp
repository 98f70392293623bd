/*
 * Releases what the program holds at its end, in one fixed sequence of named steps. User windows
 * go before the outlines, the outlines before the compiler buffers and main windows, and the
 * cursor table before the database client. Handles and pointers kept in globals are cleared as
 * they are released, so code that tests them later finds nothing left to free.
 */
#include "shell/app/shutdown.h"

#include <unistd.h>

#include <string>

#include "builtins/tev.h"
#include "compiler/compiler.h"
#include "data/data_access.h"
#include "engine/engine.h"
#include "model/error_box.h"
#include "model/grammar/item_type_grammar.h"
#include "model/outline.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/module.h"
#include "platform/oleobj/oleobj.h"
#include "engine/host_ole.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/fault_guard.h"
#include "shell/app/neighbours.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/app/toolbar_config.h"
#include "shell/command_line.h"
#include "windows/windows.h"
#include "shell/loop/modeless_list.h"

namespace {

void (*g_observer)(const char*) = nullptr;

// Called ahead of each step's work, so the last name an observer saw is the step that was under
// way.
void Step(const char* name) {
  if (g_observer) g_observer(name);
}

// Both arguments are references: the caller's own globals are cleared, and a second call returns
// at the first test.
void FreeBlock(HGLOBAL& handle, LPBYTE& pointer) {
  if (!handle) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
  handle = 0;
  pointer = nullptr;
}

void DestroyMainWindows() {
  MaiSplash(FALSE);
  for (HWND* w : {&hwndPopupHandler, &hwndDialogMenu}) {
    if (*w && IsWindow(*w)) DestroyWindow(*w);
    *w = 0;
  }
  if (hwndOutlineFrame && hwndOutlineFrame != HWND(-1) && IsWindow(hwndOutlineFrame)) {
    HWND frame = hwndOutlineFrame;
    // DestroyWindow sends messages while it works. With the global already at -1, code reached
    // from them no longer finds the frame there, and a nested pass through here skips the destroy.
    hwndOutlineFrame = HWND(-1);
    DestroyWindow(frame);
  }
  hwndOutlineFrame = 0;
  hwndMdiClient = 0;
  ErrSetProgram(maiInstance, 0);
  // A menu that never reached a window is the program's to destroy.
  if (maiOutlineMenu && IsMenu(maiOutlineMenu)) DestroyMenu(maiOutlineMenu);
  maiOutlineMenu = 0;
}

// The bitmaps the start-up loaded; cursors and icons are the system's.
void FreePictures() {
  // The loop variable is a reference, so the zero lands in the set itself and no deleted handle
  // stays behind.
  for (HBITMAP& bm : maiPictures.bitmaps) {
    if (bm) DeleteObject(bm);
    bm = 0;
  }
  maiPictures = MaiPictureSet{};
  OedToolBarFreeBitmaps();
  OedToolBarFreeLists();
}

}  // namespace

void MaiShutdownSetObserver(void (*observer)(const char*)) { g_observer = observer; }

void MaiShutdown() {
  Step("user windows");
  LibDestroyUserWindows();
  Step("shared drawing objects");
  WndLibExit();
  Step("outlines");
  OutlCloseAllFiles();
  OutlFreeAll();
  Step("window layer");
  RunWindowLayerStop();
  Step("compiler buffers");
  CmpFreeBuffers();
  Step("display resources and main windows");
  MaiNeighbours().freeDisplayResources();
  DestroyMainWindows();
  FreePictures();
  Step("OLE client");
  if (maiOleClient) KOOMUNREGISTERCLIENT(maiOleClient);
  maiOleClient = 0;
  RunSetHostOleClient(0);
  if (maiOleNotifyProc) FreeProcInstance(maiOleNotifyProc);
  maiOleNotifyProc = nullptr;
  Step("grammar");
  // The grammar is detached while its block still exists; freeing first would leave it attached to
  // released memory.
  if (maiGrammarHandle) GrammarAttach(nullptr);
  FreeBlock(maiGrammarHandle, maiGrammarBlock);
  Step("country table");
  FreeBlock(maiCountryHandle, maiCountryTable);
  Step("SQL cursor table");
  DbCursorCleanup();
  Step("brushes and pens");
  MaiNeighbours().deleteBrushes();
  Step("yielding");
  TevYieldEnable(FALSE);
  Step("database client");
  DbShutdown();
  Step("evaluation stack");
  RunFreeEvalStack();
  Step("run-time support library");
  TqShutdown();
  Step("report engine");
  RptLoadEngine(0);
  Step("controls library");
  // What the start-up kept besides: the line buffer, the modeless list,
  // and the -D password, which is wiped.
  OedFreeLineBuffer();
  MaiFreeModelessList();
  MaiFreeArgVector(maiArgVector);
  maiArgVector = strArgArray = nullptr;
  nArgCount = 0;
  // Through a volatile pointer the zero writes must really happen; plain stores to a buffer not
  // read again could be dropped.
  volatile char* p = maiDbPassword;
  for (size_t i = 0; i < sizeof maiDbPassword; ++i) p[i] = 0;
  if (maiDbLibraryFile[0]) {
    // The copy goes first, since rmdir removes only an empty folder. For "/tmp/x/library.app" the
    // cut at the last slash gives "/tmp/x".
    std::string file = maiDbLibraryFile;
    ::unlink(file.c_str());
    ::rmdir(file.substr(0, file.rfind('/')).c_str());
    maiDbLibraryFile[0] = 0;
  }
}

// The guard goes off before the first release, so it is not active while the state it could draw
// on is being torn down.
void MaiExitAll() {
  MaiFaultGuardOff();
  MaiShutdown();
}
