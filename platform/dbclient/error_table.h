// The client's message table: a text, a reason and a remedy for every code
// the library gives.
#pragma once

#include <cstddef>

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
// The whole table, sorted by code.
const ErrorMessage* error_messages(size_t* count);

}  // namespace tarn::dbclient
