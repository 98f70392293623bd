/*
 * Reads and edits INI-style text files by working on a list of their lines, so comments, blank
 * lines and order survive an edit. A read resolves the path, loads the file, finds the section
 * header and then the key inside that section, and copies the result into the caller's buffer. A
 * write makes the same search, changes the line list and replaces the file through a temporary
 * one. A single mutex is held for the whole of each load, search and save, so edits within the
 * process cannot interleave. The calls without a file name pass on to those with one.
 */
#include "platform/kernel/profile.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/windows_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards g_before_rename as well as the files. It is not recursive, so code that holds it must not
// call a function here that takes it.
std::mutex g_mu;
std::function<bool(const std::string&)> g_before_rename;

// Lines are held without their ends; crlf says which end Save puts back on each of them.
struct IniFile {
  std::vector<std::string> lines;
  bool crlf = false;
};

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Read with the system's calls: a stream's set-up costs more than the few
// hundred bytes of a profile, which is read again for every key.
bool Load(const std::string& path, IniFile& ini) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string all;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    all.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  size_t pos = 0;
  bool first = true;
  // Text that ends in a line feed adds no empty last line: "a\nb" and "a\nb\n" both load as two
  // lines, and Save ends both with a line end.
  while (pos < all.size()) {
    size_t nl = all.find('\n', pos);
    std::string line = all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      // The first line alone decides for the file, so one with mixed line ends comes out uniform
      // after a save.
      if (first) ini.crlf = true;
    }
    first = false;
    ini.lines.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return true;
}

