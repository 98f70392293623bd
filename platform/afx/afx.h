// The application framework: one application object per program, built
// before the main routine runs, which starts it (InitInstance), runs its
// message loop (Run) and ends it (ExitInstance), plus the dialog colours
// and the VBX switch that the application asks for at start.
//
// A program's main is one line:
//   int main(int argc, char** argv) { return AfxMain(argc, argv); }
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"

#include <string>

// The class record that the run-time class query answers.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  const CRuntimeClass* m_pBaseClass;

  // TRUE when this class is `base` or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
};

// A window object: only its handle.
class CWnd : public CObject {
 public:
  static const CRuntimeClass classCWnd;

  HWND m_hWnd = 0;

  CWnd() = default;
  explicit CWnd(HWND hwnd) : m_hWnd(hwnd) {}
  const CRuntimeClass* GetRuntimeClass() const override;
};

class CWinApp : public CObject {
 public:
  static const CRuntimeClass classCWinApp;

  // The name of the application (window titles, the profile section);
  // null when the program gave none.
  LPCSTR m_pszAppName = nullptr;

  // Given by the main routine before InitInstance.
  HINSTANCE m_hInstance = 0;
  HINSTANCE m_hPrevInstance = 0;
  // The text after the program's name, writable: the application's switch
  // parser advances this pointer and unquotes tokens in place.
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  // The main window; the application sets it (an object it owns).
  CWnd* m_pMainWnd = nullptr;

  // The message that the loop took last.
  MSG m_msgCur{};

  // The exit status the main routine gives when InitInstance answers
  // FALSE. A start that ends on purpose without running (a finished batch
  // job) sets 0 before answering FALSE.
  int m_nInitExitCode = 1;

  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;

  // FALSE ends the program without running the loop (the framework does
  // not call ExitInstance then: an application that acquired something
  // releases it itself).
  virtual BOOL InitInstance();
  // The message loop with idle processing; answers ExitInstance().
  virtual int Run();
  // Answers the program's exit status: by default WM_QUIT's code.
  virtual int ExitInstance();
  // Called while the queue is empty with the count of calls since the last
  // message; TRUE asks for another call. The framework's own work is done
  // at count 1 and above (there it answers FALSE).
  virtual BOOL OnIdle(LONG lCount);
  // TRUE when the message was handled and must not be dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Dialogs of the program get this background colour (and this text
  // colour for their own text and that of static controls and buttons) in
  // place of the window colour. Edit controls and list boxes keep theirs.
  void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
  // Asks for the framework's VBX support.
  void EnableVBX();
};

// The one application object, or null.
CWinApp* AfxGetApp();
// TRUE once the application asked for the VBX support.
BOOL AfxVbxEnabled();

// The framework's main routine: fills the application object's start
// values and runs it. Answers the program's exit status: Run's answer, or
// m_nInitExitCode when InitInstance answered FALSE, or 1 when the program
// has no application object.
int AfxWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
// The native entry: the arguments after the program's name joined into one
// command line (a word with blanks, quotes or a leading quote is quoted so
// that the application's tokenizer reads the same words back), the screen
// opened, and AfxWinMain run with the program's instance and the normal
// show command.
int AfxMain(int argc, char** argv);

namespace tarn::afx {

// The command line AfxMain builds from the words after the program name.
std::string JoinCommandLine(int argc, const char* const* argv);

// The dialog colours in force (SetDialogBkColor), and whether any were set.
bool DialogColorsSet();
COLORREF DialogBkColor();
COLORREF DialogTextColor();
// Forgets the colours and the VBX flag, as before the application asked.
void ResetForTests();

}  // namespace tarn::afx
