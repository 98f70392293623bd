// The library browser window (dialog 29): the libraries of one directory,
// their objects of the kinds shown, and Include.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "builtins/outline_builtins.h"
#include "editors/include_services.h"
#include "editors/lib_browser.h"
#include "model/error_box.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/system.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"

// Shows the objects of a directory's libraries in a modeless dialog and includes the selected one.
// Opening reads the settings and runs the files dialog, which sends its libraries back as
// messages; ListObjects then loads each library in turn, fills the objects list and unloads it
// again. A list row carries an index into rowObjects, whose pointers lead into the objects owned
// by libraries, so the rows and pointers must be dropped before the libraries are. Selecting,
// typing a name, drawing and including all go from the row to its object by that index.
HWND libraryBrowser = 0;

namespace {

constexpr UINT kBrowserDialog = 29, kCriteriaDialog = 30, kFilesDialog = 31;
constexpr int kFileButton = 2901, kDbButton = 2902, kDirLabel = 2903, kLibraries = 2904, kLibrariesButton = 2905,
              kTypes = 2906, kObjectsButton = 2908, kObjects = 2909, kLibraryField = 2910, kTimeField = 2911,
              kPatternLabel = 2912, kInclude = 2913, kUsePath = 2914, kDescription = 2916, kNameEdit = 2917;
// The files dialog sends the first two as the bare numbers 1280 and 1281, so a change here must be
// made there too.
constexpr UINT kMsgEmptyLibraries = 1280, kMsgAddLibrary = 1281, kMsgDirLabel = 1282, kMsgRedrawLibraries = 1283,
               kMsgRemoveLibrary = 1284, kMsgShowDescription = 1285;
constexpr UINT kCannotLoad = 2705;
constexpr UINT kListFull = 2118;
constexpr char kProperty[] = "TQ:BrowseBox";

// The libraries in the order of their rows, and each object row's object.
std::vector<std::unique_ptr<BrowseLibrary>> libraries;
// Borrowed pointers into the objects vectors of libraries; they stay valid only while those
// vectors are neither refilled nor freed.
std::vector<const BrowseObject*> rowObjects;
WNDPROC descriptionProc = nullptr;
// True while the name edit and the selection are being brought into line, so that one does not set
// off the other again.
bool settingName = false;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The description shows text but takes no typing.
LRESULT DescriptionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) return 0;
  if (message == WM_KEYDOWN && (wParam == VK_INSERT || wParam == VK_DELETE)) return 0;
  return CallWindowProc(descriptionProc, hwnd, message, wParam, lParam);
}

// Only kinds that are switched on get a row, so a row number here is not a kind number. The
// pattern label is enabled as a sign that a name pattern is narrowing the list.
void FillTypes(HWND dialog) {
  SendDlgItemMessage(dialog, kTypes, LB_RESETCONTENT, 0, 0);
  for (int kind = 0; kind < kBrowseKinds; ++kind)
    if (BrowseState().show[kind])
      SendDlgItemMessage(dialog, kTypes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BrowseKindText(kind)));
  SetDlgItemText(dialog, kNameEdit, "");
  EnableWindow(Item(dialog, kPatternLabel), !BrowseState().pattern.empty());
}

// Goes through the item data, not the row number, because a sorted list may place rows in another
// order than they were added. No selection, or data beyond rowObjects, gives null.
const BrowseObject* Selected(HWND dialog) {
  HWND list = Item(dialog, kObjects);
  int row = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (row < 0) return nullptr;
  auto data = static_cast<size_t>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
  return data < rowObjects.size() ? rowObjects[data] : nullptr;
}

// Unpacks the DOS date and time words, in which years count from 1980 and seconds are stored
// halved. Date 7793 and time 29637 give 03/17/1995 14:30:10: 7793 >> 9 is 15, the month bits are 3
// and the day bits 17. A library whose time was not read gives an empty text.
std::string TimeText(const BrowseLibrary& l) {
  if (!l.timeRead) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04u %02u:%02u:%02u", (l.date >> 5) & 15, l.date & 31,
                1980 + (l.date >> 9), l.time >> 11, (l.time >> 5) & 63, (l.time & 31) * 2);
  return text;
}

void ShowSelection(HWND dialog) {
  const BrowseObject* o = Selected(dialog);
  SetDlgItemText(dialog, kDescription, o ? o->description.c_str() : "");
  // Setting the edit's text sends EN_CHANGE back to Command at once, and the flag keeps that from
  // starting a search. When the call comes from typing, the flag is already set and the user's
  // text stays as typed.
  if (!settingName) {
    settingName = true;
    SetDlgItemText(dialog, kNameEdit, o ? o->row.c_str() : "");
    settingName = false;
  }
  SetDlgItemText(dialog, kLibraryField, o ? o->library->file.c_str() : "");
  SetDlgItemText(dialog, kTimeField, o ? TimeText(*o->library).c_str() : "");
  EnableWindow(Item(dialog, kInclude), o != nullptr);
}

