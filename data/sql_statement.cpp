#include "data/sql_statement.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/client_api.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "data/sql_scan.h"
#include "engine/debug_state.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

using namespace tarn::dbclient;

namespace {

constexpr UINT kNameTooLong = 3440;
constexpr UINT kTooManyNames = 3441;
constexpr WORD kStringSlot = 256;
// An ordinary bind's length is one byte: longer strings go as long values.
constexpr DWORD kShortStringLimit = 255;

// A quiet call leaves the reporting to its caller, as DbImmediate does for the steps it runs.
// Otherwise the low 16 bits of the path's result are the answer, which need not be FALSE.
BOOL ErrorResult(WORD h, BOOL quiet) {
  if (quiet) return FALSE;
  return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
}

// Loads the registers of the handle's saved context around variable
// access, when SqlContextSet set one.
class ContextScope {
 public:
  explicit ContextScope(const DbCursorRecord* r) : active_(r->context.statement != 0) {
    if (active_) {
      saved_ = RunRegs;
      EngineRegisters regs = r->context.regs;
      // The saved context has no code or frame base of its own, so the running action's are used.
      regs.codeBase = RunRegs.codeBase;
      regs.frameBase = RunRegs.frameBase;
      RunRegs = regs;
      yield_ = DbSetYieldContext(r->context.windowItem);
    }
  }
  // As a destructor this also restores the registers on early returns.
  ~ContextScope() {
    if (active_) {
      RunRegs = saved_;
      DbSetYieldContext(yield_);
    }
  }

 private:
  bool active_;
  EngineRegisters saved_;
  HITEM yield_ = 0;
};

HITEM CompileScope(const DbCursorRecord* r) {
  return r->context.statement ? r->context.statement : RunState.currentStatement;
}

BOOL CompileEntries(DbCursorRecord* r, const std::vector<std::string>& names, std::vector<DbColumnEntry>* entries,
                    std::vector<BYTE>* block, BOOL into) {
  WORD offset = 0;
  for (const std::string& name : names) {
    DbColumnEntry e;
    UINT error = 0;
    if (!DbCompileColumnVariable(name.c_str(), CompileScope(r), into, &e.var, &error)) return FALSE;
    // A name of this action's frame or window may be reached only from
    // the action that prepared it (or the window SqlContextSet named); a
    // query table's fill names its own cells, read in its own context.
    if (!e.var.addOnCode && !(r->flags & kDbTableFill) && !dbState.immediate && !dbState.queryTable)
      DbAddContextCheck(&e.var, r->context.statement ? r->context.windowItem : DbGetYieldContext());
    e.dataKind = DbValueKindToDataKind(e.var.valueKind);
    if (e.var.longString) e.flags |= kDbEntryLong;
    e.size = e.var.longString ? 4 : e.dataKind == kDbKindString ? kStringSlot : 13;
    e.offset = offset;
    offset = static_cast<WORD>(offset + e.size);
    entries->push_back(std::move(e));
  }
  block->assign(std::max<size_t>(offset, into ? 8192 : 2048), 0);
  return TRUE;
}

HSTRING NewString(const char* bytes, DWORD length) {
  // An empty value is represented by handle 0, not by a string of length zero.
  if (!length) return 0;
  HSTRING s = HstrCreate(length + 1);
  if (!s) return 0;
  // The source need not be terminated; the copy supplies the zero that the extra byte is for.
  std::string text(bytes, length);
  HstrAssign(s, text.c_str(), length + 1);
  return s;
}

// Writes the text into the variable's own string when no one else holds
// it, which spares a string a row; FALSE when it cannot.
BOOL ReuseString(const DbColumnEntry& e, const BYTE* known, const char* bytes, DWORD length) {
  // An add-on is given each value.
  if (!length || e.var.addOnCode) return FALSE;
  DWORD held = 0;
  if (known) held = tarn::get32(known);
  else if (!DbReadString(e.var, &held)) return FALSE;
  return held && HstrWriteUnshared(held, bytes, length);
}

// Gives the variable a new string and drops the layer's own reference.
void AssignString(const DbColumnEntry& e, HSTRING s) {
  if (s) HstrAddRef(s);
  DbWriteString(e.var, s);
  if (s) HstrRelease(s);
}

WORD WriteLong(WORD cursor, const char* bytes, DWORD length) {
  // Short texts, the empty one included, go out in a single call; longer ones are cut into pieces,
  // and the first failing piece ends the write.
  if (length + 1 <= kDbLongWriteWhole) return DbApi().WriteLong(cursor, bytes, static_cast<WORD>(length));
  for (DWORD at = 0; at < length; at += kDbLongWritePiece) {
    WORD piece = static_cast<WORD>(std::min<DWORD>(kDbLongWritePiece, length - at));
    if (WORD rc = DbApi().WriteLong(cursor, bytes + at, piece)) return rc;
  }
  return 0;
}

// A string bound through the long operations: TRUE when it was bound.
BOOL BindLong(WORD cursor, BYTE number, const std::string& text) {
  DbApi().BindLong(cursor, number);
  if (WriteLong(cursor, text.data(), static_cast<DWORD>(text.size()))) return FALSE;
  return DbApi().EndLong(cursor) == 0;
}


}  // namespace

