// The library browser: a tool window that lists the objects of library
// files of one directory, filtered by kind and name pattern, and includes
// single objects into the application as Select From selectors.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"

// Kinds of listed objects, in listing order.
enum BrowseKind { kBrowseMdi, kBrowseForms, kBrowseTables, kBrowseDialogs, kBrowseConstants, kBrowseGlobals,
                  kBrowseExtLibs, kBrowseExtFunctions, kBrowseIntFunctions, kBrowseClasses, kBrowseResources,
                  kBrowseKinds };

struct BrowseSettings {
  std::string dbName = "DEMO", dbUser = "SYSADM", dbTable;
  std::string extension = "apl";
  bool isFile = true;
  bool usePath = false;
  bool show[kBrowseKinds] = {true, true, true, true, false, false, false, false, false, false, false};
  std::string pattern;    // the name pattern, emptied at each opening
  std::string directory;  // the chosen directory, ending with a backslash
};
BrowseSettings& BrowseState();
void BrowseReadSettings();
void BrowseWriteSettings();

struct BrowseLibrary;
struct BrowseObject {
  BrowseLibrary* library;
  WORD selector;  // the selector type that includes it
  WORD itemType;
  POINT cell;     // the icon of its item
  bool withIcon;
  std::string name;  // empty for kinds without names
  std::string row;
  std::string description;
};
struct BrowseLibrary {
  std::string file;
  WORD date = 0, time = 0;
  bool timeRead = false;
  std::vector<BrowseObject> objects;
};

// The kind's text in the types list, and whether a row text matches a
// wildcard pattern (* and ?, without case).
LPCSTR BrowseKindText(int kind);
bool BrowseMatches(const std::string& pattern, const std::string& text);
// The objects of a loaded library outline, of the kinds switched on.
void BrowseListObjects(WORD outline, BrowseLibrary* library);

// Includes the object: a Select From for its library (made when needed)
// with a selector naming it, merged at once. FALSE when nothing was added.
BOOL IncAddSelection(const BrowseLibrary& library, const BrowseObject& object);
// The application's Select From for the library's file; 0 when the file
// is included as a whole (after the message 2706) or none can be made.
HITEM IncSelectIncludeFor(const BrowseLibrary& library);

// Dialog 31 takes every file at once while the browser opens.
void BrowseSetAutomaticFiles(bool on);

// Creates the browser, or brings the open one forward.
HWND OedShowLibraryBrowser(HWND frame);
extern HWND libraryBrowser;
BOOL DLGFNBROWSEINC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGFNBROWSEINCNEWDIR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGFNBROWSEINCCRITERIA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
