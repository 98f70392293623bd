/*
 * Runs the open and save dialogs on the program's templates and adds a check box, an icon name, an
 * icon preview and help to them. Each call pushes a record that holds the OPENFILENAME and the
 * extra settings, and the hook works on that record while the dialog runs. Results are copied from
 * the record to the caller's arguments before it is popped. The save dialog can open the icon
 * dialog on top of itself, so records form a small stack, while the state of each window is kept
 * by handle in `hooked`.
 */
#include "shell/app/file_dialogs.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <map>
#include <string>

#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/value_text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/app/file_filters.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/loop/help.h"
#include "windows/pic_bitmap.h"

namespace {

constexpr int kMaxOpen = 2;
constexpr UINT kIconPreview = 0x300B;
constexpr UINT kHelpKey = 0x83FF;
constexpr int kCheckBox = 0x0410;   // the Read Only box of the templates
constexpr int kHelpButton = 0x040E;
constexpr int kNameBox = 0x0480;
constexpr int kFileList = 0x0460;
constexpr int kIconEdit = 3301;
constexpr int kIconLabel = 3302;
constexpr int kIconPlace = 3303;
constexpr UINT kIconNotOpened = 3201;
constexpr int kDefExtMax = 12;
constexpr char kDefaultTemplate[] = "FILEOPEN";
constexpr char kIconTemplate[] = "FILEEXESAVE";

OedFileDialogRecord* openDialogs[kMaxOpen] = {};
int openCount = 0;

// What each running dialog shows: its record, and the icon preview.
struct HookState {
  OedFileDialogRecord* record = nullptr;
  bool preview = false;
  RECT place{};
  std::string previewName;
};
// An entry is made at WM_INITDIALOG and erased at WM_DESTROY. A map keeps its elements in place
// when others come and go, so the save hook's state pointer stays valid while the nested icon
// dialog adds and removes its own entry.
std::map<HWND, HookState> hooked;

OedFileDialogRecord* push() {
  // Beyond two open dialogs the answer is null, and the callers return FALSE with their arguments
  // untouched.
  if (openCount >= kMaxOpen) return nullptr;
  auto* r = new OedFileDialogRecord;
  openDialogs[openCount++] = r;
  return r;
}

void pop(OedFileDialogRecord* r) {
  // Only the innermost record leaves the stack, so records must be popped in the reverse order of
  // their pushing.
  if (openCount > 0 && openDialogs[openCount - 1] == r) openDialogs[--openCount] = nullptr;
  delete r;
}

// The extension of the filter chosen: the text after the pattern's '.'.
std::string default_extension(LPCSTR filters, int index) {
  if (!filters) return "";
  // Filters are pairs of zero-terminated strings, label then pattern, and the index counts pairs
  // from 1. With the patterns *.txt and *.apt, index 2 passes over the first pair and gives "apt".
  // An index past the last pair gives an empty string.
  int i = 1;
  for (const char* f = filters; *f; ++i) {
    const char* pattern = f + std::strlen(f) + 1;
    if (!*pattern) break;
    if (i == index) {
      const char* dot = std::strrchr(pattern, '.');
      std::string ext = dot ? dot + 1 : "";
      // A wildcard such as the one in *.* cannot complete a file name, so it counts as no
      // extension.
      if (ext.find_first_of("*?;") != std::string::npos) return "";
      return ext.substr(0, kDefExtMax);
    }
    f = pattern + std::strlen(pattern) + 1;
  }
  return "";
}

HINSTANCE instance() { return maiInstance; }

std::string dialog_text(HWND dialog, int id) {
  char text[256] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The preview place: the placeholder control's rectangle, the control
// itself gone so that nothing paints over the icon.
void take_preview_place(HWND dialog, HookState& s) {
  HWND place = GetDlgItem(dialog, kIconPlace);
  if (!place) return;
  GetWindowRect(place, &s.place);
  // GetWindowRect answers in screen coordinates, while DrawIcon and InvalidateRect need the
  // dialog's client coordinates.
  POINT a{s.place.left, s.place.top}, b{s.place.right, s.place.bottom};
  ScreenToClient(dialog, &a);
  ScreenToClient(dialog, &b);
  s.place = RECT{a.x, a.y, b.x, b.y};
  // Stays false for templates without the placeholder, which switches off all preview work for
  // that dialog.
  s.preview = true;
  DestroyWindow(place);
}

void draw_preview(HWND dialog, const HookState& s) {
  if (!s.preview || s.previewName.empty()) return;
  int w = 0, h = 0;
  // The icon is loaded again for each drawing and destroyed afterwards, so no handle has to be
  // kept. A name that does not load just leaves the place empty.
  HICON icon = PicLoadIconFile(instance(), s.previewName.c_str(), &w, &h);
  if (!icon) return;
  HDC dc = GetDC(dialog);
  DrawIcon(dc, s.place.left, s.place.top, icon);
  ReleaseDC(dialog, dc);
  DestroyIcon(icon);
}

void invalidate_preview(HWND dialog, const HookState& s) {
  // Erases the background too, so the former icon disappears even when the new name has none. The
  // WM_PAINT that follows then brings about the new drawing.
  if (s.preview) InvalidateRect(dialog, &s.place, TRUE);
}

bool icon_loads(const std::string& name) {
  int w = 0, h = 0;
  HICON icon = PicLoadIconFile(instance(), name.c_str(), &w, &h);
  if (!icon) return false;
  DestroyIcon(icon);
  return true;
}

HookState* state_of(HWND dialog) {
  auto it = hooked.find(dialog);
  return it == hooked.end() ? nullptr : &it->second;
}

// The messages both hooks treat alike; TRUE when `*answer` is set.
bool common_message(HWND dialog, UINT message, UINT* answer) {
  HookState* s = state_of(dialog);
  switch (message) {
    case WM_PAINT:
      // Posted instead of drawn here: the answer 0 lets the dialog do its own painting first, and
      // the icon then goes on top of it.
      if (s && s->preview) PostMessage(dialog, kIconPreview, 0, 0);
      *answer = 0;
      return true;
    case kIconPreview:
      if (s) draw_preview(dialog, *s);
      *answer = 1;
      return true;
    case kHelpKey:
      if (s && s->record) MAIWINHELP(HELP_CONTEXT, static_cast<LPARAM>(s->record->helpContext));
      *answer = 1;
      return true;
    case WM_DESTROY:
      // From here on, pointers obtained from state_of for this dialog are invalid.
      hooked.erase(dialog);
      *answer = 0;
      return true;
    default: return false;
  }
}

// What the Open and Save dialogs are given alike; `ext` must outlive the call.
void fill_common(OPENFILENAME& o, HWND owner, LPCSTR filters, int index, LPSTR path, int pathSize,
                 LPSTR fileTitle, int fileTitleSize, LPCSTR title, const std::string& ext) {
  o.lStructSize = sizeof o;
  o.hwndOwner = owner;
  o.hInstance = instance();
  o.lpstrFilter = filters;
  o.nFilterIndex = static_cast<DWORD>(index);
  o.lpstrFile = path;
  o.nMaxFile = static_cast<DWORD>(pathSize);
  o.lpstrFileTitle = fileTitle;
  o.nMaxFileTitle = static_cast<DWORD>(fileTitleSize);
  o.lpstrTitle = title;
  // The string is borrowed, not copied. A null pointer keeps the dialog from appending an
  // extension.
  o.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
}

}  // namespace

int OedOpenFileDialogs() { return openCount; }

UINT DLGFILEOPENHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UINT answer = 0;
  if (message == WM_INITDIALOG) {
    HookState& s = hooked[dialog];
    // The dialog passes the address of the OPENFILENAME it was started with. The cast to the whole
    // record therefore needs `ofn` to be the record's first member.
    s.record = reinterpret_cast<OedFileDialogRecord*>(lParam);
    OedFileDialogRecord* r = s.record;
    if (r && r->openAtOnce) {
      // Posted so that the OK arrives after the set-up below is finished. The dialog then handles
      // the name already in its box as if the user had confirmed it.
      PostMessage(dialog, WM_COMMAND, IDOK, 0);
      r->openAtOnce = 0;
    }
    // lCustData carries the caller's text for the Cancel button, or zero to keep the template's
    // text.
    if (r && r->ofn.lCustData) SetDlgItemText(dialog, IDCANCEL, reinterpret_cast<LPCSTR>(r->ofn.lCustData));
    for (int id : {kIconLabel, kIconEdit})
      if (HWND c = GetDlgItem(dialog, id)) DestroyWindow(c);
    if (r && r->checkBoxText && GetDlgItem(dialog, kCheckBox)) {
      SetDlgItemText(dialog, kCheckBox, r->checkBoxText);
      CheckDlgButton(dialog, kCheckBox, r->checkBoxState ? 1 : 0);
    }
    take_preview_place(dialog, s);
    return 1;
  }
  if (common_message(dialog, message, &answer)) return answer;
  HookState* s = state_of(dialog);
  if (message != WM_COMMAND || !s) return 0;
  OedFileDialogRecord* r = s->record;
  WORD id = LOWORD(wParam);
  // WM_COMMAND has the 16-bit layout here: the control id is in wParam and the notification code
  // in the high word of lParam.
  WORD code = HIWORD(lParam);
  if (id == IDOK && r && r->emptyNameAllowed) {
    s->previewName = dialog_text(dialog, kNameBox);
    if (s->previewName.empty()) {
      // The dialog is closed here, before its own OK handling sees the empty name. The flag tells
      // OedGetOpenFileName to report a choice with an empty path.
      r->nameLeftEmpty = 1;
      EndDialog(dialog, 1);
    }
    return 0;
  }
  // The box's state goes back to the caller with or without a preview.
  if (id == kCheckBox && r) {
    r->checkBoxState = IsDlgButtonChecked(dialog, kCheckBox) ? 1 : 0;
    return s->preview ? 1 : 0;
  }
  if (!s->preview) return 0;
  if (id == kFileList && code == LBN_SELCHANGE) {
    HWND list = GetDlgItem(dialog, kFileList);
    int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    char name[256] = "";
    // The length must leave room for the terminator, so at most 255 characters are fetched. With
    // no selection or a longer entry the name stays empty and the preview is cleared.
    if (at >= 0 && SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof name))
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    s->previewName = name;
    invalidate_preview(dialog, *s);
  } else if (id == kNameBox && code == EN_KILLFOCUS) {
    // A typed name is previewed when the focus leaves the box, not at each key.
    s->previewName = dialog_text(dialog, kNameBox);
    invalidate_preview(dialog, *s);
  }
  return 0;
}