BOOL DbIsQuery(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  BYTE type = 0;
  // An invalid handle or a failed query of the command type counts as no query.
  return r && DbApi().CommandType(r->cursor, &type) == 0 && type == kCmdSelect;
}

BOOL DbPrepare(WORD h, LPCSTR text, BOOL execute) {
  if (!DbCheckHandle(h)) return FALSE;
  dbState.errorStatement = text ? text : "";
  DbCursorRecord* r = DbRecord(h);
  // In result-set mode a new statement starts again at row 0; -1 must stay, since it means the
  // mode is off.
  if (r->resultSetRow != -1) r->resultSetRow = 0;
  return DbPrepareText(h, text, FALSE, execute);
}

BOOL DbPrepareText(WORD h, LPCSTR text, BOOL quiet, BOOL execute) {
  if (!DbCheckHandle(h)) return FALSE;
  BOOL refused = FALSE;
  if (DbRefuseBusy(h, &refused)) return quiet ? FALSE : refused;
  DbReleaseStatement(h);
  if (!text) return TRUE;
  DbCursorRecord* r = DbRecord(h);
  DbgTraceText(DbgTrace::Sql, "SQL Prepare", h, 0, text);
  DbScannedStatement scanned;
  if (DbScanResult scan = DbScanStatement(text, &scanned)) return DbRefuseNames(scan);
  if (DbApi().Compile(r->cursor, scanned.text.c_str(), 0)) return ErrorResult(h, quiet);
  if (!DbCompileNamedColumns(h, scanned.into, scanned.binds)) return FALSE;
  if (execute && !DbExecute(h, TRUE)) return ErrorResult(h, quiet);
  return TRUE;
}

BOOL DbRefuseNames(int scanResult) {
  if (scanResult == kScanNameTooLong) return DbFatalError(kNameTooLong, static_cast<int>(kDbMaxNameChars));
  return DbFatalError(kTooManyNames, static_cast<int>(kDbMaxBindNames));
}

BOOL DbCompileNamedColumns(WORD h, const std::vector<std::string>& into, const std::vector<std::string>& binds) {
  DbCursorRecord* r = DbRecord(h);
  // Column and bind numbers are bytes: a 256th would be number 0.
  if (into.size() > kDbMaxIntoNames || binds.size() > kDbMaxBindNames) return DbRefuseNames(kScanTooManyNames);
  if (!CompileEntries(r, into, &r->into, &r->intoValues, TRUE) ||
      !CompileEntries(r, binds, &r->binds, &r->bindValues, FALSE)) {
    DbFreeColumnEntries(h);
    return FALSE;
  }
  r->flags |= kDbHeld | kDbPrepared;
  return TRUE;
}

