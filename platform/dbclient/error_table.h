// The client's message table: a text, a reason and a remedy for every code
// the library gives.
#pragma once

#include "platform/kernel/wintypes.h"

namespace tarn::dbclient {

struct ErrorMessage {
  WORD code;
  const char* text;
  const char* reason;
  const char* remedy;
};

// nullptr when the code is not in the table.
const ErrorMessage* find_error_message(WORD code);

}  // namespace tarn::dbclient
