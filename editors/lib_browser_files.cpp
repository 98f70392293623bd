// Select File Libraries: the library files of a directory moved between
// the available and the selected list; OK makes them the browser's
// libraries.
#include <cstring>
#include <string>

#include "editors/lib_browser.h"
#include "platform/kernel/file.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/list_text.h"

namespace {

// Lets the user pick library files from one directory and hands them to the browser window. Refill
// lists the files and subdirectories for a pattern, Move shifts names between the two lists, and
// Finish stores the directory and sends one new BrowseLibrary per selected name to the owner. The
// lists hold bare file names that belong to the current directory, so every refill empties the
// selected list. In automatic mode all of this happens during WM_INITDIALOG, without waiting for
// the user.
constexpr int kAvailable = 3100, kSelected = 3101, kMoveOne = 3102, kMoveAll = 3103, kBackOne = 3104,
              kBackAll = 3105, kPatternEdit = 3106, kDirectories = 3107, kPathText = 3108, kApply = 3109;
constexpr int kPatternMax = 143;
// Set while the browser opens: every file is taken at once.
bool automatic = false;

// With the extension "apl" this gives "*.apl".
std::string Pattern() { return "*." + BrowseState().extension; }

std::string RowText(HWND list, int row) { return ListBoxText(list, row); }

// Must be called after each change to the lists or the pattern, as nothing else updates the
// buttons. OK needs at least one selected file. Four bytes are enough for the edit's text because
// only its being empty matters.
void FollowLists(HWND dialog) {
  int available = static_cast<int>(SendDlgItemMessage(dialog, kAvailable, LB_GETCOUNT, 0, 0));
  int selected = static_cast<int>(SendDlgItemMessage(dialog, kSelected, LB_GETCOUNT, 0, 0));
  EnableWindow(GetDlgItem(dialog, kMoveOne), available > 0);
  EnableWindow(GetDlgItem(dialog, kMoveAll), available > 0);
  EnableWindow(GetDlgItem(dialog, kBackOne), selected > 0);
  EnableWindow(GetDlgItem(dialog, kBackAll), selected > 0);
  EnableWindow(GetDlgItem(dialog, IDOK), selected > 0);
  char edit[4] = "";
  GetDlgItemText(dialog, kPatternEdit, edit, sizeof edit);
  EnableWindow(GetDlgItem(dialog, kApply), edit[0] != 0);
}

void Refill(HWND dialog, const std::string& pattern) {
  char mask[kPatternMax + 1];
  // DlgDirList writes to the string it is given, so it gets a copy. A path in the pattern also
  // becomes the current directory, which is why the second call can list the subdirectories with a
  // plain "*.*".
  lstrcpyn(mask, pattern.c_str(), sizeof mask);
  DlgDirList(dialog, mask, kAvailable, kPathText, DDL_READWRITE);
  char dirs[8] = "*.*";
  DlgDirList(dialog, dirs, kDirectories, 0, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY);
  SetDlgItemText(dialog, kPatternEdit, pattern.c_str());
  // Names chosen earlier may belong to another directory, while Finish joins them all to a single
  // one.
  SendDlgItemMessage(dialog, kSelected, LB_RESETCONTENT, 0, 0);
  FollowLists(dialog);
}

// Moves the selected row (or every row) to the other list, never twice.
void Move(HWND dialog, int from, int to, bool all) {
  HWND source = GetDlgItem(dialog, from), target = GetDlgItem(dialog, to);
  int count = static_cast<int>(SendMessage(source, LB_GETCOUNT, 0, 0));
  int current = static_cast<int>(SendMessage(source, LB_GETCURSEL, 0, 0));
  // Going from the last row up keeps the deletions from shifting rows still to be moved. With no
  // selection current is negative and the loop does not run.
  for (int row = all ? count - 1 : current; row >= 0 && row < count; --row) {
    std::string text = RowText(source, row);
    // A name already in the target is not added again but still leaves the source.
    if (SendMessage(target, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) < 0)
      SendMessage(target, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(source, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    if (!all) break;
  }
  if (!all && current >= 0) {
    int left = static_cast<int>(SendMessage(source, LB_GETCOUNT, 0, 0));
    // Keeps a selection so that the button can be pressed repeatedly. After row 2 of three is
    // moved, two are left and row 1 is selected; when none are left, -1 clears the selection.
    SendMessage(source, LB_SETCURSEL, static_cast<WPARAM>(current < left ? current : left - 1), 0);
  }
  FollowLists(dialog);
}

void Apply(HWND dialog) {
  char edit[kPatternMax + 1] = "";
  GetDlgItemText(dialog, kPatternEdit, edit, sizeof edit);
  std::string text = edit;
  if (text.empty()) return;
  size_t dot = text.rfind('.');
  bool wild = text.find_first_of("*?") != std::string::npos;
  // A wildcard pattern with a plain three-letter extension sets the extension for later patterns.
  // "*.apl" has its dot at 1 and 5 - 1 - 1 is 3, so "apl" is kept; "*.ap?" changes nothing.
  if (wild && dot != std::string::npos && text.size() - dot - 1 == 3 && text.find_first_of("*?", dot) == std::string::npos)
    BrowseState().extension = text.substr(dot + 1);
  // A text ending as a directory or drive gets the standard pattern, so "C:\LIBS\" becomes
  // "C:\LIBS\*.apl".
  if (text.back() == '\\' || text.back() == ':') {
    text += Pattern();
    wild = true;
  }
  if (wild) {
    Refill(dialog, text);
    return;
  }
  // A directory, else a single file.
  std::string asDir = text + "\\" + Pattern();
  char mask[kPatternMax + 1];
  lstrcpyn(mask, asDir.c_str(), sizeof mask);
  // Success means the text named a directory, which is now the current one, so the refill needs no
  // path.
  if (DlgDirList(dialog, mask, kAvailable, kPathText, DDL_READWRITE)) {
    Refill(dialog, Pattern());
    return;
  }
  OFSTRUCT of;
  // The second try, with a dot added, is for a name without an extension.
  if (OpenFile(text.c_str(), &of, OF_EXIST) == HFILE_ERROR && OpenFile((text + ".").c_str(), &of, OF_EXIST) == HFILE_ERROR) {
    MessageBeep(0);
    SendDlgItemMessage(dialog, kAvailable, LB_RESETCONTENT, 0, 0);
    FollowLists(dialog);
    return;
  }
  size_t slash = text.find_last_of("\\/:");
  std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
  // The full text makes its directory current and lists the one file; the edit is then cut back to
  // the bare name, "A.APL" for "C:\LIBS\A.APL".
  Refill(dialog, text);
  SetDlgItemText(dialog, kPatternEdit, file.c_str());
}

void Finish(HWND dialog) {
  char path[kPatternMax + 1] = "";
  GetDlgItemText(dialog, kPathText, path, sizeof path);
  std::string dir = path;
  // The browser joins directory and file name directly, so the backslash must be there. A root
  // such as "C:\" already has it.
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  BrowseState().directory = dir;
  HWND owner = GetParent(dialog);
  // Message 1280 makes the browser drop its old libraries before the new ones arrive.
  SendMessage(owner, 1280, FALSE, 0);
  HWND selected = GetDlgItem(dialog, kSelected);
  int count = static_cast<int>(SendMessage(selected, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    auto* library = new BrowseLibrary;
    library->file = RowText(selected, row);
    OFSTRUCT of;
    HFILE f = OpenFile((dir + library->file).c_str(), &of, OF_READ | OF_SHARE_DENY_NONE);
    // A file that cannot be opened is still sent, with timeRead false, and its time is then shown
    // as empty.
    if (f != HFILE_ERROR) {
      library->timeRead = tarn::GetFileDosDateTime(f, library->date, library->time);
      _lclose(f);
    }
    // Message 1281 passes ownership to the browser, so the pointer must not be used or freed here
    // afterwards.
    SendMessage(owner, 1281, 0, reinterpret_cast<LPARAM>(library));
  }
  // The caller lists the objects only on the result 1.
  EndDialog(dialog, 1);
}

}  // namespace

void BrowseSetAutomaticFiles(bool on) { automatic = on; }

BOOL DLGFNBROWSEINCNEWDIR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Keeps the typed text within the buffers of kPatternMax + 1 characters.
      SendDlgItemMessage(dialog, kPatternEdit, EM_LIMITTEXT, kPatternMax, 0);
      Refill(dialog, Pattern());
      if (automatic) {
        Move(dialog, kAvailable, kSelected, true);
        Finish(dialog);
      }
      return TRUE;
    case WM_COMMAND: {
      WORD code = HIWORD(static_cast<DWORD>(lParam));
      switch (wParam) {
        case kMoveOne: Move(dialog, kAvailable, kSelected, false); return TRUE;
        case kMoveAll: Move(dialog, kAvailable, kSelected, true); return TRUE;
        case kBackOne: Move(dialog, kSelected, kAvailable, false); return TRUE;
        case kBackAll: Move(dialog, kSelected, kAvailable, true); return TRUE;
        case kApply: Apply(dialog); return TRUE;
        case kPatternEdit:
          if (code == EN_CHANGE) FollowLists(dialog);
          return TRUE;
        case kAvailable:
          if (code == LBN_DBLCLK) Move(dialog, kAvailable, kSelected, false);
          return TRUE;
        case kSelected:
          if (code == LBN_DBLCLK) Move(dialog, kSelected, kAvailable, false);
          return TRUE;
        case kDirectories:
          if (code == LBN_DBLCLK) {
            char dir[kPatternMax + 1] = "";
            if (DlgDirSelectEx(dialog, dir, sizeof dir, kDirectories)) {
              // The first refill moves into the chosen directory, whose name comes back ending in
              // a backslash or colon. The second leaves the bare pattern in the edit without the
              // path.
              Refill(dialog, std::string(dir) + Pattern());
              Refill(dialog, Pattern());
            } else {
              MessageBeep(0);
            }
          }
          return TRUE;
        case IDOK: Finish(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
      }
      break;
    }
  }
  return FALSE;
}
