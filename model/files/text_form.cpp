#include "model/files/text_form.h"

#include <cstring>
#include <string>

#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"

LONG AppFileReadTextOnce(HWND owner, AppFileRecord* record) {
  TextReadOptions options;
  options.owner = owner;
  TextReadResult r = TextFormReadFile(record->hFile, options);  // closes the file
  record->hFile = HFILE_ERROR;
  if (!r.outline) return 0;
  SaveTextIndented = r.indented;
  OutlSetCountMode(FALSE);
  OutlSetFlag02(FALSE);
  // The outline keeps the file's path; every segment it has is in memory,
  // so nothing is ever read back from the text.
  std::memcpy(OutlCurrentHeader() + ohdr::FileHandle, record, sizeof *record);
  return r.outline;
}

BOOL AppFileWriteText(HFILE f, BOOL indented) {
  BOOL saved = SaveTextIndented;
  SaveTextIndented = indented;
  BOOL ok = TextFormWriteFile(f);
  SaveTextIndented = saved;
  return ok;
}

WORD AppFileTextVersionProbe(const BYTE* text, DWORD length) {
  // The version line stands among the first lines of the file.
  static const char kVersionLine[] = "Outline Version -";
  std::string head(reinterpret_cast<const char*>(text), length);
  size_t at = head.find(kVersionLine);
  if (at == std::string::npos) return 0;
  size_t end = head.find_first_of("\r\n", at);
  std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  WORD file = 0, current = 0;
  TextFormVersionOf(line.c_str(), &file, &current);
  if (!file) return 0;
  // A current text form counts as the current file version.
  return file == current ? appfile::kVersion : file;
}