BOOL DbBindValues(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  ContextScope scope(r);
  for (size_t i = 0; i < r->binds.size(); ++i) {
    DbColumnEntry& e = r->binds[i];
    BYTE number = static_cast<BYTE>(i + 1);
    BYTE* slot = r->bindValues.data() + e.offset;
    switch (e.dataKind) {
      case kDbKindNumber:
      case kDbKindDateTime: {
        // A number slot is 13 bytes: a length byte and up to 12 bytes of value. A variable that
        // cannot be read is bound with length 0.
        if (!DbReadNumber(e.var, slot)) std::memset(slot, 0, 13);
        BYTE c = slot[0];
        BYTE kind = e.dataKind;
        // A date/time length byte may carry a mark in its upper half: 0x25 gives mark 2, a date,
        // with length 5. Without a mark the general date/time kind is kept.
        if (e.dataKind == kDbKindDateTime && c >= 16) {
          BYTE mark = static_cast<BYTE>(c >> 4);
          kind = mark == 2 ? kKindDate : mark == 7 ? kKindTime : kKindDateTime;
        }
        BYTE length = static_cast<BYTE>(e.dataKind == kDbKindDateTime ? (c & 0x0F) : c);
        // Only 12 bytes follow the length byte in the slot.
        if (length > 12) length = 12;
        if (DbApi().Bind(r->cursor, number, slot + 1, length, 0, kind)) return FALSE;
        break;
      }
      case kDbKindString: {
        std::string text;
        DbReadText(e.var, &text);
        // The length passed below includes the terminator: 254 characters give 255, the most a
        // byte holds, while 255 would wrap to 0.
        if ((e.flags & kDbEntryLong) || text.size() >= kShortStringLimit) {
          if (BindLong(r->cursor, number, text)) break;
          // A short text whose long binding failed is tried again as an ordinary bind; a long one
          // has no other way.
          if (text.size() >= kShortStringLimit) return FALSE;
        }
        if (DbApi().Bind(r->cursor, number, text.c_str(), static_cast<BYTE>(text.size() + 1), 0, kKindString)) return FALSE;
        break;
      }
      default: return FALSE;
    }
  }
  return TRUE;
}

void DbSetSelectBuffers(WORD h) {
  DbCursorRecord* r = DbRecord(h);
  if (r->flags & kDbTableFill) return;
  for (size_t i = 0; i < r->into.size(); ++i) {
    const DbColumnEntry& e = r->into[i];
    // Long columns get no buffer, because AssignLong reads them from the client after the fetch.
    if (e.flags & kDbEntryLong) continue;
    BYTE* slot = r->intoValues.data() + e.offset;
    bool digits = e.dataKind == kDbKindNumber || e.dataKind == kDbKindDateTime;
    BYTE length = static_cast<BYTE>(digits ? 12 : std::min<WORD>(e.size - 1, 255));
    // Numbers and dates are fetched behind the slot's first byte, which AssignIntoValues later
    // fills with the length. A string gets 255 of its 256 bytes.
    DbApi().SetSelectBuffer(r->cursor, static_cast<BYTE>(i + 1), e.dataKind, digits ? slot + 1 : slot, length, 0, 0, 0, 0, 0);
  }
}

BOOL DbExecute(WORD h, BOOL quiet) {
  if (!DbCheckHandle(h)) return FALSE;
  DbCursorRecord* r = DbRecord(h);
  // Values are read from the variables at each execute, so a statement prepared once can run again
  // with new ones.
  if ((r->flags & kDbPrepared) && !DbBindValues(h)) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  DbgTraceText(DbgTrace::Sql, "SQL Execute", h, 0);
  if (DbApi().Execute(r->cursor)) {
    r->flags &= static_cast<BYTE>(~kDbExecuted);
    return ErrorResult(h, quiet);
  }
  r->flags |= kDbExecuted;
  // A new execute makes a new result set, so the position returns to its first row.
  if (r->resultSetRow != -1) r->resultSetRow = 0;
  DbSetSelectBuffers(h);
  return TRUE;
}