UINT DLGFILESAVEASHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UINT answer = 0;
  if (message == WM_INITDIALOG) {
    HookState& s = hooked[dialog];
    s.record = reinterpret_cast<OedFileDialogRecord*>(lParam);
    OedFileDialogRecord* r = s.record;
    if (r && r->checkBoxText && GetDlgItem(dialog, kCheckBox)) {
      SetDlgItemText(dialog, kCheckBox, r->checkBoxText);
      CheckDlgButton(dialog, kCheckBox, r->checkBoxState ? 1 : 0);
    }
    if (r && r->helpButtonText && GetDlgItem(dialog, kHelpButton)) SetDlgItemText(dialog, kHelpButton, r->helpButtonText);
    if (r && r->iconName && GetDlgItem(dialog, kIconEdit)) {
      // The caller's icon name fills the edit and also the first preview, before the user touches
      // anything.
      SetDlgItemText(dialog, kIconEdit, r->iconName);
      s.previewName = r->iconName;
    }
    take_preview_place(dialog, s);
    return 1;
  }
  if (common_message(dialog, message, &answer)) return answer;
  HookState* s = state_of(dialog);
  if (message != WM_COMMAND || !s || !s->record) return 0;
  OedFileDialogRecord* r = s->record;
  WORD id = LOWORD(wParam);
  WORD code = HIWORD(lParam);
  bool hasIconEdit = GetDlgItem(dialog, kIconEdit) != 0;
  switch (id) {
    case kHelpButton: {
      // With a text from the caller this button chooses an icon; without one the click goes on to
      // the dialog's default handling.
      if (!r->helpButtonText) return 0;
      // The icon dialog may change folders; this one stays where it is.
      std::error_code ec;
      std::filesystem::path folder = std::filesystem::current_path(ec);
      char name[260] = "";
      if (hasIconEdit) GetDlgItemText(dialog, kIconEdit, name, sizeof name);
      if (OedChooseIconFile(dialog, name, sizeof name) && hasIconEdit) {
        SetDlgItemText(dialog, kIconEdit, name);
        s->previewName = name;
        invalidate_preview(dialog, *s);
      }
      // Goes back only if the folder could be read before. The error code overload keeps a failure
      // from throwing through the dialog's message handling.
      if (!ec) std::filesystem::current_path(folder, ec);
      return 1;
    }
    case kIconEdit:
      if (code == EN_KILLFOCUS) {
        s->previewName = dialog_text(dialog, kIconEdit);
        // The name goes straight into the caller's buffer, cut to iconNameSize, without waiting
        // for OK.
        if (r->iconName) lstrcpyn(r->iconName, s->previewName.c_str(), r->iconNameSize);
        invalidate_preview(dialog, *s);
      }
      return 0;
    case IDOK:
      if (!hasIconEdit) return 0;
      // Read again because Enter can confirm the dialog while the focus is still in the icon edit,
      // before any EN_KILLFOCUS.
      s->previewName = dialog_text(dialog, kIconEdit);
      if (r->iconName) lstrcpyn(r->iconName, s->previewName.c_str(), r->iconNameSize);
      // An empty name is accepted as no icon. One that does not load is refused, and the answer 1
      // below keeps the OK from the dialog.
      if (!s->previewName.empty() && !icon_loads(s->previewName)) {
        char caption[128] = "";
        GetWindowText(dialog, caption, sizeof caption);
        char text[128] = "";
        LoadString(instance(), kIconNotOpened, text, sizeof text);
        MessageBox(dialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
        return 1;  // the dialog stays for another name
      }
      return 0;
    case kCheckBox:
      r->checkBoxState = IsDlgButtonChecked(dialog, kCheckBox) ? 1 : 0;
      return 0;
    default: return 0;
  }
}

