/*
 * Turns string ids and arguments into text and shows it in a task-modal message box. The calls
 * narrow down to ErrShowMessageBox, which picks an owner window, makes the application's outline
 * current while the box is up and then restores the caller's. Window queries go through a
 * replaceable table of services.
 */
#include "model/error_box.h"

#include <cstring>

#include "model/run_state.h"
#include "model/kernel_api.h"
#include "model/outline.h"

WORD errShownFlag = 0;
char errProgramTitle[15] = "Tarnwick";

namespace {

const ErrWindowServices* services = ErrUserServices();
HINSTANCE programInstance = 0;
HWND outlineFrame = 0;

constexpr HWND kNoWindow = static_cast<HWND>(-1);

}  // namespace

void ErrSetWindowServices(const ErrWindowServices* s) { services = s ? s : ErrUserServices(); }

HINSTANCE Program() { return programInstance ? programInstance : tarn::ProgramInstance(); }

void ErrSetProgram(HINSTANCE instance, HWND frame) {
  programInstance = instance;
  outlineFrame = frame;
}

BOOL ErrLoadProgramTitle(HINSTANCE instance) {
  // Loaded into a local buffer first, so a failed load leaves the old title in place.
  char buf[sizeof errProgramTitle];
  if (LoadString(instance ? instance : Program(), kProgramTitleId, buf, sizeof buf) <= 0) return FALSE;
  std::memcpy(errProgramTitle, buf, sizeof buf);
  errProgramTitle[sizeof errProgramTitle - 1] = 0;
  return TRUE;
}

BOOL ErrIsOwnWindow(HWND w) {
  if (!w || !services || !services->isWindow(w)) return FALSE;
  return services->instanceOf(w) == Program();
}

HWND ErrOwnerWindow(HWND w) {
  // A handle of -1 asks for a box without an owner, while 0 asks for one to be found.
  if (w == kNoWindow) return 0;
  // In execute-only mode the outline frame is not used as given; the search below runs instead.
  if (RunState.executeOnly && w == outlineFrame && w) w = 0;
  if (w) return w;
  if (!services) return 0;
  if (HWND f = services->focus()) return f;
  HWND a = services->active();
  return ErrIsOwnWindow(a) ? a : 0;
}

int ErrShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  // Saved before the switch. When there is no application outline, nothing is switched or
  // restored.
  WORD saved = OutlCurrentIndex();
  WORD app = OutlApplicationIndex();
  if (app) OutlMakeCurrent(app);
  HWND o = ErrOwnerWindow(owner);
  errShownFlag = 1;
  HWND sysModal = services ? services->sysModal() : 0;
  int answer = MessageBox(o, text, caption, static_cast<UINT>(style | MB_TASKMODAL));
  // The earlier system-modal window gets its state back only if it still exists after the box
  // closes.
  if (sysModal && services->isWindow(sysModal)) services->setSysModal(sysModal);
  if (app) OutlMakeCurrent(saved);
  return answer;
}

int ErrMessageBoxV(HWND owner, UINT id, UINT style, va_list args) {
  char format[256];
  char out[512];
  if (LoadString(Program(), id, format, sizeof format) > 0) {
    tarn::wvsprintfn(out, sizeof out, format, args);
  } else {
    // A missing string still gives a message, such as "Error ID 2066!".
    tarn::wsprintfn(out, sizeof out, "Error ID %u!", id);
  }
  return ErrShowMessageBox(owner, out, errProgramTitle, style);
}

int ErrMessageBox(HWND owner, UINT id, DWORD style, ...) {
  va_list a;
  va_start(a, style);
  int r = ErrMessageBoxV(owner, id, static_cast<UINT>(style), a);
  va_end(a);
  return r;
}

int ErrBox(HWND owner, UINT id) {
  ErrMessageBox(owner, id, kErrStopStyle);
  // Answers 0 whichever button was pressed.
  return 0;
}
