/*
 * Keeps the table of SQL handles and takes a handle from connect to disconnect. Handle h lives in
 * dbState.slots[h - 1], and the record's flags decide who may use it: held handles belong to the
 * program, connected ones without that flag serve the immediate statements. DbConnect allocates,
 * connects and then marks a handle held; DbImmediate picks an implicit cursor, reconnects it if
 * the connect variables changed, then prepares and executes. Releasing has an order: bind and into
 * values go while kDbPrepared is still set, the statement text after them.
 */
#include "data/sql_handles.h"

#include <cstring>
#include <functional>
#include <random>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_error_path.h"
#include "data/sql_statement.h"
#include "data/system_variables.h"
#include "model/run_state.h"
#include "model/window_maps.h"
#include "model/item_nav.h"
#include "platform/dbclient/dbapiw.h"

using namespace tarn::dbclient;

// Shared with the error path, the dialog and the fatal box, which read the last error, the failing
// statement and the halt mark from it.
DbLayerState dbState;

namespace {

constexpr UINT kNoCursorsRemaining = 3409;
constexpr UINT kInvalidCursor = 3424;
constexpr UINT kConnectPartTooLong = 3442;
constexpr UINT kConnectTextTooLong = 3443;
constexpr DWORD kOwnServerBrand = 1;
constexpr DWORD kBrandSybase = 8;

// An existing record is returned as it is, old contents included. Null comes back when memory ran
// out and the user chose to go on.
DbCursorRecord* NewRecord(int slot) {
  if (!dbState.slots[slot]) dbState.slots[slot] = new (std::nothrow) DbCursorRecord();
  if (!dbState.slots[slot]) DbOutOfMemory();
  return dbState.slots[slot];
}

// What tells one connect identity from another without keeping the
// password: the names and a salted digest of the password.
std::string Identity(const std::string& database, const std::string& user, const std::string& password) {
  // Drawn once per process, so identities can be compared within one run but not stored for
  // another.
  static const size_t salt = std::random_device{}();
  size_t digest = std::hash<std::string>{}(password) ^ (salt * 0x9E3779B97F4A7C15ull);
  return database + '\n' + user + '\n' + std::to_string(digest);
}

struct ConnectVariables {
  std::string database, user, password;
  ~ConnectVariables() { std::fill(password.begin(), password.end(), '\0'); }
};

void ReadConnectVariables(ConnectVariables* v) {
  DbReadSystemString("SqlDatabase", &v->database);
  DbReadSystemString("SqlUser", &v->user);
  DbReadSystemString("SqlPassword", &v->password);
}

}  // namespace


// On a bad handle this shows the fatal box; it then returns FALSE or, if the user halts, does not
// return at all.
BOOL DbCheckHandle(WORD h) {
  if (DbIsValidHandle(h)) return TRUE;
  return DbFatalError(kInvalidCursor);
}

LONG SqlGetCursor(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  return r ? r->cursor : -1;
}
BOOL DbIsBusy(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  return r && DbApi().CursorBusy(r->cursor);
}
// TRUE means the call was refused and *result holds the error path's answer, cut to its low word.
// On FALSE *result is untouched.
BOOL DbRefuseBusy(WORD h, BOOL* result) {
  if (!DbIsBusy(h)) return FALSE;
  *result = static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  return TRUE;
}
// Row -1 stands for mode off; row 0 already counts as on.
BOOL DbIsResultSetMode(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  return r && r->resultSetRow != -1;
}
BOOL DbIsTableFill(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  return r && (r->flags & kDbTableFill);
}

// A slot is free when it has no record or its record is neither held nor connected. Slot 0 becomes
// handle 1, which leaves 0 to mean no handle. On failure *h is unchanged.
BOOL DbAllocHandle(WORD* h) {
  for (int slot = 0; slot < kDbMaxHandles; ++slot) {
    DbCursorRecord* r = dbState.slots[slot];
    if (r && (r->flags & (kDbHeld | kDbConnected))) continue;
    if (!r && !NewRecord(slot)) return FALSE;
    *h = static_cast<WORD>(slot + 1);
    return TRUE;
  }
  return FALSE;
}

