/*
 * Maps small DOS-style handles to native descriptors or to read-only bytes in memory, and reports
 * failures in DOS terms. Names go through ResolvePath, then OpenNative opens them and Register
 * puts the OpenedFile in one process-wide table; the read, write, seek and close functions look
 * the handle up there again. A single mutex guards the table and is held for the whole of each
 * transfer. Date and time pass between native and DOS form for OpenFile's verification and for the
 * two file-time functions.
 */
#include "platform/kernel/file.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/windows_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Either a native file (fd >= 0) or a memory file (fd is -1), and the transfer functions branch on
// that. The object owns the descriptor and closes it on destruction; the memory bytes belong to
// someone else. pos serves memory files only, as the system keeps the position of a native one.
struct OpenedFile {
  int fd = -1;                     // native file
  const uint8_t* data = nullptr;   // or memory
  size_t size = 0;
  size_t pos = 0;
  ~OpenedFile() {
    if (fd >= 0) ::close(fd);
  }
};

// DOS handles 0-4 were the standard devices; file handles start at 5 and
// stay positive as 16-bit signed numbers.
struct Files {
  std::mutex mu;
  tarn::HandleTable<OpenedFile> table{5, 1, 0x7FFF};
};

Files& F() {
  static Files f;
  return f;
}

HFILE Register(std::unique_ptr<OpenedFile> file) {
  std::lock_guard<std::mutex> lock(F().mu);
  uint16_t h = F().table.add(std::move(file));
  return h ? static_cast<HFILE>(h) : HFILE_ERROR;
}

UINT DosError(int err) {
  switch (err) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR: case ENAMETOOLONG: return DOSERR_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return DOSERR_TOO_MANY_OPEN;
    case EEXIST: return DOSERR_FILE_EXISTS;
    default: return DOSERR_ACCESS_DENIED;
  }
}

// ENOENT means the file when its folder exists, else the path.
UINT MissingError(const std::string& path, int err) {
  if (err != ENOENT) return DosError(err);
  size_t slash = path.rfind('/');
  struct stat st;
  // "/a/b.txt" asks about "/a", and a name directly under the root about "/".
  std::string dir = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
  return ::stat(dir.c_str(), &st) == 0 ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
}

int OpenFlags(UINT style) {
  // Only the two access bits count, and the value 3 opens for reading; the share bits are ignored.
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  int acc = style & 3;
  int flags = acc == OF_WRITE ? O_WRONLY : acc == OF_READWRITE ? O_RDWR : O_RDONLY;
  return flags | O_CLOEXEC;
}

HFILE OpenNative(const std::string& path, int flags, mode_t mode, int& err) {
  int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) {
    err = errno;
    return HFILE_ERROR;
  }
  struct stat st;
  // open succeeds on a folder when only reading is asked, so folders are turned away here as
  // access denied.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    err = EACCES;
    return HFILE_ERROR;
  }
  auto file = std::make_unique<OpenedFile>();
  file->fd = fd;
  HFILE h = Register(std::move(file));
  // A full table is reported as EMFILE, which DosError turns into too many open files.
  if (h == HFILE_ERROR) err = EMFILE;
  return h;
}

void DosDateTime(time_t t, WORD& date, WORD& time) {
  struct tm tm;
  ::localtime_r(&t, &tm);
  // Seven bits hold the year, so only 1980 to 2107 fit and others give 0 for both words. 15 March
  // 2024, 13:45:31 packs to date 0x586F and time 0x6DAF, the odd second being lost.
  int year = tm.tm_year + 1900 - 1980;
  if (year < 0 || year > 127) {
    date = time = 0;
    return;
  }
  date = static_cast<WORD>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = static_cast<WORD>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

HFILE Fail(OFSTRUCT* of, UINT code) {
  of->nErrCode = code;
  return HFILE_ERROR;
}

}  // namespace

