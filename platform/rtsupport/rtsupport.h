// TQRUN41, the run-time support library, imported by ordinal: window class
// registration, the version answer, run start and stop notices, the
// bookkeeping of loaded VBX files, starting a program and waiting for it,
// and finding a running application.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The window manager's class record (platform/user/user.h).
struct WNDCLASS;
struct PlatformExport;

// The library's ordinals.
#define TQ_ORD_VERSION 920
#define TQ_ORD_SETBUILTINS 921
#define TQ_ORD_SHUTDOWN 922
#define TQ_ORD_RUNANDWAIT 923
#define TQ_ORD_REGISTERCLASS 926
#define TQ_ORD_VBXLOADING 927
#define TQ_ORD_APPSTARTED 935
#define TQ_ORD_APPPATH 937
#define TQ_ORD_FINDAPP 938
#define TQ_ORD_VBXLISTCLASSES 939
#define TQ_ORD_VBXISLOADED 940
#define TQ_ORD_VBXRECORD 941
#define TQ_ORD_VBXMODULE 942

// The version the program expects.
#define TQ_VERSION 400

WORD TqVersion();                                  // 920
void TqSetBuiltinTable(const void* table);         // 921: the built-in dispatch table
void TqShutdown();                                 // 922: forgets the run and the VBX records
// 923: runs the command line's program (an argument vector, never a shell)
// and waits for it; stores its exit code. Nonzero when the program ran.
BOOL TqRunProgramAndWait(LPCSTR cmdline, UINT show, WORD* exit_code);
// 926: registers the class of a filled record; nonzero when the class
// exists afterwards (also when the same instance had registered it).
BOOL TqRegisterClass(const WNDCLASS* wc);
void TqVbxLoading(BOOL loading);                   // 927: 1 before a load, 0 after
void TqAppStarted(BOOL started);                   // 935
void TqSetAppPath(LPCSTR path);                    // 937: null at stop
// 938: the top-level window of a running application, or 0. With a
// nonzero flag the window is brought to the front.
HWND TqFindApp(LPCSTR name, WORD flag);
// 939: adds the control class names of a loaded VBX file to a list box;
// nonzero when it could.
BOOL TqVbxListClasses(LPCSTR file, HWND list);
BOOL TqVbxIsLoaded(LPCSTR file);                   // 940
BOOL TqVbxRecord(HINSTANCE module, LPCSTR file);   // 941
HINSTANCE TqVbxModule(LPCSTR file);                // 942
// By name only: the recorded module of a VBX file, else the file loaded by
// the VBX support's loader (927 around the attempt, 941 on success). A
// value below 32 is failure; without a loader every new file fails.
HINSTANCE TqVbxLoadFile(LPCSTR file);

namespace tarn::rtsupport {

// The ordinal table, and its registration as the platform module
// "TQRUN41" (LoadLibrary, GetProcAddress by ordinal).
const PlatformExport* exports(size_t& count);
HMODULE RegisterRtSupport();

// What the notices left: read by the rest of the platform.
bool app_running();
const std::string& app_path();
const void* builtin_table();
bool vbx_loading();

// The VBX support fills this in: the class names of a loaded VBX file.
// Until it does, listing classes answers failure and adds nothing.
using VbxClassLister = std::function<bool(HINSTANCE module, const std::string& file, std::vector<std::string>& names)>;
void set_vbx_class_lister(VbxClassLister lister);
// And this: loads a VBX file, answering its module or a value below 32.
using VbxLoader = std::function<HINSTANCE(const std::string& file)>;
void set_vbx_loader(VbxLoader loader);

}  // namespace tarn::rtsupport
