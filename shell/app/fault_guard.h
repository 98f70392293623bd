// The fault guard: divide, invalid-opcode and protection faults of the
// program's own task reach MaiOnFault.
//
// A fault is never continued on this platform. What the guard can do for
// the developer is keep their work: it writes a recovery copy of the
// edited application under a new name beside the file (never over it),
// says where, and ends the program.
#pragma once

#include <string>

#include "platform/kernel/fault.h"
#include "platform/kernel/wintypes.h"

void MaiFaultGuardOn();
void MaiFaultGuardOff();
BOOL MaiFaultGuardIsOn();
// The callback given to the system's fault notification.
void OSGPFCALLBACK(const FAULTINFO* info);
// Reports the fault, saves a recovery copy and ends the program.
[[noreturn]] void MaiOnFault();

// Saves the application outline in text form under a name that no file
// has yet: "<name>.recovered.apt", then "<name>.recovered-2.apt" and so
// on, beside the application's file (in the current folder when it has
// none). Answers the path written, empty when nothing was saved.
std::string MaiSaveRecoveryCopy();
// Says on stderr where the copy was saved, or that none could be.
void MaiSayRecoveryCopy(const std::string& copy);
