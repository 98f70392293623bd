// Statements on a handle: prepare (scan, compile, compile the variables),
// execute (bind the values, long values in pieces, select buffers) and
// fetch (into the INTO variables, long columns in pieces).
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/wintypes.h"

// Checks h, remembers the text for the error dialog, then DbPrepareText
// with reporting on.
BOOL DbPrepare(WORD h, LPCSTR text, BOOL execute);
// With quiet set, failures of the client's compile and execute answer
// FALSE without the error path.
BOOL DbPrepareText(WORD h, LPCSTR text, BOOL quiet, BOOL execute);
BOOL DbExecute(WORD h, BOOL quiet);
// The fatal box for names a statement cannot hold (too long, or more than
// the client can number); FALSE.
BOOL DbRefuseNames(int scanResult);
// Compiles the INTO and bind names of a statement compiled on h's cursor;
// FALSE (no entries) when the compiler refused one.
BOOL DbCompileNamedColumns(WORD h, const std::vector<std::string>& into, const std::vector<std::string>& binds);
BOOL DbBindValues(WORD h);
void DbSetSelectBuffers(WORD h);
// *code receives the fetch code; TRUE for codes 0, 2, 3, FALSE for 1, the
// error path's result for anything else.
BOOL DbFetch(WORD h, LONG* code, BOOL sequential);
BOOL DbAssignIntoValues(WORD h);
// The client says the prepared statement is a query.
BOOL DbIsQuery(WORD h);

constexpr DWORD kDbLongWriteWhole = 32767;  // a long value up to this (with its zero) goes in one write
constexpr WORD kDbLongWritePiece = 1024;
constexpr DWORD kDbLongReadWhole = 32768;
constexpr WORD kDbLongReadPiece = 0x4000;
