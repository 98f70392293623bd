// The compression kit: implode and explode of the imploded data format.
//
// An imploded stream is a two-byte header (literal mode, then the number of
// low distance bits: 4, 5 or 6 for a 1024, 2048 or 4096-byte dictionary)
// followed by a bit stream of literals and back references, closed by the
// end code. Both directions move data only through the caller's callbacks and
// keep all their state in the caller's work buffer, so they allocate nothing.
#pragma once

#include "platform/kernel/wintypes.h"

#include <cstddef>

// Literal modes (the first header byte).
enum : UINT {
  CMP_BINARY = 0,  // literals stored as plain bytes
  CMP_ASCII = 1,   // literals coded for text; not supported here
};

// Results of implode and explode.
enum : UINT {
  CMP_NO_ERROR = 0,
  CMP_INVALID_DICTSIZE = 1,  // not 1024, 2048 or 4096 (header byte not 4-6)
  CMP_INVALID_MODE = 2,      // literal mode other than binary
  CMP_BAD_DATA = 3,          // explode: truncated or corrupt stream
  CMP_ABORT = 4,             // a callback failed, or no work buffer was given
};

// Size of the work buffer that implode and explode need.
constexpr size_t DCL_WORK_BUFFER_SIZE = 35840;

// Callbacks. *size holds the bytes asked for (read) or offered (write).
// The read callback returns the bytes it placed in buf, 0 at the end of the
// input; the write callback returns the bytes it took. A read of more than
// was asked, or a write that takes fewer than offered, stops the operation
// with CMP_ABORT: output that did not fit is never reported as success.
// The bytes handed to the write callback are explode's dictionary: it must
// not change them.
typedef UINT (*DclReadFn)(char* buf, UINT* size, void* param);
typedef UINT (*DclWriteFn)(char* buf, UINT* size, void* param);

// Compresses everything read_fn delivers. *type must be CMP_BINARY and
// *dict_size 1024, 2048 or 4096.
UINT implode(DclReadFn read_fn, DclWriteFn write_fn, char* work_buf, void* param,
             UINT* type, UINT* dict_size);

// Decompresses one stream up to its end code. Input after the end code may
// have been read but is ignored.
UINT explode(DclReadFn read_fn, DclWriteFn write_fn, char* work_buf, void* param);
