// Shared between the library's files.
#pragma once

namespace tarn::rtsupport {

void forget_vbx_files();

}  // namespace tarn::rtsupport