// "[name]" -> name; false for any other line.
bool SectionName(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  // The name stops at the first bracket and the rest of the line is ignored: "[ Fonts ] x" gives
  // "Fonts".
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// "key=value" -> key and value; false for comments and other lines.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  // The first equals sign splits the line, so a value may hold more of them: "a = b=c" gives key
  // "a" and value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

// The line index of the first section of that name, or -1.
long FindSection(const IniFile& ini, const char* section) {
  std::string name;
  for (size_t i = 0; i < ini.lines.size(); ++i)
    if (SectionName(ini.lines[i], name) && tarn::AnsiEqualNoCase(name.c_str(), section)) return static_cast<long>(i);
  return -1;
}

// One past the section's last line: the next section header or the end.
size_t SectionEnd(const IniFile& ini, long header) {
  std::string name;
  size_t i = static_cast<size_t>(header) + 1;
  while (i < ini.lines.size() && !SectionName(ini.lines[i], name)) ++i;
  return i;
}

// Answers the line index of the first match, or -1, so of duplicate keys the first one is read,
// replaced or deleted. The header must be a real index; callers test it for -1 beforehand.
long FindKey(const IniFile& ini, long header, const char* key, std::string* value) {
  std::string k, v;
  size_t end = SectionEnd(ini, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
    if (KeyLine(ini.lines[i], k, v) && tarn::AnsiEqualNoCase(k.c_str(), key)) {
      if (value) *value = v;
      return static_cast<long>(i);
    }
  return -1;
}

// Cuts the value to fit and answers the length without the closing zero: "hello" with size 4
// stores "hel" and returns 3.
int CopyValue(const std::string& v, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  size_t n = v.size() < static_cast<size_t>(size - 1) ? v.size() : static_cast<size_t>(size - 1);
  std::memcpy(buf, v.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

// Stores the names one after another, each with its own zero, and one more zero to end the list.
// The answer leaves out that last zero: "a" and "bc" in a buffer of 10 take six bytes and return
// 5.
int CopyList(const std::vector<std::string>& names, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  if (size == 1) {
    buf[0] = 0;
    return 0;
  }
  size_t pos = 0, cap = static_cast<size_t>(size);
  for (const std::string& n : names) {
    if (pos + n.size() + 2 > cap) {
      // Cut: as much as fits, then the two zeros.
      size_t room = cap - 2 - pos;
      std::memcpy(buf + pos, n.data(), room);
      buf[cap - 2] = 0;
      buf[cap - 1] = 0;
      return size - 2;
    }
    std::memcpy(buf + pos, n.data(), n.size());
    pos += n.size();
    buf[pos++] = 0;
  }
  buf[pos] = 0;
  if (pos == 0) buf[1] = 0;  // an empty list is two zeros too
  return static_cast<int>(pos);
}

// Takes off one pair of matching quotes, which lets a value keep blanks at its ends past Trim. A
// lone quote is too short to be a pair and stays.
std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n"); }

// Callers hold g_mu. The target is not touched until the rename, so a failure before that leaves
// the old file whole.
bool Save(const std::string& path, const IniFile& ini) {
  // Follow a symbolic link so that the link itself stays.
  std::string target = path;
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real)) target = real;
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (!tarn::MakeDirectories(dir)) return false;

  std::string text;
  const char* eol = ini.crlf ? "\r\n" : "\n";
  for (const std::string& l : ini.lines) text += l + eol;

  // The temporary file stands in the target's own directory because rename cannot cross file
  // systems.
  std::string tmp = dir + "/." + base + ".XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in zero.
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back(0);
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  tmp = name.data();
  struct stat st;
  mode_t mode;
  // mkostemp creates the file for its owner only, so the mode is set by hand: the old file's when
  // there is one, else what a plain create would give.
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, hence the second call to put it back. A mask of 022
    // gives a new file 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even after an earlier
  // failure.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The hook runs with g_mu held, so it must not call the profile functions. A false answer ends
  // the save with the target as it was.
  if (g_before_rename && !g_before_rename(tmp)) return false;
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the directory makes the rename itself durable. The new file is already in place by
  // now, so a failure here does not fail the save.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

namespace tarn {

void SetProfileBeforeRenameHook(std::function<bool(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_before_rename = std::move(hook);
}

std::string ProfilePath(const char* file) {
  std::string name = file && *file ? file : "WIN.INI";
  std::string out;
  // Only a bare name goes to the Windows directory; a slash, backslash or colon marks a path that
  // is resolved as given.
  if (name.find_first_of("/\\:") == std::string::npos) name = WindowsDirectory() + "/" + name;
  if (!ResolvePath(name.c_str(), out)) return "";
  return out;
}

}  // namespace tarn

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size, LPCSTR file) {
  std::lock_guard<std::mutex> lock(g_mu);
  IniFile ini;
  std::string path = tarn::ProfilePath(file);
  // A file that cannot be opened is no error: lists come out empty and a key lookup falls back to
  // the default.
  bool loaded = !path.empty() && Load(path, ini);
  if (!section) {
    std::vector<std::string> names;
    std::string n;
    for (const std::string& l : ini.lines)
      if (SectionName(l, n)) names.push_back(n);
    return CopyList(names, buf, size);
  }
  long header = loaded ? FindSection(ini, section) : -1;
  if (!key) {
    std::vector<std::string> names;
    std::string k, v;
    if (header >= 0) {
      size_t end = SectionEnd(ini, header);
      for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
        if (KeyLine(ini.lines[i], k, v)) names.push_back(k);
    }
    return CopyList(names, buf, size);
  }
  std::string value;
  if (header >= 0 && FindKey(ini, header, key, &value) >= 0) return CopyValue(Unquote(value), buf, size);
  // The default loses its trailing blanks but, unlike a stored value, keeps its quotes.
  std::string d = def ? def : "";
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.pop_back();
  return CopyValue(d, buf, size);
}

// Takes no lock itself, since GetPrivateProfileString does. A key that is present but has no
// leading digits gives 0, not the default; "12abc" gives 12.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
  if (!section || !key) return static_cast<UINT>(def);
  const char* kMissing = "\x01";
  char buf[64];
  GetPrivateProfileString(section, key, kMissing, buf, sizeof buf, file);
  if (std::strcmp(buf, kMissing) == 0) return static_cast<UINT>(def);
  const char* p = buf;
  bool neg = *p == '-';
  if (neg) ++p;
  long v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Cutting to 20 bits keeps v from overflowing on long digit strings and leaves the low 16 bits
    // exact, as later digits only multiply and add.
    if (v > 0xFFFFF) v &= 0xFFFFF;  // only the low 16 bits matter
  }
  return static_cast<UINT>(neg ? -v : v);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return TRUE;  // nothing is cached: nothing to flush
  // Refuses names and values that would not read back as written: a line break would start a new
  // line, a bracket would end the section name early, and a key with an equals sign would be split
  // there.
  if (!*section || HasLineBreak(section) || std::strchr(section, ']') || HasLineBreak(key) ||
      HasLineBreak(value) || (key && (!*key || std::strchr(key, '=') || *key == ';' || *key == '[')))
    return FALSE;
  std::lock_guard<std::mutex> lock(g_mu);
  std::string path = tarn::ProfilePath(file);
  if (path.empty()) return FALSE;
  IniFile ini;
  bool loaded = Load(path, ini);
  long header = loaded ? FindSection(ini, section) : -1;

  if (!key) {  // delete the section: its header up to its last key line
    if (header < 0) return TRUE;
    size_t end = SectionEnd(ini, header);
    size_t last = static_cast<size_t>(header);
    std::string k, v;
    for (size_t i = last + 1; i < end; ++i)
      if (KeyLine(ini.lines[i], k, v)) last = i;
    // Comments between the keys go too, while those after the last key stay. For "[A]", "x=1", ";
    // note", "[B]" the first two lines are erased.
    ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + static_cast<long>(last) + 1);
    return Save(path, ini);
  }
  long at = header >= 0 ? FindKey(ini, header, key, nullptr) : -1;
  if (!value) {  // delete the key
    if (at < 0) return TRUE;
    ini.lines.erase(ini.lines.begin() + at);
    return Save(path, ini);
  }
  if (at >= 0) {
    std::string k, v;
    KeyLine(ini.lines[at], k, v);
    // The key keeps the spelling it has in the file, whatever case the caller used; blanks around
    // it and the equals sign are dropped.
    ini.lines[at] = k + "=" + value;
  } else if (header >= 0) {
    // After the section's last key line, so trailing blank lines and
    // comments stay between it and the next section.
    size_t end = SectionEnd(ini, header);
    // Starting at the header puts the first key of an empty section directly below it.
    size_t last = static_cast<size_t>(header);
    std::string k, v;
    for (size_t i = last + 1; i < end; ++i)
      if (KeyLine(ini.lines[i], k, v)) last = i;
    ini.lines.insert(ini.lines.begin() + static_cast<long>(last) + 1, std::string(key) + "=" + value);
  } else {
    // A blank line sets the new section apart, unless the file is empty or already ends with one.
    if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.push_back("");
    ini.lines.push_back(std::string("[") + section + "]");
    ini.lines.push_back(std::string(key) + "=" + value);
  }
  return Save(path, ini);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size) {
  return GetPrivateProfileString(section, key, def, buf, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
  return GetPrivateProfileInt(section, key, def, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, "WIN.INI");
}
