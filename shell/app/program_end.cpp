#include "shell/app/program_end.h"

#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/msgbox.h"
#include "shell/app/fault_guard.h"

namespace {

bool HasUnsavedChanges() {
  WORD index = OutlApplicationIndex();
  BYTE* hdr = index ? OutlHeaderOf(index) : nullptr;
  return hdr && (hdr[ohdr::Flags] & ohdr::fModified);
}

}  // namespace

void MaiOnProgramEnd(tarn::display::EndReason) {
  // Nobody can answer a box now: any the save shows goes to stderr and
  // takes its default button.
  tarn::SetMessageBoxHandler(
      [](HWND, const char*, const char*, UINT type) { return tarn::DefaultMessageBoxAnswer(type); });
  if (HasUnsavedChanges()) MaiSayRecoveryCopy(MaiSaveRecoveryCopy());
}

void MaiCatchProgramEnd() {
  tarn::display::set_end_handler(MaiOnProgramEnd);
  tarn::display::catch_termination();
}
