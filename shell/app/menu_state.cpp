#include "shell/app/menu_state.h"

#include "platform/user/winhelp.h"
#include "shell/app/tool_bar.h"

#include <cstdint>
#include <cstdio>

#include "designer/designer.h"
#include "designer/tool_box.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/edit_menu_text.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/app/tab_order_tool.h"
#include "shell/app/tool_windows.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/outline_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"

namespace {

constexpr int kFramePopups = 9;
constexpr int kArrangePopup = 4;
constexpr int kFirstBuiltArrangePos = 7;
// Word 19 of the application record: set while the database interface's
// yield callback runs.

struct ArrangeCommand {
  UINT command;
  int bitmap;  // index into the start-up bitmaps
};
// The order in these tables is the order in the popups. Number 918 belongs to none of them: it is
// the tab-order command, handled in OedInitFrameMenu.
constexpr ArrangeCommand kAlign[] = {{910, 1}, {911, 2}, {912, 3}, {913, 4}, {914, 5}, {915, 6}};
constexpr ArrangeCommand kSpacing[] = {{916, 7}, {917, 8}};
constexpr ArrangeCommand kSizing[] = {{919, 9}, {920, 10}, {921, 11}};

// What the rules read, gathered once per update.
struct State {
  bool user, debugging, stopped, editing, tabOrder, dbLibrary, libraryEditor, dbWait;
  HITEM first;
  bool canAlign, canAlignGrid, findText, libraries, windowItem, liveWindow, canComment, canUncomment, frontBack;
};

State Gather() {
  State s{};
  s.user = RunState.running != 0;
  s.debugging = dbgDebugDialog != 0;
  s.stopped = s.debugging && DbgIsStopped();
  s.editing = !s.user && !s.debugging;
  s.tabOrder = hwndTabOrderBox && IsWindow(hwndTabOrderBox);
  s.dbLibrary = MaiSwitches.dbLibrary != 0;
  s.libraryEditor = MaiSwitches.libraryEditor != 0;
  s.dbWait = RunAppRecord && (RunAppRecord[arInDatabaseYield] | RunAppRecord[arInDatabaseYield + 1]);
  HITEM root = OedOutlineRoot();
  s.first = root ? ItemNextMarked(root) : 0;
  if (s.user) return s;
  s.canAlign = FedCanAlign(910);
  s.canAlignGrid = FedCanAlign(600);
  s.findText = EdcHaveFindText();
  s.libraries = OedAppHasLibraries();
  BOOL live = FALSE, any = FALSE;
  RunCountLiveTopWindows(&live, &any);
  s.windowItem = any;
  s.liveWindow = live;
  BOOL comment = FALSE, uncomment = FALSE;
  OedMarkedCommentState(&comment, &uncomment);
  s.canComment = comment;
  s.canUncomment = uncomment;
  s.frontBack = OedMarkedFrontBack();
  return s;
}

void Enable(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }
void Check(HMENU menu, UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

bool FirstIsIncluded(const State& s) { return s.first && ItemIsIncluded(s.first); }
// Wider than FirstIsIncluded: an include item itself counts as well as what was included. Whatever
// enables 522 therefore enables 523 too.
bool FirstIsLibraryItem(const State& s) {
  if (!s.first) return false;
  WORD t = ItemGetType(s.first);
  return ItemIsIncluded(s.first) || t == itype::DBInclude || t == itype::IncludeFile || t == itype::SelectInclude;
}

// The enabling rules, in the order they apply; later rows override.
struct Rule {
  // Unused places are filled with 0, which the loop in OedInitFrameMenu skips. A row takes nine
  // commands at most; further ones need another row.
  UINT ids[9];
  bool (*enabled)(const State&);
};

const Rule kRules[] = {
    {{922, 512, 865, 868, 866, 580, 581, 583, 582}, [](const State& s) { return s.editing; }},
    {{772, 804, 810, 840, 602, 801}, [](const State& s) { return s.editing; }},
    {{867, 402}, [](const State& s) { return !s.user; }},
    {{800, 848, 852, 853, 855}, [](const State&) { return true; }},
    {{802}, [](const State& s) { return s.findText; }},
    {{514}, [](const State& s) { return !s.stopped && !s.dbLibrary; }},
    {{515, 520}, [](const State& s) { return !s.stopped && !s.libraryEditor && !s.dbLibrary; }},
    {{519, 588, 770}, [](const State& s) { return !s.stopped; }},
    {{523}, [](const State& s) { return !s.user && FirstIsLibraryItem(s); }},
    {{522}, [](const State& s) { return !s.user && FirstIsIncluded(s); }},
    {{517, 521}, [](const State& s) { return !s.user && s.libraries; }},
    {{600}, [](const State& s) { return s.editing && s.canAlignGrid; }},
    {{509}, [](const State& s) { return s.editing && s.first && OedCanInsertLine(s.first); }},
    {{857}, [](const State&) { return hwndCurObjectView && IsWindow(hwndCurObjectView); }},
    {{859}, [](const State& s) { return !s.user && hItemCurWindow; }},
    {{608}, [](const State& s) { return s.editing && s.windowItem; }},
    {{609}, [](const State& s) { return s.editing && s.liveWindow; }},
    {{862, 863, 864}, [](const State& s) { return s.editing; }},
    {{806, 807}, [](const State& s) { return s.editing && s.frontBack; }},
    {{808}, [](const State& s) { return s.editing && s.canComment; }},
    {{809}, [](const State& s) { return s.editing && s.canUncomment; }},
    {{525}, [](const State& s) { return !s.stopped && !s.dbWait; }},
    {{526}, [](const State& s) { return s.editing; }},
    {{764, 761, 762, 763, 765, 587, 585, 586, 584}, [](const State& s) { return !s.tabOrder; }},
};

// Grayed after kRules has run, so these win over whatever the rules enabled. An entry here needs
// no tab-order test in its own rule.
constexpr UINT kTabOrderGrayed[] = {525, 526, 800, 802, 801, 524, 506, 505, 516, 503, 806, 807,
                                    509, 808, 809, 580, 581, 583, 582, 772, 810, 804, 602};

// ModifyMenu replaces the item's flags along with its text, so the enabled state has to be passed
// again here or it would be lost.
void SetText(HMENU menu, UINT id, bool enabled, LPCSTR text) {
  ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
}

// The buffer is emptied first, so a string that fails to load gives an empty text and not leftover
// bytes. Returning the buffer lets the call stand as an argument.
LPCSTR LoadText(UINT id, char* buffer, int size) {
  buffer[0] = 0;
  LoadString(maiInstance, id, buffer, size);
  return buffer;
}

void SetVariableTexts(HMENU menu, const State& s) {
  char text[200], format[100];
  // The conditions for 857 and 859 match their rows in kRules. This runs later and sets the state
  // again, so a change to one must be made in both places.
  bool curObject = hwndCurObjectView && IsWindow(hwndCurObjectView);
  if (curObject) {
    char title[101] = "";
    GetWindowText(hwndCurObjectView, title, sizeof title);
    // The loaded string is itself the format, so the resource must hold one string placeholder and
    // no other.
    std::snprintf(text, sizeof text, LoadText(2919, format, sizeof format), title);
    SetText(menu, 857, true, text);
  } else {
    SetText(menu, 857, false, LoadText(2920, text, sizeof text));
  }
  if (!s.user && hItemCurWindow) {
    int len = 0;
    LPCSTR name = ItemGetValueText(hItemCurWindow, kOwnTypeProperty, FALSE, &len, nullptr);
    char copy[101] = "";
    // lstrcpyn counts the closing null, hence len + 1: a name of 5 characters passes 6. A name of
    // 150 would need 151, so the buffer size 101 is passed and 100 characters are kept.
    if (name) lstrcpyn(copy, name, len + 1 < static_cast<int>(sizeof copy) ? len + 1 : sizeof copy);
    std::snprintf(text, sizeof text, LoadText(2921, format, sizeof format), copy);
    SetText(menu, 859, true, text);
  } else {
    SetText(menu, 859, false, LoadText(2922, text, sizeof text));
  }
  for (UINT id : {854u, 856u, 849u, 851u}) OedSetSectionMenuItem(menu, id);
}

// Goes by position because a popup entry has no command id to look up. The GetSubMenu test leaves
// plain items and separators at these positions alone.
void EnableArrangePopups(HMENU menu, bool on) {
  HMENU arrange = GetSubMenu(menu, OedMenuPos(kArrangePopup));
  if (!arrange) return;
  for (int pos = kFirstBuiltArrangePos; pos < kFirstBuiltArrangePos + 3; ++pos)
    if (GetSubMenu(arrange, pos)) EnableMenuItem(arrange, pos, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

// A separator goes before every item but the first, so the six Align commands make eleven entries.
// Returns 0 when no menu could be created, and the caller then leaves that popup out.
HMENU BuildPopup(const ArrangeCommand* commands, int count) {
  HMENU popup = CreatePopupMenu();
  if (!popup) return 0;
  for (int i = 0; i < count; ++i) {
    if (i) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    HBITMAP bm = OedArrangeBitmap(commands[i].command);
    // With MF_BITMAP the text parameter carries the bitmap handle, hence the cast. A command
    // without a bitmap shows a question mark and still works.
    if (bm) AppendMenu(popup, MF_BITMAP, commands[i].command, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(bm)));
    else AppendMenu(popup, MF_STRING, commands[i].command, "?");
  }
  return popup;
}

}  // namespace

// A missing frame, stored as 0 or -1, gives n unchanged. With ten items on the bar, Arrange (4) is
// found at 5.
int OedMenuPos(int n) {
  HWND frame = hwndOutlineFrame;
  HMENU bar = frame && frame != HWND(-1) ? GetMenu(frame) : 0;
  return bar && GetMenuItemCount(bar) > kFramePopups ? n + 1 : n;
}

// An entry that opens a popup has no command id of its own and so is passed over. Submenus are not
// searched.
int OedMenuItemPos(HMENU menu, UINT command) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    if (GetMenuItemID(menu, i) == command) return i;
  return -1;
}

HBITMAP OedArrangeBitmap(UINT command) {
  for (const auto* table : {kAlign, kSpacing, kSizing}) {
    // The arrays have become plain pointers in the loop, so their lengths are chosen by comparing
    // addresses; a table that grows needs its count changed here and in OedBuildArrangeMenus.
    // Command 917 is found as the second of kSpacing and gives bitmap 8.
    int count = table == kAlign ? 6 : table == kSpacing ? 2 : 3;
    for (int i = 0; i < count; ++i)
      if (table[i].command == command) return maiPictures.bitmaps[table[i].bitmap];
  }
  return 0;
}

// Uses the bar position without the shift of OedMenuPos, so it must run before a maximised view
// adds its system menu. A second call finds more than seven items and does nothing.
void OedBuildArrangeMenus(HWND frame) {
  HMENU bar = GetMenu(frame);
  HMENU arrange = bar ? GetSubMenu(bar, kArrangePopup) : 0;
  if (!arrange || GetMenuItemCount(arrange) > kFirstBuiltArrangePos) return;
  AppendMenu(arrange, MF_SEPARATOR, 0, nullptr);
  struct Popup {
    UINT title;
    const ArrangeCommand* commands;
    int count;
  };
  for (const Popup& p : {Popup{2057, kAlign, 6}, Popup{2058, kSpacing, 2}, Popup{2073, kSizing, 3}}) {
    char title[35];
    HMENU popup = BuildPopup(p.commands, p.count);
    if (popup) AppendMenu(arrange, MF_POPUP, static_cast<uintptr_t>(popup), LoadText(p.title, title, sizeof title));
  }
}

BOOL OedAppHasLibraries() {
  HITEM libraries = ItemFindByTypePath(0, itype::Application, itype::Libraries);
  for (HITEM c = libraries ? ItemFirstRealChild(libraries) : 0; c; c = ItemNextRealSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == itype::DBInclude || t == itype::IncludeFile || t == itype::SelectInclude) return TRUE;
  }
  return FALSE;
}

