// The Class Editor's state and the helpers its pieces share.
#pragma once

#include <string>
#include <vector>

#include "editors/class_editor.h"
#include "model/item.h"
#include "platform/user/user.h"

struct ClassEditorState {
  HWND editor = 0;
  WORD outline = 0;
  // The selected class.
  WORD classType = 0, objectType = 0;
  std::string name;
  HITEM cls = 0;
  // The sample instance, its column (column classes) and its window.
  HITEM sample = 0, sampleColumn = 0;
  HWND sampleWindow = 0;
  HITEM previewItem = 0;
  HWND preview = 0;
  BOOL shown = FALSE, topLevel = FALSE, positioning = FALSE, quietDestroy = FALSE;
  std::vector<char> description;  // the text being typed
  int fullHeight = 0, shortHeight = 0;
};
ClassEditorState& OedClassEditor();
const ClassEditorShellServices& OedClassServices();

// Control ids of the editor.
namespace ced {
inline constexpr int Canvas = 6002, Description = 6003, Derive = 6006, Classes = 6007, Name = 6008, Hide = 6009,
                     New = 6010, CreateFrom = 6011, DerivedLabel = 6012, Marker = 6013, Show = 6014,
                     DescriptionLabel = 6015, OpenView = 6016, Bases = 6005;
}

// List entries: the class name, data low word the class type, high word
// TRUE for a class of an include library.
int OedFillClassList(HWND list, HWND nameEdit);
void OedFillBaseList(HWND list, HITEM cls, WORD classType);
// Whether another class could serve as a base of the class.
BOOL OedClassHasPossibleBases(HITEM cls, WORD classType);
// The name of the class that the current position suggests; empty when none.
std::string OedClassOfCurrentPosition();
// The index of the entry with exactly the text; LB_ERR when none.
int OedListFindExact(HWND list, const std::string& text);
std::string OedListText(HWND list, int index);
std::string OedWindowText(HWND window);
// Name edit typing: the entry that starts with the text becomes selected.
int OedListSelectTyped(HWND list, const std::string& text);
// OK enabled when the name is not empty and no class has exactly it.
void OedEnableOkForName(HWND dialog, int nameId, int listId);
// The class-name checks of the dialogs; FALSE after the error box.
BOOL OedCheckClassName(HWND dialog, const std::string& name);
void OedErrorBox(HWND owner, UINT id);
// Writes the text into the class's Description (repainting its line).
void OedSetClassDescription(HITEM cls, LPCSTR text);
std::string OedClassDescription(HITEM cls);
// Shows the dialog's help context when the F1 message asks for it.
BOOL OedDialogHelp(LPARAM lParam, DWORD context);
// WM_MEASUREITEM and WM_DRAWITEM of a class list (entry data as above; a
// type of 0 is the selected class's); TRUE when answered.
BOOL OedDrawClassEntry(HWND dialog, UINT message, LPARAM structure);
// The same for an entry that stands for an outline item.
BOOL OedDrawItemEntry(HWND dialog, UINT message, LPARAM structure, HITEM item);
// Runs one of the program's dialogs modally.
int OedRunDialog(int id, HWND owner, DLGPROC proc);

// The sample.
void OedClassSampleShow(BOOL show, BOOL shrink);
void OedClassSampleDelete();
void OedClassPreviewDelete();
void OedUpdateShowHide();
void OedSetEditorHeight(BOOL full);
