/*
 * Finds, starts and waits for programs. A command line is split into words, FindProgram resolves
 * the first to an executable path, and Spawn starts it with the words as arguments. RunProgram
 * waits at once; WinExec files the process in a task table and returns a handle, which WaitForTask
 * later trades for the exit code. The mutex guards the table, whose ended processes are collected
 * on later WinExec calls.
 */
#include "platform/kernel/exec.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/windows_dir.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

extern char** environ;

namespace {

struct Task {
  pid_t pid;
  bool done = false;
  int status = 0;
};

struct Tasks {
  std::mutex mu;
  tarn::HandleTable<Task> table{0x0100, 4};
};

Tasks& T() {
  static Tasks t;
  return t;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a program killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool Executable(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The name as given, and without a DOS program extension.
std::vector<std::string> Spellings(const std::string& name) {
  // The given name comes first and so wins: "EDIT.EXE" is tried before "EDIT".
  std::vector<std::string> out{name};
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".EXE" || ext == ".COM" || ext == ".BAT") out.push_back(name.substr(0, name.size() - 4));
  }
  return out;
}

int Spawn(const std::vector<std::string>& argv, pid_t& pid) {
  if (argv.empty() || argv[0].empty()) return ENOENT;
  std::string path = tarn::FindProgram(argv[0]);
  if (path.empty()) return ENOENT;
  std::vector<char*> args;
  // The pointers refer into argv, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, args.data(), environ);
}

// Collects programs that have ended so none stays a zombie.
void ReapLocked() {
  // The caller must hold the mutex. An ended task stays in the table with its status until
  // WaitForTask takes it.
  T().table.for_each([](uint16_t, Task& t) {
    if (!t.done && ::waitpid(t.pid, &t.status, WNOHANG) == t.pid) t.done = true;
  });
}

}  // namespace

namespace tarn {

std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> out;
  if (!line) return out;
  const char* p = line;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string word;
    bool quoted = false;
    // Quotes group blanks and are dropped, and a doubled quote inside quotes stands for one: a "b
    // c" "d""e" gives the three words a, b c and d"e. Backslashes are ordinary characters.
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '"') {
        if (quoted && p[1] == '"') {
          word += '"';
          ++p;
        } else {
          quoted = !quoted;
        }
      } else {
        word += *p;
      }
    }
    out.push_back(word);
  }
  return out;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  bool has_folder = name.find_first_of("/\\") != std::string::npos || (name.size() > 1 && name[1] == ':');
  std::vector<std::string> dirs;
  if (!has_folder) {
    // Not the current folder: a file dropped there must not stand in for
    // a program. The program's own folder holds its sister tools.
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      std::string exe(self, static_cast<size_t>(n));
      dirs.push_back(exe.substr(0, exe.rfind('/')));
    }
    dirs.push_back(WindowsDirectory());
    if (const char* path = std::getenv("PATH")) {
      std::string all = path;
      size_t pos = 0;
      for (;;) {
        size_t colon = all.find(':', pos);
        std::string d = all.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        // An empty PATH element traditionally means the current folder, so it is skipped.
        if (!d.empty()) dirs.push_back(d);
        if (colon == std::string::npos) break;
        pos = colon + 1;
      }
    }
  } else {
    // A name with a folder or drive is tried only as given, without a search.
    dirs.push_back("");
  }
  for (const std::string& d : dirs)
    for (const std::string& s : Spellings(name)) {
      std::string p;
      std::string cand = d.empty() ? s : d + "/" + s;
      // ResolvePath also succeeds when the last component is missing, so the file itself must
      // still be checked.
      if (ResolvePath(cand.c_str(), p) && Executable(p)) return p;
    }
  return "";
}

int RunProgram(const std::vector<std::string>& argv, int& exit_code) {
  pid_t pid;
  if (int err = Spawn(argv, pid)) return err;
  int status;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return errno;
  exit_code = ExitCode(status);
  return 0;
}

bool WaitForTask(UINT task, int& exit_code) {
  std::unique_ptr<Task> t;
  {
    std::lock_guard<std::mutex> lock(T().mu);
    // Taking the task out under the lock makes this call its sole owner: ReapLocked can no longer
    // collect it, a second wait on the handle fails, and the long wait below runs without blocking
    // WinExec.
    t = T().table.remove(task);
  }
  if (!t) return false;
  // If ReapLocked already collected the process, its status is stored and another waitpid would
  // fail.
  while (!t->done) {
    if (::waitpid(t->pid, &t->status, 0) == t->pid) t->done = true;
    else if (errno != EINTR) return false;
  }
  exit_code = ExitCode(t->status);
  return true;
}

}  // namespace tarn

UINT WinExec(LPCSTR cmdline, UINT) {
  std::vector<std::string> argv = tarn::SplitCommandLine(cmdline);
  if (argv.empty()) return WE_FILE_NOT_FOUND;
  pid_t pid;
  // posix_spawn returns its error number directly, so the mapping below uses err and not errno.
  int err = Spawn(argv, pid);
  if (err == ENOENT) return WE_FILE_NOT_FOUND;
  if (err == EACCES || err == EPERM) return WE_ACCESS_DENIED;
  if (err == ENOEXEC) return WE_INVALID_EXE;
  if (err) return WE_OUT_OF_MEMORY;
  std::lock_guard<std::mutex> lock(T().mu);
  ReapLocked();
  auto task = std::make_unique<Task>();
  task->pid = pid;
  UINT h = T().table.add(std::move(task));
  return h ? h : WE_OUT_OF_MEMORY;
}
