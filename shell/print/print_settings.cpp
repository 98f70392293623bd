#include "shell/app/print_settings.h"

#include <cstring>

#include "model/memory.h"
#include "platform/kernel/bytes.h"

LPBYTE OedPrintSettings = nullptr;

BOOL OedPrintSettingsInit() {
  if (OedPrintSettings) return TRUE;
  OedPrintSettings = static_cast<LPBYTE>(MemAllocFar(kOedPrintSettingsBytes));
  if (!OedPrintSettings) return FALSE;
  tarn::put16(OedPrintSettings + kPsCopies, 1);
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin), ".5");
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + kPsMarginBytes), "1.0");
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + 2 * kPsMarginBytes), ".5");
  std::strcpy(reinterpret_cast<char*>(OedPrintSettings + kPsLeftMargin + 3 * kPsMarginBytes), "1.0");
  return TRUE;
}

void OedPrintSettingsFree() {
  MemFarFree(OedPrintSettings);
  OedPrintSettings = nullptr;
}
