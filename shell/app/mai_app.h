// The application object: the one object of the program, built before the
// framework's main routine runs, which drives it through InitInstance, Run
// and ExitInstance.
#pragma once

#include "platform/afx/afx.h"

class MaiApp : public CWinApp {
 public:
  static const CRuntimeClass classMaiApp;

  MaiApp();
  ~MaiApp() override;
  const CRuntimeClass* GetRuntimeClass() const override;
  BOOL InitInstance() override;
  // The environment's own loop (MaiRunLoop); answers ExitInstance().
  int Run() override;
  // The framework's pre-translation takes no message of the environment's
  // (OedNoMessageFilter): its loop translates them itself.
  BOOL PreTranslateMessage(MSG* msg) override;
  int ExitInstance() override;

 private:
  CWnd mainWindow_;
};

// The one instance.
MaiApp& MaiTheApp();

// The one-time registrations of the platform libraries the program uses.
void MaiStartPlatformLibraries();
// Tells the editor services, the main loop and the display resources
// where the frame's windows and the program's help file are.
void MaiConnectShellLibraries();
