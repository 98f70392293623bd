// The process-wide tables of DDE server records and client sessions, and
// the wait state that the client built-ins share with the handler.
#pragma once

#include "platform/kernel/wintypes.h"

#include <array>
#include <string>

constexpr size_t kDdeNameMax = 39;  // longer names do not fit a record
constexpr WORD kDdeText = 1;        // the only format exchanged

struct LibDdeServer {
  HWND server = 0;  // 0: free record
  HWND client = 0;
  bool advising = false;
  std::string application, topic, item;
};

struct LibDdeSession {
  HWND client = 0;  // 0: free
  HWND server = 0;
  LONG row = 0;  // the table's context row when the client is a column
  std::string item;
};

struct LibDdeWaitState {
  bool initiating = false;
  std::string application, topic;
  bool acknowledged = false;
  HWND partner = 0;  // whose answer ends the current wait; 0: anyone's
  bool awaitingData = false;
  bool executing = false;
  bool hasData = false;
  std::string data;
};

extern std::array<LibDdeServer, 10> libDdeServers;
extern std::array<LibDdeSession, 10> libDdeSessions;
extern LibDdeWaitState libDdeWait;

LibDdeServer* LibDdeFindRecord(HWND server, HWND client);
LibDdeSession* LibDdeFindSession(HWND client);
LibDdeSession* LibDdeFreeSession();
// The name of an atom, empty when it has none.
std::string LibDdeAtomName(ATOM atom);
// True for a live window of this program: the only peers a conversation has.
bool LibDdeIsOwnWindow(HWND window);

void LibDdeInitiate(HWND client, LPCSTR application, LPCSTR topic);
void LibDdeWaitFor(LONG timeout, HWND partner);
BOOL LibDdeSendData(HWND client, HWND server, LPCSTR text, const std::string& item, LONG timeout);
void LibDdePostAck(HWND to, HWND from, WORD atomOrBlock, bool positive);
