/*
 * Lays the language's drives and directories over the process's single native current directory,
 * and copies files. The current drive is not stored but worked out on each request from where that
 * directory lies. Changing drive saves the directory being left in leftIn and returns to the one
 * remembered for the new drive; setting a directory on another drive only updates that memory.
 * Paths are resolved to native names before the directory calls use them, while the copy works
 * through the kernel's file handles.
 */
#include "builtins/file_dirs.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "builtins/str_result.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kCopyBufferBytes = 65535;
// A read of 65535 bytes would answer what an error answers.
constexpr UINT kCopyReadBytes = kCopyBufferBytes - 1;

// Indexed from 0 for A, holding native paths. An empty entry means that nothing is remembered and
// the drive's root applies.
std::string leftIn[26];  // per drive, the directory it was left in

bool TooLong(LPCSTR path) { return !path || std::strlen(path) >= kFilePathLimit; }

bool Resolve(LPCSTR path, std::string* out) { return path && *path && tarn::ResolvePath(path, *out); }

bool Inside(const std::string& dir, const std::string& root) {
  // The character after the root must be a slash, so "/data/cd" does not count as inside
  // "/data/c". The root "/" is let through first, since the slash test would fail for it.
  return root == "/" || dir == root || (dir.size() > root.size() && dir.compare(0, root.size(), root) == 0 &&
                                        dir[root.size()] == '/');
}

std::string Cwd() {
  std::error_code ec;
  std::string cwd = fs::current_path(ec).string();
  return ec ? std::string() : cwd;
}

// The drive whose folder holds the current directory, the deepest one
// when folders nest.
int CurrentDrive() {
  std::string cwd = Cwd();
  // C is the answer when no drive's folder holds the current directory.
  int best = 'C' - 'A';
  size_t bestLength = 0;
  for (int d = 0; d < 26; ++d) {
    std::string root = tarn::DriveRoot(static_cast<char>('A' + d));
    if (root.empty() || !Inside(cwd, root)) continue;
    // Strictly longer, so of two letters with the same folder the earlier one wins.
    if (root.size() > bestLength) {
      best = d;
      bestLength = root.size();
    }
  }
  return best;
}