void OedMarkedCommentState(BOOL* canComment, BOOL* canUncomment) {
  *canComment = FALSE;
  *canUncomment = FALSE;
  HITEM root = OedOutlineRoot();
  // Included items count for neither answer. A mixed selection can set both, so commenting and
  // uncommenting may be enabled together.
  for (HITEM m = root ? ItemNextMarked(root) : 0; m; m = ItemNextMarked(m)) {
    if (ItemIsIncluded(m)) continue;
    if (ItemGetType(m) == itype::Remark) *canUncomment = TRUE;
    else if (ItemIsInsertableChild(m)) *canComment = TRUE;
  }
}

// One marked window item of another type makes the answer FALSE, and so does having none marked.
BOOL OedMarkedFrontBack() {
  HITEM root = OedOutlineRoot();
  bool anyWindow = false;
  for (HITEM w = root ? ItemNextMarkedWindowItem(root) : 0; w; w = ItemNextMarkedWindowItem(w)) {
    anyWindow = true;
    WORD t = ItemGetType(w);
    if (t != 16 && t != 17 && t != 18) return FALSE;
  }
  return anyWindow;
}

// With a target that has a title, the item shows that title and is enabled; otherwise it gets its
// plain text and is grayed. The number handed to OedViewTitle is 16 for 854, 8 for 856 and 4 for
// 849 and 851.
void OedSetSectionMenuItem(HMENU menu, UINT command) {
  char text[101];
  HITEM target = OedFindSectionTarget(command);
  if (target && OedViewTitle(target, command == 854 ? 16 : command == 856 ? 8 : 4, text, sizeof text) > 0) {
    SetText(menu, command, true, text);
    return;
  }
  UINT plain = command == 849 ? 2926 : command == 851 ? 2927 : command == 854 ? 2924 : 2925;
  SetText(menu, command, false, LoadText(plain, text, sizeof text));
}

