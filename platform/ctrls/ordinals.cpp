// The library's ordinal table, its module and the registration of its
// classes.
#include "platform/kernel/module.h"
#include "platform/ctrls/kctrl_internal.h"

#include <iterator>

namespace tarn::ctrls {

namespace {
// Pairs each exported name and ordinal with its function, and hands the table to the platform when
// the module is first asked for.
const PlatformExport kExports[] = {
    {"KPSETTEXTCOLOR", KP_ORD_SETTEXTCOLOR, AsFarProc(KpSetTextColor)},
    {"KPSETBUTTONBITMAP", KP_ORD_SETBUTTONBITMAP, AsFarProc(KpSetButtonBitmap)},
    {"KPSETBRUSH", KP_ORD_SETBRUSH, AsFarProc(KpSetBrush)},
    {"KPDRAWITEM", KP_ORD_DRAWITEM, AsFarProc(KpDrawItem)},
    {"KPDRAWFRAME", KP_ORD_DRAWFRAME, AsFarProc(KpDrawFrame)},
    {"KPERASEFRAME", KP_ORD_ERASEFRAME, AsFarProc(KpEraseFrame)},
    {"KPDRAWCOMBOFRAME", KP_ORD_DRAWCOMBOFRAME, AsFarProc(KpDrawComboFrame)},
    {"KPERASECOMBOFRAME", KP_ORD_ERASECOMBOFRAME, AsFarProc(KpEraseComboFrame)},
    {"KPDRAWITEMTEXT", KP_ORD_DRAWITEMTEXT, AsFarProc(KpDrawItemText)},
};
}  // namespace

HINSTANCE module_instance() {
  // The static local makes the registration run once, on the first call; later calls answer the
  // same handle.
  static HMODULE module = RegisterPlatformModule("KCTRL21", kExports, std::size(kExports), "KCTRL21.DLL");
  return module;
}

}  // namespace tarn::ctrls

HMODULE RegisterControlsLibrary() {
  using namespace tarn::ctrls;
  // The system classes must exist before register_superclasses runs, because it copies their class
  // data and skips a control class whose base it cannot find.
  RegisterStandardControls();
  HINSTANCE module = module_instance();
  register_superclasses();
  register_command_button();
  register_meter();
  register_marquee();
  register_canvas();
  register_link();
  return module;
}
