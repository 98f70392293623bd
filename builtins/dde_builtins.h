// The DDE built-ins: atoms, shared blocks and their layouts, the running
// application as server of application/topic/item triples and as client,
// and the handler of the DDE messages that reach the application's windows.
// Conversations are held only between windows of this program.
#pragma once

#include "model/string_handles.h"
#include "platform/kernel/wintypes.h"

#define TVM_DDE_DataChange 0x3E9
#define TVM_DDE_ClientRequest 0x3EA
#define TVM_DDE_ClientExecute 0x3EB

LONG TevDDEAddAtom(LPCSTR text);
BOOL TevDDEDeleteAtom(LONG atom);
LONG TevDDEFindAtom(LPCSTR text);
LONG TevDDEGetAtomName(LONG atom, HSTRING* out, LONG maximum);
LONG TevDDEAlloc();
BOOL TevDDEFree(LONG handle);
LONG TevDDESend(HWND window, LONG message, HWND wParam, LONG low, LONG high);
LONG TevDDESendAll(LONG message, HWND wParam, LONG low, LONG high);
BOOL TevDDEPost(HWND window, LONG message, HWND wParam, LONG low, LONG high);
BOOL TevDDEExtract(LONG wParam, LONG lParam, HWND* window, LONG* low, LONG* high);
BOOL TevDDESetOptions(LONG handle, LONG flags, LONG format);
BOOL TevDDEExtractOptions(LONG handle, LONG* flags, HSTRING* format);
BOOL TevDDESetDataText(LONG handle, LONG flags, LPCSTR text);
BOOL TevDDEExtractDataText(LONG handle, LONG* flags, HSTRING* out, LONG maximum);
BOOL TevDDESetCmd(LONG handle, LPCSTR text);
BOOL TevDDEExtractCmd(LONG handle, HSTRING* out, LONG maximum);
HSTRING TevDDEGetExecuteString(LONG lParam);

BOOL TevDDEStartServer(HWND window, LPCSTR application, LPCSTR topic, LPCSTR item);
BOOL TevDDEStopServer(HWND window);
BOOL TevDDESendToClient(HWND server, LPCSTR text, HWND client, LONG timeout);

BOOL TevDDEStartSession(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout);
BOOL TevDDEStopSession(HWND client);
BOOL TevDDERequest(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout, HSTRING* out);
BOOL TevDDESendExecute(HWND client, LPCSTR application, LPCSTR topic, LPCSTR item, LONG timeout, LPCSTR command);

// Handles messages 992-1000 reaching a run-time window; always FALSE with
// the result 0, so the window goes on with its own processing.
BOOL LibDdeWndProc(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the handler the engine's DDE handling (start-up).
void LibInstallDdeHandler();
// Forgets every server record, session and wait (tests, end of a run).
void LibDdeReset();
