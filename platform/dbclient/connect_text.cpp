/*
 * Checks and stores the three parts of a connect request, given either as one text or apart. Both
 * ways clear out first and fill it only once all parts pass, so a refusal leaves it empty.
 */
#include "platform/dbclient/connect_text.h"

namespace tarn::dbclient {

namespace {
bool clean(std::string_view s) {
  if (s.size() > kMaxConnectPart) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
}  // namespace

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
}  // namespace

bool make_connect_parts(const char* database, const char* user, const char* password, ConnectParts& out) {
  out = {};
  std::string_view db = trim(database ? database : "");
  std::string_view name = trim(user ? user : "");
  // Unlike the names, the password is not trimmed, since its spaces may count.
  std::string_view secret = password ? password : "";
  if (!clean(db) || !clean(name) || !clean(secret)) return false;
  out.database.assign(db);
  out.user.assign(name);
  out.password.assign(secret);
  return true;
}

bool split_connect_text(std::string_view text, ConnectParts& out) {
  out = {};
  size_t a = text.find('/');
  // Without a slash, a is npos and the whole text is the database name.
  std::string_view db = text.substr(0, a);
  std::string_view user, password;
  if (a != std::string_view::npos) {
    std::string_view rest = text.substr(a + 1);
    size_t b = rest.find('/');
    user = rest.substr(0, b);
    if (b != std::string_view::npos) password = rest.substr(b + 1);
  }
  // White space around the database and user names is the caller's padding.
  db = trim(db);
  user = trim(user);
  if (!clean(db) || !clean(user) || !clean(password)) return false;
  out.database.assign(db);
  out.user.assign(user);
  out.password.assign(password);
  return true;
}

}  // namespace tarn::dbclient
