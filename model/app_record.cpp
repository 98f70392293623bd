/*
 * Owns one zeroed heap block: repeated allocation keeps the existing contents, and freeing nulls
 * the pointer so allocation can start again.
 */
#include "model/app_record.h"

#include <cstring>
#include <new>

LPBYTE RunAppRecord = nullptr;

BOOL RunAllocAppRecord() {
  if (!RunAppRecord) {
    RunAppRecord = new (std::nothrow) BYTE[kAppRecordBytes];
    if (!RunAppRecord) return FALSE;
    std::memset(RunAppRecord, 0, kAppRecordBytes);
  }
  return TRUE;
}

void RunFreeAppRecord() {
  delete[] RunAppRecord;
  RunAppRecord = nullptr;
}
