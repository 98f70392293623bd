// The drawing calls that library plug-ins find by name in the module GDI.
#pragma once

namespace tarn {
// Once; later calls do nothing.
void RegisterGdiExports();
}  // namespace tarn
