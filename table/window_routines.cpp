/*
 * Fills a zeroed local record with four table routines and passes its address to the window
 * layer's installer.
 */
#include "table/window_routines.h"

#include "table/run_fetch.h"
#include "table/table_window.h"
#include "windows/table_routines.h"

void TblInstallWindowRoutines() {
  WndTableRoutines r{};
  r.registerClasses = TblRegisterTableClasses;
  r.attachItemWindow = TblAttachItemWindow;
  r.attachItemColumns = TblAttachItemColumns;
  r.installItemHooks = TblInstallItemHooks;
  WndInstallTableRoutines(&r);
}