namespace {

// A long column read in pieces into a new string for its variable. FALSE
// when a read failed: the fetch ends there, with the client's error code
// kept for the error path, which runs once nothing of the statement is in
// use (its actions may prepare the handle again or disconnect it). The
// next fetch or prepare ends the unfinished read.
bool AssignLong(WORD cursor, const DbColumnEntry& e, BYTE column) {
  DWORD total = 0;
  std::string text;
  if (DbApi().LongLength(cursor, column, &total) == 0 && total) {
    text.resize(total);
    DWORD got = 0;
    bool pieces = total >= kDbLongReadWhole;
    if (pieces) DbApi().SetInMessage(cursor, 0x4400);
    while (got < total) {
      WORD asked = static_cast<WORD>(pieces ? std::min<DWORD>(kDbLongReadPiece, total - got) : total);
      WORD n = 0;
      if (DbApi().ReadLong(cursor, column, text.data() + got, asked, &n)) return false;
      if (!n) break;
      got += n;
    }
    if (pieces) DbApi().SetInMessage(cursor, 0);
    text.resize(got);
  }
  DbApi().EndLong(cursor);
  AssignString(e, NewString(text.data(), static_cast<DWORD>(text.size())));
  return true;
}

enum class Assigned { kRow, kLongReadFailed, kStringCut };

// Assigns the fetched row to the INTO variables in order. A failed long
// read ends the assignments there; a String column longer than its buffer
// is assigned as far as it fitted and reported once the row is assigned.
Assigned AssignIntoValues(DbCursorRecord* r) {
  if (r->flags & kDbTableFill) return Assigned::kRow;
  // The fetched lengths of the whole row in one call; a length of 0 is
  // NULL, a status of 1 a value cut to its buffer.
  BYTE lengths[kDbMaxIntoNames], cut[kDbMaxIntoNames];
  size_t count = std::min<size_t>(r->into.size(), kDbMaxIntoNames);
  std::memset(lengths, 0, count);
  std::memset(cut, 0, count);
  DbApi().FetchedLengths(r->cursor, static_cast<BYTE>(count), lengths, cut);
  bool anyCut = false;
  // Strings are written in place through the variables' addresses, which
  // SqlContextSet's window decides as for the assignments.
  ContextScope scope(r);
  for (size_t i = 0; i < count; ++i) {
    DbColumnEntry& e = r->into[i];
    BYTE* slot = r->intoValues.data() + e.offset;
    BYTE length = lengths[i];
    if (e.flags & kDbEntryLong) {
      if (!AssignLong(r->cursor, e, static_cast<BYTE>(i + 1))) return Assigned::kLongReadFailed;
      continue;
    }
    BYTE* known = DbKnownAddress(e.var, RunRegs.globals);
    switch (e.dataKind) {
      case kDbKindString: {
        const char* text = reinterpret_cast<const char*>(slot);
        if (!ReuseString(e, known, text, length)) AssignString(e, NewString(text, length));
        anyCut |= cut[i] != 0;
        break;
      }
      case kDbKindNumber:
      case kDbKindDateTime:
        if (length == 0) {
          NUMBER n;
          NumSetNull(&n);
          std::memcpy(slot, n.b, 13);
          if (e.dataKind == kDbKindDateTime) slot[0] = 0;
        } else {
          slot[0] = length;
        }
        if (known) std::memcpy(known, slot, 13);
        else DbWriteNumber(e.var, slot);
        break;
      default: break;
    }
  }
  return anyCut ? Assigned::kStringCut : Assigned::kRow;
}

}  // namespace

BOOL DbAssignIntoValues(WORD h) { return AssignIntoValues(DbRecord(h)) == Assigned::kRow; }

BOOL DbFetch(WORD h, LONG* code, BOOL sequential) {
  *code = 0;
  DbCursorRecord* r = DbRecord(h);
  if (!r) return FALSE;
  if (!(r->flags & kDbPrepared)) {
    if (DbApi().Execute(r->cursor) == 0) return FALSE;
    return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  }
  if (!sequential && r->resultSetRow != -1) {
    WORD rc = DbApi().Position(r->cursor, r->resultSetRow);
    if (rc) {
      *code = rc == kPositionEnd ? kFetchEnd : rc;
      if (*code == kFetchEnd || *code == kFetchUpdated || *code == kFetchDeleted) return FALSE;
      return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
    }
  }
  WORD rc = DbApi().Fetch(r->cursor);
  *code = rc;
  // The fetch may have yielded to the application.
  if (!(r = DbRecord(h))) return FALSE;
  DbgTraceText(DbgTrace::Sql, "SQL Fetch", h, rc);
  if (rc == kFetchEnd) return FALSE;
  if (rc != kFetchOk && rc != kFetchUpdated && rc != kFetchDeleted) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  // The record and its entries are not used once the error path ran.
  switch (AssignIntoValues(r)) {
    case Assigned::kRow: return TRUE;
    case Assigned::kLongReadFailed: return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
    case Assigned::kStringCut: return static_cast<BOOL>(DbLayerErrorPath(h, kErrStringCut) & 0xFFFF);
  }
  return TRUE;
}
