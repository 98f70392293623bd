// Find and Change over the outline of the active view, and the
// statistics dialog. The search walks items in outline order under the
// view's root and, within an item, its own text and then its attribute
// fields, wrapping at the end and stopping where it began.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"
#include "platform/user/dialogs.h"
#include "shell/find/dialog_state.h"

// The field of an item's own text (its line); other fields are attribute
// types of the item.
constexpr WORD kEdcOwnText = 0x0F00;

// Dialog templates and controls.
constexpr int kFindDialog = 8;
constexpr int kChangeDialog = 9;
constexpr int kStatsDialog = 43;
constexpr int kFindTextEdit = 101;
constexpr int kCaseCheck = 802;
constexpr int kSearchViewCombo = 803;
constexpr int kChangeTextEdit = 901;
constexpr int kChangeButton = 902;
constexpr int kChangeThenFindButton = 903;
constexpr int kChangeAllButton = 904;
constexpr UINT kMsgLineEditResync = 0x3003;

// The search state besides the dialog state block.
struct EdcSearchState {
  HITEM startItem;   // 0: no search under way
  WORD startField;
  HITEM currentItem;
  WORD currentField;
  BOOL matchSelected;  // a match is selected and may be changed
  BOOL justChanged;    // the next search goes on from the current position
  BOOL wrapped;        // the walk passed the end and began again at the root
};
extern EdcSearchState edcSearch;
extern HWND hwndFindDialog;
extern HWND hwndChangeDialog;

void EdcShowFindDialog(HWND owner, DLGPROC proc);
void EdcShowChangeDialog(HWND owner, DLGPROC proc);
BOOL OEDDLGFNSEARCH(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNREPLACE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDCDLGFNSEARCH(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDCDLGFNREPLACE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Fills and follows the Search View list (combo 803).
void OedSearchViewCombo(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void OedRefreshSearchViews();

void EdcRepeatFind(HWND window);
BOOL EdcHaveFindText();
void EdcResetSearch();
// The selected match is no longer what the developer has (the editor was
// typed in or clicked, a breakpoint moved the selection): Change waits for
// the next Find Next.
void EdcClearFindMatch();
BOOL EdcFindNext(BOOL changeAll);
BOOL EdcFindText(HITEM item, WORD field, WORD* position);
void EdcShowFound();
void EdcNotFound(HWND dialog);
BOOL EdcChangeOne(HWND dialog);
void EdcChangeInEditor(HWND dialog, BOOL thenFind);
void EdcReadFindFields(HWND dialog, BOOL withChange);
int EdcSearchBox(HWND dialog, UINT stringId, UINT style);
// The root of the search: the active view's root, else the Application item.
HITEM EdcSearchScope();

BOOL EDCDLGFNSTATS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Formats the value with the control's own text as the format.
void EdcStatsHelper(HWND dialog, int control, DWORD value);

// What the search needs of the views, the line editor and the main loop,
// installed by the shell at start-up. Null entries take the defaults
// named with them.
struct EdcFindServices {
  HWND (*activeView)();                 // the active outline view (none)
  HITEM (*viewRoot)(HWND view);         // OedViewRoot; 0 = the whole outline
  HWND (*mdiClient)();                  // the frame's MDI client (none)
  BOOL (*isOutlineView)(HWND window);   // OedIsOutlineView(window, any kind) (none)
  // The open line editor, an edit control (0 = none), whether it can be
  // written, and whether it shows the item's label before the value.
  HWND (*lineEditor)();
  BOOL (*lineEditorWritable)();         // (TRUE)
  BOOL (*lineEditorShowsLabel)();       // (FALSE)
  // OedSelectItemTextRange (selects the item in the model, TRUE).
  BOOL (*selectItemTextRange)(HITEM item, WORD field, int position, int length);
  BOOL (*endLineEdit)();                // EdcEndLineEdit (TRUE)
  BOOL (*storeLineText)(HITEM item, LPCSTR text);  // OedStoreLineText (FALSE)
  void (*moveCaretTo)(HITEM item);      // the active view's caret (nothing)
  void (*repaintAllViews)();            // OedRepaintAllViews (nothing)
};
void EdcSetFindServices(const EdcFindServices* services);
