// The program's object client in window tests: the servers that WIN.INI
// names, notices routed as the program routes them (an item's object to the
// design handler), and the client given to the window layer's host slot 36.
#pragma once

#include <cstring>
#include <string>

#include "platform/oleobj/oleobj.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"

namespace wintest {

inline DWORD g_oleClient = 0;

inline int OleTestNotify(DWORD client, int code, DWORD object) {
  if (KOOMGETLONG(object, OLE_LONG_STATE) & OLE_STATE_ITEM) return WndOleDesignNotify(client, code, object);
  return WndOleNotify(client, code, object);
}
inline LONG OleTestClient(HWND) { return static_cast<LONG>(g_oleClient); }

// servers: the lines of the "Object Servers" section, e.g. "Shape=file".
inline void RegisterOleTestClient(tarn_test::ScratchDir& dir, const std::string& servers) {
  dir.write("WIN.INI", "[Object Servers]\n" + servers + "\n");
  tarn::oleobj::reset_servers();
  BYTE record[oleclient::kRecordBytes] = {};
  std::strcpy(reinterpret_cast<char*>(record + oleclient::ModuleName), "TARN41");
  g_oleClient = KOOMREGISTERCLIENT(record, OleTestNotify);
  WndSetHostCallback(36, OleTestClient);
}

inline void UnregisterOleTestClient() {
  KOOMUNREGISTERCLIENT(g_oleClient);
  g_oleClient = 0;
}

}  // namespace wintest