namespace tarn {

// The table still owns the descriptor: it goes away with the handle, so callers must not close it.
int NativeFd(HFILE h) {
  std::lock_guard<std::mutex> lock(F().mu);
  OpenedFile* f = h > 0 ? F().table.get(static_cast<uint16_t>(h)) : nullptr;
  return f ? f->fd : -1;
}

bool GetFileDosDateTime(HFILE h, WORD& date, WORD& time) {
  int fd = NativeFd(h);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  DosDateTime(st.st_mtime, date, time);
  return true;
}

bool SetFileDosDateTime(HFILE h, WORD date, WORD time) {
  int fd = NativeFd(h);
  if (fd < 0) return false;
  struct tm tm {};
  tm.tm_year = (date >> 9) + 80;
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  tm.tm_isdst = -1;
  // mktime would quietly carry such values into the next unit, so they are refused first. A date
  // word of 0 gives month -1 and fails here, as do seconds of 31 * 2 = 62.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
    return false;
  time_t t = ::mktime(&tm);
  if (t == static_cast<time_t>(-1)) return false;
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;  // access time unchanged
  ts[1].tv_sec = t;
  ts[1].tv_nsec = 0;
  return ::futimens(fd, ts) == 0;
}

HFILE OpenMemoryFile(const void* data, size_t size) {
  auto file = std::make_unique<OpenedFile>();
  file->data = static_cast<const uint8_t*>(data);
  file->size = size;
  return Register(std::move(file));
}

}  // namespace tarn

// Resolves the name, records it in the structure, and then does one of several jobs chosen by
// style, tested in the order parse, delete, exist, open. Only the last gives a real handle: a
// parse answers 0 and a delete or existence test 1, with no file left open. Failures go through
// Fail, which leaves the DOS code in nErrCode.
HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  std::string wanted = (style & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, OFS_MAXPATHNAME))
                                           : std::string(name ? name : "");
  // Taken before the fresh stamp overwrites reserved, for the comparison under OF_VERIFY.
  WORD old_date = tarn::get16(of->reserved), old_time = tarn::get16(of->reserved + 2);
  of->cBytes = sizeof(OFSTRUCT);
  of->fFixedDisk = 1;
  of->nErrCode = 0;

  std::string path;
  if (wanted.empty()) return Fail(of, DOSERR_FILE_NOT_FOUND);
  if (!tarn::ResolvePath(wanted.c_str(), path)) return Fail(of, DOSERR_INVALID_DRIVE);
  // The full name must fit the record, or a later OF_REOPEN would open
  // another file.
  if (path.size() >= OFS_MAXPATHNAME) return Fail(of, DOSERR_PATH_NOT_FOUND);
  std::memset(of->szPathName, 0, sizeof of->szPathName);
  std::memcpy(of->szPathName, path.c_str(), path.size());

  if (style & OF_PARSE) return 0;

  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    WORD date, time;
    DosDateTime(st.st_mtime, date, time);
    if ((style & OF_VERIFY) && (style & OF_REOPEN) && (date != old_date || time != old_time))
      return Fail(of, DOSERR_VERIFY_CHANGED);
    tarn::put16(of->reserved, date);
    tarn::put16(of->reserved + 2, time);
  }

  if (style & OF_DELETE) {
    if (::unlink(path.c_str()) != 0) return Fail(of, DosError(errno));
    return 1;
  }
  if (style & OF_EXIST) {
    // errno is still the one stat left; no call may come between that would change it.
    if (!exists) return Fail(of, MissingError(path, errno));
    if (S_ISDIR(st.st_mode)) return Fail(of, DOSERR_ACCESS_DENIED);
    return 1;
  }

  int flags = OpenFlags(style);
  if (style & OF_CREATE) {
    // Truncating needs write access, so everything but plain OF_WRITE opens for both reading and
    // writing.
    flags = (flags & ~O_ACCMODE) | ((style & 3) == OF_WRITE ? O_WRONLY : O_RDWR) | O_CREAT | O_TRUNC;
  }
  int err = 0;
  HFILE h = OpenNative(path, flags, 0666, err);
  if (h == HFILE_ERROR) return Fail(of, MissingError(path, err));
  if (style & OF_CREATE) {
    WORD date, time;
    DosDateTime(::time(nullptr), date, time);
    tarn::put16(of->reserved, date);
    tarn::put16(of->reserved + 2, time);
  }
  return h;
}

HFILE _lopen(LPCSTR name, int mode) {
  std::string path;
  if (!name || !*name || !tarn::ResolvePath(name, path)) return HFILE_ERROR;
  int err = 0;
  return OpenNative(path, OpenFlags(static_cast<UINT>(mode)), 0, err);
}

HFILE _lcreat(LPCSTR name, int attr) {
  std::string path;
  if (!name || !*name || !tarn::ResolvePath(name, path)) return HFILE_ERROR;
  int err = 0;
  return OpenNative(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, (attr & 1) ? 0444 : 0666, err);
}

