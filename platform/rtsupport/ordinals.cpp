// The library's ordinal table and its module.
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"

#include <iterator>

namespace tarn::rtsupport {

namespace {
// Each row ties an export name and its ordinal to the function, so a new export needs its ordinal
// defined in the header as well. The last row has ordinal 0 because that function is reached by
// name only.
const PlatformExport kExports[] = {
    {"TQVERSION", TQ_ORD_VERSION, AsFarProc(TqVersion)},
    {"TQSETBUILTINTABLE", TQ_ORD_SETBUILTINS, AsFarProc(TqSetBuiltinTable)},
    {"TQSHUTDOWN", TQ_ORD_SHUTDOWN, AsFarProc(TqShutdown)},
    {"TQRUNPROGRAMANDWAIT", TQ_ORD_RUNANDWAIT, AsFarProc(TqRunProgramAndWait)},
    {"TQREGISTERCLASS", TQ_ORD_REGISTERCLASS, AsFarProc(TqRegisterClass)},
    {"TQVBXLOADING", TQ_ORD_VBXLOADING, AsFarProc(TqVbxLoading)},
    {"TQAPPSTARTED", TQ_ORD_APPSTARTED, AsFarProc(TqAppStarted)},
    {"TQSETAPPPATH", TQ_ORD_APPPATH, AsFarProc(TqSetAppPath)},
    {"TQFINDAPP", TQ_ORD_FINDAPP, AsFarProc(TqFindApp)},
    {"TQVBXLISTCLASSES", TQ_ORD_VBXLISTCLASSES, AsFarProc(TqVbxListClasses)},
    {"TQVBXISLOADED", TQ_ORD_VBXISLOADED, AsFarProc(TqVbxIsLoaded)},
    {"TQVBXRECORD", TQ_ORD_VBXRECORD, AsFarProc(TqVbxRecord)},
    {"TQVBXMODULE", TQ_ORD_VBXMODULE, AsFarProc(TqVbxModule)},
    {"TQVBXLOADFILE", 0, AsFarProc(TqVbxLoadFile)},
};
}  // namespace

// Gives the table's length through count; the array is static, so the pointer stays valid for the
// whole run.
const PlatformExport* exports(size_t& count) {
  count = std::size(kExports);
  return kExports;
}

HMODULE RegisterRtSupport() {
  // The local static makes registration happen on the first call only; later calls return the same
  // handle.
  static HMODULE module = RegisterPlatformModule("TQRUN41", kExports, std::size(kExports), "TQRUN41.DLL");
  return module;
}

}  // namespace tarn::rtsupport
