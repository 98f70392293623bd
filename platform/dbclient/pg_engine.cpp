#include "platform/dbclient/codes.h"
#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

std::unique_ptr<Connection> open_postgres(const ConnectRequest&, Waiter*, EngineError& err) {
  err.code = kErrNotSupported;
  return nullptr;
}

}  // namespace tarn::dbclient
