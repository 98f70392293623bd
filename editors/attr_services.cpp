/*
 * Keeps one copy of the shell's routine table; null empties it.
 */
#include "editors/attr_services.h"

namespace {
AttrShellServices installed{};
}

void AttrSetShellServices(const AttrShellServices* services) { installed = services ? *services : AttrShellServices{}; }
const AttrShellServices& AttrServices() { return installed; }
