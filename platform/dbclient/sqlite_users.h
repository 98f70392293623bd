// Logins of embedded databases. A SQLite database that holds the table
// tarn_users checks the connect text's user and password against it; the
// table keeps a salted PBKDF2-SHA256 hash of each password, never the
// password. A database without the table is open to whoever may read the
// file, whatever user name is given.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

struct sqlite3;

namespace tarn::dbclient {

// kOk, kErrInvalidUser or kErrInvalidPassword.
WORD check_sqlite_user(sqlite3* db, const std::string& user, const std::string& password);

// Adds the user or gives it a new password (creating the table); false on
// any failure.
bool set_sqlite_user(const std::string& file, const std::string& user, const std::string& password);

}  // namespace tarn::dbclient