BOOL DbReadConnectVariables(LPSTR database, LPCSTR defaultDatabase, LPSTR user, LPCSTR defaultUser, LPSTR password,
                            LPCSTR defaultPassword) {
  ConnectVariables v;
  ReadConnectVariables(&v);
  auto put = [](LPSTR out, const std::string& value, LPCSTR fallback) {
    const char* text = value.empty() ? (fallback ? fallback : "") : value.c_str();
    // Each output buffer needs room for 64 bytes: a value of 70 characters is cut to 63, and
    // strncpy alone would leave it without its terminator.
    std::strncpy(out, text, 63);
    out[63] = 0;
  };
  put(database, v.database, defaultDatabase);
  put(user, v.user, defaultUser);
  put(password, v.password, defaultPassword);
  return TRUE;
}

BOOL DbConnectCursor(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password) {
  DbCursorRecord* r = DbRecord(*h);
  if (!r) return FALSE;
  ConnectVariables vars;
  ReadConnectVariables(&vars);
  ConnectVariables given;
  // A null database selects the system variables for all three parts; an empty string counts as
  // given.
  if (database) {
    given.database = database;
    given.user = user ? user : "";
    given.password = password ? password : "";
  }
  const ConnectVariables& use = database ? given : vars;
  LONG noRecovery = 0;
  DbReadSystemNumber("SqlNoRecovery", &noRecovery);
  WORD rc = 0;
  // Cleared for each attempt, so that a later TRUE says this connect's failure has already been
  // shown and the error path must not report it again.
  dbState.connectReported = FALSE;
  // Each part is limited; the three travel apart, so no part can move the
  // others. A refusal's box is its only report.
  if (use.database.size() > kDbMaxConnectPart || use.user.size() > kDbMaxConnectPart ||
      use.password.size() > kDbMaxConnectPart) {
    rc = kErrBadConnectText;
    dbState.connectReported = TRUE;
    DbFatalError(kConnectPartTooLong, static_cast<int>(kDbMaxConnectPart));
  } else if (use.database.size() + use.user.size() + use.password.size() + 2 > kDbMaxConnectText) {
    rc = kErrBadConnectText;
    dbState.connectReported = TRUE;
    DbFatalError(kConnectTextTooLong, static_cast<int>(kDbMaxConnectText));
  } else {
    rc = DbApi().ConnectParts(&r->cursor, use.database.c_str(), use.user.c_str(), use.password.c_str(), noRecovery != 0);
  }
  dbState.lastConnectResult = rc;
  r->connectIdentity = Identity(vars.database, vars.user, vars.password);
  if (rc) {
    // Gives the error dialog something to show for a connect, without the password. Longer names
    // leave the previous statement text in place.
    if (use.database.size() + use.user.size() < 123) dbState.errorStatement = use.database + "/" + use.user;
    *h = kDbNoHandle;
    return FALSE;
  }
  r->flags |= kDbConnected;
  LONG size = 0;
  // A size of 0, like a variable that cannot be read, leaves the client's own setting.
  if (DbReadSystemNumber("SqlInMessage", &size) && size) DbApi().SetInMessage(r->cursor, static_cast<WORD>(size));
  if (DbReadSystemNumber("SqlOutMessage", &size) && size) DbApi().SetOutMessage(r->cursor, static_cast<WORD>(size));
  LONG resultSet = 0;
  r->resultSetRow = -1;
  if (DbReadSystemNumber("SqlResultSet", &resultSet) && resultSet) {
    // The mode counts as on once both client calls succeed; otherwise the row stays -1 and
    // DbIsResultSetMode answers FALSE.
    if (DbApi().StartResultSet(r->cursor) == 0 && DbApi().ScrollResultSet(r->cursor) == 0) r->resultSetRow = 0;
  }
  std::string level;
  if (DbReadSystemString("SqlIsolationLevel", &level) && !level.empty()) {
    if (level.size() > 127) level.resize(127);
    // Stored first, so that an error in setting the level is shown with the level as its
    // statement.
    dbState.errorStatement = level;
    SqlSetIsolationLevel(*h, level.c_str());
  }
  DWORD brand = 0;
  WORD length = 0;
  // If the brand cannot be read, the record keeps the one it had, and the options below go by
  // that.
  if (DbApi().GetParameter(r->cursor, kParamBrand, &brand, &length) == 0) r->brand = brand;
  if (r->brand != kOwnServerBrand) {
    DWORD zero = 0;
    DbApi().SetParameter(r->cursor, kParamOption5106, &zero, 4);
  }
  if (r->brand == kBrandSybase) {
    DWORD one = 1;
    DbApi().SetParameter(r->cursor, kParamOption3018, &one, 4);
  }
  return TRUE;
}

