// Numbers that cross the client library's interface: result codes, fetch
// codes, data kinds of binds and select buffers, describe type codes,
// parameter numbers and brands.
#pragma once

#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

// Fetch and position codes.
constexpr WORD kFetchOk = 0;
constexpr WORD kFetchEnd = 1;
constexpr WORD kFetchUpdated = 2;
constexpr WORD kFetchDeleted = 3;
constexpr WORD kPositionEnd = 144;  // position past the last row of a result set

// Error codes of our own. Each has a text, a reason and a remedy in the
// message table (error_table.cpp).
enum ErrorCode : WORD {
  kOk = 0,
  kErrTextNotFound = 133,
  kErrDbNotFound = 401,
  kErrDbCannotOpen = 402,
  kErrServerUnavailable = 403,
  kErrInvalidPassword = 404,
  kErrInvalidUser = 405,
  kErrBadConnectText = 406,
  kErrBadSettingsEntry = 407,
  kErrNotStarted = 408,
  kErrSystemRefused = 409,  // a file or folder the lookup needs cannot be read (no file handles left, ...)
  kErrInvalidCursor = 500,
  kErrNotCompiled = 501,
  kErrNotExecuted = 502,
  kErrBadBindNumber = 503,
  kErrBadColumnNumber = 504,
  kErrBadDataKind = 505,
  kErrConversion = 506,
  kErrLongSequence = 507,
  kErrNotResultSet = 508,
  kErrBadRowNumber = 509,
  kErrUnknownParameter = 510,
  kErrReadOnlyParameter = 511,
  kErrBadIsolation = 512,
  kErrStoredNotFound = 513,
  kErrBadCursorName = 514,
  kErrBadStoredName = 515,
  kErrBadCatalog = 516,
  kErrStatementTooLong = 517,
  kErrNotSupported = 518,
  kErrBufferTooSmall = 519,
  kErrCancelled = 520,
  kErrCursorBusy = 521,
  kErrBindMarker = 522,      // a parameter in the engine's own syntax, which no bind reaches
  kErrBindNotSet = 523,      // a bind the statement uses has not been given a value
  kErrTooManyColumns = 524,  // more than 255 select-list columns
  kErrTooManyBinds = 525,    // a bind number above 255
  kErrLongNotEnded = 526,    // execute while a long value is being written
  kErrStringCut = 527,       // the SQL layer's: a String value past its 255-byte buffer
  kErrLockTimeout = 530,
  kErrDeadlock = 531,
  kErrConflict = 532,
  kErrSyntax = 600,
  kErrNoSuchTable = 601,
  kErrNoSuchColumn = 602,
  kErrUniqueViolation = 603,
  kErrConstraint = 604,
  kErrPermission = 605,
  kErrTypeMismatch = 606,
  kErrReadOnly = 607,
  kErrBusy = 608,
  kErrIo = 609,
  kErrCorrupt = 610,
  kErrValueTooLong = 611,
  kErrArithmetic = 612,
  kErrObjectExists = 613,
  kErrEngine = 699,
};

// Data kinds of binds and select buffers.
enum DataKind : BYTE {
  kKindText = 1,     // the column as text (fills)
  kKindString = 2,   // String
  kKindInt32 = 6,    // signed 32-bit, little-endian
  kKindInt64 = 8,    // signed 64-bit, little-endian
  kKindDouble = 10,  // 8-byte floating point
  kKindNumber = 11,  // 13-byte Number, digit bytes only (byte 0 is the caller's)
  kKindDateTime = 12,
  kKindDate = 15,
  kKindTime = 16,
};

// Column type codes of the column describe (ordinal 85).
enum ColumnType : BYTE {
  kTypeInteger = 1,
  kTypeSmallint = 2,
  kTypeFloat = 3,
  kTypeChar = 4,
  kTypeVarchar = 5,
  kTypeLong = 6,
  kTypeDecimal = 7,
  kTypeDate = 8,
  kTypeTime = 9,
  kTypeTimestamp = 10,
};

// Client types of the short describe (ordinal 14).
enum ClientType : BYTE {
  kClientChar = 1,
  kClientNumber = 2,
  kClientDateTime = 3,
  kClientLong = 4,
};

// Command types (ordinal 13); 1 is a query.
enum CommandType : BYTE {
  kCmdSelect = 1,
  kCmdInsert = 2,
  kCmdUpdate = 3,
  kCmdDelete = 4,
  kCmdCreate = 5,
  kCmdDrop = 6,
  kCmdAlter = 7,
  kCmdCommit = 8,
  kCmdRollback = 9,
  kCmdOther = 10,
};

// Library parameter numbers.
enum Parameter : WORD {
  kParamBrand = 1003,
  kParamVersion = 1004,
  kParamIsolation = 3001,
  kParamLockTimeout = 3002,
  kParamPreserve = 3003,
  kParamAutocommit = 3006,
  kParamRollbackOnTimeout = 3007,
  kParamFetchThrough = 3010,
  kParamNoPrebuild = 3011,
  kParamOption3018 = 3018,
  kParamOption5106 = 5106,
};

// Brands. The embedded engine answers as the own server's brand, which the
// query tables treat as one with a ROWID; the server engine has a brand of
// its own that no ROWID rule names.
constexpr DWORD kBrandEmbedded = 1;
constexpr DWORD kBrandServer = 64;

// Reason and remedy parts (ordinal 137).
constexpr WORD kPartReason = 2;
constexpr WORD kPartRemedy = 4;

}  // namespace tarn::dbclient
