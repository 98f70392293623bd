// The application object: the one object of the program that the
// framework's main routine drives through InitInstance, Run and
// ExitInstance.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"

class MaiApp {
 public:
  MaiApp();
  virtual ~MaiApp();
  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();

  // What the framework hands the application.
  HINSTANCE m_hInstance = 0;
  HINSTANCE m_hPrevInstance = 0;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  HWND m_hMainWnd = 0;  // the outline frame once started
  MSG m_msgCur{};
  const char* m_pszAppName = "Tarnwick";
};

// The one instance.
MaiApp& MaiTheApp();

// The framework's main routine: InitInstance, then Run, whose answer is
// the exit status; a failed InitInstance ends with maiExitStatus (1 unless
// a build set it).
int MaiAppMain(HINSTANCE instance, LPSTR cmdLine, int showCommand);

// The message loop the application runs, until the main loop library sets
// its own: GetMessage, the frame's accelerators, then dispatch.
void MaiSetRunLoop(int (*loop)(MaiApp& app));
// Installs the message-filter hook procedure for F1 in dialogs.
void MaiSetMessageFilter(HOOKPROC filter);
// The one-time registrations of the platform libraries the program uses.
void MaiStartPlatformLibraries();
