// The Options Box: a modeless tool window beside the outline that offers
// what may be added at the current outline position (item kinds from the
// grammar) or, while a line is edited, the names and values that may be
// typed into it, and inserts the chosen one. The frame creates, places
// and destroys it; the services it needs of the frame are installed.
#pragma once

#include "model/item.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

// Dialog 6 and its controls.
constexpr int kOptBoxDialog = 6;
constexpr int kOptSettingsDialog = 65;
enum : int {
  kOptRightList = 119,
  kOptLeftList = 120,
  kOptRightButton = 121,
  kOptLeftButton = 122,
  kOptLeftEdit = 123,
  kOptRightEdit = 124,
  kOptStatusLine = 127,
  kOptRightCombo = 128,
  kOptLeftCombo = 129,
  kOptRightLabel = 130,
  kOptLeftLabel = 131,
  kOptHSizeMarker = 132,
  kOptVSizeMarker = 133,
};

// The options record: category word, bar width and a second extent in
// form units, style word. Kept for the program's run and stored with the
// application (Options Box Location).
extern WORD OptionsBoxSettings[4];
constexpr WORD kOptDefaultSettings[4] = {0x1814, 3000, 3000, 0x0025};
// The record's words: the list categories shown, the docked bar's width,
// the second extent, the style word.
enum OptSettingsWord : int { OptCategory = 0, OptBarWidth = 1, OptExtent = 2, OptFlags = 3 };

// Category word.
enum : WORD {
  kOptCatTevFunctions = 0x0001,
  kOptCatUserFunctions = 0x0002,
  kOptCatBothFunctions = 0x0004,
  kOptCatVariables = 0x0008,
  kOptCatConstants = 0x0010,
  kOptCatWindowNames = 0x0020,
  kOptContentStandard = 0x0040,
  kOptContentClass = 0x0080,
  kOptCatResources = 0x0100,
  kOptCatParameters = 0x0200,
  kOptContentBoth = 0x0800,
  kOptCatBaseClasses = 0x0400,
  kOptContentGlobals = 0x1000,
  kOptCatSystemVariables = 0x2000,
};
constexpr WORD kOptLeftMask = 0x0007;
constexpr WORD kOptRightMask = 0x2738;
// Style word.
enum : WORD {
  kOptStyleBox = 0x0001,
  kOptStyleBar = 0x0002,
  kOptStyleHorizontal = 0x0004,
  kOptStyleVertical = 0x0008,
  kOptStyleLeft = 0x0010,
  kOptStyleRight = 0x0020,
};

// Low-word codes of list entries besides item types.
enum : WORD {
  kOptEntryTakesText = 0x1000,
  kOptEntryClassInstance = 0x2000,
  kOptEntryMessage = 0x4000,
  kOptEntryNamed = 0x8000,
  kOptEntryBuiltin = 255,
};

// What the box needs of the outline frame and its views.
struct OptBoxServices {
  HWND (*lineEditor)();                               // the open line editor, 0 when none
  int (*setLineValue)(LPCSTR text, int index);        // a chosen value into the editor
  BOOL (*endLineEdit)(BOOL reselect);
  void (*registerModeless)(HWND dialog, BOOL add);
  BOOL (*createStatusBar)(HWND parent, int id, LPARAM value);
  void (*setStatusText)(HWND parent, int id, LPCSTR text);
  LRESULT (*frameCommand)(HWND frame, UINT id, LPARAM lParam);
  void (*frameLayout)();
  void (*beginViewUpdate)();
  void (*endViewUpdate)();
  // A new item is in the outline: the views repaint from its line, and it
  // is opened for editing (edit) or selected.
  void (*showNewItem)(HITEM item, BOOL edit);
  HFONT (*listFont)();
  int (*runModal)(int dialog, HWND owner, DLGPROC proc);
  void (*helpOnKeyword)(LPCSTR name);
  void (*helpContext)(int context);  // a page of the program's help file
  // The box is going: the frame forgets it (and lays out again for a bar).
  void (*boxGone)(HWND box, BOOL wasBar);
  // The frame makes the box again (after its style changed).
  void (*showBox)();
  // The frame's drawing and measuring of text-only entries
  // (OedOptionsListOwnerDraw): the category combos.
  void (*optionsListOwnerDraw)(HWND list, UINT message, LPARAM structure, BOOL enabled);
  // Selects the first entry that begins with the edit's text; TRUE when
  // the selection changed (OedComboSelectText).
  BOOL (*comboSelectText)(HWND edit, HWND list);
  // Makes a combo box's drop-down tall enough for all its entries
  // (OedSizeComboDropDown).
  void (*sizeComboDropDown)(HWND combo);
  // The frame's list fillers: a text at the end of a list
  // (OedAddTextToList); the value text of each item a walk reports, with
  // item data 437 (OedAddItemNames); the classes the class around an item
  // may derive from (OedAddDerivableClasses).
  BOOL (*addTextToList)(LPCSTR text, HWND list);
  void (*addItemNames)(HWND list, void (*walk)(BOOL (*report)(HITEM item, LPARAM data), LPARAM data));
  void (*addDerivableClasses)(HWND list, HITEM edited);
};
void OptBoxSetServices(const OptBoxServices* services);
// Through the services: the frame makes the box again, lays itself out.
void OptBoxShowAgain();
void OptBoxRelayoutFrame();
void OptBoxHelpContext(int context);

// Creates dialog 6 owned by the frame; as a bar it becomes the frame's
// child. The refresh delay is the one last set.
HWND OptBoxCreate(HWND frame, BOOL asBar);
void OptBoxSetRefreshDelay(int milliseconds);
// The box, 0 when none.
HWND OptBoxWindow();

BOOL ITEMBOX(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OEDDLGFNOPTSSETTINGSBOX(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void OptBoxRefresh();
// The caret or the current item moved: the refresh runs when the delay
// passes without a further move; meanwhile the lists wait disabled.
void OptBoxScheduleRefresh();
void OedRefreshOptionsBox();
void OptBoxFillNames(BOOL left, BOOL right);
void OptBoxFillAddable(HWND list);
BOOL OptBoxAct(HWND list);
void OptBoxSaveSettings();
void OptBoxLayout(HWND box);
// Whether a category entry can list anything under the content bits.
BOOL OptCategoryUsable(WORD category, WORD categoryWord);

// One name the walk offers.
struct OptNameRecord {
  WORD category;
  HITEM item;           // 0 for built-ins, system variables, generated names
  WORD type;
  WORD showDescription;
  LPCSTR prefix;        // before the name with '.', may be empty
  LPCSTR scope;         // where it is defined, after a tab, may be empty
  LPCSTR name;
};
typedef BOOL (*OptNameFn)(const OptNameRecord* name, LPVOID context);
// Walks the names offered at an item for one left category (1, 2, 4; 0
// none) and one right category; FALSE when the callback stopped it.
BOOL OptCollectNames(HITEM item, WORD left, WORD right, WORD content, BOOL globals, OptNameFn fn, LPVOID context);
