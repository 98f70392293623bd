// SQL handles: the values 1..99 of the language's Sql Handle, each backed
// by a cursor record holding the client's cursor, the connection, the
// prepared statement with its bind and INTO variables, and the result-set
// position. 999 stands for no handle (a failed connect reports against it).
#pragma once

#include <string>
#include <vector>

#include "data/sql_variables.h"
#include "engine/registers.h"
#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr WORD kDbMaxHandles = 99;
constexpr WORD kDbNoHandle = 999;
constexpr size_t kDbMaxConnectPart = 39;  // database, user and password each
constexpr size_t kDbMaxConnectText = 99;  // the three with their separators

// Flags of a cursor record.
constexpr BYTE kDbHeld = 0x01;       // connected by SqlConnect, or busy with a statement
constexpr BYTE kDbPrepared = 0x02;   // bind and INTO lists built
constexpr BYTE kDbConnected = 0x04;
constexpr BYTE kDbExecuted = 0x20;   // the last execute succeeded
constexpr BYTE kDbTableFill = 0x40;  // fetches into a table window or list box
constexpr BYTE kDbKept = 0x80;       // the browser's handle, never closed by a run's end

// One bind or INTO variable: its value slot and how its variable is reached.
struct DbColumnEntry {
  WORD offset = 0;    // of the value slot in its value block
  WORD size = 0;      // of the slot
  DbVariableRef var;  // the variable's compiled reference
  BYTE dataKind = 0;  // 2 String, 11 Number, 12 Date/Time; 1 automatic fill columns
  BYTE flags = 0;     // bit 0: a long value
};
constexpr BYTE kDbEntryLong = 0x01;

// What a SqlContextSet keeps: the registers of the window's context and
// the statement item whose scope bind and INTO names are compiled in.
struct DbSavedContext {
  HITEM statement = 0;  // nonzero exactly while a context is set
  HITEM windowItem = 0;
  EngineRegisters regs;
};

struct DbCursorRecord {
  WORD cursor = 0;  // the client's cursor
  BYTE flags = 0;
  // The connect identity (database and user) of the connect; the password
  // is never kept.
  std::string connectIdentity;
  std::string statementText;  // a copy of the last immediate statement's text
  std::vector<DbColumnEntry> into;
  std::vector<DbColumnEntry> binds;
  LONG resultSetRow = -1;  // the row the next sequential fetch returns; -1 outside result-set mode
  std::vector<BYTE> intoValues;
  std::vector<BYTE> bindValues;
  DWORD brand = 0;
  DbSavedContext context;
};

// The layer's state beside the records.
struct DbLayerState {
  DbCursorRecord* slots[kDbMaxHandles] = {};
  SHORT lastError = 0;        // negated when the error rolled the transaction back
  WORD lastConnectResult = 0;  // of the most recent connect, 0 = success
  std::string errorStatement;  // the statement the SQL error dialog shows
  HITEM yieldContext = 0;      // the window item of the running action
  BOOL immediate = FALSE;      // an immediate statement runs
  BOOL queryTable = FALSE;     // a query table window fills
  BOOL haltedBySql = FALSE;    // the fatal SQL box halted the run: its end rolls back
  BOOL connectReported = FALSE;  // the last connect failed with its own box (a part too long)
  // An error the layer itself found on a handle, which SqlError answers
  // while its error path runs.
  WORD layerError = 0;
  WORD layerErrorHandle = 0;
};
extern DbLayerState dbState;

// Inline: every fetch asks several times.
inline BOOL DbIsValidHandle(WORD h) { return h >= 1 && h <= kDbMaxHandles && dbState.slots[h - 1] != nullptr; }
// Valid, else the fatal "Invalid cursor." and FALSE.
BOOL DbCheckHandle(WORD h);
// The record of a valid handle, null otherwise.
inline DbCursorRecord* DbRecord(WORD h) { return DbIsValidHandle(h) ? dbState.slots[h - 1] : nullptr; }
LONG SqlGetCursor(WORD h);
// TRUE while a client call of h waits and yields to the application, which
// may then ask for h itself.
BOOL DbIsBusy(WORD h);
// For what would change a busy handle's statement or connection: TRUE when
// h is busy, after the error path reported "Cursor busy"; *result is the
// path's answer. The running call keeps its statement.
BOOL DbRefuseBusy(WORD h, BOOL* result);
BOOL DbIsResultSetMode(WORD h);
BOOL DbIsTableFill(WORD h);

BOOL DbAllocHandle(WORD* h);
BOOL DbConnect(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password);
BOOL SqlConnect(WORD* h);
BOOL DbConnectAs(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password);
BOOL DbConnectCursor(WORD* h, LPCSTR database, LPCSTR user, LPCSTR password);
// Each text (64 bytes) receives the system variable's value, or the default
// when it cannot be read or is empty.
BOOL DbReadConnectVariables(LPSTR database, LPCSTR defaultDatabase, LPSTR user, LPCSTR defaultUser, LPSTR password,
                            LPCSTR defaultPassword);
WORD DbPickImplicitCursor();
BOOL SqlDisconnect(WORD h);
void DbReleaseBindValues(WORD h);
void DbReleaseIntoValues(WORD h);
void DbFreeColumnEntries(WORD h);
void DbReleaseStatement(WORD h);
void DbForgetStatementText(WORD h);
void DbCloseHandle(WORD h);
void DbCloseAll();
BOOL SqlClearImmediate();

HITEM DbGetYieldContext();
HITEM DbSetYieldContext(HITEM context);

// Immediate statements: kinds of DbImmediate.
enum DbImmediateKind { kImmediatePlain, kImmediateContext };
// Runs a statement on an implicit cursor; the handle used is left in *h.
BOOL DbImmediate(LPCSTR text, DbImmediateKind kind, WORD* h);

BOOL SqlContextSet(WORD h);
BOOL SqlContextClear(WORD h);

// The fatal SQL error box ("SQL Error: ... Halt application?"): Yes halts
// the application. Answers 0. (A DWORD id: the last named argument before
// the values must not be one that is promoted.)
BOOL DbFatalError(DWORD id, ...);
// "Not enough memory to allocate SQL handles." with Yes (halt) and No.
void DbOutOfMemory();
// Frees every record without disconnecting (the layer's end).
void DbDropAllRecords();

// Start-up and exit of the layer.
BOOL DbCursorTableCreate();
void DbCursorTableFree();
