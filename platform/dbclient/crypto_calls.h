// The libcrypto routines of the SQLite user check, from the library opened
// when a password is first derived: other runs never load it.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/kernel/late_library.h"

namespace tarn::dbclient {

#define TARN_CRYPTO_CALLS(X) \
  X(, PKCS5_PBKDF2_HMAC) X(, EVP_sha256) X(, CRYPTO_memcmp) X(, RAND_bytes) X(, OPENSSL_cleanse)

struct CryptoCalls {
  TARN_CRYPTO_CALLS(TARN_LATE_SLOT)
};

// Opens libcrypto on the first call; null when it is not installed.
const CryptoCalls* open_crypto();

}  // namespace tarn::dbclient
