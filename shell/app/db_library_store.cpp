/*
 * Recognises the private copy of a library that came from a database row and writes it back into
 * that row, joining the separately kept password to the other fields just for the call.
 */
#include "shell/app/db_library_store.h"

#include <cstring>

#include "data/lib_store.h"
#include "platform/kernel/strings.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"

BOOL OedIsDbLibraryFile(LPCSTR path) {
  return maiDbLibraryFile[0] && path && std::strcmp(path, maiDbLibraryFile) == 0;
}

BOOL OedStoreInDatabase() {
  if (!maiDbLibraryFile[0]) return FALSE;
  MaiDbLibraryFields fields;
  // The kept text has every field but the password, which lives apart.
  if (!MaiSplitDbFields(maiDbLibraryText, &fields)) return FALSE;
  lstrcpyn(fields.password, maiDbPassword, sizeof fields.password);
  BOOL stored = DbSaveAppToDb(fields.table, fields.name, fields.database, fields.user, fields.password, maiDbLibraryFile);
  // The fields hold the password by now, so they are wiped whether or not the store succeeded.
  MaiWipeDbFields(&fields);
  return stored;
}
