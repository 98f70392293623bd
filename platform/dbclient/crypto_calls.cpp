/*
 * Opens libcrypto on the first call and hands out one shared table; a failed load is remembered
 * and not tried again.
 */
#include "platform/dbclient/crypto_calls.h"

#include <openssl/opensslv.h>

namespace tarn::dbclient {

namespace {

#define TARN_CRYPTO_TEXT(v) #v
// The extra level expands v before # quotes it.
#define TARN_CRYPTO_MAJOR(v) TARN_CRYPTO_TEXT(v)

CryptoCalls table;

}  // namespace

const CryptoCalls* open_crypto() {
  static const bool loaded = [] {
    void* dl = open_late_library("libcrypto.so." TARN_CRYPTO_MAJOR(OPENSSL_VERSION_MAJOR));
    bool ok = dl != nullptr;
    if (ok) {
      TARN_CRYPTO_CALLS(TARN_LATE_RESOLVE)
    }
    return ok;
  }();
  return loaded ? &table : nullptr;
}

}  // namespace tarn::dbclient
