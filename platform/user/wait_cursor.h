// The hourglass for the length of a scope, and the cursor before it back
// when the scope ends.
#pragma once

#include "platform/user/user.h"

namespace tarn {

class WaitCursor {
 public:
  WaitCursor() : old_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(old_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR old_;
};

}  // namespace tarn
