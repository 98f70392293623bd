// The Class Editor: a modeless editor of the application's class
// definitions (their descriptions, their base classes and a sample
// instance shown as a live design window) and its three modal dialogs.
#pragma once

#include "model/item.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

// What the editor needs of the shell, installed at start-up. Without it a
// dialog runs as a plain modal dialog, nothing pins, and commands the
// editor does not handle itself are dropped.
struct ClassEditorShellServices {
  int (*runModalDialog)(LPCSTR dialogTemplate, HWND owner, DLGPROC proc) = nullptr;  // MaiRunModalDialog
  void (*pinDesignWindow)(HWND window, BOOL force) = nullptr;                        // MaiPinDesignWindow
  BOOL (*isPinned)(HWND window) = nullptr;                                           // EdcIsOwnedTopWindow
  LRESULT (*frameCommand)(HWND frame, UINT id, LPARAM lParam) = nullptr;              // OedFrameCommand
  void (*editorWindowChanged)(HWND editor) = nullptr;                                // hwndClassEditor
  // Activates the outline view that shows the class, or opens one.
  void (*openClassView)(HITEM cls) = nullptr;
  // An item changed: its window and the views follow (EdcItemChanged).
  void (*itemChanged)(WORD outline, HITEM item) = nullptr;
  // The object tools of the Tools palette (OedToolToObjectType, OedObjectTypeToTool).
  BOOL (*toolToObjectType)(int position, int page, WORD* type) = nullptr;
  int (*objectTypeToTool)(WORD type, int* page) = nullptr;
  // The design-window pinning setting (2: never pinned).
  int (*pinningMode)() = nullptr;
  // The pin button on the caption: its painting and its mouse handling.
  void (*paintPinButton)(HWND window) = nullptr;
  BOOL (*pinHitTest)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // The Tools palette's picture of an object tool (FedToolCellBitmap).
  HBITMAP (*toolBitmap)(WORD type) = nullptr;
  // The outline's owner-drawn lists: an entry of a class type with its
  // icon (OedTypeListOwnerDraw), an entry of an outline item
  // (OedItemListOwnerDraw). Without them entries are drawn as plain text.
  void (*typeListOwnerDraw)(HWND list, UINT message, LPARAM structure, WORD type, int level, BOOL included,
                            WORD flags) = nullptr;
  void (*itemListOwnerDraw)(HWND list, UINT message, LPARAM structure, HITEM item, int level, WORD flags) = nullptr;
  // New Class: the kind combo's entry of a class type and the grid's tool
  // of its object type (OedSelectClassObjectType).
  void (*selectClassObjectType)(HWND dialog, WORD classType, BOOL selectInList, BOOL selectTool) = nullptr;
  // Makes a combo box's drop-down tall enough for all its entries
  // (OedSizeComboDropDown).
  void (*sizeComboDropDown)(HWND combo) = nullptr;
};
void OedSetClassEditorServices(const ClassEditorShellServices* services);

// Private messages of the editor.
inline constexpr UINT kOedClassesChanged = 1124;
inline constexpr UINT kOedSelectCurrentClass = 1125;
inline constexpr UINT kOedEndLineEditPosted = 1126;
inline constexpr UINT kOedClassListRightClick = 1127;

// Subclass procedure of the editor's controls: the control's class does
// its own work, and a right button press is also told to the parent
// (message 1127, the same wParam and lParam).
LRESULT OedForwardRightClickProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Outline walk callbacks (ItemWalkFn) of the class dialogs.
// Items of the record's type whose value text is not empty are counted
// and set the found flag; the answer is the flag.
struct OedValuedItemCount {
  WORD type;
  BOOL found;
  WORD count;
};
BOOL OedCountValuedItems(HITEM item, LPVOID record);
// Class child references are appended to the list (4-byte entries in a
// far block that starts with 8 bytes and grows by one entry when full);
// other items inside a class definition get a new class child key.
// FALSE only when the block cannot grow.
struct OedClassChildList {
  WORD count;
  LPBYTE array;
};
BOOL OedCollectClassChildren(HITEM item, LPVOID list);
HITEM OedClassChildAt(const OedClassChildList* list, int index);
void OedFreeClassChildren(OedClassChildList* list);

// The editor window (0 when it is not open).
HWND OedClassEditorWindow();
// The preview (in design mode) and the shown sample's window.
BOOL OedIsClassEditorWindow(HWND window);
// The sample's item that shows an item of the selected class; 0 when none.
HITEM OedMapClassToSample(WORD outline, HITEM item);
// The class that the sample's item (or its column) shows; 0 for any other.
HITEM OedMapSampleToClass(HITEM item);
// The window layer reports the windows of items as they come and go.
void OedClassSampleCreated(WORD outline, HITEM item, HWND window);
void OedClassSampleDestroyed(WORD outline, HITEM item);
void OedClassDescriptionChanged(HITEM cls);
void OedClassBasesChanged(HITEM cls);

// A new class definition of the class type named name, as the last class
// of the application; with a source object its attributes, actions,
// functions, variables and contents are copied, and with changeObject the
// object becomes an instance of it. The new item, or 0 after error 2103.
HITEM ClsCreateClass(LPCSTR name, WORD classType, HITEM source, BOOL changeObject);

BOOL OEDDLGFNEDITCLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNNEWCLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNMAKECLASS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNDERIVECLASSES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
