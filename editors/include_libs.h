// Include libraries: the items of the application's Libraries section
// (File Include, Database Include, Select From with its selectors), the
// merge of a library's items into the application's sections as included
// items, their removal and refresh, the library search path and the
// Libraries commands.
#pragma once

#include "model/item.h"

// The selector types of a Select From item and what each one selects.
struct IncSelector {
  WORD selector;
  WORD selects;  // an object type, or a section type
  bool named;    // the selector's text names the object
};
const IncSelector* IncSelectorFor(WORD selectorType);
const IncSelector* IncSelectorSelecting(WORD type);

// Search path: slot 0 the current directory, then up to 19 directories.
constexpr int kIncPathSlots = 20;
constexpr int kIncFileNameMax = 300;
BOOL IncSetSearchPath(LPCSTR path);  // FALSE after a message when invalid
LPCSTR IncSearchSlot(int slot);      // "" for an empty slot
BOOL IncFindFileOnPath(LPCSTR name, LPSTR result);

// Item queries on the current (application) outline.
HITEM IncLibraryOf(HITEM item);      // the library item an included item came from
HITEM IncLibraryItemOf(HITEM item);  // the nearest File, Database or Select include
BOOL IncIsIncludedOrLibrary(HITEM item);
BOOL IncFileIsIncluded(LPCSTR fileName, HITEM* selectInclude);

// Merging, removal and refresh.
BOOL IncMergeLibrary(HITEM item);
// The merge's step for the libraries that the library outline includes.
void IncAddNestedLibraries(HITEM library, WORD libOutline, HITEM libLibraries);
BOOL IncResolveAll(HITEM library);
void IncRemoveIncludedItems(HITEM item);
void IncCloseIncludedWindows(HITEM item);
BOOL IncRefreshItem(HITEM item, BOOL report, BOOL nested);
void IncRefreshAll();
BOOL IncCheckFilesChanged(BOOL report, BOOL noUpdate);
void IncBeginBatch();
void IncEndBatch();

// Database libraries: the connect values of a Database Include.
struct IncDbConnect {
  char database[101];
  char user[101];
  char password[101];
  char table[101];
  char name[101];
  HITEM item;
};
IncDbConnect& IncConnectBlock();
BOOL IncGetDbConnect(HITEM dbInclude, LPCSTR text);

// The line editor's checks of an edited library text.
BOOL IncCheckFileEntry(LPCSTR text, LPSTR buffer);
BOOL IncCheckDbEntry(LPCSTR text, HITEM dbInclude);
BOOL IncCheckDbConnectEntry(LPCSTR text, HITEM connectChild);

// The Libraries menu commands on the current item.
void IncRunEditor(HITEM current);
void IncShowLibrary(HITEM current);
void IncMergeIntoApplication();
