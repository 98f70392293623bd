/*
 * Turns a declared library name into the path of a regular file, and reads the function names out
 * of such a file without loading it. The search tests all spellings of the name in one folder
 * before it moves to the next. The reader takes the whole file into memory and follows ELF offsets
 * from header to sections to symbols, checking section ranges against the file size on the way.
 * The two lookups work on the vector the reader filled, so an ordinal has meaning only together
 * with that table.
 */
#include "compiler/library_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kNoMemory = 3304, kUnknownFormat = 3305;
constexpr DWORD kMaxSymbolTableBytes = 64u << 20;
const char* const kSystemFolders[] = {"/lib", "/usr/lib", "/usr/local/lib", "/lib64", "/usr/lib64",
                                      "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"};

// stat follows symbolic links, so a link to a library counts as a file while a folder of the same
// name does not.
bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Spellings in the order they are tried: "User.DLL" gives "User.DLL", "user.dll", "user.so" and
// "libuser.so". The length test keeps a bare ".dll" from yielding an empty base name.
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> names{name, Lower(name)};
  std::string low = Lower(name);
  if (low.size() > 4 && low.compare(low.size() - 4, 4, ".dll") == 0) {
    std::string base = low.substr(0, low.size() - 4);
    names.push_back(base + ".so");
    names.push_back("lib" + base + ".so");
  }
  return names;
}

uint64_t Get64(const BYTE* p) { return tarn::get32(p) | (static_cast<uint64_t>(tarn::get32(p + 4)) << 32); }

}  // namespace

std::string CmpLibraryPath(const std::string& name, const std::string& applicationFolder) {
  if (name.empty()) return {};
  // A name with a slash is tried once, exactly as spelled; neither the lower-case and ".so" forms
  // nor the folder list apply to it.
  if (name.find('/') != std::string::npos) {
    std::string path = name[0] == '/' || applicationFolder.empty() ? name : applicationFolder + "/" + name;
    return IsFile(path) ? path : std::string();
  }
  std::vector<std::string> folders;
  if (!applicationFolder.empty()) folders.push_back(applicationFolder);
  if (const char* env = std::getenv("LD_LIBRARY_PATH")) {
    std::string list = env;
    // Empty items are skipped, so "a::b" adds just a and b. Stepping to end + 1 after the last
    // item takes the index past the size, which ends the loop.
    for (size_t at = 0; at <= list.size();) {
      size_t end = list.find(':', at);
      if (end == std::string::npos) end = list.size();
      if (end > at) folders.push_back(list.substr(at, end - at));
      at = end + 1;
    }
  }
  for (const char* f : kSystemFolders) folders.push_back(f);
  for (const std::string& folder : folders)
    for (const std::string& n : Candidates(name))
      if (IsFile(folder + "/" + n)) return folder + "/" + n;
  return {};
}

// Every failure leaves *out empty: it is cleared first, names are added only after the checks, and
// running out of memory midway clears it again.
UINT CmpReadExportNames(const std::string& path, std::vector<ExportName>* out) {
  out->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kUnknownFormat;
  std::vector<BYTE> file;
  UINT result = 0;
  try {
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An ELF64 header is 64 bytes, so this lower limit keeps the fixed header offsets read below
    // inside the buffer. The upper limit is 256 MiB.
    if (size < 64 || static_cast<unsigned long>(size) > kMaxSymbolTableBytes * 4ul) {
      std::fclose(f);
      return kUnknownFormat;
    }
    file.resize(static_cast<size_t>(size));
    if (std::fread(file.data(), 1, file.size(), f) != file.size()) result = kUnknownFormat;
  } catch (const std::bad_alloc&) {
    result = kNoMemory;
  }
  std::fclose(f);
  if (result) return result;
  const BYTE* b = file.data();
  size_t n = file.size();
  // A little-endian 64-bit ELF shared object.
  if (std::memcmp(b, "\x7f" "ELF", 4) != 0 || b[4] != 2 || b[5] != 1 || tarn::get16(b + 16) != 3)
    return kUnknownFormat;
  uint64_t shoff = Get64(b + 0x28);
  WORD shentsize = tarn::get16(b + 0x3A), shnum = tarn::get16(b + 0x3C);
  // The offset is compared with n first so that n - shoff cannot wrap below zero. The section and
  // string ranges below are tested in the same order.
  if (shentsize < 64 || shoff > n || static_cast<uint64_t>(shnum) * shentsize > n - shoff) return kUnknownFormat;
  auto section = [&](WORD i) { return b + shoff + static_cast<size_t>(i) * shentsize; };
  for (WORD i = 0; i < shnum; ++i) {
    const BYTE* s = section(i);
    if (tarn::get32(s + 4) != 11) continue;  // the dynamic symbol table
    uint64_t off = Get64(s + 0x18), size = Get64(s + 0x20), entsize = Get64(s + 0x38);
    DWORD link = tarn::get32(s + 0x28);
    if (entsize < 24 || off > n || size > n - off || link >= shnum) return kUnknownFormat;
    const BYTE* strs = section(static_cast<WORD>(link));
    uint64_t soff = Get64(strs + 0x18), ssize = Get64(strs + 0x20);
    if (soff > n || ssize > n - soff) return kUnknownFormat;
    // Only accepted symbols take a number: if the first two entries are skipped, the third gets
    // ordinal 1.
    WORD ordinal = 0;
    try {
      for (uint64_t at = off; at + entsize <= off + size; at += entsize) {
        const BYTE* sym = b + at;
        DWORD name = tarn::get32(sym);
        BYTE info = sym[4];
        WORD shndx = tarn::get16(sym + 6);
        BYTE bind = info >> 4, type = info & 0xF;
        // Drops undefined symbols, those neither global nor weak, and non-functions. An info byte
        // of 0x12 passes: bind 1 (global), type 2 (function).
        if (shndx == 0 || (bind != 1 && bind != 2) || type != 2 || name >= ssize) continue;
        const char* text = reinterpret_cast<const char*>(b + soff + name);
        size_t len = strnlen(text, static_cast<size_t>(ssize - name));
        // A length reaching the end of the string table means no terminator was found, so the name
        // is dropped.
        if (len == 0 || len == ssize - name) continue;
        // Another increment would wrap the WORD to 0, the value that means "none"; the 65535 names
        // already read are kept.
        if (ordinal == 0xFFFF) break;
        out->push_back({std::string(text, len), ++ordinal});
      }
    } catch (const std::bad_alloc&) {
      out->clear();
      return kNoMemory;
    }
    return 0;
  }
  return kUnknownFormat;
}

// The first match wins, so of two exports differing only in case the later one can be reached by
// its ordinal alone.
WORD CmpFindExportOrdinal(const std::vector<ExportName>& table, const char* name) {
  for (const ExportName& e : table)
    if (lstrcmpi(e.name.c_str(), name) == 0) return e.ordinal;
  return 0;
}

std::string CmpExportNameOfOrdinal(const std::vector<ExportName>& table, WORD ordinal) {
  for (const ExportName& e : table)
    if (e.ordinal == ordinal) return e.name;
  return {};
}
