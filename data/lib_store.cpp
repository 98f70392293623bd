/*
 * Moves whole application files between disk and a long database column, and reads the time stamp
 * of a row. A load, save or time stamp request checks the table name, opens a connection of its
 * own, compiles with the row name bound, then executes and reports what failed. The table name is
 * spliced into the statement text, so its check has to come before the statement is built. The
 * destructors of the connection and the memory block clean up on every early return. An installed
 * loader or saver takes over before any of these steps.
 */
#include "data/lib_store.h"

#include <cctype>
#include <cstring>
#include <string>

#include "data/client_api.h"
#include "model/error_at_item.h"
#include "model/error_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"

using namespace tarn::dbclient;

namespace {

constexpr UINT kCannotConnect = 3530;
constexpr UINT kCannotQuery = 3531;
constexpr UINT kNotLong = 3532;
constexpr UINT kCannotExecute = 3533;
constexpr UINT kNoSuchApp = 3534;
constexpr UINT kCannotOpenFile = 3535;
constexpr UINT kCannotWriteFile = 3536;
constexpr UINT kNotDateTime = 3537;
constexpr UINT kNoneText = 2026;

constexpr BYTE kKindDateTimeBuffer = 12;
// A value up to this length is read in one call. A longer one goes in kReadPiece steps: 40000
// bytes are read as 16384, 16384 and 7232.
constexpr DWORD kOneReadMax = 32767;
constexpr WORD kReadPiece = 0x4000;
// 17408 bytes, which leaves 1024 beyond one full read piece.
constexpr WORD kReadMessageSize = 0x4400;
constexpr DWORD kOneWriteMax = 32767;
constexpr WORD kWritePiece = 1024;
constexpr UINT kFilePiece = 4096;
constexpr size_t kTableNameMax = 100;

DbLibraryLoader libraryLoader = nullptr;
DbLibraryLoader librarySaver = nullptr;

// Where the messages go: boxes owned by the main window, or for the time
// stamp the error box at the include item.
struct Report {
  DWORD item = 0;
  bool atItem = false;
  // At an item the text travels as an LPARAM, so a missing one becomes an empty string. In a box,
  // a missing text selects the call without an insert.
  void operator()(UINT id, LPCSTR text = nullptr) const {
    if (atItem) RunErrorAtItemLong(item, 0, id, reinterpret_cast<LPARAM>(text ? text : ""));
    else if (text) ErrMessageBox(0, id, MB_OK | MB_ICONEXCLAMATION, text);
    else ErrMessageBox(0, id, MB_OK | MB_ICONEXCLAMATION);
  }
};

// The buffer starts empty, so a string resource that can't be loaded yields an empty text.
std::string NoneIfEmpty(LPCSTR text) {
  if (text && *text) return text;
  char none[32] = "";
  LoadString(0, kNoneText, none, sizeof none);
  return none;
}

// A connection that is closed on every way out.
struct Connection {
  WORD cursor = 0;
  bool open = false;
  // Disconnects only a cursor that ConnectParts really opened. Pass a Connection by reference: a
  // copy would disconnect the same cursor a second time.
  ~Connection() {
    if (open) DbApi().Disconnect(cursor);
  }
  bool Connect(LPCSTR database, LPCSTR user, LPCSTR password) {
    open = DbApi().ConnectParts(&cursor, database ? database : "", user ? user : "", password ? password : "",
                                FALSE) == 0;
    if (open) {
      DWORD one = 1;
      DbApi().SetParameter(cursor, kParamOption3018, &one, 4);
    }
    return open;
  }
};

// A moveable, zero-filled block locked for its lifetime.
struct Block {
  HGLOBAL handle = 0;
  BYTE* data = nullptr;
  // A size of 0 still allocates one byte, so an empty file or value gets a usable pointer. A null
  // data then means only that the allocation or lock failed, and callers must test for it.
  explicit Block(DWORD size) {
    handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (handle) data = static_cast<BYTE*>(GlobalLock(handle));
  }
  ~Block() {
    if (handle) {
      GlobalUnlock(handle);
      GlobalFree(handle);
    }
  }
};

// Reports a failed connection as database/user. With an empty database and user BOB the text is
// "/BOB", or the none text before the slash when noneForEmpty is set.
bool Connect(Connection& c, LPCSTR database, LPCSTR user, LPCSTR password, bool noneForEmpty, const Report& report) {
  if (c.Connect(database, user, password)) return true;
  std::string who = noneForEmpty ? NoneIfEmpty(database) + "/" + NoneIfEmpty(user)
                                 : std::string(database ? database : "") + "/" + (user ? user : "");
  report(kCannotConnect, who.c_str());
  return false;
}

// Compiles the statement with the stored name bound as :1 (or as the
// given bind number) and reports a failure with the statement's text.
bool Compile(Connection& c, const std::string& text, LPCSTR name, BYTE nameBind, const Report& report) {
  if (DbApi().Compile(c.cursor, text.c_str(), 0) != 0) {
    report(kCannotQuery, text.c_str());
    return false;
  }
  size_t n = std::strlen(name ? name : "");
  // The bind length is a single byte, hence the cap at 255.
  if (DbApi().Bind(c.cursor, nameBind, name ? name : "", static_cast<BYTE>(n < 255 ? n : 255), 0, 1) != 0) {
    report(kCannotQuery, text.c_str());
    return false;
  }
  return true;
}

bool TableOk(LPCSTR table, const Report& report) {
  if (DbLibTableNameValid(table)) return true;
  report(kCannotQuery, table ? table : "");
  return false;
}

// Answers 0 when the column can't be described. The column name is fetched only because the call
// wants a buffer: 32 characters plus the terminator.
BYTE DescribedType(Connection& c, BYTE* length) {
  BYTE type = 0, precision = 0, scale = 0, nameLength = 32;
  char columnName[33] = "";
  *length = 0;
  if (DbApi().DescribeColumn(c.cursor, 1, &type, length, columnName, &nameLength, &precision, &scale) != 0) return 0;
  return type;
}

// Reads the long value of column 1 into the block, in pieces for a long
// one; the number of bytes read.
DWORD ReadLongValue(Connection& c, BYTE* into, DWORD length) {
  DWORD done = 0;
  // A length of 0 reads nothing and answers 0, which the caller's comparison with the length
  // accepts as complete.
  if (length <= kOneReadMax) {
    WORD got = 0;
    if (length && DbApi().ReadLong(c.cursor, 1, into, static_cast<WORD>(length), &got) == 0) done = got;
    return done;
  }
  DbApi().SetInMessage(c.cursor, kReadMessageSize);
  while (done < length) {
    WORD asked = static_cast<WORD>(length - done < kReadPiece ? length - done : kReadPiece);
    WORD got = 0;
    // A read that delivers nothing ends the loop as a failure does; otherwise it would never
    // advance. The caller sees the short count.
    if (DbApi().ReadLong(c.cursor, 1, into + done, asked, &got) != 0 || got == 0) break;
    done += got;
  }
  DbApi().SetInMessage(c.cursor, 0);
  return done;
}

bool WriteFilePieces(HFILE f, const BYTE* data, DWORD length) {
  for (DWORD at = 0; at < length;) {
    UINT n = static_cast<UINT>(length - at < kFilePiece ? length - at : kFilePiece);
    if (_lwrite(f, data + at, n) != n) return false;
    at += n;
  }
  return true;
}

// Every piece must arrive in full. A file that shrinks after its size was taken therefore fails
// instead of leaving zeros at the end of the block.
bool ReadFilePieces(HFILE f, BYTE* data, DWORD length) {
  for (DWORD at = 0; at < length;) {
    UINT n = static_cast<UINT>(length - at < kFilePiece ? length - at : kFilePiece);
    if (_lread(f, data + at, n) != n) return false;
    at += n;
  }
  return true;
}

// The cast matters: passing a negative char to the character class functions is undefined.
bool IsNameStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '#';
}

}  // namespace