BOOL OedGetOpenFileName(const OedOpenArgs& a) {
  if (!a.path || a.pathSize <= 0) return FALSE;
  OedFileDialogRecord* r = push();
  if (!r) return FALSE;
  // Filter indexes start at 1, so a missing, zero or negative one selects the first filter.
  int index = a.filterIndex && *a.filterIndex > 0 ? *a.filterIndex : 1;
  std::string ext = default_extension(a.filters, index);
  std::string initialDir;
  // The path buffer serves as input and output: with this flag it arrives holding the starting
  // folder, which has to be copied before the buffer is cleared below.
  if (a.flags & kOedInitialDir) initialDir = a.path;
  std::string start = a.name ? a.name : "";
  BOOL chosen = FALSE;
  a.path[0] = 0;
  // A given name that opens needs no dialog.
  if ((a.flags & kOedOpenFile) && !start.empty() && a.opened) {
    std::string tried = start;
    // The search for a dot starts after the last separator, so dots in folder names do not count:
    // with "apt" as extension, C:\my.dir\shop is tried as C:\my.dir\shop.apt.
    size_t slash = tried.find_last_of("\\/:");
    if (!ext.empty() && tried.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
      tried += "." + ext;
    a.opened->hFile = OpenFile(tried.c_str(), &a.opened->of, OF_READ | OF_SHARE_DENY_WRITE);
    if (a.opened->hFile != HFILE_ERROR) {
      lstrcpyn(a.path, tried.c_str(), a.pathSize);
      chosen = TRUE;
    } else {
      // The name did not open, so the dialog appears with it and confirms it at once, leaving the
      // response to the dialog's own checks.
      r->openAtOnce = 1;
    }
  }
  if (!chosen) {
    lstrcpyn(a.path, start.c_str(), a.pathSize);
    char fileTitle[128] = "";
    OPENFILENAME& o = r->ofn;
    fill_common(o, a.owner, a.filters, index, a.path, a.pathSize, fileTitle, sizeof fileTitle, a.title, ext);
    o.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    o.Flags = OFN_SHAREAWARE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    // The template's Read Only box doubles as the caller's check box, so it is hidden only when
    // the caller has no text for it.
    if (!a.checkBoxText) o.Flags |= OFN_HIDEREADONLY;
    if (a.flags & kOedNoChangeDir) o.Flags |= OFN_NOCHANGEDIR;
    o.lpfnHook = DLGFILEOPENHOOKPROC;
    o.lpTemplateName = a.templateName ? a.templateName : kDefaultTemplate;
    o.lCustData = reinterpret_cast<LPARAM>(a.cancelText);
    r->helpContext = a.helpContext;
    r->checkBoxText = a.checkBoxText;
    r->checkBoxState = a.checkBoxState ? *a.checkBoxState : 0;
    r->emptyNameAllowed = (a.flags & kOedEmptyNameOk) ? 1 : 0;
    chosen = GetOpenFileName(&o);
    // Overrides the dialog's own answer, so callers that allow an empty name must be ready for
    // TRUE with an empty path.
    if (r->nameLeftEmpty) {
      a.path[0] = 0;
      fileTitle[0] = 0;
      chosen = TRUE;
    }
    if (chosen) {
      if (a.filterIndex) *a.filterIndex = static_cast<int>(o.nFilterIndex);
      if (a.checkBoxState) *a.checkBoxState = r->checkBoxState;
      if (a.name && a.nameSize > 0) lstrcpyn(a.name, fileTitle, a.nameSize);
      if ((a.flags & kOedOpenFile) && a.opened) {
        // The choice counts only if the file opens. The handle stays open and passes to the
        // caller.
        a.opened->hFile = OpenFile(a.path, &a.opened->of, OF_READ | OF_SHARE_DENY_WRITE);
        chosen = a.opened->hFile != HFILE_ERROR;
      }
    }
  } else if (a.name && a.nameSize > 0) {
    // No dialog ran to supply a file title, so the bare name is cut from the path that opened.
    size_t slash = std::string(a.path).find_last_of("\\/:");
    lstrcpyn(a.name, slash == std::string::npos ? a.path : a.path + slash + 1, a.nameSize);
  }
  // `o` in the branch above refers into this record, so it may be freed only after the last result
  // has been copied.
  pop(r);
  return chosen;
}

BOOL OedGetSaveFileName(const OedSaveArgs& a) {
  if (!a.path || a.pathSize <= 0) return FALSE;
  OedFileDialogRecord* r = push();
  if (!r) return FALSE;
  int index = a.filterIndex && *a.filterIndex > 0 ? *a.filterIndex : 1;
  std::string ext = default_extension(a.filters, index);
  char fileTitle[128] = "";
  OPENFILENAME& o = r->ofn;
  // Unlike the open call, this one leaves a.path as it came, and the dialog shows it as the
  // proposed name.
  fill_common(o, a.owner, a.filters, index, a.path, a.pathSize, fileTitle, sizeof fileTitle, a.title, ext);
  o.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_SHAREAWARE | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  if (a.helpButtonText) o.Flags |= OFN_SHOWHELP;
  // A run without a user keeps the template's box as it is.
  LPCSTR checkText = MaiSwitches.quiet ? nullptr : a.checkBoxText;
  // Tests the caller's text and not checkText, so the box also stays visible in a quiet run, where
  // checkText is null.
  if (!a.checkBoxText) o.Flags |= OFN_HIDEREADONLY;
  if (a.noChangeDir) o.Flags |= OFN_NOCHANGEDIR;
  o.lpfnHook = DLGFILESAVEASHOOKPROC;
  o.lpTemplateName = a.templateName ? a.templateName : kDefaultTemplate;
  r->helpContext = a.helpContext;
  r->helpButtonText = a.helpButtonText;
  r->checkBoxText = checkText;
  r->checkBoxState = MaiSwitches.quiet ? 0 : a.checkBoxState ? *a.checkBoxState : 0;
  r->iconName = a.iconName;
  r->iconNameSize = a.iconNameSize;
  BOOL chosen = GetSaveFileName(&o);
  // After a cancel the filter index, check box state and title of the caller keep their values.
  if (chosen) {
    if (a.filterIndex) *a.filterIndex = static_cast<int>(o.nFilterIndex);
    if (a.checkBoxState) *a.checkBoxState = r->checkBoxState;
    if (a.fileTitle && a.titleSize > 0) lstrcpyn(a.fileTitle, fileTitle, a.titleSize);
  }
  pop(r);
  return chosen;
}

BOOL OedChooseIconFile(HWND owner, LPSTR name, int size) {
  const std::string filters = MaiIconFileFilter();
  char path[260] = "";
  char title[128] = "";
  // A working copy, because the open call writes the bare file name back into a.name. The caller's
  // buffer changes only after a choice, when it receives the full path.
  lstrcpyn(title, name ? name : "", sizeof title);
  OedOpenArgs a;
  a.name = title;
  a.nameSize = sizeof title;
  a.path = path;
  a.pathSize = sizeof path;
  a.owner = owner;
  a.filters = filters.c_str();
  a.templateName = kIconTemplate;
  a.flags = kOedNoChangeDir;
  if (!OedGetOpenFileName(a)) return FALSE;
  lstrcpyn(name, path, size);
  return TRUE;
}

void OedFindIconFile(LPSTR out, int size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  HITEM app = ItemFindByTypePath(0, itype::Application);
  // Only direct children of the application are looked at, in outline order, and the first window
  // with an icon file wins. With none, `out` stays empty.
  for (HITEM c = app ? ItemFirstChild(app) : 0; c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t != itype::FormWindow && t != itype::TableWindow && t != itype::MDIWindow) continue;
    int n = 0;
    LPCSTR v = ItemGetValueText(c, itype::IconFile, FALSE, &n, nullptr);
    if (v && n > 0) {
      // The limit of lstrcpyn includes the terminator, hence n + 1: 8 characters need a limit of
      // 9. With a size of 5 the limit is 5 and four characters are copied.
      lstrcpyn(out, v, n + 1 < size ? n + 1 : size);
      return;
    }
  }
}
