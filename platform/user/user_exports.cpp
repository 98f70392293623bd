// USER's window functions by name, added to the module the kernel starts
// with its string functions.
#include "platform/user/user_exports.h"

#include <iterator>

#include "platform/gdi/gdi_exports.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"

namespace {
// Deduces each function's own type, so the table rows need no casts. The signature is lost in the
// FARPROC, and whoever looks a function up must cast it back to the exact type before calling it.
template <class F>
FARPROC P(F f) {
  return tarn::AsFarProc(f);
}

// Plug-ins search by the string, so each name must stay spelled as they ask for it and stand
// beside its own function; a mismatched pair would still compile, as every pointer here has the
// same type. Declaring a call in user.h does not export it: it also needs a row here.
const PlatformExport kUser[] = {
    {"RegisterClass", 0, P(RegisterClass)},
    {"UnregisterClass", 0, P(UnregisterClass)},
    {"GetClassInfo", 0, P(GetClassInfo)},
    {"GetClassName", 0, P(GetClassName)},
    {"GetClassWord", 0, P(GetClassWord)},
    {"GetClassLong", 0, P(GetClassLong)},
    {"DefWindowProc", 0, P(DefWindowProc)},
    {"CallWindowProc", 0, P(CallWindowProc)},
    {"CreateWindow", 0, P(CreateWindow)},
    {"CreateWindowEx", 0, P(CreateWindowEx)},
    {"DestroyWindow", 0, P(DestroyWindow)},
    {"IsWindow", 0, P(IsWindow)},
    {"IsWindowEnabled", 0, P(IsWindowEnabled)},
    {"IsWindowVisible", 0, P(IsWindowVisible)},
    {"GetParent", 0, P(GetParent)},
    {"GetWindowWord", 0, P(GetWindowWord)},
    {"SetWindowWord", 0, P(SetWindowWord)},
    {"GetWindowLong", 0, P(GetWindowLong)},
    {"SetWindowLong", 0, P(SetWindowLong)},
    {"GetDlgCtrlID", 0, P(GetDlgCtrlID)},
    {"SetWindowText", 0, P(SetWindowText)},
    {"GetWindowText", 0, P(GetWindowText)},
    {"GetWindowTextLength", 0, P(GetWindowTextLength)},
    {"GetClientRect", 0, P(GetClientRect)},
    {"GetWindowRect", 0, P(GetWindowRect)},
    {"ClientToScreen", 0, P(ClientToScreen)},
    {"ScreenToClient", 0, P(ScreenToClient)},
    {"MoveWindow", 0, P(MoveWindow)},
    {"ShowWindow", 0, P(ShowWindow)},
    {"SetProp", 0, P(SetProp)},
    {"GetProp", 0, P(GetProp)},
    {"RemoveProp", 0, P(RemoveProp)},
    {"SendMessage", 0, P(SendMessage)},
    {"PostMessage", 0, P(PostMessage)},
    {"SetTimer", 0, P(SetTimer)},
    {"KillTimer", 0, P(KillTimer)},
    {"SetFocus", 0, P(SetFocus)},
    {"GetFocus", 0, P(GetFocus)},
    {"SetCapture", 0, P(SetCapture)},
    {"ReleaseCapture", 0, P(ReleaseCapture)},
    {"GetCapture", 0, P(GetCapture)},
    {"GetSysColor", 0, P(GetSysColor)},
    {"InvalidateRect", 0, P(InvalidateRect)},
    {"ValidateRect", 0, P(ValidateRect)},
    {"UpdateWindow", 0, P(UpdateWindow)},
    {"BeginPaint", 0, P(BeginPaint)},
    {"EndPaint", 0, P(EndPaint)},
    {"GetDC", 0, P(GetDC)},
    {"GetWindowDC", 0, P(GetWindowDC)},
    {"ReleaseDC", 0, P(ReleaseDC)},
    {"DrawText", 0, P(DrawText)},
    {"MessageBeep", 0, P(MessageBeep)},
};
}  // namespace

namespace tarn {
void RegisterUserExports() {
  // The initialiser of a local static runs on the first call only, which makes later calls
  // harmless. A registration that answered 0 is not tried again either. std::size follows the
  // table, so a new row needs no count changed.
  static const bool done = RegisterPlatformModule("USER", kUser, std::size(kUser)) != 0;
  (void)done;
  // Reached on every call, so the guard against registering GDI twice lies in that function and
  // not in the static above.
  RegisterGdiExports();
}
}  // namespace tarn
