// The module KOBJ21: its functions by name, and its dialog templates.
#include <iterator>

#include "platform/kernel/module.h"
#include "platform/oleobj/objects_internal.h"

namespace tarn::oleobj {
namespace {
using tarn::AsFarProc;
// The names are what callers look functions up by, so their spelling is part of the interface. The
// table has static storage and outlives the registration that receives its address.
const PlatformExport kExports[] = {
    {"KOOMREGISTERCLIENT", 0, AsFarProc(KOOMREGISTERCLIENT)},
    {"KOOMRENAMECLIENT", 0, AsFarProc(KOOMRENAMECLIENT)},
    {"KOOMUNREGISTERCLIENT", 0, AsFarProc(KOOMUNREGISTERCLIENT)},
    {"KOOMREGISTERSERVER", 0, AsFarProc(KOOMREGISTERSERVER)},
    {"KOOMENUMSERVERS", 0, AsFarProc(KOOMENUMSERVERS)},
    {"KOOMINSERTOBJECT", 0, AsFarProc(KOOMINSERTOBJECT)},
    {"KOOMCREATEOBJECT", 0, AsFarProc(KOOMCREATEOBJECT)},
    {"KOOMDELETEOBJECT", 0, AsFarProc(KOOMDELETEOBJECT)},
    {"KOOMDOOBJECTVERB", 0, AsFarProc(KOOMDOOBJECTVERB)},
    {"KOOMGETOBJECTBYTES", 0, AsFarProc(KOOMGETOBJECTBYTES)},
    {"KOOMGETOBJECTSIZE", 0, AsFarProc(KOOMGETOBJECTSIZE)},
};
}  // namespace

HINSTANCE module_instance() {
  // The function-local static registers the module on the first call, and later calls return the
  // same handle. Dialogs need it too, since Run passes it to DialogBoxParam as the place to find
  // their templates.
  static HMODULE module = RegisterPlatformModule("KOBJ21", kExports, std::size(kExports), "KOBJ21.DLL");
  return module;
}

}  // namespace tarn::oleobj