// The lock stays held throughout, so no other thread can close the handle while f is in use.
UINT _lread(HFILE h, void* buf, UINT count) {
  std::lock_guard<std::mutex> lock(F().mu);
  OpenedFile* f = h > 0 ? F().table.get(static_cast<uint16_t>(h)) : nullptr;
  if (!f || (!buf && count)) return static_cast<UINT>(HFILE_ERROR);
  if (f->fd < 0) {
    // _llseek may leave pos past the end, which reads as 0 bytes.
    size_t n = f->pos < f->size ? f->size - f->pos : 0;
    if (n > count) n = count;
    std::memcpy(buf, f->data + f->pos, n);
    f->pos += n;
    return static_cast<UINT>(n);
  }
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buf) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read win over the error; only a failure at the very start answers HFILE_ERROR.
    if (n < 0) return done ? static_cast<UINT>(done) : static_cast<UINT>(HFILE_ERROR);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<UINT>(done);
}

UINT _lwrite(HFILE h, const void* buf, UINT count) {
  std::lock_guard<std::mutex> lock(F().mu);
  OpenedFile* f = h > 0 ? F().table.get(static_cast<uint16_t>(h)) : nullptr;
  if (!f || f->fd < 0 || (!buf && count)) return static_cast<UINT>(HFILE_ERROR);
  if (count == 0) {
    off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return static_cast<UINT>(HFILE_ERROR);
    return 0;
  }
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buf) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done ? static_cast<UINT>(done) : static_cast<UINT>(HFILE_ERROR);
    done += static_cast<size_t>(n);
  }
  return static_cast<UINT>(done);
}

LONG _llseek(HFILE h, LONG offset, int origin) {
  std::lock_guard<std::mutex> lock(F().mu);
  OpenedFile* f = h > 0 ? F().table.get(static_cast<uint16_t>(h)) : nullptr;
  if (!f || origin < 0 || origin > 2) return HFILE_ERROR;
  if (f->fd < 0) {
    int64_t base = origin == FILE_BEGIN ? 0 : origin == FILE_CURRENT ? static_cast<int64_t>(f->pos)
                                                                      : static_cast<int64_t>(f->size);
    // In a memory file of 100 bytes, FILE_END with offset -10 gives 90. Positions past the end are
    // allowed, up to the largest LONG.
    int64_t to = base + offset;
    if (to < 0 || to > 0x7FFFFFFF) return HFILE_ERROR;
    f->pos = static_cast<size_t>(to);
    return static_cast<LONG>(to);
  }
  int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  off_t to = ::lseek(f->fd, offset, whence);
  if (to < 0 || to > 0x7FFFFFFF) return HFILE_ERROR;
  return static_cast<LONG>(to);
}

HFILE _lclose(HFILE h) {
  std::lock_guard<std::mutex> lock(F().mu);
  if (h <= 0 || !F().table.remove(static_cast<uint16_t>(h))) return HFILE_ERROR;
  return 0;
}

int GetTempFileName(BYTE /*drive*/, LPCSTR prefix, UINT unique, LPSTR out) {
  std::string dir = tarn::TempDirectory();
  if (!tarn::MakeDirectories(dir) || !out) return 0;
  char pre[4] = {0};
  if (prefix) std::strncpy(pre, prefix, 3);
  auto name_for = [&](UINT n) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "/~%s%04X.TMP", pre, static_cast<unsigned>(n));
    return dir + tail;
  };
  constexpr size_t kOutSize = 144;
  if (name_for(0).size() >= kOutSize) return 0;
  UINT n = unique;
  if (unique == 0) {
    // Start somewhere that differs between processes and calls; try every
    // 16-bit value once until a name is free.
    UINT start = static_cast<UINT>((::getpid() * 2654435761u) ^ static_cast<unsigned>(::time(nullptr)) ^
                                   static_cast<unsigned>(::clock()));
    for (unsigned i = 0; i < 0x10000; ++i) {
      UINT cand = static_cast<UINT>(start + i);
      // 0 is skipped because it is the failure answer. The cast wraps at 16 bits, so start 0xFFFE
      // reaches 1 at i = 3.
      if (cand == 0) continue;
      std::string path = name_for(cand);
      // O_EXCL makes finding a free name and claiming it one step, so two processes cannot get the
      // same one.
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ::close(fd);
        n = cand;
        break;
      }
      if (errno != EEXIST) return 0;
    }
    if (n == 0) return 0;
  }
  std::string path = name_for(n);
  std::memcpy(out, path.c_str(), path.size() + 1);
  return n;
}
