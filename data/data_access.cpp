#include "data/data_access.h"

#include "model/memory.h"

LPBYTE DbCursorBlock = nullptr;
HWND dbBrowserWindow = 0;

namespace {
LPBYTE messageBuffer = nullptr;
}

BOOL DbAllocCursorBlock() {
  if (!DbCursorBlock) DbCursorBlock = static_cast<LPBYTE>(MemAllocFar(kCursorBlockBytes));
  return DbCursorBlock != nullptr;
}
void DbFreeCursorBlock() {
  MemFarFree(DbCursorBlock);
  DbCursorBlock = nullptr;
}
BOOL DbCursorBlockReady() { return TRUE; }
void DbCursorCleanup() {}

BOOL DbStartClient() {
  if (!messageBuffer) messageBuffer = static_cast<LPBYTE>(MemAllocFar(kDbMessageBufferBytes));
  return messageBuffer != nullptr;
}
void DbShutdown() {
  MemFarFree(messageBuffer);
  messageBuffer = nullptr;
}
BOOL DbLoadAppFromDb(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR) { return FALSE; }
BOOL DbStoreLibrary(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, int, int) { return FALSE; }
void DbShowDatabaseBrowser() {}
