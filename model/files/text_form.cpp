#include "model/files/text_form.h"

#include "model/error_box.h"

LONG AppFileReadTextOnce(HWND owner, AppFileRecord* record) {
  if (record->hFile != HFILE_ERROR) _lclose(record->hFile);
  record->hFile = HFILE_ERROR;
  ErrBox(owner, kErrCannotReadFile);
  return 0;
}

BOOL AppFileWriteText(HFILE, BOOL) {
  ErrBox(0, 2029);
  return FALSE;
}

WORD AppFileTextVersionProbe(const BYTE*, DWORD) { return 0; }