BOOL DbConnect(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password) {
  WORD before = *h;
  if (!DbAllocHandle(h)) return DbFatalError(kNoCursorsRemaining);
  if (DbConnectCursor(h, database, user, password)) {
    // The held mark keeps DbPickImplicitCursor and SqlClearImmediate away from a handle the
    // program owns.
    dbState.slots[*h - 1]->flags |= kDbHeld;
    return TRUE;
  }
  // *h is the no-handle number at this point, which makes SqlError answer with the connect's own
  // result. The caller's old value is put back afterwards, so the order matters.
  LONG result = dbState.connectReported ? FALSE : DbSqlErrorPath(*h);
  *h = before;
  return static_cast<BOOL>(result & 0xFFFF);
}
BOOL SqlConnect(WORD* h) { return DbConnect(h, nullptr, nullptr, nullptr); }
BOOL DbConnectAs(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password) {
  // A null database is turned into an empty string, since null would make DbConnectCursor read the
  // system variables instead.
  return DbConnect(h, database ? database : "", user, password);
}

// Prefers a connected cursor without a prepared statement, then another connected one, then an
// unconnected slot. Held and busy cursors are passed over, and 0 means none is left. The loop does
// not stop at a match, so the highest slot of each kind wins: with slot 0 connected, slot 1 held
// and slot 2 connected and prepared, slot 0 is taken and the result is handle 1.
WORD DbPickImplicitCursor() {
  int free = -1, prepared = -1, any = -1;
  for (int slot = 0; slot < kDbMaxHandles; ++slot) {
    DbCursorRecord* r = dbState.slots[slot];
    BYTE flags = r ? r->flags : 0;
    if ((flags & kDbHeld) || (r && DbApi().CursorBusy(r->cursor))) continue;
    if ((flags & kDbConnected) && !(flags & kDbPrepared)) free = slot;
    if (flags & kDbConnected) prepared = slot;
    any = slot;
  }
  int slot = free >= 0 ? free : prepared >= 0 ? prepared : any;
  if (slot < 0) return 0;
  WORD h = static_cast<WORD>(slot + 1);
  DbCursorRecord* r = dbState.slots[slot];
  if (slot == free) {
    r->flags = kDbConnected;
  } else if (slot == prepared) {
    r->statementText.clear();
    DbReleaseBindValues(h);
    DbReleaseIntoValues(h);
    // Assigned after the releases, which do their work only while kDbPrepared is set.
    r->flags = kDbConnected;
  } else {
    if (!(r = NewRecord(slot))) return 0;
    // Without the connected flag, DbImmediate knows it has to connect first.
    r->flags = 0;
  }
  return h;
}

