// Error codes, positions, rollback flags and the texts of the message table.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dbclient/client.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/dbclient/error_table.h"

namespace tarn::dbclient {

namespace {
// Answers questions about errors that earlier calls left behind. One group of calls copies the
// code, position or rollback flag out of a cursor, returning kOk without recording a new outcome
// there. The other looks a code up in the message table and builds text for the caller's buffer.
// Text is cut to fit and zero-terminated by copy_text, which needs a size of at least 1.
constexpr size_t kErrorTextSize = 512;

void copy_text(const std::string& s, LPSTR buf, size_t size) {
  size_t n = std::min(s.size(), size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
}
}  // namespace

WORD DbwReturnCode(WORD cursor, WORD* code) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (code) *code = c->last_code;
  return kOk;
}

WORD DbwErrorPosition(WORD cursor, WORD* position) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (position) *position = c->error_position;
  return kOk;
}

WORD DbwRollbackFlag(WORD cursor, BYTE* flag) {
  Cursor* c = find_cursor(cursor);
  if (!c) return cursor_error(cursor);
  if (flag) *flag = c->rolled_back;
  return kOk;
}

// There is no size argument, so the buffer must hold 512 bytes.
WORD DbwErrorText(WORD code, LPSTR buffer) {
  if (!buffer) return kErrBufferTooSmall;
  const ErrorMessage* m = find_error_message(code);
  if (!m) {
    buffer[0] = 0;
    return kErrTextNotFound;
  }
  std::string text = m->text;
  const Client& cl = Client::get();
  // The client's detail belongs to one code, so it is added just when that code is asked for.
  if (cl.detail_code == code && !cl.detail.empty()) text += ": " + cl.detail;
  copy_text(text, buffer, kErrorTextSize);
  return kOk;
}

WORD DbwErrorReasonRemedy(WORD code, WORD parts, LPSTR buffer, WORD size, WORD* length) {
  if (length) *length = 0;
  const ErrorMessage* m = find_error_message(code);
  if (!m) {
    if (buffer && size) buffer[0] = 0;
    return kErrTextNotFound;
  }
  std::string text;
  if (parts & kPartReason) text += std::string("Reason: ") + m->reason;
  if (parts & kPartRemedy) {
    if (!text.empty()) text += "\r\n\r\n";
    text += std::string("Remedy: ") + m->remedy;
  }
  if (!buffer || size == 0) return kErrBufferTooSmall;
  // With a size of 10, at most 9 characters and the zero are written, and the length reported is
  // 9.
  copy_text(text, buffer, size);
  if (length) *length = static_cast<WORD>(std::min<size_t>(text.size(), size - 1u));
  return kOk;
}

}  // namespace tarn::dbclient