int DriveOf(LPCSTR path) {
  // Gives 0 for A to 25 for Z in either case, and -1 for a path without a drive letter.
  if (path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
  return -1;
}

bool IsDirectory(const std::string& native) {
  std::error_code ec;
  // The link itself is examined, not its target, so a symbolic link to a directory does not count
  // as one.
  return fs::is_directory(fs::symlink_status(native, ec));
}

bool ChangeTo(const std::string& native) {
  std::error_code ec;
  fs::current_path(native, ec);
  return !ec;
}

bool Make(const std::string& path) {
  std::string native;
  std::error_code ec;
  // create_directory answers false for a directory that is already there, so true means that this
  // call made it.
  return Resolve(path.c_str(), &native) && fs::create_directory(native, ec) && !ec;
}

bool Exists(const std::string& path) {
  std::string native;
  std::error_code ec;
  // Anything of that name counts, a plain file or a dangling link included.
  return Resolve(path.c_str(), &native) && fs::exists(fs::symlink_status(native, ec));
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

HSTRING TevFileGetDrive() {
  char text[3] = {static_cast<char>('A' + CurrentDrive()), ':', 0};
  return LibStrGiveX(text);
}

BOOL TevFileSetDrive(LPCSTR drive) {
  if (!drive) return FALSE;
  int letter = std::toupper(static_cast<unsigned char>(drive[0]));
  if (letter < 'A' || letter > 'Z') return FALSE;
  std::string root = tarn::DriveRoot(static_cast<char>(letter));
  if (root.empty() || !IsDirectory(root)) return FALSE;
  int from = CurrentDrive(), to = letter - 'A';
  // Choosing the current drive again keeps the current directory as it is.
  if (from == to) return TRUE;
  // Must be saved before ChangeTo, after which Cwd already answers the new directory.
  leftIn[from] = Cwd();
  std::string target = leftIn[to];
  // The remembered directory may have been removed, or may lie outside the drive's present folder;
  // the root then takes its place.
  if (target.empty() || !Inside(target, root) || !IsDirectory(target)) target = root;
  return ChangeTo(target);
}

BOOL TevFileGetCurrentDirectory(HSTRING* out) {
  std::string cwd = Cwd();
  // A directory too long for the language's paths is reported as a failure with an empty string,
  // not cut.
  if (cwd.empty() || cwd.size() >= kFilePathLimit) {
    LibStrGive(out, std::string(), 0);
    return FALSE;
  }
  return LibStrGive(out, cwd, 1);
}

BOOL TevFileSetCurrentDirectory(LPCSTR path) {
  std::string native;
  if (TooLong(path) || !Resolve(path, &native) || !IsDirectory(native)) return FALSE;
  // A directory on another drive becomes that drive's, as the drive is
  // not changed.
  int drive = DriveOf(path);
  // With C current, setting D:\WORK only records it, and a later change to drive D goes there. A
  // path without a letter has drive -1 and takes effect at once.
  if (drive >= 0 && drive != CurrentDrive()) {
    leftIn[drive] = native;
    return TRUE;
  }
  return ChangeTo(native);
}

BOOL TevFileCreateDirectory(LPCSTR path) {
  if (TooLong(path) || !*path) return FALSE;
  std::string p = path;
  // The whole path is tried first, which is enough when its parent exists.
  if (Make(p)) return TRUE;
  // Skips the drive letter and leading separators, so that no empty or bare "C:" prefix is made.
  // For C:\A\B\C the loop then handles C:\A and C:\A\B, and the last call makes the full path.
  size_t i = DriveOf(path) >= 0 ? 2 : 0;
  while (i < p.size() && IsSeparator(p[i])) ++i;
  for (; i < p.size(); ++i) {
    if (!IsSeparator(p[i])) continue;
    std::string prefix = p.substr(0, i);
    if (!Exists(prefix) && !Make(prefix)) return FALSE;
  }
  return Make(p);
}

BOOL TevFileRemoveDirectory(LPCSTR path) {
  std::string native;
  if (TooLong(path) || !Resolve(path, &native) || !IsDirectory(native)) return FALSE;
  std::error_code ec;
  // Only an empty directory can be removed; one with contents sets the error and gives FALSE.
  return fs::remove(native, ec) && !ec;
}

LONG TevFileCopy(LPCSTR source, LPCSTR destination, BOOL overwrite) {
  // Allocated before any file is opened, so a failure here has nothing to close.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyBufferBytes]);
  if (!buffer) return kFileCopyRead;
  OFSTRUCT of{};
  HFILE from = OpenFile(source ? source : "", &of, OF_READ | OF_SHARE_DENY_NONE);
  if (from == HFILE_ERROR) return kFileCopySrc;
  std::string src = of.szPathName;
  OFSTRUCT test{};
  bool exists = OpenFile(destination ? destination : "", &test, OF_EXIST) != HFILE_ERROR;
  if (exists && !overwrite) {
    _lclose(from);
    return kFileCopyExist;
  }
  std::error_code ec;
  // Compares the files themselves, so one file reached under two different names is recognised. It
  // has to run before the destination is opened with OF_CREATE, which truncates it.
  if (exists && fs::equivalent(src, test.szPathName, ec)) {
    _lclose(from);
    return kFileCopyDest;
  }
  OFSTRUCT dof{};
  HFILE to = OpenFile(destination ? destination : "", &dof, OF_WRITE | OF_CREATE | OF_SHARE_DENY_NONE);
  if (to == HFILE_ERROR) {
    _lclose(from);
    return kFileCopyDest;
  }
  LONG result = kFileCopyOk;
  for (;;) {
    UINT n = _lread(from, buffer.get(), kCopyReadBytes);
    if (n == static_cast<UINT>(HFILE_ERROR)) {
      result = kFileCopyRead;
      break;
    }
    if (n == 0) break;
    // A short write, as on a full disk, counts as a failure. What was written until then stays in
    // the destination.
    if (_lwrite(to, buffer.get(), n) != n) {
      result = kFileCopyWrite;
      break;
    }
  }
  _lclose(to);
  _lclose(from);
  return result;
}

void LibFileResetDrives() {
  for (std::string& s : leftIn) s.clear();
}