// Each round takes one name and then the end or a dot. "OWNER.APPS" ends with two parts and
// passes; "A.B.C" fails at its second dot, and "A." fails because the terminator can't start a
// name.
BOOL DbLibTableNameValid(LPCSTR table) {
  if (!table || !*table || std::strlen(table) > kTableNameMax) return FALSE;
  int parts = 0;
  for (const char* p = table;;) {
    if (!IsNameStart(*p)) return FALSE;
    while (IsNameChar(*p)) ++p;
    ++parts;
    if (*p == 0) break;
    if (*p != '.' || parts == 2) return FALSE;
    ++p;
  }
  return TRUE;
}

void DbSetLibraryLoader(DbLibraryLoader loader) { libraryLoader = loader; }
void DbSetLibrarySaver(DbLibraryLoader saver) { librarySaver = saver; }

BOOL DbLoadAppFromDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName,
                     BOOL headerOnly, WORD headerLength, LPBYTE header) {
  // A header request bypasses the installed loader, whose signature has no header buffer.
  if (libraryLoader && !headerOnly) return libraryLoader(table, name, database, user, password, fileName);
  Report report;
  if (!TableOk(table, report)) return FALSE;
  Connection c;
  if (!Connect(c, database, user, password, false, report)) return FALSE;
  // A table name can't be a bind variable, so it stands in the text itself; the row name is bound.
  std::string text = std::string("SELECT TQAPP FROM ") + table + " WHERE TQNAME = :1";
  if (!Compile(c, text, name, 1, report)) return FALSE;
  if (DbApi().Execute(c.cursor) != 0) {
    report(kCannotExecute);
    return FALSE;
  }
  BYTE describedLength = 0;
  if (DescribedType(c, &describedLength) != kTypeLong) {
    report(kNotLong);
    return FALSE;
  }
  if (DbApi().Fetch(c.cursor) != 0) {
    report(kNoSuchApp, name ? name : "");
    return FALSE;
  }
  DWORD length = 0;
  if (DbApi().LongLength(c.cursor, 1, &length) != 0) length = 0;
  if (headerOnly) {
    WORD got = 0;
    // With headerLength 64, a 64-byte value answers FALSE and a 65-byte one TRUE once all 64 bytes
    // arrived. A refusal here shows no box.
    BOOL read = header && headerLength && DbApi().ReadLong(c.cursor, 1, header, headerLength, &got) == 0;
    DbApi().EndLong(c.cursor);
    return read && length > headerLength && got == headerLength;
  }
  Block block(length);
  if (!block.data) {
    report(kCannotWriteFile);
    return FALSE;
  }
  // The whole value is in memory before the file is created. OF_CREATE truncates, so a failed read
  // must not get that far and destroy an existing file.
  DWORD read = ReadLongValue(c, block.data, length);
  DbApi().EndLong(c.cursor);
  if (read < length) {
    report(kCannotWriteFile);
    return FALSE;
  }
  OFSTRUCT of;
  HFILE f = OpenFile(fileName, &of, OF_CREATE | OF_WRITE);
  if (f == HFILE_ERROR) {
    report(kCannotOpenFile, fileName ? fileName : "");
    return FALSE;
  }
  bool written = WriteFilePieces(f, block.data, length);
  // Closed before the result is tested, so both outcomes release the handle.
  _lclose(f);
  if (!written) {
    report(kCannotWriteFile);
    return FALSE;
  }
  return TRUE;
}

