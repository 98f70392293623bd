// A query table window's columns made from its column list: the
// descriptors of its table creation record and, once it runs, each
// column's value kind and picture.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"
#include "table/tbl_instance.h"

// Fills the record's descriptors and 255-byte title slots; TRUE and nothing
// changed without a definition or column list, FALSE when memory fails.
BOOL QryFillColumnDescriptors(WORD outline, HITEM item, TblCreateRecord* record, char* titles);
// Gives the running window's columns their kinds and pictures.
void QrySetupRunColumns(HWND window, WORD outline, HITEM item);
// Puts the descriptor builder where the window layer looks for it.
void QryInstallWindowHooks();
