// The module COMMDLG: its exports by name and ordinal, and its templates.
#include "platform/commdlg/commdlg_internal.h"
#include "platform/kernel/module.h"

#include <iterator>

namespace tarn::commdlg {

namespace {
// Holds the export table of COMMDLG and registers it as a platform module; RegisterCommonDialogs
// and module_instance both lead to that one registration.
const PlatformExport kExports[] = {
    {"GETOPENFILENAME", 1, AsFarProc(GetOpenFileName)},
    {"GETSAVEFILENAME", 2, AsFarProc(GetSaveFileName)},
    {"CHOOSECOLOR", 5, AsFarProc(ChooseColor)},
    {"CHOOSEFONT", 15, AsFarProc(ChooseFont)},
    {"PRINTDLG", 20, AsFarProc(PrintDlg)},
    {"COMMDLGEXTENDEDERROR", 26, AsFarProc(CommDlgExtendedError)},
    {"GETFILETITLE", 27, AsFarProc(GetFileTitle)},
};
}  // namespace

HINSTANCE module_instance() {
  // The function-local static registers the module on the first call, and later calls return the
  // same handle.
  static HMODULE module = RegisterPlatformModule("COMMDLG", kExports, std::size(kExports), "COMMDLG.DLL");
  return module;
}

}  // namespace tarn::commdlg

HMODULE RegisterCommonDialogs() { return tarn::commdlg::module_instance(); }
