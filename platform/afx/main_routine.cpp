// The framework's main routine and the native entry that calls it.
#include "platform/afx/afx.h"
#include "platform/display/display.h"
#include "platform/kernel/module.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Carries a program from its native entry to the framework's message loop. AfxMain rebuilds one
// command line from the argument array, opens the screen unless one is open already, and passes
// both on to AfxWinMain. That fills in the application object before InitInstance runs, so
// start-up code can read its fields; a false answer skips Run and gives m_nInitExitCode. The
// application object must exist by then, or the result is 1.
int AfxWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->m_hInstance = instance;
  app->m_hPrevInstance = prevInstance;
  app->m_lpCmdLine = cmdLine;
  app->m_nCmdShow = cmdShow;
  if (!app->InitInstance()) return app->m_nInitExitCode;
  return app->Run();
}

namespace tarn::afx {

namespace {

// An empty word needs quotes too, or it would vanish between two spaces. The range \t to \r also
// covers the line ends.
bool NeedsQuotes(const std::string& word) {
  if (word.empty() || word[0] == '"' || word[0] == '\'') return true;
  for (char c : word)
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  return false;
}

}  // namespace

// Joins the words with single spaces so that they can be split again: a b as one word becomes "a
// b". A null entry counts as an empty word and comes out as "".
std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string word = argv[i] ? argv[i] : "";
    if (!line.empty()) line += ' ';
    if (!NeedsQuotes(word)) {
      line += word;
      continue;
    }
    // Inside quotes a backslash escapes the next character, and "\n" and
    // "\r" stand for line ends.
    line += '"';
    for (char c : word) {
      if (c == '"' || c == '\\') {
        line += '\\';
        line += c;
      } else if (c == '\n') {
        line += "\\n";
      } else if (c == '\r') {
        line += "\\r";
      } else {
        line += c;
      }
    }
    line += '"';
  }
  return line;
}

}  // namespace tarn::afx

int AfxMain(int argc, char** argv) {
  // argv[0], the program's own name, is left out of the command line.
  std::string joined = tarn::afx::JoinCommandLine(argc > 1 ? argc - 1 : 0, argc > 1 ? argv + 1 : nullptr);
  // Kept for the program's life: the application holds a pointer into it.
  static std::vector<char> cmdLine;
  cmdLine.assign(joined.begin(), joined.end());
  cmdLine.push_back('\0');

  CWinApp* app = AfxGetApp();
  if (!tarn::display::screen_is_open()) {
    tarn::display::Config cfg = tarn::display::config_from_environment();
    if (app && app->m_pszAppName) cfg.title = app->m_pszAppName;
    std::string error;
    tarn::display::open_screen(cfg, &error);
    // A screen error is reported but does not stop the start.
    if (!error.empty()) {
      // Only the part after the last slash is shown: /usr/bin/app gives app.
      const char* name = argc > 0 && argv[0] ? std::strrchr(argv[0], '/') : nullptr;
      name = name ? name + 1 : (argc > 0 && argv[0] ? argv[0] : "program");
      std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    }
  }
  return AfxWinMain(tarn::ProgramInstance(), 0, cmdLine.data(), SW_SHOWNORMAL);
}
