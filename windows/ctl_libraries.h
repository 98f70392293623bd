// Custom control libraries: the table of libraries loaded for each
// application outline (DLLs and VBX files) and the table of the control
// classes registered for them, with the layer's class names
// "TarnCC:<module + outline in hex>:<class>".
#pragma once

#include <string>

#include "model/item.h"
#include "platform/user/user.h"

// The table layouts: a header {capacity, count} and entries.
constexpr WORD kCtlLibraryEntryBytes = 366;  // {module, outline, VBX flag, reserved}
constexpr WORD kCtlClassEntryBytes = 205;    // {outline, class name}
constexpr WORD kCtlTableGrowth = 10;
constexpr int kCtlClassNameMax = 200;

struct CtlLibrary {
  HINSTANCE module;
  WORD outline;
  WORD vbx;
};

// Both tables, empty, with room for ten entries; FALSE when memory fails.
BOOL CtlTablesCreate();
void CtlTablesFree();

// Loads a library for an outline: a VBX file through the VBX support, any
// other through LoadLibrary. A module already in the table for the outline
// keeps one reference. The module, or the failure value below 32 (0 when
// the table cannot grow).
HINSTANCE CtlLoadLibrary(WORD outline, LPCSTR file);
// The entry of a module, for an outline unless outline is 0.
BOOL CtlFindLibrary(WORD outline, HINSTANCE module, CtlLibrary* out);
// 1 when the last library loaded was a VBX file; creating a VBX control
// resets it.
WORD CtlLastLibraryKind();
void CtlResetLastLibraryKind();

// "TarnCC:<number in hex>:<class>" into out (at most size bytes); its length.
int CtlFormatClassName(WORD number, LPCSTR className, LPSTR out, int size);
// The layer's class name of a control class (the number is module +
// outline); its length.
int CtlWndClassName(WORD outline, HINSTANCE module, LPCSTR className, LPSTR out, int size);
// Registers the layer's class of a library's control class once per
// outline. FALSE for an empty name or one above 200 characters.
BOOL CtlRegisterClass(WORD outline, HINSTANCE module, LPCSTR className);
// TRUE when the outline has a class entry of that name (case ignored).
BOOL CtlFindClass(WORD outline, LPCSTR className);
// Frees an outline's libraries (a VBX stays loaded) and its classes.
void CtlFreeLibraries(WORD outline);
// Removes the class entries of the library's outline; with unregister,
// the layer classes formed with its module go too.
void CtlRemoveClasses(const CtlLibrary& library, BOOL unregister);
// Counts, for checks.
WORD CtlLibraryCount();
WORD CtlClassCount();

// A window of the default custom-control class shows what is missing;
// any other gets the text.
void CtlSetCaption(HWND window, LPCSTR text);
BOOL CtlIsDefaultCustClass(HWND window);

// A text attribute of an item of the outline (DLL Name, MS Windows Class).
std::string CtlItemText(WORD outline, HITEM item, WORD attr);
// The library of a custom control item, loaded; 31 when it names none.
// kind gets the entry's VBX flag.
HINSTANCE CtlGetLibraryOfItem(WORD outline, HITEM item, WORD* kind);
// The design-time editor of a custom control item: the VBX property
// editor, or the library's "TQ41CustControlEditor" for a registered
// class (module and class returned); null when none.
FARPROC CtlGetEditor(WORD outline, HITEM item, HINSTANCE* module, LPSTR className, int size);
// The item names a property-editor library (Class DLL Name).
BOOL CtlHasPropEditor(WORD outline, HITEM item);
// Runs that library's "TQPropEditor" on the item's window.
void CtlRunPropEditor(WORD outline, HITEM item);

// The item's private control data (CCDATA with its CCSIZE).
BOOL CtlStoreCustomData(DWORD size, const void* data, HITEM item, WORD outline);
BOOL CtlRemoveCustomData(WORD outline, HITEM item);
BOOL CtlCopyCustomData(WORD outline, HITEM destination, HITEM source);

// The control classes of a VBX file into a list box: 0, or 1 when the
// file cannot be loaded.
int CtlListVbxClasses(LPCSTR file, HWND list);
// The classes of the item's VBX file, between two idle clean-ups.
void CtlListItemVbxClasses(WORD outline, HITEM item, HWND list);
