// The application object and the framework's own message loop.
#include "platform/afx/afx.h"

namespace {
CWinApp* theApp = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
  // One application object per program: the first one built is it.
  if (!theApp) theApp = this;
}

CWinApp::~CWinApp() {
  if (theApp == this) theApp = nullptr;
}

CWinApp* AfxGetApp() { return theApp; }

const CRuntimeClass* CWinApp::GetRuntimeClass() const { return &classCWinApp; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  LONG idleCount = 0;
  for (;;) {
    while (!PeekMessage(&m_msgCur, 0, 0, 0, PM_NOREMOVE) && OnIdle(idleCount)) ++idleCount;
    if (!GetMessage(&m_msgCur, 0, 0, 0)) break;
    if (!PreTranslateMessage(&m_msgCur)) {
      TranslateMessage(&m_msgCur);
      DispatchMessage(&m_msgCur);
    }
    idleCount = 0;
  }
  return ExitInstance();
}

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// Count 0 is the application's turn; from count 1 the framework has
// nothing of its own left to do (no temporary objects to free here).
BOOL CWinApp::OnIdle(LONG lCount) { return lCount < 1 ? TRUE : FALSE; }

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }
