/*
 * Checks a login against the tarn_users table of an open database, and writes such rows into a
 * database file. set_sqlite_user draws a random salt, derives a hash and stores both with the
 * iteration count; check_sqlite_user reads them back and repeats the derivation with the offered
 * password. Both go through derive() and kHashBytes, so a change to either makes hashes already
 * stored stop matching.
 */
#include "platform/dbclient/sqlite_users.h"

#include "platform/dbclient/codes.h"
#include "platform/dbclient/crypto_calls.h"
#include "platform/dbclient/sqlite_calls.h"

namespace tarn::dbclient {

namespace {

// Used for new rows only: the check takes the count stored beside the hash, so a change here
// leaves existing passwords valid.
constexpr int kIterations = 20000;
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;

bool derive(const CryptoCalls& c, const std::string& password, const unsigned char* salt, int salt_len,
            int iterations, unsigned char* out) {
  return c.PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, salt_len, iterations,
                             c.EVP_sha256(), kHashBytes, out) == 1;
}

bool has_user_table(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sq().prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name='tarn_users'", -1, &st,
                         nullptr) == SQLITE_OK)
    found = sq().step(st) == SQLITE_ROW;
  sq().finalize(st);
  return found;
}

}  // namespace

WORD check_sqlite_user(sqlite3* db, const std::string& user, const std::string& password) {
  if (!has_user_table(db)) return kOk;
  sqlite3_stmt* st = nullptr;
  if (sq().prepare_v2(db, "SELECT salt, hash, iterations FROM tarn_users WHERE name = ?1 COLLATE NOCASE", -1,
                         &st, nullptr) != SQLITE_OK)
    return kErrDbCannotOpen;
  sq().bind_text(st, 1, user.c_str(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  WORD result = kErrInvalidUser;
  if (sq().step(st) == SQLITE_ROW) {
    // The name exists, so from here a missing salt, a hash of another length, a failed derivation
    // or a mismatch all end as a wrong password.
    result = kErrInvalidPassword;
    const auto* salt = static_cast<const unsigned char*>(sq().column_blob(st, 0));
    int salt_len = sq().column_bytes(st, 0);
    const void* hash = sq().column_blob(st, 1);
    int hash_len = sq().column_bytes(st, 1);
    int iterations = sq().column_int(st, 2);
    unsigned char got[kHashBytes];
    // Without libcrypto no password can be checked: the user is refused.
    if (const CryptoCalls* c = open_crypto()) {
      // The length is tested first because CRYPTO_memcmp reads kHashBytes from the stored blob.
      // Its running time does not depend on where the bytes differ.
      if (salt && hash && hash_len == kHashBytes && iterations > 0 &&
          derive(*c, password, salt, salt_len, iterations, got) && c->CRYPTO_memcmp(got, hash, kHashBytes) == 0)
        result = kOk;
      c->OPENSSL_cleanse(got, sizeof got);
    }
  }
  sq().finalize(st);
  return result;
}

bool set_sqlite_user(const std::string& file, const std::string& user, const std::string& password) {
  if (!open_sqlite_library()) return false;
  sqlite3* db = nullptr;
  if (sq().open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sq().close_v2(db);
    return false;
  }
  const CryptoCalls* c = open_crypto();
  if (!c) {
    sq().close_v2(db);
    return false;
  }
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  bool ok = c->RAND_bytes(salt, kSaltBytes) == 1 && derive(*c, password, salt, kSaltBytes, kIterations, hash);
  ok = ok && sq().exec(db,
                          "CREATE TABLE IF NOT EXISTS tarn_users (name TEXT PRIMARY KEY COLLATE NOCASE, "
                          "salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL)",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  // The name column ignores ASCII case, so storing "Anna" replaces a row named "anna" together
  // with its salt and hash.
  ok = ok && sq().prepare_v2(db, "INSERT OR REPLACE INTO tarn_users VALUES (?1, ?2, ?3, ?4)", -1, &st,
                                nullptr) == SQLITE_OK;
  if (ok) {
    sq().bind_text(st, 1, user.c_str(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
    sq().bind_blob(st, 2, salt, kSaltBytes, SQLITE_TRANSIENT);
    sq().bind_blob(st, 3, hash, kHashBytes, SQLITE_TRANSIENT);
    sq().bind_int(st, 4, kIterations);
    ok = sq().step(st) == SQLITE_DONE;
  }
  // st is still null when an earlier step failed; finalizing null does nothing.
  sq().finalize(st);
  c->OPENSSL_cleanse(hash, sizeof hash);
  sq().close_v2(db);
  return ok;
}

}  // namespace tarn::dbclient
