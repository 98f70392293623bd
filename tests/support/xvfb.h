// A private X server for tests that need a real desktop (SDL2), and the
// lookup of a program on PATH that tells whether one can be had.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

// TRUE when an executable file of that name lies in an absolute or
// relative folder of $PATH (empty entries are skipped).
inline bool OnPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

inline bool XvfbInstalled() { return OnPath("Xvfb"); }

// Xvfb on a free display number, stopped when the object goes.
class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { stop(); }

  // Starts the server with one screen of the given size ("WxHxD"). The
  // numbers tried start at a place taken from the process id, so tests
  // run side by side seldom race for one; a server that loses the race
  // ends, and the next number is tried.
  bool start(const std::string& screen = "640x480x24") {
    stop();
    const int first = kLow + getpid() % (kHigh - kLow);
    for (int i = 0; i < kTries; ++i) {
      int n = kLow + (first - kLow + i) % (kHigh - kLow);
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      struct stat st;
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      std::string d = ":" + std::to_string(n), s = screen;
      char* argv[] = {const_cast<char*>("Xvfb"), d.data(),  const_cast<char*>("-screen"), const_cast<char*>("0"),
                      s.data(),                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0) return false;
      for (int wait = 0; wait < 100; ++wait) {
        if (stat(sock.c_str(), &st) == 0) {
          pid_ = pid;
          display_ = d;
          return true;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
          pid = 0;
          break;  // it did not start on this number; try the next one
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid) {  // it neither came up nor ended
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
      }
    }
    return false;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    display_.clear();
  }

  // ":n" while it runs, else "".
  const std::string& display() const { return display_; }

 private:
  static constexpr int kLow = 40, kHigh = 1000, kTries = 200;
  pid_t pid_ = 0;
  std::string display_;
};

// Runs check in a child process whose DISPLAY is a private server of the
// given screen size: the X libraries keep memory until the process ends,
// which the sanitizer build's leak check would count against the test.
// Answers the check's report ("" when it passed) or why it could not run.
inline std::string RunUnderXvfb(const std::function<std::string()>& check,
                                const std::string& screen = "640x480x24") {
  Xvfb server;
  if (!server.start(screen)) return "Xvfb did not start";
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return "no child process";
  }
  if (child == 0) {
    close(fds[0]);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string r = check();
    ssize_t unused = write(fds[1], r.data(), r.size());
    (void)unused;
    _exit(r.empty() ? 0 : 1);
  }
  close(fds[1]);
  std::string report;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (report.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    report = "the check ended with status " + std::to_string(status);
  return report;
}

}  // namespace testsupport
