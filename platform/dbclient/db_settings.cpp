/*
 * Finds out where a database name leads, from the [Databases] section of a settings file and from
 * the files in a data folder. resolve_database asks the settings first and the folder second, and
 * keeps "not found" apart from "could not be read". The listing functions use the same sources but
 * have no way to report a failed read, so they return what they could get. Names are compared
 * without regard to case throughout.
 */
#include "platform/dbclient/db_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbclient/codes.h"

namespace tarn::dbclient {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to callers, so both lead to the defaults.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string home_based(const char* xdg, const char* fallback) {
  std::string base = env(xdg);
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/" + fallback;
  }
  return base + "/tarnwick";
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A settings file that is not there holds no entries; one that is there
// but cannot be read is an error, never taken for an empty file.
std::vector<SettingsEntry> read_entries(std::string* refusal = nullptr) {
  std::string path = settings_file_path();
  std::ifstream in(path);
  if (!in) {
    // Saved at once, because the calls below may change errno.
    int e = errno;
    std::error_code ec;
    // With no file handles left, the failed open says nothing about the file, so that is a refusal
    // in itself. Otherwise only a file that exists counts as refused.
    if (refusal && (e == EMFILE || e == ENFILE || fs::exists(path, ec)))
      *refusal = path + ": " + std::strerror(e ? e : EACCES);
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse_settings(ss.str());
}

// The data folder's file for a name, matched without regard to case. A
// folder that is not there holds none; one that cannot be read sets refusal.
std::string find_data_file(std::string_view name, std::string& refusal) {
  std::error_code ec;
  fs::path dir(data_folder());
  std::string exact, with_db;
  // On an error the iterator equals the end, so the loop below does not run and the result is
  // empty.
  fs::directory_iterator it(dir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    refusal = dir.string() + ": " + ec.message();
  for (const auto& de : it) {
    if (!de.is_regular_file(ec)) continue;
    std::string f = de.path().filename().string();
    if (iequals(f, name)) exact = de.path().string();
    // For the name "sales", "Sales.DB" fits: 5 + 3 characters, with the ending and the front each
    // matched without case.
    if (f.size() == name.size() + 3 && iequals(f.substr(name.size()), ".db") &&
        iequals(std::string_view(f).substr(0, name.size()), name))
      with_db = de.path().string();
  }
  // A file named exactly as asked wins over one with .db added, whatever order the folder lists
  // them in.
  return !exact.empty() ? exact : with_db;
}

}  // namespace

std::vector<SettingsEntry> parse_settings(std::string_view text) {
  std::vector<SettingsEntry> out;
  bool in_section = false;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    // Trimming also takes off the carriage return of a Windows line end.
    std::string_view l = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l.front() == '[') {
      // Any other header, or one without its closing bracket, ends the section. "[ databases ]" is
      // accepted.
      in_section = l.size() >= 2 && l.back() == ']' && iequals(trim(l.substr(1, l.size() - 2)), "Databases");
      continue;
    }
    if (!in_section) continue;
    // Splits at the first equals sign only, so "crm=postgres:host=db1 port=5433" keeps the later
    // ones in its value.
    size_t eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = trim(l.substr(0, eq));
    // An entry with an invalid name is passed over without an error, and lookups treat it as
    // absent.
    if (!valid_database_name(name)) continue;
    out.push_back({std::string(name), std::string(trim(l.substr(eq + 1)))});
  }
  return out;
}

// False when the value has neither prefix or names no SQLite path; out may be partly filled by
// then. The options of a Postgres entry are not checked here.
bool entry_target(const SettingsEntry& e, DatabaseTarget& out) {
  out.name = e.name;
  std::string_view v = e.value;
  auto starts = [&](std::string_view p) {
    return v.size() >= p.size() && iequals(v.substr(0, p.size()), p);
  };
  if (starts("sqlite:")) {
    out.kind = DatabaseTarget::Sqlite;
    std::string path(trim(v.substr(7)));
    if (path.empty()) return false;
    // A relative path starts at the data folder, not at the working directory:
    // "sqlite:crm/main.db" means crm/main.db inside it.
    if (path[0] != '/') path = data_folder() + "/" + path;
    out.location = path;
    return true;
  }
  if (starts("postgres:")) {
    out.kind = DatabaseTarget::Postgres;
    out.location = std::string(trim(v.substr(9)));
    return true;
  }
  return false;
}

