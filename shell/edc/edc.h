// Services that the outline editor shares: removing items with their
// windows and views, the follow-up after an edit, moving marked objects to
// the front or back, item windows, view scopes and titles, the frame's
// title, the directory kept around a run, list and dialog helpers, the
// About box and the text form of a database date. (The views' roots, the
// pending update range and the line edit are the views' own, in
// shell/views.)
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Items and windows.
BOOL EdcDeleteItem(WORD outline, HITEM item);
BOOL EdcItemDeleted(WORD outline, HITEM item);
BOOL EdcItemDeletedCur(HITEM item);
int EdcItemEdited(WORD outline, HITEM item);
// Bring to Front (TRUE) or Send to Back (FALSE) of the marked window items.
// Answers their parent; 0 when no copy can be made or, to the back, every
// child of the parent is marked. The originals go only after the copies
// were pasted: a paste that fails leaves the outline as it was.
HITEM EdcMoveMarkedItems(WORD outline, BOOL toFront);
void EdcCanMoveMarkedItems(WORD outline, BOOL* canFront, BOOL* canBack);
HWND EdcItemToWindow(WORD outline, HITEM* owner, HITEM item);
HWND EdcItemToWindowCur(HITEM* owner, HITEM item);
HWND EdcItemToWindowEx(WORD outline, HITEM* owner, HITEM item);
HITEM EdcMessageOwner(HITEM item);
BOOL EdcIsRunningApp(WORD outline);
// The window's top-level window (climbing through child windows).
HWND EdcTopWindowOf(HWND window);
// The window's top-level window has an owner.
BOOL EdcIsOwnedTopWindow(HWND window);

// Outline views.
struct OedScope {
  SHORT level;
  SHORT flags;
};
constexpr SHORT kScopeSectionRoot = 4;  // the Application item or a section of Global Declarations
constexpr int kScopeChildObjects = 3;   // the kind of child objects
BOOL OedViewScopeKind(HITEM item, int kind, OedScope* scope);
int OedKindCategory(int sectionKind);
int OedViewTitle(HITEM item, int category, LPSTR buffer, int size);
HITEM OedSectionOwner(HITEM item, int category);
int OedRootTitleText(HITEM item, LPSTR buffer, int size);

// The frame, the directory around a run.
void EdcSetFrameTitle();
void EdcSaveCurrentDir();
void EdcRestoreCurrentDir();
constexpr int kSavedDirBytes = 288;
constexpr int kSavedDirChars = 143;
void EdcGetCurrentDir(WORD* drive, LPSTR block);
void EdcSetCurrentDir(WORD drive, LPCSTR block);
BOOL EdcGoToNamedItem(WORD type, LPCSTR name);


// "CCYY-MM-DD-HH.MM.SS.000000" (26 characters, no zero) of a 7-byte date of
// the database; 26, or 0 for a field out of its range.
constexpr int kDbTimestampChars = 26;
int EdcFormatDbTimestamp(const BYTE* date, LPSTR out);
LPCSTR EdcLastDot(LPCSTR text);

// Menus and dialogs.
void EdcToggleMenuCheck(HWND window, UINT id, BOOL* flag);
void EdcCheckMenuItem(HMENU menu, UINT id, BOOL on);
void EdcOptionDisabledBox();
LRESULT EdcSendCommand(HWND dialog, int id, WORD code);
// The control ids end at the first negative one.
void EdcEnableDlgControls(HWND dialog, int sourceId, ...);
void EdcEnableIfListNotEmpty(HWND dialog, int listId, int controlId);
LRESULT EdcListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EdcIsComboBox(HWND window);
int EdcListGetCount(HWND window);
int EdcListResetContent(HWND window);
int EdcListGetCurSel(HWND window);
int EdcListSetCurSel(HWND window, int index);
DWORD EdcListGetItemData(HWND window, int index);
int EdcListSetItemData(HWND window, int index, DWORD data);
int EdcListFindData(HWND window, DWORD data);
BOOL EdcMoveListItems(HWND target, HWND source, BOOL move, BOOL all, int* index);
int EdcFindListText(HWND target, HWND source, int index);
int EdcAddStringId(HWND combo, UINT stringId, WORD data);
int EdcFindItemData(HWND combo, WORD data);

constexpr int kAboutDialog = 1;
constexpr int kAboutVersionControl = 103;
BOOL EDCDLGFNABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDCDLGFNITEMSCOPE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
