// Start-up, shut-down, connect and disconnect.
#include <cstring>

#include "platform/dbclient/client.h"
#include "platform/dbclient/connect_text.h"
#include "platform/dbclient/db_settings.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/yield.h"

namespace tarn::dbclient {

// Opens and closes database connections for callers who hold them as cursor numbers. DbwStartup
// must come first, since connecting and shutting down are refused until it has set the started
// flag. Both connect forms reduce their input to the same parts, from which the database is
// resolved, the matching engine opened and the connection stored in a new cursor. Disconnecting
// removes that cursor, and shutting down clears them all. The shared Client holds the cursors and
// the details of a failed connect.
WORD DbwStartup(FARPROC yield) {
  Client& cl = Client::get();
  cl.yield = yield;
  cl.started = true;
  return kOk;
}

WORD DbwShutdown() {
  Client& cl = Client::get();
  if (!cl.started) return kErrNotStarted;
  bool busy = false;
  // One cursor with a call in progress is enough to refuse the shutdown, before anything has been
  // changed.
  cl.cursors.for_each([&](WORD, const Cursor& c) { busy |= c.busy > 0; });
  if (busy) return kErrCursorBusy;  // asked for from inside a waiting call
  EngineCall call;
  cl.cursors.clear();
  cl.started = false;
  cl.yield = nullptr;
  cl.detail.clear();
  cl.detail_code = 0;
  call.finish();
  return kOk;
}

namespace {

// Writes *cursor only on success. A refused database or a failed open leaves its code and detail
// in the client.
WORD connect_parts(WORD* cursor, ConnectParts& parts, bool no_recovery) {
  Client& cl = Client::get();
  DatabaseTarget target;
  WORD rc = resolve_database(parts.database, target);
  if (rc != kOk) {
    cl.detail_code = rc;
    cl.detail = target.refusal;
    return rc;
  }
  ConnectRequest req;
  req.location = target.location;
  req.user = parts.user;
  req.password = parts.password;
  req.no_recovery = no_recovery;
  EngineError err;
  std::unique_ptr<Connection> conn;
  {
    EngineCall call;
    conn = target.kind == DatabaseTarget::Sqlite ? open_sqlite(req, &yield_waiter(), err)
                                                 : open_postgres(req, &yield_waiter(), err);
    // The password goes no further than the engine.
    std::fill(req.password.begin(), req.password.end(), '\0');
    // Both copies are overwritten, in the request and in the caller's parts, before the result is
    // looked at, so a failed open wipes them too.
    std::fill(parts.password.begin(), parts.password.end(), '\0');
    if (!conn) {
      cl.detail_code = err.code;
      cl.detail = err.detail;
      call.finish();
      // An engine that fails without giving a code is reported as kErrDbCannotOpen, so the failure
      // cannot pass for success.
      return err.code ? err.code : static_cast<WORD>(kErrDbCannotOpen);
    }
    call.finish();
  }
  auto c = std::make_unique<Cursor>();
  // The brand must be read before conn is moved into the cursor, as conn is null afterwards.
  c->brand = conn->brand();
  c->user = parts.user;
  c->conn = std::move(conn);
  WORD id = cl.cursors.add(std::move(c));
  // Zero means that no cursor number was given, so it is never handed out as a valid one.
  if (id == 0) return kErrInvalidCursor;
  *cursor = id;
  return kOk;
}

WORD connect(WORD* cursor, LPCSTR text, bool no_recovery) {
  Client& cl = Client::get();
  if (!cl.started) return kErrNotStarted;
  if (!cursor) return kErrBadConnectText;
  ConnectParts parts;
  if (!text || !split_connect_text(text, parts)) return kErrBadConnectText;
  return connect_parts(cursor, parts, no_recovery);
}

}  // namespace

WORD DbwConnectParts(WORD* cursor, LPCSTR database, LPCSTR user, LPCSTR password, BOOL no_recovery) {
  Client& cl = Client::get();
  if (!cl.started) return kErrNotStarted;
  if (!cursor) return kErrBadConnectText;
  ConnectParts parts;
  if (!make_connect_parts(database, user, password, parts)) return kErrBadConnectText;
  return connect_parts(cursor, parts, no_recovery != 0);
}

// The last argument is accepted but not used; the two forms differ only in the recovery flag.
WORD DbwConnect(WORD* cursor, LPCSTR text, WORD) { return connect(cursor, text, false); }
WORD DbwConnectNoRecovery(WORD* cursor, LPCSTR text, WORD) { return connect(cursor, text, true); }

WORD DbwDisconnect(WORD cursor) {
  Client& cl = Client::get();
  if (!find_cursor(cursor)) return cursor_error(cursor);
  EngineCall call;
  cl.cursors.remove(cursor);  // the connection commits and closes
  call.finish();
  return kOk;
}

}  // namespace tarn::dbclient