void OedInitFrameMenu(HWND, HMENU menu) {
  if (!menu) return;
  State s = Gather();
  Check(menu, 844, autoTileVertical);
  Check(menu, 845, autoTileHorizontal);
  Check(menu, 811, autoTileOneView);
  Check(menu, 846, !autoTileVertical && !autoTileHorizontal && !autoTileOneView);
  Enable(menu, 918, s.tabOrder || (!s.user && OedTabOrderTarget()));
  Check(menu, 918, s.tabOrder);
  EnableArrangePopups(menu, !s.user && s.canAlign);
  Check(menu, 922, RunAppRecord && (RunAppRecord[arShowDesignText] | RunAppRecord[arShowDesignText + 1]));
  Check(menu, 512, RunAppRecord && (RunAppRecord[arDesignScrollBars] | RunAppRecord[arDesignScrollBars + 1]));
  Check(menu, 867, hwndOptionsBox && IsWindow(hwndOptionsBox));
  for (const Rule& r : kRules)
    for (UINT id : r.ids)
      if (id) Enable(menu, id, r.enabled(s));
  int pinning = MaiPrefGetInt(kPrefDesignWindowPinning);
  Check(menu, 862, pinning == 0);
  Check(menu, 863, pinning == 1);
  Check(menu, 864, pinning == 2);
  BYTE* hdr = OutlCurrentHeader();
  Check(menu, 526, hdr && (hdr[ohdr::Flags] & ohdr::fStringsAttached));
  SetVariableTexts(menu, s);
  if (s.tabOrder) {
    for (UINT id : kTabOrderGrayed) Enable(menu, id, false);
    EnableArrangePopups(menu, false);
  }
  Enable(menu, 765, s.user);
  Enable(menu, 815, OedCountViews(kViewMaskAny) >= 2);
  Enable(menu, 402, !s.user);
  Check(menu, 817, MaiPrefGetInt(kPrefShowStatusBar) != 0);
  Check(menu, 839, MaiPrefGetInt(kPrefShowToolBar) != 0);
  Check(menu, 837, WndTestGlobalFlags(1));
  // Without a help viewer the help pages would only say there is none.
  for (UINT id : {771u, 773u, 774u}) Enable(menu, id, WinHelpViewerAvailable() != FALSE);
}

