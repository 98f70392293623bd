/*
 * Formats string-table entries into fixed buffers and shows finished text in a stop box. Appending
 * formats into what is left of the buffer, so both forms obey the same size limit.
 */
#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/bounded_text.h"
#include "compiler/failure_text.h"

#include <cstring>

#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

int CmpFormatBounded(LPSTR buf, int size, UINT id, std::initializer_list<LPCSTR> values) {
  if (!buf || size <= 0) return 0;
  buf[0] = 0;
  char format[600];
  if (LoadString(tarn::ProgramInstance(), id, format, sizeof format) <= 0) return 0;
  // The format is handed four strings whatever the caller gave: missing or null values print as
  // empty text, and a fifth is ignored.
  LPCSTR v[4] = {"", "", "", ""};
  int i = 0;
  for (LPCSTR s : values)
    if (i < 4) v[i++] = s ? s : "";
  return tarn::wsprintfn(buf, static_cast<size_t>(size), format, v[0], v[1], v[2], v[3]);
}

int CmpAppendBounded(LPSTR buf, int size, UINT id, std::initializer_list<LPCSTR> values) {
  int used = static_cast<int>(strnlen(buf, static_cast<size_t>(size)));
  // With 9 characters in a buffer of 10, only the terminator still fits.
  if (used >= size - 1) return used;
  return used + CmpFormatBounded(buf + used, size - used, id, values);
}

void CmpShowStopBox(LPCSTR text) {
  CmpNoteFailureLine(text);
  ErrShowMessageBox(0, text, errProgramTitle, MB_ICONSTOP | MB_TASKMODAL);
}
