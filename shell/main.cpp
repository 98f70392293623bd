// The environment's entry point: opens the screen, hands the command line
// to the application object and returns its exit status. Started under the
// name TARNRUN41 (as the loader stub of an executable starts it), the same
// program runs in execute-only mode.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/user.h"
#include "platform/afx/afx.h"
#include "shell/app/mai_app.h"
#include "shell/app/program_end.h"

namespace {

constexpr char kRunTimeName[] = "TARNRUN41";

bool StartedAsRunTime(const char* argv0) {
  const char* base = std::strrchr(argv0, '/');
  base = base ? base + 1 : argv0;
  size_t n = std::strlen(kRunTimeName);
  if (std::strlen(base) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(base[i])) != kRunTimeName[i]) return false;
  return base[n] == 0 || base[n] == '.';
}

// The process's own argument words are visible to others on the machine:
// what follows a -D switch (which may carry a password) is overwritten
// once it has been copied.
void HideDbArguments(int argc, char** argv) {
  bool after = false;
  for (int i = 1; i < argc; ++i) {
    if (after) {
      std::memset(argv[i], 'x', std::strlen(argv[i]));
      continue;
    }
    if (argv[i][0] != '-') break;
    for (const char* p = argv[i] + 1; *p; ++p)
      if (*p == 'd' || *p == 'D') after = true;
  }
}

// -B among the switches (they come before the first word without '-').
bool BuildFromCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc && argv[i][0] == '-'; ++i)
    for (const char* p = argv[i] + 1; *p; ++p)
      if (*p == 'b' || *p == 'B') return true;
  return false;
}

bool HeadlessByChoice() {
  const char* d = std::getenv("TARN_DISPLAY");
  return d && std::strcmp(d, "headless") == 0;
}

// The application object, built before the framework's main routine runs.
MaiApp& theApp = MaiTheApp();

}  // namespace

int main(int argc, char** argv) {
  std::string line = tarn::afx::JoinCommandLine(argc - 1, argv + 1);
  if (StartedAsRunTime(argv[0])) line = "-E " + line;
  HideDbArguments(argc, argv);

  std::string error;
  tarn::display::Config cfg = tarn::display::config_from_environment();
  tarn::display::Screen& screen = tarn::display::open_screen(cfg, &error);
  bool headless = std::strcmp(screen.backend().name(), "headless") == 0;
  bool build = BuildFromCommandLine(argc, argv);
  if (headless && !HeadlessByChoice()) {
    // Building needs no screen; everything else does.
    if (!build) {
      std::fprintf(stderr,
                   "tarnwick: no display to show the environment on%s%s.\n"
                   "Start it on a desktop session (DISPLAY or WAYLAND_DISPLAY set), or under a virtual one:\n"
                   "  xvfb-run -a ./scripts/run\n"
                   "TARN_DISPLAY=headless runs it without a screen (for tests and builds).\n",
                   error.empty() ? "" : ": ", error.c_str());
      tarn::display::close_screen();
      return 1;
    }
  }

  // A display that goes away, or SIGTERM, ends the program with its
  // unsaved changes kept in a recovery copy.
  MaiCatchProgramEnd();

  if (headless || build) {
    // Nobody can answer a box on no screen, nor in a build from the command
    // line: the kernel writes it on stderr, and it takes its default button.
    tarn::SetMessageBoxHandler([](HWND, const char*, const char*, UINT type) {
      return tarn::DefaultMessageBoxAnswer(type);
    });
  }

  std::vector<char> cmdLine(line.begin(), line.end());
  cmdLine.push_back(0);
  int status = AfxWinMain(tarn::ProgramInstance(), 0, cmdLine.data(), SW_SHOWNORMAL);
  std::fill(cmdLine.begin(), cmdLine.end(), 0);
  tarn::display::close_screen();
  return status;
}
