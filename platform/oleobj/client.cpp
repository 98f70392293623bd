/*
 * Keeps the table of clients that own embedded objects, keyed by a growing handle. Registration
 * parses a fixed-layout record into an entry, and each later call looks the handle up again, so an
 * unknown one fails quietly. The object table asks here whether an owner exists and sends its
 * reports through the stored callback.
 */
#include <cstring>
#include <map>
#include <string>

#include "platform/oleobj/objects_internal.h"

namespace {

struct Client {
  std::string document, module, app;
  WORD version;
  OLENOTIFYPROC notify;
};

std::map<DWORD, Client> g_clients;
DWORD g_next = 0x4F4C0001;  // never 0

// The terminator must lie within the field's size bytes. That is tested first because the assign
// below copies up to the first zero.
bool Field(const BYTE* record, int at, int size, std::string& out) {
  const void* end = std::memchr(record + at, 0, static_cast<size_t>(size));
  if (!end) return false;
  out.assign(reinterpret_cast<const char*>(record + at));
  return true;
}

}  // namespace

DWORD KOOMREGISTERCLIENT(const BYTE* record, OLENOTIFYPROC notify) {
  using namespace oleclient;
  if (!record || !notify) return 0;
  Client c;
  std::string cls;
  if (!Field(record, DocumentName, kDocumentNameBytes, c.document) ||
      !Field(record, ModuleName, kModuleNameBytes, c.module) || !Field(record, AppName, kNameBytes, c.app) ||
      !Field(record, ClassName, kNameBytes, cls) || c.module.empty())
    return 0;
  // Low byte first: the bytes 0x0A, 0x03 give 0x030A.
  c.version = static_cast<WORD>(record[Version] | record[Version + 1] << 8);
  c.notify = notify;
  DWORD id = g_next++;
  g_clients[id] = std::move(c);
  return id;
}

BOOL KOOMRENAMECLIENT(DWORD client, LPCSTR documentName) {
  auto it = g_clients.find(client);
  if (it == g_clients.end() || !documentName) return FALSE;
  // A name of exactly kDocumentNameBytes is refused, since the registered field has to hold its
  // terminator too.
  if (std::strlen(documentName) >= static_cast<size_t>(oleclient::kDocumentNameBytes)) return FALSE;
  it->second.document = documentName;
  return TRUE;
}

BOOL KOOMUNREGISTERCLIENT(DWORD client) {
  if (!g_clients.count(client)) return FALSE;
  // The objects go first, while their owner can still be found in the table.
  tarn::oleobj::remove_client_objects(client);
  g_clients.erase(client);
  return TRUE;
}

namespace tarn::oleobj {

bool client_exists(DWORD client) { return g_clients.count(client) != 0; }

bool client_document(DWORD client, char* buf, int size) {
  auto it = g_clients.find(client);
  if (it == g_clients.end() || size <= 0) return false;
  // strncpy adds no terminator when the name fills the space, so the last byte is set by hand.
  std::strncpy(buf, it->second.document.c_str(), static_cast<size_t>(size - 1));
  buf[size - 1] = 0;
  return true;
}

int client_count() { return static_cast<int>(g_clients.size()); }

int notify_client(DWORD client, int code, DWORD object) {
  auto it = g_clients.find(client);
  return it == g_clients.end() ? 0 : it->second.notify(client, code, object);
}

}  // namespace tarn::oleobj
