/*
 * Reserves temporary files and puts a finished file in a target's place. A caller reserves a name
 * in the folder AppFileFolderOf gives, writes the file, then calls AppFileReplace. The name
 * counter and the hook are shared by the whole process and used without a lock.
 */
#include "model/files/safe_replace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/clock.h"

namespace {

std::function<bool(const std::string&)> beforeReplace;
unsigned counter = 0;
bool seeded = false;

bool SyncPath(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

}  // namespace

std::string AppFileFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool AppFileReserveTempName(const std::string& folder, const char* prefix, std::string* path) {
  if (!seeded) {
    counter = static_cast<unsigned>(GetTickCount()) % 9973;
    seeded = true;
  }
  for (int tries = 0; tries < 39; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05u.TMP", prefix, counter % 9973);
    counter = (counter + 1) % 9973;
    std::string candidate = folder + "/" + name;
    // O_EXCL makes the test and the creation one step, so a name that exists is not taken over.
    // Only EEXIST moves on to the next number; other errors end the search.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      ::close(fd);
      *path = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool AppFileReplace(const std::string& finished, const std::string& target) {
  if (!SyncPath(finished, O_RDONLY)) return false;
  struct stat st;
  // Without this the target would end up with the bits the temporary file was created with.
  if (::stat(target.c_str(), &st) == 0) ::chmod(finished.c_str(), st.st_mode & 07777);
  if (beforeReplace && !beforeReplace(finished)) return false;
  if (::rename(finished.c_str(), target.c_str()) != 0) return false;
  // The rename already stands, so the result of this sync does not change the answer.
  SyncPath(AppFileFolderOf(target), O_RDONLY | O_DIRECTORY);
  return true;
}

void AppFileSetBeforeReplaceHook(std::function<bool(const std::string&)> hook) { beforeReplace = std::move(hook); }
