// Where database names lead. The client's settings file, dbclient.ini in the
// platform's Windows directory, names databases one line each:
//   [Databases]
//   SAMPLE=sqlite:sample.db
//   SALES=postgres:host=127.0.0.1 port=5432 dbname=sales
// A relative SQLite path is taken from the data folder. A name that the file
// does not hold is a SQLite file of that name (or that name plus ".db") in
// the data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

struct DatabaseTarget {
  enum Kind { Sqlite, Postgres } kind = Sqlite;
  std::string name;      // as the settings file or the caller spells it
  std::string location;  // file path, or libpq connection options
  std::string refusal;   // with kErrSystemRefused: what the system said
};

// A line of the settings file's [Databases] section.
struct SettingsEntry {
  std::string name;
  std::string value;
};
// The entries of a settings file's text; lines with invalid names are
// skipped.
std::vector<SettingsEntry> parse_settings(std::string_view text);
// An entry as a target; false when its value names no known engine.
bool entry_target(const SettingsEntry& e, DatabaseTarget& out);

// $TARN_WINDIR, else $XDG_CONFIG_HOME/tarnwick, else ~/.config/tarnwick.
std::string windows_directory();
// $TARN_DATADIR, else $XDG_DATA_HOME/tarnwick, else ~/.local/share/tarnwick.
std::string data_folder();
std::string settings_file_path();

// Letters, digits and _ $ # -, 1 to 39 characters: a name that can also be a
// file name in the data folder, never a path.
bool valid_database_name(std::string_view name);

// kOk, kErrDbNotFound, kErrBadSettingsEntry, or kErrSystemRefused when the
// settings file or the data folder exists but cannot be read (out.refusal
// says why).
WORD resolve_database(std::string_view name, DatabaseTarget& out);

// The names of the settings file, then the database files of the data
// folder that the file does not name.
std::vector<std::string> list_databases();
// The settings file's PostgreSQL databases whose options name host=server.
std::vector<std::string> list_databases_on(std::string_view server);

}  // namespace tarn::dbclient
