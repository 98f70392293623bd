// Runs a check in a child process on a private X server, for what needs a
// real desktop (SDL2). The child's X libraries keep memory until it ends,
// which is why it is a child.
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

namespace xvfb_child {

inline bool available() {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Answers the check's report ("" when it passed), or why it could not run.
inline std::string run(const std::function<std::string()>& check) {
  std::string display;
  pid_t server = 0;
  for (int n = 600 + getpid() % 50; n < 800 && !server; ++n) {
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
    struct stat st;
    if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
    display = ":" + std::to_string(n);
    std::string d = display;
    char* argv[] = {const_cast<char*>("Xvfb"), d.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                    const_cast<char*>("640x480x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0) return "Xvfb did not start";
    for (int i = 0; i < 100; ++i) {
      if (stat(sock.c_str(), &st) == 0) {
        server = pid;
        break;
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (!server) return "Xvfb did not start";
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    setenv("DISPLAY", display.c_str(), 1);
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
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (report.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    report = "the check ended with status " + std::to_string(status);
  return report;
}

}  // namespace xvfb_child
