/*
 * Holds the program's OLE client value that slot 36 answers with.
 */
#include "engine/host_ole.h"

namespace {
DWORD oleClient = 0;
}

void RunSetHostOleClient(DWORD client) { oleClient = client; }
DWORD RunGetHostOleClient() { return oleClient; }
LONG RunHostOleClient(HWND) { return static_cast<LONG>(oleClient); }
