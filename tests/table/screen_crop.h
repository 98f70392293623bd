// Painted parts of the headless screen compared with reference pictures in
// tests/table/refs. TARN_UPDATE_REFS=1 writes the pictures instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/user.h"
#include "tests/support/screen_compare.h"

namespace tabletest {

inline std::string RefPath(const std::string& name) {
  const char* root = std::getenv("TARN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/table/refs/" + name + ".png";
}

// Compares the client rectangle r of window w with the reference picture.
inline void ExpectLooksLike(HWND w, RECT r, const std::string& name) {
  POINT o{r.left, r.top};
  ClientToScreen(w, &o);
  testsupport::ExpectScreenLooksLike(o.x, o.y, r.right - r.left, r.bottom - r.top, RefPath(name));
}

}  // namespace tabletest
