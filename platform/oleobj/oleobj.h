// The OLE object manager's client side, in its least form: an application
// registers itself as a client from a 308-byte record and gets a 32-bit
// client value back, may rename its document, and unregisters at the end.
// Objects, servers and verbs come later.
#pragma once

#include "platform/kernel/wintypes.h"

// The registration record's layout.
namespace oleclient {
constexpr int kRecordBytes = 308;
constexpr int DocumentName = 0;    // 128 bytes
constexpr int kDocumentNameBytes = 128;
constexpr int ModuleName = 128;    // 80 bytes
constexpr int kModuleNameBytes = 80;
constexpr int AppName = 208;       // 40 bytes
constexpr int ClassName = 248;     // 40 bytes
constexpr int kNameBytes = 40;
constexpr int Version = 296;       // word
constexpr int NotifyProc = 298;    // the notification procedure
constexpr int Reserved1 = 302;
constexpr int Reserved2 = 304;
}  // namespace oleclient

// The notification procedure: (client, code, object) → answer.
typedef int (*OLENOTIFYPROC)(DWORD client, int code, DWORD object);

// 0 when the record is unusable (a name without its terminating zero, no
// notification procedure).
DWORD KOOMREGISTERCLIENT(const BYTE* record, OLENOTIFYPROC notify);
// The client's document takes a new name; FALSE for an unknown client or a
// name that does not fit.
BOOL KOOMRENAMECLIENT(DWORD client, LPCSTR documentName);
BOOL KOOMUNREGISTERCLIENT(DWORD client);

namespace tarn::oleobj {
// What a client registered, for tests; false for an unknown client.
bool client_document(DWORD client, char* buf, int size);
int client_count();
// Calls the client's notification procedure as an object would.
int notify_client(DWORD client, int code, DWORD object);
}  // namespace tarn::oleobj

// The kind of an object the manager knows (4: an object of a form); 0 for
// an object it does not know.
int KOOMOBJECTKIND(DWORD object);
