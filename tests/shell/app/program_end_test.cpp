// A program that loses its display, or is told to end by SIGTERM, ends
// without anybody to ask, and its unsaved changes are in a recovery copy.
// The environment runs in a child process, idle in its loop, while the
// test takes its display away or signals it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app_fixture.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "shell/app/program_end.h"
#include "tests/support/xvfb.h"

namespace {

using apptest::AppTest;

struct Child {
  pid_t pid = -1;
  int status = 0;
  bool ended = false;
};

class ProgramEndTest : public AppTest {
 protected:
  // Starts the environment on `backend` in a child, with or without an
  // unsaved change, and answers once it waits in its loop.
  Child StartIdle(const char* backend, bool modified);
};

Child ProgramEndTest::StartIdle(const char* backend, bool modified) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    close(fds[0]);
    tarn::display::Config cfg;
    cfg.backend = backend;
    cfg.width = 640;
    cfg.height = 480;
    tarn::display::open_screen(cfg);
    MaiCatchProgramEnd();
    if (!Start("sample.apt")) _exit(2);
    if (modified) OutlHeaderOf(OutlApplicationIndex())[ohdr::Flags] |= ohdr::fModified;
    tarn::SetRealClock();
    ssize_t unused = write(fds[1], "r", 1);
    (void)unused;
    close(fds[1]);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    _exit(3);  // the loop ended by itself
  }
  close(fds[1]);
  char ready = 0;
  if (read(fds[0], &ready, 1) != 1) c.pid = -1;
  close(fds[0]);
  return c;
}

// Waits for the child to end; one that is still there after a minute has
// hung and is killed.
void AwaitEnd(Child& c) {
  for (int i = 0; i < 600; ++i) {
    if (waitpid(c.pid, &c.status, WNOHANG) == c.pid) {
      c.ended = true;
      return;
    }
    poll(nullptr, 0, 100);
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, &c.status, 0);
}

TEST_F(ProgramEndTest, SigtermEndsTheIdleProgramAndKeepsUnsavedChanges) {
  for (bool modified : {true, false}) {
    SCOPED_TRACE(modified ? "modified" : "unmodified");
    Child c = StartIdle("headless", modified);
    ASSERT_GT(c.pid, 0);
    kill(c.pid, SIGTERM);
    AwaitEnd(c);
    ASSERT_TRUE(c.ended) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(c.status) && WTERMSIG(c.status) == SIGTERM) << c.status;
    EXPECT_EQ(modified, Exists(Path("sample.recovered.apt")));
    std::filesystem::remove(Path("sample.recovered.apt"));
  }
}

TEST_F(ProgramEndTest, ALostDisplayEndsTheProgramThroughTheRecoveryCopy) {
  if (!testsupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  for (bool modified : {true, false}) {
    SCOPED_TRACE(modified ? "modified" : "unmodified");
    testsupport::Xvfb server;
    ASSERT_TRUE(server.start());
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Child c = StartIdle("sdl", modified);
    unsetenv("DISPLAY");
    ASSERT_GT(c.pid, 0);
    server.stop();
    AwaitEnd(c);
    ASSERT_TRUE(c.ended) << "the program outlived its display";
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 1) << c.status;
    EXPECT_EQ(modified, Exists(Path("sample.recovered.apt")));
    std::filesystem::remove(Path("sample.recovered.apt"));
  }
}

}  // namespace
