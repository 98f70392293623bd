/*
 * Checks the table that turns result codes into messages, in its order, its coverage and its
 * misses. error_messages gives the whole table with its length, find_error_message one entry or
 * null. The codes are listed by hand here, so a new code is tested only once it is added to this
 * list too.
 */
#include "platform/dbclient/error_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dbclient/codes.h"

namespace tarn::dbclient {
namespace {

TEST(ErrorTable, EveryCodeHasTextReasonAndRemedy) {
  size_t n = 0;
  const ErrorMessage* all = error_messages(&n);
  // The order must be strict, so a code entered twice fails here as well.
  for (size_t i = 1; i < n; ++i) EXPECT_LT(all[i - 1].code, all[i].code) << "the table is searched by halves";
  const WORD codes[] = {
      kFetchEnd, kFetchUpdated, kFetchDeleted, kPositionEnd, kErrTextNotFound, kErrDbNotFound, kErrDbCannotOpen,
      kErrServerUnavailable, kErrInvalidPassword, kErrInvalidUser, kErrBadConnectText, kErrBadSettingsEntry,
      kErrNotStarted, kErrSystemRefused, kErrInvalidCursor, kErrNotCompiled, kErrNotExecuted, kErrBadBindNumber,
      kErrBadColumnNumber,
      kErrBadDataKind, kErrConversion, kErrLongSequence, kErrNotResultSet, kErrBadRowNumber, kErrUnknownParameter,
      kErrReadOnlyParameter, kErrBadIsolation, kErrStoredNotFound, kErrBadCursorName, kErrBadStoredName,
      kErrBadCatalog, kErrStatementTooLong, kErrNotSupported, kErrBufferTooSmall, kErrCancelled, kErrCursorBusy,
      kErrBindMarker, kErrBindNotSet, kErrTooManyColumns, kErrTooManyBinds, kErrLongNotEnded,
      kErrLockTimeout, kErrDeadlock, kErrConflict, kErrSyntax, kErrNoSuchTable, kErrNoSuchColumn,
      kErrUniqueViolation, kErrConstraint, kErrPermission, kErrTypeMismatch, kErrReadOnly, kErrBusy, kErrIo,
      kErrCorrupt, kErrValueTooLong, kErrArithmetic, kErrObjectExists, kErrEngine};
  for (WORD c : codes) {
    const ErrorMessage* m = find_error_message(c);
    // Must be an ASSERT, as the next lines read through m; the first code without an entry ends
    // the test.
    ASSERT_NE(m, nullptr) << c;
    EXPECT_GT(std::strlen(m->text), 0u) << c;
    EXPECT_GT(std::strlen(m->reason), 0u) << c;
    EXPECT_GT(std::strlen(m->remedy), 0u) << c;
  }
  // Zero means success and has no message, and a number outside the table must give null, not a
  // neighbouring entry.
  EXPECT_EQ(find_error_message(0), nullptr);
  EXPECT_EQ(find_error_message(20001), nullptr);
}

}  // namespace
}  // namespace tarn::dbclient
