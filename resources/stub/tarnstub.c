/* The loader of a stand-alone application: this program's own file carries
 * the application image behind it. It finds the image and starts the
 * run-time edition on it as
 *   TARNRUN41 -@<offset> <own path> <own arguments...>
 * from an argument vector (never a shell), waits and answers its exit code.
 *
 * The image begins with the file header magic "MKDR" on a 512-byte boundary
 * behind the program proper (the executable writer pads the loader and any
 * icon area behind it to 512). The program proper ends where its ELF
 * headers say, so the loader's own bytes are never mistaken for an image. */
#define _GNU_SOURCE
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TARN_PROGRAM_DIR
#define TARN_PROGRAM_DIR ""
#endif

extern char** environ;

enum {
  kAlign = 512,
  /* The icon area behind the program is at most the writer's work buffer. */
  kSearchWindow = 35840 + kAlign,
  kExitNoImage = 2,
  kExitNoRuntime = 127
};

static const char kRuntimeName[] = "TARNRUN41";

static int ReadAt(int fd, off_t at, void* buf, size_t n) {
  return pread(fd, buf, n, at) == (ssize_t)n;
}

/* End of the ELF program proper: the furthest of its section header table
 * and its segments' file contents. 0 when the headers cannot be read. */
static off_t ProgramEnd(int fd) {
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(fd, 0, ident, sizeof ident) || memcmp(ident, ELFMAG, SELFMAG) != 0) return 0;
  off_t end = 0;
  if (ident[EI_CLASS] == ELFCLASS64) {
    Elf64_Ehdr eh;
    if (!ReadAt(fd, 0, &eh, sizeof eh)) return 0;
    end = (off_t)(eh.e_shoff + (Elf64_Off)eh.e_shnum * eh.e_shentsize);
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
      Elf64_Phdr ph;
      if (!ReadAt(fd, (off_t)(eh.e_phoff + (Elf64_Off)i * eh.e_phentsize), &ph, sizeof ph)) return 0;
      if ((off_t)(ph.p_offset + ph.p_filesz) > end) end = (off_t)(ph.p_offset + ph.p_filesz);
    }
  } else if (ident[EI_CLASS] == ELFCLASS32) {
    Elf32_Ehdr eh;
    if (!ReadAt(fd, 0, &eh, sizeof eh)) return 0;
    end = (off_t)(eh.e_shoff + (Elf32_Off)eh.e_shnum * eh.e_shentsize);
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
      Elf32_Phdr ph;
      if (!ReadAt(fd, (off_t)(eh.e_phoff + (Elf32_Off)i * eh.e_phentsize), &ph, sizeof ph)) return 0;
      if ((off_t)(ph.p_offset + ph.p_filesz) > end) end = (off_t)(ph.p_offset + ph.p_filesz);
    }
  }
  return end;
}

/* The file position of the image's header, or -1. */
static long FindImage(const char* self) {
  int fd = open(self, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long found = -1;
  off_t end = ProgramEnd(fd);
  if (end > 0) {
    off_t first = (end + kAlign - 1) / kAlign * kAlign;
    for (off_t at = first; at < first + kSearchWindow && found < 0; at += kAlign) {
      unsigned char h[6];
      if (!ReadAt(fd, at, h, sizeof h)) break;
      /* The magic, then the version word 422. */
      if (h[0] == 'M' && h[1] == 'K' && h[2] == 'D' && h[3] == 'R' && h[4] == (422 & 0xFF) && h[5] == (422 >> 8))
        found = (long)at;
    }
  }
  close(fd);
  return found;
}

static int IsProgram(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

/* dir/TARNRUN41 into out when that is an executable file. */
static int TryDir(const char* dir, size_t len, char* out) {
  if (len == 0 || len + 1 + sizeof kRuntimeName > PATH_MAX) return 0;
  memcpy(out, dir, len);
  out[len] = '/';
  memcpy(out + len + 1, kRuntimeName, sizeof kRuntimeName);
  return IsProgram(out);
}

/* The run-time edition beside this file, beside the environment's program,
 * then in $PATH (empty entries, which would mean the current folder, are
 * skipped). */
static int FindRuntime(const char* self, char* out) {
  const char* slash = strrchr(self, '/');
  if (slash && TryDir(self, (size_t)(slash - self), out)) return 1;
  if (TryDir(TARN_PROGRAM_DIR, strlen(TARN_PROGRAM_DIR), out)) return 1;
  const char* path = getenv("PATH");
  while (path && *path) {
    const char* colon = strchr(path, ':');
    size_t len = colon ? (size_t)(colon - path) : strlen(path);
    if (path[0] == '/' && TryDir(path, len, out)) return 1;
    path = colon ? colon + 1 : NULL;
  }
  return 0;
}

int main(int argc, char** argv) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    fprintf(stderr, "This file can't be run\n");
    return kExitNoImage;
  }
  self[n] = '\0';

  /* The caption: the base name up to its first '.'. */
  char caption[NAME_MAX + 1];
  const char* base = strrchr(self, '/');
  base = base ? base + 1 : self;
  size_t clen = strcspn(base, ".");
  if (clen > NAME_MAX) clen = NAME_MAX;
  memcpy(caption, base, clen);
  caption[clen] = '\0';

  long offset = FindImage(self);
  if (offset < 0) {
    fprintf(stderr, "%s: This file can't be run\n", caption);
    return kExitNoImage;
  }

  char runtime[PATH_MAX];
  if (!FindRuntime(self, runtime)) {
    fprintf(stderr, "%s: Unable to execute %s: not found beside %s, beside the environment or in PATH\n", caption,
            kRuntimeName, self);
    return kExitNoRuntime;
  }

  char switchArg[32];
  snprintf(switchArg, sizeof switchArg, "-@%ld", offset);
  char** args = calloc((size_t)argc + 3, sizeof *args);
  if (!args) {
    fprintf(stderr, "%s: Unable to execute %s: out of memory\n", caption, kRuntimeName);
    return kExitNoRuntime;
  }
  args[0] = runtime;
  args[1] = switchArg;
  args[2] = self;
  for (int i = 1; i < argc; ++i) args[i + 2] = argv[i];

  pid_t pid;
  int err = posix_spawn(&pid, runtime, NULL, NULL, args, environ);
  free(args);
  if (err != 0) {
    fprintf(stderr, "%s: Unable to execute %s: %s\n", caption, runtime, strerror(err));
    return kExitNoRuntime;
  }
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      fprintf(stderr, "%s: Unable to execute %s: %s\n", caption, runtime, strerror(errno));
      return kExitNoRuntime;
    }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kExitNoRuntime;
}