BOOL DbSaveAppToDb(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPCSTR fileName) {
  if (librarySaver) return librarySaver(table, name, database, user, password, fileName);
  Report report;
  if (!TableOk(table, report)) return FALSE;
  OFSTRUCT of;
  HFILE f = OpenFile(fileName, &of, OF_READ | OF_SHARE_DENY_NONE);
  if (f == HFILE_ERROR) {
    report(kCannotOpenFile, fileName ? fileName : "");
    return FALSE;
  }
  // Seeking to the end gives the size. A failed seek gives a negative one, which the test below
  // turns into a failure.
  LONG size = _llseek(f, 0, 2);
  _llseek(f, 0, 0);
  Block block(size > 0 ? static_cast<DWORD>(size) : 0);
  bool read = size >= 0 && block.data && ReadFilePieces(f, block.data, static_cast<DWORD>(size));
  _lclose(f);
  if (!read) {
    report(kCannotWriteFile);
    return FALSE;
  }
  const DWORD length = static_cast<DWORD>(size);
  Connection c;
  if (!Connect(c, database, user, password, true, report)) return FALSE;
  // The contents and the time stamp change in one UPDATE. The long value takes :1, so the name is
  // bound as 2.
  std::string text = std::string("UPDATE ") + table + " SET TQAPP = :1, TQLASTMOD = SYSDATETIME WHERE TQNAME = :2";
  if (!Compile(c, text, name, 2, report)) return FALSE;
  // The long value is opened, written and ended before Execute. Up to 32767 bytes go in one write;
  // 40000 bytes go as 39 pieces of 1024 and a last one of 64.
  bool wrote = DbApi().BindLong(c.cursor, 1) == 0;
  if (wrote && length <= kOneWriteMax) {
    wrote = DbApi().WriteLong(c.cursor, block.data, static_cast<WORD>(length)) == 0;
  } else {
    for (DWORD at = 0; wrote && at < length;) {
      WORD n = static_cast<WORD>(length - at < kWritePiece ? length - at : kWritePiece);
      wrote = DbApi().WriteLong(c.cursor, block.data + at, n) == 0;
      at += n;
    }
  }
  DbApi().EndLong(c.cursor);
  if (!wrote || DbApi().Execute(c.cursor) != 0) {
    report(kCannotExecute);
    return FALSE;
  }
  // The row must exist beforehand: storing nothing is no success.
  LONG rows = 0;
  if (DbApi().RowsAffected(c.cursor, &rows) == 0 && rows == 0) {
    report(kNoSuchApp, name ? name : "");
    return FALSE;
  }
  // The commit comes last, after the row count check, and its result is the answer: a failed
  // commit is a failed save.
  return DbApi().Commit(c.cursor) == 0;
}

