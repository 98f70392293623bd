// The connect text "database/user/password". The database name and the user
// name end at the first and second slash; everything after the second slash
// is the password, so a slash inside a password stays part of it.
#pragma once

#include <string>
#include <string_view>

namespace tarn::dbclient {

struct ConnectParts {
  std::string database;
  std::string user;
  std::string password;
};

constexpr size_t kMaxConnectPart = 255;

// False when a part is too long or holds a control character.
bool split_connect_text(std::string_view text, ConnectParts& out);
// The same checks on parts given apart (any of them may hold a slash).
bool make_connect_parts(const char* database, const char* user, const char* password, ConnectParts& out);

}  // namespace tarn::dbclient