// The rows and rowObjects go first because they refer to objects that clearing libraries frees.
void EmptyLibraries(HWND dialog) {
  SendDlgItemMessage(dialog, kObjects, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dialog, kLibraries, LB_RESETCONTENT, 0, 0);
  rowObjects.clear();
  libraries.clear();
}

// Lists the objects of every library, the last library first; a library
// that cannot be read leaves the list.
void ListObjects(HWND dialog, bool afterChange) {
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  HWND list = Item(dialog, kObjects);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // Cleared before any library's objects are, since the pointers lead into them.
  rowObjects.clear();
  SetDlgItemText(dialog, kLibraryField, "");
  SetDlgItemText(dialog, kTimeField, "");
  EnableWindow(Item(dialog, kInclude), FALSE);
  bool full = false;
  // Counting down lets kMsgRemoveLibrary erase entry i without moving the entries still to be
  // visited. With three libraries, removing number 2 leaves 1 and 0 in place.
  for (size_t i = libraries.size(); i-- > 0 && !full;) {
    BrowseLibrary& lib = *libraries[i];
    lib.objects.clear();
    std::string path = BrowseState().directory + lib.file;
    LONG recognised = 0, runOnly = 0, current = 0;
    bool usable = TevOutlineInfo(path.c_str(), &recognised, nullptr, &runOnly, nullptr, &current, nullptr) &&
                  recognised && current && !runOnly;
    WORD outline = usable ? static_cast<WORD>(TevOutlineLoad(path.c_str())) : 0;
    if (!outline) {
      // The automatic listing at opening passes afterChange as false and drops unreadable
      // libraries without a message.
      if (afterChange) ErrMessageBox(dialog, kCannotLoad, MB_OK | MB_ICONEXCLAMATION, path.c_str());
      // The message is handled before SendMessage returns and destroys the library, so lib must
      // not be used after it.
      SendMessage(dialog, kMsgRemoveLibrary, i, 0);
      continue;
    }
    SetDlgItemText(dialog, kLibraryField, lib.file.c_str());
    BrowseListObjects(outline, &lib);
    // The outline can go now because each BrowseObject holds copied texts and an icon position,
    // not item handles.
    TevOutlineUnload(outline);
    for (size_t o = 0; o < lib.objects.size(); ++o) {
      LRESULT row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lib.objects[o].row.c_str()));
      // The rows added so far stay usable; the flag also ends the outer loop, so the remaining
      // libraries are not loaded.
      if (row == LB_ERRSPACE || row == LB_ERR) {
        ErrMessageBox(dialog, kListFull, MB_OK | MB_ICONEXCLAMATION);
        full = true;
        break;
      }
      // The index is the place the next push_back fills, so the two lines belong together. Taking
      // the object's address is sound because lib.objects was filled completely before this loop
      // and does not grow during it.
      SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(rowObjects.size()));
      rowObjects.push_back(&lib.objects[o]);
    }
  }
  SetDlgItemText(dialog, kLibraryField, "");
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SetCursor(old);
}

// The automatic flag is set just for this one modal call, so a later call from the button waits
// for the user. A result of 1 means the libraries were replaced; after Cancel the old list is left
// as it is.
void ChooseLibraries(HWND dialog, bool automatic) {
  BrowseSetAutomaticFiles(automatic);
  int chosen = DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(kFilesDialog), dialog, DLGFNBROWSEINCNEWDIR);
  BrowseSetAutomaticFiles(false);
  if (chosen == 1) ListObjects(dialog, !automatic);
}

// The objects list: each row with its item's icon, through the outline's
// list drawing.
BOOL DrawObject(HWND dialog, UINT message, LPARAM lParam) {
  bool measure = message == WM_MEASUREITEM;
  UINT id = measure ? reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID
                    : reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID;
  if (id != kObjects || !IncServices().drawItemLine) return FALSE;
  HWND list = Item(dialog, kObjects);
  const BrowseObject* o = nullptr;
  // A measure request carries no row object here, so it is passed on with an empty text and no
  // icon.
  if (!measure) {
    auto data = static_cast<size_t>(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemData);
    o = data < rowObjects.size() ? rowObjects[data] : nullptr;
  }
  IncServices().drawItemLine(list, message, lParam, o ? o->row.c_str() : "", GetSysColor(COLOR_WINDOWTEXT),
                             o && o->withIcon, o ? o->cell : POINT{0, 0}, FALSE, 0, 0);
  return TRUE;
}

void IncludeSelected(HWND dialog) {
  if (const BrowseObject* o = Selected(dialog)) IncAddSelection(*o->library, *o);
}

void Open(HWND dialog) {
  SetProp(dialog, kProperty, static_cast<HANDLE>(1));
  if (IncServices().registerDialog) IncServices().registerDialog(dialog, TRUE);
  descriptionProc = SetWindowProc(Item(dialog, kDescription), DescriptionProc);
  BrowseReadSettings();
  // The state outlives the window, so a pattern from an earlier opening would otherwise still
  // filter the list.
  BrowseState().pattern.clear();
  FillTypes(dialog);
  CheckDlgButton(dialog, kUsePath, BrowseState().usePath ? 1 : 0);
  ShowWindow(Item(dialog, kFileButton), SW_HIDE);
  ShowWindow(Item(dialog, kDbButton), SW_HIDE);
  bool file = BrowseState().isFile;
  ShowWindow(Item(dialog, kUsePath), file ? SW_SHOW : SW_HIDE);
  SendMessage(dialog, kMsgDirLabel, file, 0);
  EnableWindow(Item(dialog, kInclude), FALSE);
  // Comes last because the files dialog sends messages to this window and the listing needs the
  // settings read above. If the settings do not choose files, the browser opens with no libraries.
  if (file) ChooseLibraries(dialog, true);
}