BOOL DbGetAppTimestamp(LPCSTR table, LPCSTR name, LPCSTR database, LPCSTR user, LPCSTR password, LPBYTE value,
                       BYTE* length, DWORD item) {
  Report report{item, true};
  if (!TableOk(table, report)) return FALSE;
  Connection c;
  if (!Connect(c, database, user, password, true, report)) return FALSE;
  std::string text = std::string("SELECT TQLASTMOD FROM ") + table + " WHERE TQNAME = :1";
  if (!Compile(c, text, name, 1, report)) return FALSE;
  if (DbApi().Execute(c.cursor) != 0) {
    report(kCannotExecute);
    return FALSE;
  }
  BYTE describedLength = 0;
  BYTE type = DescribedType(c, &describedLength);
  if (type != kTypeDate && type != kTypeTime && type != kTypeTimestamp) {
    report(kNotDateTime);
    return FALSE;
  }
  // The caller's buffer must hold all 13 bytes, as it is cleared here whatever the fetch brings.
  // The select buffer has to be set before Fetch, which fills it.
  std::memset(value, 0, kLibTimestampBytes);
  if (DbApi().SetSelectBuffer(c.cursor, 1, kKindDateTimeBuffer, value, kLibTimestampBytes, 0, 0, 0, 0, 0) != 0 ||
      DbApi().Fetch(c.cursor) != 0) {
    report(kNoSuchApp, name ? name : "");
    return FALSE;
  }
  BYTE fetched = 0, status = 0;
  DbApi().FetchedLength(c.cursor, 1, &fetched, &status);
  // The length is optional; the value pointer is not.
  if (length) *length = fetched;
  return TRUE;
}

// Shows no box on failure; the result is the only answer.
BOOL DbTestConnect(LPCSTR database, LPCSTR user, LPCSTR password) {
  Connection c;
  return c.Connect(database, user, password) ? TRUE : FALSE;
}
