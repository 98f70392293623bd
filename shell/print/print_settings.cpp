/*
 * Allocates the print settings block, gives it its few non-zero starting values and connects the
 * print job to it. The job reaches the record through a callback that reads the global at each
 * call, so it gets the pointer as it stands then. Freeing disconnects the job first, so that it is
 * not left with services over a block that is gone.
 */
#include "shell/print/print_settings.h"

#include <cstring>

#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "shell/edc/edc_links.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/main_loop.h"
#include "shell/loop/modeless_list.h"
#include "shell/loop/services.h"
#include "windows/prt_job_services.h"

LPBYTE OedPrintSettings = nullptr;

namespace {

// The print job keeps its state in the record and runs its abort box
// through the main loop.
void InstallJobServices() {
  PrtJobServices s;
  s.record = [] { return OedPrintSettings; };
  s.translateMessage = MaiTranslateMessage;
  s.peekMessageWait = MaiPeekMessageWait;
  s.disableAppWindows = MaiDisableAppWindows;
  s.registerModeless = MaiRegisterModelessDialog;
  s.unregisterModeless = MaiUnregisterModelessDialog;
  s.applicationName = [] { return edcLinks.currentFileName ? edcLinks.currentFileName() : LPCSTR(""); };
  PrtSetJobServices(&s);
}

}  // namespace

BOOL OedPrintSettingsInit() {
  // A repeated call keeps the block and the settings already in it.
  if (OedPrintSettings) return TRUE;
  OedPrintSettings = static_cast<LPBYTE>(MemAllocFar(kOedPrintSettingsBytes));
  if (!OedPrintSettings) return FALSE;
  tarn::put16(OedPrintSettings + kPsCopies, 1);
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin), ".5");
  // Margins are text, 10 bytes each from offset 872: right is at 882, top at 892, bottom at 902.
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + kPsMarginBytes), "1.0");
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + 2 * kPsMarginBytes), ".5");
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + 3 * kPsMarginBytes), "1.0");
  InstallJobServices();
  return TRUE;
}

void OedPrintSettingsFree() {
  PrtSetJobServices(nullptr);
  MemFarFree(OedPrintSettings);
  OedPrintSettings = nullptr;
}
