/*
 * Collects the class names a control library offers and sends them to a list or combo box. For a
 * DLL the system's class walk is filtered by module; for a VBX the names come from the loaded
 * file. The names are gathered completely before the first message is sent.
 */
#include "windows/ctl_class_lists.h"

#include <string>
#include <vector>

#include "model/grammar/item_type_codes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/user/controls.h"
#include "platform/user/toolhelp.h"
#include "platform/vbx/vbx.h"
#include "windows/ctl_libraries.h"
#include "windows/vbx_controls.h"

int CtlAddModuleClasses(HINSTANCE module, HWND window, UINT message) {
  if (module < 32 || !window) return 0;
  // Gathered first, so that the walk never sees what the receiver does.
  std::vector<std::string> names;
  CLASSENTRY entry{};
  // The tool-help walk requires dwSize to be set before the first call.
  entry.dwSize = sizeof entry;
  for (BOOL more = ClassFirst(&entry); more; more = ClassNext(&entry))
    if (entry.hInst == module) names.emplace_back(entry.szClassName);
  for (const std::string& n : names) SendMessage(window, message, 0, reinterpret_cast<LPARAM>(n.c_str()));
  return static_cast<int>(names.size());
}

BOOL CtlListDllClasses(LPCSTR file, HWND list) {
  if (!file || !*file) return FALSE;
  UINT old = SetErrorMode(0x8000);
  HINSTANCE module = LoadLibrary(file);
  SetErrorMode(old);
  if (module < 32) return FALSE;
  // The walk finds the classes only while the DLL is loaded, so it comes before FreeLibrary; a DLL
  // without classes still gives TRUE.
  CtlAddModuleClasses(module, list, LB_ADDSTRING);
  FreeLibrary(module);
  return TRUE;
}

HINSTANCE CtlGetDllName(WORD outline, HITEM item, LPSTR out, int size) {
  std::string file = CtlItemText(outline, item, itype::DLLName);
  // Copied before the load, so the caller has the name even when the library fails to load.
  if (out && size > 0) lstrcpyn(out, file.c_str(), size);
  return CtlGetLibraryOfItem(outline, item, nullptr);
}

void VbxFillClassNames(WORD outline, HITEM item, HWND combo) {
  std::string file = CtlItemText(outline, item, itype::DLLName);
  if (file.empty() || !combo) return;
  HINSTANCE module = VbxLoadFile(file.c_str());
  std::vector<std::string> names;
  if (module < 32 || !tarn::vbx::ClassNames(module, names)) return;
  for (const std::string& n : names) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
}