void DbReleaseBindValues(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  if (!r || !(r->flags & kDbPrepared)) return;
  r->bindValues.clear();
  DbApi().Release(r->cursor);
}
void DbReleaseIntoValues(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  if (!r) return;
  // The table fill mark goes even when nothing is prepared; the values are cleared only for a
  // prepared statement.
  r->flags &= static_cast<BYTE>(~kDbTableFill);
  if (r->flags & kDbPrepared) r->intoValues.clear();
}
void DbFreeColumnEntries(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  if (!r) return;
  // The variables are released one by one first, because clearing the vectors would lose the
  // entries that refer to them.
  for (auto* entries : {&r->into, &r->binds})
    for (DbColumnEntry& e : *entries) DbReleaseVariable(&e.var);
  r->into.clear();
  r->binds.clear();
}
void DbReleaseStatement(WORD h) {
  DbReleaseBindValues(h);
  DbReleaseIntoValues(h);
  DbFreeColumnEntries(h);
}
// Clears kDbPrepared, which turns later calls of DbReleaseBindValues into no-ops, so the values
// have to be released before this.
void DbForgetStatementText(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  if (!r || !(r->flags & kDbPrepared)) return;
  r->statementText.clear();
  r->flags &= static_cast<BYTE>(~kDbPrepared);
}

namespace {
void FreeSlot(WORD h) {
  delete dbState.slots[h - 1];
  dbState.slots[h - 1] = nullptr;
}
}  // namespace

BOOL SqlDisconnect(WORD h) {
  if (!DbCheckHandle(h)) return FALSE;
  BOOL refused = FALSE;
  if (DbRefuseBusy(h, &refused)) return refused;
  DbCursorRecord* r = DbRecord(h);
  DbReleaseStatement(h);
  DbForgetStatementText(h);
  r->connectIdentity.clear();
  if (r->resultSetRow != -1) DbApi().EndResultSet(r->cursor, "", 0);
  r->flags = 0;
  WORD rc = DbApi().Disconnect(r->cursor);
  // The record stays for the error path, which still asks its cursor for the code and position.
  // Its flags are already 0, so DbAllocHandle can take the slot again. When no program runs, the
  // failure is passed over and the slot freed.
  if (rc && RunState.running) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  FreeSlot(h);
  return TRUE;
}

void DbCloseHandle(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  // A handle whose call waits is closed when that call is over.
  if (!r || (r->flags & kDbKept) || DbIsBusy(h)) return;
  DbReleaseStatement(h);
  DbForgetStatementText(h);
  BYTE flags = r->flags;
  r->flags = 0;
  if (flags & (kDbHeld | kDbConnected)) {
    // The rollback needs the cursor and so comes before the disconnect. It is done only after a
    // halt.
    if (RunState.halted || dbState.haltedBySql) DbApi().Rollback(r->cursor);
    // Flags 0 make the disconnect skip nothing but the busy marks.
    SqlDisconnect(h);
  } else {
    FreeSlot(h);
  }
}

void DbCloseAll() {
  for (WORD h = 1; h <= kDbMaxHandles; ++h)
    if (DbIsValidHandle(h)) DbForgetStatementText(h);
  for (WORD h = 1; h <= kDbMaxHandles; ++h)
    if (DbIsValidHandle(h)) DbCloseHandle(h);
  // Reset after the loop, since DbCloseHandle reads it for each handle.
  dbState.haltedBySql = FALSE;
}

// Closes the cursors that immediate statements left connected; handles the program connected
// itself carry kDbHeld and stay open.
BOOL SqlClearImmediate() {
  for (WORD h = 1; h <= kDbMaxHandles; ++h) {
    DbCursorRecord* r = DbRecord(h);
    if (r && (r->flags & kDbConnected) && !(r->flags & kDbHeld)) DbCloseHandle(h);
  }
  return TRUE;
}

HITEM DbGetYieldContext() { return dbState.yieldContext; }
// Returns the previous context so that the caller can put it back.
HITEM DbSetYieldContext(HITEM context) {
  HITEM old = dbState.yieldContext;
  dbState.yieldContext = context;
  return old;
}

