#include "windows/ctl_choose_library.h"

#include <cstring>
#include <string>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/outline.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/windows_dir.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "windows/ctl_class_lists.h"
#include "windows/ctl_libraries.h"
#include "windows/lib_startup.h"
#include "platform/user/list_text.h"

namespace {

constexpr int kDialog = 63;
constexpr int kFileName = 1152;
constexpr int kFileList = 1120;
constexpr int kClassList = 1000;
constexpr int kClassDefault = 1002;
constexpr UINT kChooseBoth = 3636;

struct Choice {
  BOOL showDefault;
  WORD outline;
  HITEM item;
};

// RegisterWindowMessage gives these their values at run time, so they must be set before the
// dialog opens.
UINT fileOk = 0, selChange = 0;

bool IsVbxName(const std::string& file) {
  const char* dot = std::strrchr(file.c_str(), '.');
  // The comparison ignores case; a name without a dot is treated as a DLL.
  return dot && !lstrcmpi(dot, ".VBX");
}

// The classes of a library file into the class list.
void ListClasses(HWND dialog, const std::string& file) {
  HWND list = GetDlgItem(dialog, kClassList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (IsVbxName(file)) CtlListVbxClasses(file.c_str(), list);
  else CtlListDllClasses(file.c_str(), list);
}

void Tell(HWND dialog) {
  char text[128] = {};
  if (!LoadString(wndInstance, kChooseBoth, text, sizeof text)) lstrcpy(text, "A Library and Class name must be selected");
  MessageBox(dialog, text, "Tarnwick", MB_OK | MB_ICONEXCLAMATION);
}

void SetText(const Choice& c, WORD attr, const char* text) {
  OutlCall(c.outline, [&](HITEM i) {
    // The length counts the closing null: "Spin" is stored as 5 bytes.
    return ItemSetAttr(i, attr, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
  }, c.item);
}

UINT CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static Choice* choice = nullptr;
  if (message == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAME*>(lParam);
    choice = ofn ? reinterpret_cast<Choice*>(ofn->lCustData) : nullptr;
    ShowWindow(GetDlgItem(dialog, kClassDefault), choice && choice->showDefault == 1 ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (message == selChange && wParam == kFileList && static_cast<short>(LOWORD(lParam)) >= 0) {
    char name[261] = {};
    GetDlgItemText(dialog, kFileName, name, sizeof name);
    ListClasses(dialog, name);
    return 0;
  }
  if (message == fileOk && choice) {
    auto* ofn = reinterpret_cast<OPENFILENAME*>(lParam);
    HWND list = GetDlgItem(dialog, kClassList);
    int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    char name[261] = {};
    GetDlgItemText(dialog, kFileName, name, sizeof name);
    if (at >= 0) {
      std::string cls = ListBoxText(list, at);
      SetText(*choice, itype::DLLName, name);
      SetText(*choice, itype::MSWinClass, cls.c_str());
      return 0;
    }
    // A file but no class: its classes are offered first.
    if (ofn && ofn->lpstrFile) ListClasses(dialog, ofn->lpstrFile);
    Tell(dialog);
    return 1;
  }
  return 0;
}

}  // namespace

int CtlChooseLibraryFile(BOOL showDefault, WORD outline, HITEM item) {
  fileOk = RegisterWindowMessage(FILEOKSTRING);
  selChange = RegisterWindowMessage(LBSELCHSTRING);
  Choice choice{showDefault, outline, item};
  char file[261] = {}, folder[261] = {};
  GetSystemDirectory(folder, sizeof folder);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.hInstance = wndInstance;
  // Pairs of label and pattern, each closed by a null; the literal's own ending null is the second
  // one that ends the list.
  ofn.lpstrFilter =
      "All Controls (*.DLL,*.VBX)\0*.dll;*.vbx\0Microsoft VB (*.VBX)\0*.vbx\0Windows (*.DLL)\0*.dll\0All Files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = folder;
  // The file dialog puts its own title over the template's caption.
  ofn.lpstrTitle = "Tarnwick - Open Control Library";
  ofn.lpstrDefExt = "DLL";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
  // The pointer is to a local, which is enough because GetOpenFileName returns only after the
  // dialog has closed.
  ofn.lCustData = reinterpret_cast<LPARAM>(&choice);
  ofn.lpfnHook = Hook;
  ofn.lpTemplateName = MAKEINTRESOURCE(kDialog);
  return GetOpenFileName(&ofn) ? 1 : 0;
}