// FALSE means there is no frame or no menu bar; otherwise the answer is TRUE, even when neither
// bit is set. With both bits, the Edit popup is done first and the frame rules then apply over it.
BOOL OedUpdateMenuState(WORD flags) {
  HWND frame = hwndOutlineFrame;
  if (!frame || frame == HWND(-1)) return FALSE;
  HMENU bar = GetMenu(frame);
  if (!bar) return FALSE;
  BOOL result = TRUE;
  if (flags & 1) {
    if (HMENU edit = GetSubMenu(bar, OedMenuPos(1))) {
      OedEditMenuInitPopup(frame, edit);
    }
  }
  if (flags & 2) OedInitFrameMenu(frame, bar);
  return result;
}

void OedCheckToolMenu(WORD newTool, WORD oldTool, WORD newShown, WORD oldShown, WORD sub) {
  constexpr UINT kFirstToolCommand = 200;
  HWND frame = hwndOutlineFrame;
  if (HMENU bar = frame && frame != HWND(-1) ? GetMenu(frame) : 0) {
    // A shown tool takes precedence over the tool itself, and 0 in both means no item. With tool 5
    // and shown tool 7 the item is 207. The old mark goes first, so that a tool that is both old
    // and new ends up checked.
    if (WORD old = oldShown ? oldShown : oldTool) Check(bar, kFirstToolCommand + old, false);
    if (WORD now = newShown ? newShown : newTool) Check(bar, kFirstToolCommand + now, true);
  }
  FedToolsBoxShowTool(newShown ? newShown : newTool, sub);
}

void OedShowUserMode(BOOL on) {
  HWND frame = hwndOutlineFrame;
  if (!frame || frame == HWND(-1)) return;
  if (HMENU bar = GetMenu(frame)) Check(bar, 525, on);
  char title[256];
  GetWindowText(frame, title, sizeof title);
  SetWindowText(frame, title);
  OedToolBarRefresh(3);
}