BOOL SqlContextSet(WORD h) {
  if (!DbCheckHandle(h)) return FALSE;
  if (!RunRegs.hWndForm) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  DbSavedContext& c = r->context;
  c.windowItem = ItemOfWindow(RunRegs.hWndForm);
  c.statement = ItemFirstChild(c.windowItem);
  // Starts from empty registers and takes over just the window-level ones, so nothing of the
  // running function's other registers enters the saved context.
  c.regs = EngineRegisters{};
  c.regs.hWndForm = RunRegs.hWndForm;
  c.regs.hWndMDI = RunRegs.hWndMDI;
  c.regs.formData = RunRegs.formData;
  c.regs.globals = RunRegs.globals;
  // No first child means no statement to compile at: the window's item.
  if (!c.statement) c.statement = c.windowItem;
  return TRUE;
}
BOOL SqlContextClear(WORD h) {
  if (!DbCheckHandle(h)) return FALSE;
  DbRecord(h)->context = DbSavedContext{};
  return TRUE;
}

BOOL DbImmediate(LPCSTR text, DbImmediateKind kind, WORD* used) {
  WORD h = DbPickImplicitCursor();
  *used = h;
  if (!h) return DbFatalError(kNoCursorsRemaining);
  dbState.immediate = TRUE;
  dbState.errorStatement = text ? text : "";
  if (kind == kImmediateContext) SqlContextSet(h);
  DbCursorRecord* r = DbRecord(h);
  // DbConnectCursor overwrites the handle it is given when it fails. With a copy, h still names
  // the picked record for the clean-up below, and the error path gets the no-handle number it
  // needs.
  WORD reported = h;  // 999 after a failed connect
  bool ok = true;
  if (!(r->flags & kDbConnected)) {
    ok = DbConnectCursor(&reported, nullptr, nullptr, nullptr);
  } else {
    ConnectVariables vars;
    ReadConnectVariables(&vars);
    // The cursor may still be connected under earlier values of SqlDatabase, SqlUser or
    // SqlPassword. Any difference drops that connection and makes a new one.
    if (Identity(vars.database, vars.user, vars.password) != r->connectIdentity) {
      DbReleaseBindValues(h);
      DbReleaseIntoValues(h);
      r->statementText.clear();
      DbApi().Disconnect(r->cursor);
      // Cleared after the releases above, which depend on kDbPrepared.
      r->flags &= static_cast<BYTE>(~(kDbPrepared | kDbConnected));
      ok = DbConnectCursor(&reported, nullptr, nullptr, nullptr);
    }
  }
  if (ok && !(r->flags & kDbPrepared)) {
    ok = DbPrepareText(h, text, TRUE, FALSE);
    if (ok) {
      // Marks the cursor so that the next pick prefers an unprepared one, or releases this
      // statement's values before using it again.
      r->flags |= kDbPrepared;
      r->resultSetRow = -1;
      r->statementText = text ? text : "";
    }
  }
  if (ok) ok = DbExecute(h, TRUE);
  dbState.immediate = FALSE;
  if (kind == kImmediateContext) SqlContextClear(h);
  r->flags &= static_cast<BYTE>(~kDbHeld);
  if (ok) return TRUE;
  // A refused connect text has already had its box, so the error path is skipped.
  if (reported == kDbNoHandle && dbState.connectReported) return FALSE;
  return static_cast<BOOL>(DbSqlErrorPath(reported) & 0xFFFF);
}

// Deletes the records without any client call: nothing is disconnected or rolled back here.
void DbDropAllRecords() {
  for (WORD h = 1; h <= kDbMaxHandles; ++h)
    if (dbState.slots[h - 1]) FreeSlot(h);
}

BOOL DbCursorTableCreate() { return TRUE; }
void DbCursorTableFree() {
  // The records go first, because resetting dbState would overwrite the only pointers to them.
  DbDropAllRecords();
  dbState = DbLayerState{};
}
