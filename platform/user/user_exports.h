// The window functions that library plug-ins find by name in the module
// USER (with GDI's drawing calls): what a control library registers its
// classes with and runs its windows by.
#pragma once

namespace tarn {
// Once (GDI's too); later calls do nothing. The window manager's start
// makes them.
void RegisterUserExports();
}  // namespace tarn