std::string windows_directory() {
  std::string w = env("TARN_WINDIR");
  return w.empty() ? home_based("XDG_CONFIG_HOME", ".config") : w;
}

std::string data_folder() {
  std::string d = env("TARN_DATADIR");
  return d.empty() ? home_based("XDG_DATA_HOME", ".local/share") : d;
}

std::string settings_file_path() { return windows_directory() + "/dbclient.ini"; }

bool valid_database_name(std::string_view name) {
  if (name.empty() || name.size() > 39) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '$' && c != '#' && c != '-') return false;
  }
  return true;
}

WORD resolve_database(std::string_view name, DatabaseTarget& out) {
  out = {};
  if (!valid_database_name(name)) return kErrDbNotFound;
  for (const SettingsEntry& e : read_entries(&out.refusal)) {
    if (!iequals(e.name, name)) continue;
    // The first entry of that name decides. If its value is unusable, the call fails and does not
    // fall back to a file of the same name.
    return entry_target(e, out) ? kOk : kErrBadSettingsEntry;
  }
  // Must come before the folder search: with the settings unread, a file found there might not be
  // the database the settings name.
  if (!out.refusal.empty()) return kErrSystemRefused;
  std::string file = find_data_file(name, out.refusal);
  if (!out.refusal.empty()) return kErrSystemRefused;
  if (file.empty()) return kErrDbNotFound;
  out.kind = DatabaseTarget::Sqlite;
  out.name = std::string(name);
  out.location = file;
  return kOk;
}

std::vector<std::string> list_databases() {
  std::vector<std::string> names;
  auto known = [&](std::string_view n) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& s) { return iequals(s, n); });
  };
  for (const SettingsEntry& e : read_entries())
    if (!known(e.name)) names.push_back(e.name);
  std::error_code ec;
  // Collected apart so that only the files are sorted; the settings entries stay in front in their
  // own order.
  std::vector<std::string> files;
  for (const auto& de : fs::directory_iterator(fs::path(data_folder()), ec)) {
    if (!de.is_regular_file(ec)) continue;
    std::string f = de.path().filename().string();
    if (f.size() > 3 && iequals(f.substr(f.size() - 3), ".db")) f.resize(f.size() - 3);
    else continue;
    // A file whose name the settings already list is left out, as resolve_database would take the
    // entry.
    if (valid_database_name(f) && !known(f)) files.push_back(f);
  }
  std::sort(files.begin(), files.end());
  names.insert(names.end(), files.begin(), files.end());
  return names;
}

std::vector<std::string> list_databases_on(std::string_view server) {
  std::vector<std::string> names;
  for (const SettingsEntry& e : read_entries()) {
    DatabaseTarget t;
    if (!entry_target(e, t) || t.kind != DatabaseTarget::Postgres) continue;
    // Options are key=value words; a host word names the server.
    std::string_view o = t.location;
    size_t p = 0;
    while (p < o.size()) {
      while (p < o.size() && o[p] == ' ') ++p;
      size_t q = o.find(' ', p);
      std::string_view word = o.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p);
      // The whole value has to match: for server "db1", "host=DB1" fits but "host=db10" does not.
      // A bare "host=" is passed over.
      if (word.size() > 5 && iequals(word.substr(0, 5), "host=") && iequals(word.substr(5), server)) {
        names.push_back(e.name);
        // One matching word is enough, so an entry is added at most once.
        break;
      }
      if (q == std::string_view::npos) break;
      p = q + 1;
    }
  }
  return names;
}

}  // namespace tarn::dbclient
