/*
 * Keeps one shared table of outline callbacks, replaced whole by copy and read through a
 * reference.
 */
#include "builtins/outline_services.h"

namespace {
LibOutlineServices installed;
}

void LibSetOutlineServices(const LibOutlineServices& services) { installed = services; }
const LibOutlineServices& LibOutline() { return installed; }
