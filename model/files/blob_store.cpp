#include "model/files/blob_store.h"

void BlobPrepareSave(WORD) {}
BOOL ItemPicturesSavePrep(WORD) { return TRUE; }
