#include "shell/app/mai_app.h"

#include "model/files/blob_store.h"
#include "model/files/seg_io.h"
#include "platform/kernel/module.h"
#include "platform/printer/printer.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "shell/app/init_chain.h"
#include "shell/app/outline_frame.h"
#include "shell/app/shutdown.h"
#include "shell/app/startup.h"
#include "shell/app/start_file.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"

namespace {

constexpr int kMessageQueueSize = 50;

LRESULT PassOnFilter(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(maiPreviousHook, code, wParam, lParam);
}

HOOKPROC g_filter = PassOnFilter;

int LeastRunLoop(MaiApp& app) {
  MSG& msg = app.m_msgCur;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (hwndMdiClient && TranslateMDISysAccel(hwndMdiClient, &msg)) continue;
    if (hwndOutlineFrame && hwndOutlineFrame != HWND(-1) && maiAccelOutline &&
        TranslateAccelerator(hwndOutlineFrame, maiAccelOutline, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return app.ExitInstance();
}

int (*g_runLoop)(MaiApp&) = LeastRunLoop;

}  // namespace

void MaiSetRunLoop(int (*loop)(MaiApp&)) { g_runLoop = loop ? loop : LeastRunLoop; }
void MaiSetMessageFilter(HOOKPROC filter) { g_filter = filter ? filter : PassOnFilter; }

void MaiStartPlatformLibraries() {
  tarn::printer::RegisterPrinters();
  tarn::rtsupport::RegisterRtSupport();
  AppFileInstallSegReaders();
  ItemPicturesInstall();
}

MaiApp::MaiApp() = default;
MaiApp::~MaiApp() = default;

BOOL MaiApp::InitInstance() {
  maiInstance = m_hInstance;
  maiPrevInstance = m_hPrevInstance;
  // A start that ends before the loop has failed unless a build says so.
  maiExitStatus = 1;
  MaiStartPlatformLibraries();
  if (!MaiInitChain()) return FALSE;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  if (!SetMessageQueue(kMessageQueueSize)) {
    MaiFreeChain();
    return FALSE;
  }
  BOOL started = MaiStartup(m_hPrevInstance, &m_lpCmdLine, m_nCmdShow);
  if (started && MaiSwitches.makeRunFile) started = MaiMakeRunFile();
  if (!started) {
    SetCursor(previous);
    ExitInstance();
    MaiFreeChain();
    return FALSE;
  }
  maiMessageFilterProc = MakeProcInstance(tarn::AsFarProc(g_filter), maiInstance);
  maiPreviousHook = SetWindowsHookEx(WH_MSGFILTER, g_filter, maiInstance, 0);
  SetCursor(previous);
  m_hMainWnd = hwndOutlineFrame;
  return TRUE;
}

int MaiApp::Run() { return g_runLoop(*this); }

int MaiApp::ExitInstance() {
  MaiExitAll();
  if (MaiSwitches.exitWindows) ExitWindows(0, 0);
  if (maiPreviousHook) UnhookWindowsHookEx(maiPreviousHook);
  maiPreviousHook = 0;
  if (maiMessageFilterProc) FreeProcInstance(maiMessageFilterProc);
  maiMessageFilterProc = nullptr;
  if (maiWinHelpProc) FreeProcInstance(maiWinHelpProc);
  maiWinHelpProc = nullptr;
  MaiFreeChain();
  return 0;
}

MaiApp& MaiTheApp() {
  static MaiApp app;
  return app;
}

int MaiAppMain(HINSTANCE instance, LPSTR cmdLine, int showCommand) {
  MaiApp& app = MaiTheApp();
  app.m_hInstance = instance;
  app.m_lpCmdLine = cmdLine;
  app.m_nCmdShow = showCommand;
  if (!app.InitInstance()) return maiExitStatus;
  maiExitStatus = 0;
  return app.Run();
}