// Runs on WM_DESTROY, when the child controls still exist and their lists can be emptied. Clearing
// libraryBrowser lets the next request create a new window.
void Close(HWND dialog) {
  EmptyLibraries(dialog);
  BrowseWriteSettings();
  RemoveProp(dialog, kProperty);
  if (IncServices().registerDialog) IncServices().registerDialog(dialog, FALSE);
  libraryBrowser = 0;
}

BOOL Command(HWND dialog, WPARAM id, WORD code) {
  switch (id) {
    case kLibrariesButton: ChooseLibraries(dialog, false); return TRUE;
    case kObjectsButton:
      if (DialogBox(tarn::ProgramInstance(), MAKEINTRESOURCE(kCriteriaDialog), dialog, DLGFNBROWSEINCCRITERIA)) {
        FillTypes(dialog);
        ListObjects(dialog, true);
      }
      return TRUE;
    case kUsePath: BrowseState().usePath = IsDlgButtonChecked(dialog, kUsePath) != 0; return TRUE;
    case kInclude: IncludeSelected(dialog); return TRUE;
    case kObjects:
      if (code == LBN_SELCHANGE) ShowSelection(dialog);
      else if (code == LBN_DBLCLK) IncludeSelected(dialog);
      return TRUE;
    case kLibraries:
      if (code == LBN_SELCHANGE) SetFocus(Item(dialog, kLibrariesButton));
      return TRUE;
    case kTypes:
      if (code == LBN_SELCHANGE) SetFocus(Item(dialog, kObjectsButton));
      return TRUE;
    case kNameEdit:
      if (code == EN_CHANGE && !settingName && IncServices().comboSelectText &&
          IncServices().comboSelectText(Item(dialog, kNameEdit), Item(dialog, kObjects))) {
        settingName = true;
        ShowSelection(dialog);
        settingName = false;
      }
      return TRUE;
    case IDCANCEL:
      // Escape ends an open line edit of the outline first; with none open
      // it closes the browser.
      if (IncServices().lineEditor && !IncServices().lineEditor()) {
        DestroyWindow(dialog);
        return TRUE;
      }
      if (IncServices().endLineEdit) IncServices().endLineEdit(FALSE);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL DLGFNBROWSEINC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      libraryBrowser = dialog;
      Open(dialog);
      return TRUE;
    case WM_COMMAND: return Command(dialog, wParam, HIWORD(static_cast<DWORD>(lParam)));
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return DrawObject(dialog, message, lParam);
    // The dialog is modeless, so it is destroyed rather than ended, and WM_DESTROY then does the
    // cleaning up.
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: Close(dialog); return TRUE;
    case kMsgEmptyLibraries:
      EmptyLibraries(dialog);
      return TRUE;
    case kMsgAddLibrary: {
      // Takes ownership of the library the sender allocated. It is held by pointer, so its
      // address, which its objects store, does not change when the vector grows.
      std::unique_ptr<BrowseLibrary> lib(reinterpret_cast<BrowseLibrary*>(lParam));
      SendDlgItemMessage(dialog, kLibraries, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lib->file.c_str()));
      libraries.push_back(std::move(lib));
      return TRUE;
    }
    case kMsgDirLabel:
      SetDlgItemText(dialog, kDirLabel, wParam ? "Directory:" : "Database/Table:");
      return TRUE;
    case kMsgRedrawLibraries: InvalidateRect(Item(dialog, kLibraries), nullptr, TRUE); return TRUE;
    case kMsgRemoveLibrary:
      // Object rows hold their objects, not library positions.
      if (wParam < libraries.size()) {
        // Row and vector entry are removed by the same index, which requires both to keep the same
        // order.
        SendDlgItemMessage(dialog, kLibraries, LB_DELETESTRING, wParam, 0);
        libraries.erase(libraries.begin() + static_cast<long>(wParam));
      }
      return TRUE;
    case kMsgShowDescription: ShowSelection(dialog); return TRUE;
  }
  return FALSE;
}

HWND OedShowLibraryBrowser(HWND frame) {
  // IsWindow guards against a handle whose window has gone. The handle itself is set in
  // WM_INITDIALOG, before CreateDialog returns.
  if (libraryBrowser && IsWindow(libraryBrowser)) {
    SetActiveWindow(libraryBrowser);
    return libraryBrowser;
  }
  HWND browser = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kBrowserDialog), frame, DLGFNBROWSEINC);
  if (browser) ShowWindow(browser, SW_SHOW);
  return browser;
}
