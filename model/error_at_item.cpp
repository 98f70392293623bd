#include "model/error_at_item.h"

#include <cstdarg>

#include "model/error_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

RunErrorBoxServices services{};

// The message's own text is cut to 219 characters and the wrapper to 79;
// the wrapped format to 240 and the formatted text to 300. Every step is
// bounded by its buffer, so a long entry or long values are cut, never
// written past the end.
constexpr int kEntryBytes = 220;
constexpr int kWrapperBytes = 80;
constexpr int kFormatBytes = 240;
constexpr int kTextBytes = 300;

// The id is a DWORD only so that it is not promoted before the values.
int Report(HITEM item, int position, DWORD id, ...) {
  RunGoToItemLater(item, position);
  char entry[kEntryBytes];
  char wrapper[kWrapperBytes];
  char format[kFormatBytes] = "";
  HINSTANCE program = tarn::ProgramInstance();
  if (LoadString(program, static_cast<UINT>(id), entry, sizeof entry) > 0 && LoadString(program, kErrorWrapperId, wrapper, sizeof wrapper) > 0)
    tarn::wsprintfn(format, sizeof format, wrapper, entry);
  char text[kTextBytes];
  va_list args;
  va_start(args, id);
  tarn::wvsprintfn(text, sizeof text, format, args);
  va_end(args);
  ErrShowMessageBox(0, text, errProgramTitle, MB_ICONEXCLAMATION);
  return 0;
}

}  // namespace

void RunGoToItemLater(HITEM item, int position) {
  if (item && services.goToItemLater) services.goToItemLater(item, position - 1);
}

void RunSetErrorBoxServices(const RunErrorBoxServices* s) { services = s ? *s : RunErrorBoxServices{}; }

int RunErrorAtItem(HITEM item, int position, UINT id) { return Report(item, position, id); }
int RunErrorAtItemInt(HITEM item, int position, UINT id, int value) { return Report(item, position, id, value); }
int RunErrorAtItemChar(HITEM item, int position, UINT id, int ch) { return Report(item, position, id, ch); }
int RunErrorAtItemLong(HITEM item, int position, UINT id, LPARAM value) {
  return Report(item, position, id, value);
}
int RunErrorAtItemIntLong(HITEM item, int position, UINT id, int first, LPARAM second) {
  return Report(item, position, id, first, second);
}
int RunErrorAtItemLongInt(HITEM item, int position, UINT id, LPARAM first, int second) {
  return Report(item, position, id, first, second);
}
int RunErrorAtItemLong2(HITEM item, int position, UINT id, LPARAM first, LPARAM second) {
  return Report(item, position, id, first, second);
}
int RunErrorAtItemInt3Long(HITEM item, int position, UINT id, int first, LPARAM second, LPARAM third,
                           LPARAM fourth) {
  return Report(item, position, id, first, second, third, fourth);
}
