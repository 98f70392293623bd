/*
 * Runs a dialog whose list boxes hold the working state in their item data: group entries carry
 * mask and flags, tool entries carry kind and command. Group changes stay in the list box, and
 * each preview reads them into a temporary group list and refills the outline bar from it. Tool
 * changes go straight into the shared button table, so a copy is taken when the dialog opens and
 * Cancel hands it back. OK reads the groups once more, writes the sets and makes that list the
 * current one.
 */
#include "shell/app/define_toolbar.h"

#include <cstring>

#include "model/run_state.h"
#include "model/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "shell/app/frame_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup.h"
#include "shell/app/startup_state.h"
#include "shell/app/tool_bar.h"
#include "shell/app/tool_bar_fill.h"
#include "shell/app/tool_windows.h"
#include "shell/app/toolbar_config.h"
#include "shell/display/display_resources.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/item_lists.h"

namespace {

constexpr int kPinningManual = 1;
// Faces are found on a 21 by 18 grid in their bitmap, but the rectangle they are drawn in is one
// pixel smaller each way.
constexpr int kCellWidth = 21, kCellHeight = 18;
constexpr int kFaceWidth = 20, kFaceHeight = 17;
constexpr int kFirstArrangeName = 4300;

// The copy of the button table that Cancel puts back.
LPBYTE savedButtons = nullptr;

HWND list_of(HWND dialog, int id) { return GetDlgItem(dialog, id); }
// Going through short keeps LB_ERR negative even if just the low 16 bits of the result count, so
// callers test for sel < 0.
int selection(HWND list) { return static_cast<int>(static_cast<short>(SendMessage(list, LB_GETCURSEL, 0, 0))); }
int count(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }
DWORD data_at(HWND list, int i) { return static_cast<DWORD>(SendMessage(list, LB_GETITEMDATA, i, 0)); }
void set_data(HWND list, int i, DWORD data) { SendMessage(list, LB_SETITEMDATA, i, static_cast<LPARAM>(data)); }

// With at = -1 the entry goes to the end, so its data is set at the index the list returns. A
// negative result means that no entry was added.
void insert(HWND list, int at, DWORD data) {
  int i = static_cast<int>(SendMessage(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>("")));
  if (i >= 0) set_data(list, i, data);
}

// Group entries carry (mask, flags bit 0); a New Line entry (0, 1).
DWORD group_data(WORD mask, WORD flags) { return MAKELONG(mask, flags); }
// The zero mask is what marks a New Line entry: is_new_line looks at nothing else, so a real group
// must never be stored with mask 0.
DWORD new_line_data() { return MAKELONG(0, 1); }
bool is_new_line(DWORD data) { return LOWORD(data) == 0; }

const OedToolBarMetrics& metrics() { return oedToolBarMetrics ? *oedToolBarMetrics : kOedMetricsPlain; }

// A frame handle of -1 counts as no frame, just like 0.
HWND outline_bar() {
  HWND frame = hwndOutlineFrame;
  return frame && frame != HWND(-1) ? GetDlgItem(frame, kOedToolBarId) : 0;
}

// Returns -1 when there is no table or the command is not in it. The scan stops at the kTbEnd
// record or at the table's full size, whichever comes first.
int button_index(WORD command) {
  if (!oedToolButtons) return -1;
  for (int i = 0; i < kOedToolButtons && OedToolButtonGet(oedToolButtons, i, tbKind) != kTbEnd; ++i)
    if (OedToolButtonGet(oedToolButtons, i, tbCommand) == command) return i;
  return -1;
}

bool selected_group_included(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups);
  if (sel < 0) return false;
  DWORD d = data_at(groups, sel);
  // A New Line entry has a 1 in its high word too, so the mask must be tested before the included
  // flag means anything.
  return !is_new_line(d) && (HIWORD(d) & kTgIncluded);
}

bool tool_included(WORD command) {
  int i = button_index(command);
  return i >= 0 && (OedToolButtonGet(oedToolButtons, i, tbFlags) & kTbIncluded);
}

// The tool's name: its frame menu text up to a tab, or a fixed name for
// the tools that have no menu item.
void tool_name(WORD command, char* out, int size) {
  out[0] = 0;
  switch (command) {
    case 841: lstrcpyn(out, "Run Paginor", size); return;
    case 842: lstrcpyn(out, "Run Vantor", size); return;
    case 869: lstrcpyn(out, "Run Ostrand", size); return;
    default: break;
  }
  // These commands take their names from string resources at a fixed distance: command 910 loads
  // string 5210. 918 is not in the range and goes on to the menu text.
  if ((command >= 910 && command <= 917) || (command >= 919 && command <= 921)) {
    LoadString(maiInstance, command + kFirstArrangeName, out, size);
    return;
  }
  HWND frame = hwndOutlineFrame;
  HMENU menu = frame && frame != HWND(-1) ? GetMenu(frame) : 0;
  if (menu) GetMenuString(menu, command, out, size, MF_BYCOMMAND);
  // The tab is cut first, so that the choice at the bar below works on the label alone, without
  // the shortcut text.
  if (char* tab = std::strchr(out, '\t')) *tab = 0;
  // A label with two alternatives: the one the accelerator keys choose.
  if (char* bar = std::strchr(out, '|')) {
    // For "Cut|Snip" the preference gives "Snip", otherwise "Cut". The two ranges overlap, hence
    // memmove, and the extra byte takes the terminating zero along.
    if (MaiPrefGetInt(kPrefOldAccelerators)) std::memmove(out, bar + 1, std::strlen(bar + 1) + 1);
    else *bar = 0;
  }
}

// Shows the dialog's present groups on the real bar without making them the current list. The
// temporary list is freed as soon as the bar is filled; when it cannot be had, nothing changes.
void preview(HWND dialog, bool forceLayout) {
  LPBYTE list = OedDefineToolbarReadGroups(dialog);
  if (!list) return;
  HWND bar = outline_bar();
  int before = OedToolBarHeight(bar);
  if (bar) OedToolBarFillOutline(bar, list);
  MemFarFree(list);
  HWND frame = hwndOutlineFrame;
  // Rows may have been added or removed, so the height is compared with the one taken before the
  // fill. The frame is laid out again only when it differs or the caller insists, and not while
  // the bar is hidden or the frame is an icon.
  if (bar && (forceLayout || OedToolBarHeight(bar) != before) && IsWindowVisible(bar) && !IsIconic(frame))
    OedFrameLayout(frame);
  OedToolBarRefresh(3);
}

void on_tool_selection(HWND dialog) {
  HWND tools = list_of(dialog, kTbdToolList);
  int sel = selection(tools);
  // The box needs both flags: a tool whose own flag is set still shows unchecked while its group
  // is excluded.
  bool on = sel >= 0 && selected_group_included(dialog) && tool_included(HIWORD(data_at(tools, sel)));
  CheckDlgButton(dialog, kTbdIncludeTool, on ? 1 : 0);
}

void fill_tools(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList), tools = list_of(dialog, kTbdToolList);
  int sel = selection(groups);
  // Without a selection the tool list is left as it is; on_group_selection empties it in that
  // case.
  if (sel < 0) return;
  SendMessage(tools, LB_RESETCONTENT, 0, 0);
  DWORD d = data_at(groups, sel);
  // A New Line entry has no tools, so the list stays empty and the call at the end clears the tool
  // check box.
  if (!is_new_line(d) && oedToolButtons) {
    for (int i = 0; i < kOedToolButtons && OedToolButtonGet(oedToolButtons, i, tbKind) != kTbEnd; ++i)
      if (OedToolButtonGet(oedToolButtons, i, tbGroup) == LOWORD(d))
        insert(tools, -1, MAKELONG(OedToolButtonGet(oedToolButtons, i, tbKind), OedToolButtonGet(oedToolButtons, i, tbCommand)));
    SendMessage(tools, LB_SETCURSEL, 0, 0);
  }
  on_tool_selection(dialog);
}

void on_group_selection(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups);
  DWORD d = sel >= 0 ? data_at(groups, sel) : 0;
  // With nothing selected both are false, which leaves New Line as the only one of these four
  // controls enabled.
  bool group = sel >= 0 && !is_new_line(d), newLine = sel >= 0 && is_new_line(d);
  EnableWindow(GetDlgItem(dialog, kTbdIncludeGroup), group);
  EnableWindow(GetDlgItem(dialog, kTbdIncludeTool), group);
  EnableWindow(GetDlgItem(dialog, kTbdNewLine), group || sel < 0);
  EnableWindow(GetDlgItem(dialog, kTbdDelete), newLine);
  if (sel < 0) SendMessage(list_of(dialog, kTbdToolList), LB_RESETCONTENT, 0, 0);
  else fill_tools(dialog);
  CheckDlgButton(dialog, kTbdIncludeGroup, group && (HIWORD(d) & kTgIncluded) ? 1 : 0);
}

// Turns a group list into list box entries; OedDefineToolbarReadGroups does the reverse. A null
// list gives an empty box, and groups without a name resource are skipped.
void fill_groups(HWND dialog, const BYTE* groupList) {
  HWND groups = list_of(dialog, kTbdGroupList);
  SendMessage(groups, LB_RESETCONTENT, 0, 0);
  for (int g = 0; groupList && g < kOedToolGroups; ++g) {
    WORD mask = OedGroupMask(groupList, g), flags = OedGroupFlags(groupList, g);
    if (!OedGroupNameId(mask)) continue;
    // Just the included bit is kept here. A row break becomes an entry of its own after the group,
    // so that it can be moved and deleted: two groups, the first with kTgNewRow, give three
    // entries.
    insert(groups, -1, group_data(mask, flags & kTgIncluded));
    if (flags & kTgNewRow) insert(groups, -1, new_line_data());
  }
  SendMessage(groups, LB_SETCURSEL, 0, 0);
  on_group_selection(dialog);
}

void repaint_lists(HWND dialog) {
  InvalidateRect(list_of(dialog, kTbdGroupList), nullptr, TRUE);
  InvalidateRect(list_of(dialog, kTbdToolList), nullptr, TRUE);
}

void include_group(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups);
  if (sel < 0) return;
  DWORD d = data_at(groups, sel);
  if (is_new_line(d)) return;
  WORD flags = static_cast<WORD>(HIWORD(d) ^ kTgIncluded);
  set_data(groups, sel, group_data(LOWORD(d), flags));
  CheckDlgButton(dialog, kTbdIncludeGroup, flags & kTgIncluded ? 1 : 0);
  // The tool's check box depends on the group's flag as well, so it has to be worked out again.
  on_tool_selection(dialog);
  repaint_lists(dialog);
  preview(dialog, false);
}

void include_tool(HWND dialog) {
  // In an excluded group this switches the group on and leaves the tool's own flag alone; a second
  // click then reaches the tool.
  if (!selected_group_included(dialog)) {
    include_group(dialog);
    return;
  }
  HWND tools = list_of(dialog, kTbdToolList);
  int sel = selection(tools);
  int i = sel >= 0 ? button_index(HIWORD(data_at(tools, sel))) : -1;
  if (i < 0) return;
  WORD flags = static_cast<WORD>(OedToolButtonGet(oedToolButtons, i, tbFlags) ^ kTbIncluded);
  // Takes effect in the shared table at once. Only the copy in savedButtons can undo it.
  OedToolButtonSet(oedToolButtons, i, tbFlags, flags);
  CheckDlgButton(dialog, kTbdIncludeTool, flags & kTbIncluded ? 1 : 0);
  InvalidateRect(tools, nullptr, TRUE);
  preview(dialog, false);
}

void move_entry(HWND dialog, int by) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups), to = sel + by;
  // The bound uses the count before the deletion. The largest target, count - 1, is then the end
  // of the shortened list, where inserting is still valid.
  if (sel < 0 || to < 0 || to >= count(groups)) return;
  DWORD d = data_at(groups, sel);
  // Moving entry 1 down: deleting it makes old entry 2 the new entry 1, and inserting at 2 lands
  // behind it. The same entry is selected again afterwards, so the tool list needs no refill.
  SendMessage(groups, LB_DELETESTRING, sel, 0);
  insert(groups, to, d);
  SendMessage(groups, LB_SETCURSEL, to, 0);
  preview(dialog, false);
}

void new_line(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups);
  // The break goes in front of the selected entry, or at the end when nothing is selected.
  int at = sel >= 0 ? sel : count(groups);
  insert(groups, at, new_line_data());
  SendMessage(groups, LB_SETCURSEL, at, 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons and the tool list are brought up to date
  // by hand.
  on_group_selection(dialog);
  preview(dialog, false);
}

void delete_entry(HWND dialog) {
  HWND groups = list_of(dialog, kTbdGroupList);
  int sel = selection(groups);
  if (sel < 0 || !is_new_line(data_at(groups, sel))) return;
  SendMessage(groups, LB_DELETESTRING, sel, 0);
  // After the last entry is deleted nothing is selected, and on_group_selection then empties the
  // tool list and disables Delete.
  if (sel < count(groups)) SendMessage(groups, LB_SETCURSEL, sel, 0);
  on_group_selection(dialog);
  preview(dialog, false);
}

void defaults(HWND dialog) {
  // Works on a copy, so later tool changes do not alter the defaults. savedButtons is not touched,
  // and Cancel can still put back the buttons from before the dialog. If the copy fails, only the
  // groups are reset.
  LPBYTE copy = OedToolBarCopy(OedToolBarConfig + tbcDefaultButtons, kOedToolButtons * kOedToolButtonBytes);
  if (copy) OedToolBarSetButtons(copy);
  fill_groups(dialog, OedToolBarConfig + tbcDefaultGroups);
  preview(dialog, false);
}

void owner_draw(HWND dialog, UINT message, LPARAM lParam);

// Sends a made-up measure record through owner_draw, so that the height set by hand and the one
// given for WM_MEASUREITEM come from the same code.
int tool_item_height(HWND dialog) {
  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_LISTBOX;
  m.CtlID = kTbdToolList;
  owner_draw(dialog, WM_MEASUREITEM, reinterpret_cast<LPARAM>(&m));
  return static_cast<int>(m.itemHeight);
}

void display_text(HWND dialog) {
  BOOL on = IsDlgButtonChecked(dialog, kTbdDisplayText) ? FALSE : TRUE;
  CheckDlgButton(dialog, kTbdDisplayText, on);
  // Must come before the calls below: the preview, the browser bar and the row height are all to
  // use the new metrics. The layout is forced even if the bar's height happens to stay the same.
  oedToolBarMetrics = metrics().captions ? &kOedMetricsPlain : &kOedMetricsWithCaptions;
  preview(dialog, true);
  OedBrowserBarRebuild();
  SendMessage(list_of(dialog, kTbdToolList), LB_SETITEMHEIGHT, 0, tool_item_height(dialog));
  fill_tools(dialog);
  repaint_lists(dialog);
}

void finish_ok(HWND dialog) {
  BOOL text = IsDlgButtonChecked(dialog, kTbdDisplayText) ? TRUE : FALSE;
  MaiPrefSetInt(kPrefShowTextInToolBars, text);
  EdcWriteProfileInt(kPrefShowTextInToolBars, text);
  LPBYTE list = OedDefineToolbarReadGroups(dialog);
  if (list) {
    // Here the list is passed on and not freed, unlike in preview.
    OedToolBarWriteSets(list);
    OedToolBarSetGroupList(list);
  }
  EndDialog(dialog, 1);
}

void finish_cancel(HWND dialog) {
  if (savedButtons) OedToolBarSetButtons(savedButtons);
  // Cleared without a free once the table has been handed over, so WM_DESTROY does not free it.
  savedButtons = nullptr;
  OedToolBarRebuild();
  EndDialog(dialog, 0);
}

void init(HWND dialog) {
  if (RunState.running || MaiPrefGetInt(kPrefDesignWindowPinning) == kPinningManual) {
    if (HWND frame = hwndOutlineFrame) BringWindowToTop(frame);
  } else {
    OedUnpinDesignWindows(TRUE);
  }
  SendMessage(list_of(dialog, kTbdToolList), LB_SETITEMHEIGHT, 0, tool_item_height(dialog));
  fill_groups(dialog, oedToolGroupList);
  CheckDlgButton(dialog, kTbdDisplayText, MaiPrefGetInt(kPrefShowTextInToolBars) ? 1 : 0);
  MemFarFree(savedButtons);
  // Taken before any command can toggle a tool. Without a table, or when the copy fails, this is
  // null and Cancel leaves the buttons alone.
  savedButtons = oedToolButtons ? OedToolBarCopy(oedToolButtons, kOedToolButtons * kOedToolButtonBytes) : nullptr;
}

// The tool's button as it looks on the bar: the up frame and its face,
// with the caption when captions are shown.
OedListPicture tool_picture(int i, UINT* captionId, RECT* captionRect) {
  const OedToolBarMetrics& m = metrics();
  OedListPicture p{};
  p.frame = OedToolBarBitmap(tbmFrames);
  p.frameAt = m.captions ? POINT{4, 3} : POINT{61, 5};
  p.size = SIZE{m.buttonWidth, m.buttonHeight};
  p.face = OedToolBarBitmap(tbmFaces);
  // Cell is the column and strip the row of the face in the bitmap: cell 3 in strip 1 starts at
  // (63, 18).
  if (oedToolButtons)
    p.faceAt = POINT{OedToolButtonGet(oedToolButtons, i, tbCell) * kCellWidth,
                     OedToolButtonGet(oedToolButtons, i, tbStrip) * kCellHeight};
  int fx = m.captions ? 13 : 2, fy = m.captions ? 4 : 2;
  // Without captions this is (2, 2, 22, 19). With them the face moves to (13, 4, 33, 21), and the
  // caption line lies at the button's lower edge.
  p.faceRect = RECT{fx, fy, fx + kFaceWidth, fy + kFaceHeight};
  *captionId = m.captions && oedToolButtons ? OedToolButtonGet(oedToolButtons, i, tbCaption) : 0;
  *captionRect = RECT{2, m.buttonHeight - 3 - maiDisplay.listLineHeight, m.buttonWidth - 2, m.buttonHeight - 3};
  return p;
}

// A group entry: its check mark and name; a New Line entry nothing. A tool
// entry: its check mark, its button and its name.
void owner_draw(HWND dialog, UINT message, LPARAM lParam) {
  // The two messages bring different records. The measure record has no window handle, so the list
  // is found by the control id that both contain.
  UINT id = message == WM_MEASUREITEM ? reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID
                                      : reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID;
  HWND list = list_of(dialog, static_cast<int>(id));
  DWORD d = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemData : 0;
  char name[101] = "";
  if (id != kTbdToolList) {
    bool entry = message == WM_DRAWITEM && !is_new_line(d);
    if (entry) LoadString(maiInstance, OedGroupNameId(LOWORD(d)), name, sizeof name);
    OedPictureListOwnerDraw(list, message, lParam, name, FALSE, nullptr, 0, nullptr, 0,
                            entry && (HIWORD(d) & kTgIncluded));
    return;
  }
  // Every tool entry is as high as a button, so any record measures it.
  int i = message == WM_MEASUREITEM ? 0 : button_index(HIWORD(d));
  UINT captionId = 0;
  RECT captionRect{};
  OedListPicture picture = tool_picture(i < 0 ? 0 : i, &captionId, &captionRect);
  // Follows the same rule as the check box in on_tool_selection: the group and the tool must both
  // be included.
  bool checked = message == WM_DRAWITEM && selected_group_included(dialog) && tool_included(HIWORD(d));
  if (message == WM_DRAWITEM) tool_name(HIWORD(d), name, sizeof name);
  OedPictureListOwnerDraw(list, message, lParam, name, i >= 0, &picture, captionId, &captionRect, 0, checked);
}

}  // namespace

LPBYTE OedDefineToolbarReadGroups(HWND dialog) {
  LPBYTE list = OedToolBarCopy(nullptr, kOedToolGroups * kOedGroupEntryBytes);
  if (!list) return nullptr;
  // A dialog may hold fewer groups than the list has room for; the rest must read as mask 0.
  std::memset(list, 0, kOedToolGroups * kOedGroupEntryBytes);
  HWND groups = list_of(dialog, kTbdGroupList);
  int taken = 0;
  for (int i = 0, n = count(groups); i < n; ++i) {
    DWORD d = data_at(groups, i);
    if (is_new_line(d)) {
      // A break is stored as kTgNewRow on the group before it. Breaks ahead of the first group are
      // therefore dropped, and several in a row count as one: A, break, break, B gives A with the
      // flag, then B.
      if (taken) OedSetGroupEntry(list, taken - 1, OedGroupMask(list, taken - 1), OedGroupFlags(list, taken - 1) | kTgNewRow);
    } else if (taken < kOedToolGroups) {
      OedSetGroupEntry(list, taken++, LOWORD(d), HIWORD(d));
    }
  }
  return list;
}

BOOL OedDefineToolbarDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: init(dialog); return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: owner_draw(dialog, message, lParam); return TRUE;
    case WM_COMMAND: {
      // The 16-bit packing of WM_COMMAND: wParam is the control id alone, and the notification
      // code is in the high word of lParam.
      WORD code = HIWORD(lParam);
      switch (wParam) {
        case kTbdGroupList:
          if (code == LBN_SELCHANGE) on_group_selection(dialog);
          else if (code == LBN_DBLCLK) {
            HWND groups = list_of(dialog, kTbdGroupList);
            int sel = selection(groups);
            // A double click deletes a New Line entry but toggles a group.
            if (sel >= 0 && is_new_line(data_at(groups, sel))) delete_entry(dialog);
            else include_group(dialog);
          }
          return TRUE;
        case kTbdToolList:
          if (code == LBN_SELCHANGE) on_tool_selection(dialog);
          else if (code == LBN_DBLCLK) include_tool(dialog);
          return TRUE;
        case kTbdIncludeGroup: include_group(dialog); return TRUE;
        case kTbdIncludeTool: include_tool(dialog); return TRUE;
        case kTbdUp: move_entry(dialog, -1); return TRUE;
        case kTbdDown: move_entry(dialog, 1); return TRUE;
        case kTbdNewLine: new_line(dialog); return TRUE;
        case kTbdDelete: delete_entry(dialog); return TRUE;
        case kTbdDefaults: defaults(dialog); return TRUE;
        case kTbdDisplayText: display_text(dialog); return TRUE;
        case IDOK: finish_ok(dialog); return TRUE;
        case IDCANCEL: finish_cancel(dialog); return TRUE;
        default: return FALSE;
      }
    }
    case kMaiHelpMessage:
      // The message carries the address of the help routine to call; zero is answered without a
      // call.
      if (lParam)
        tarn::FromFarProc<MAIWINHELPPROC>(reinterpret_cast<FARPROC>(lParam))(HELP_CONTEXT, kDefineToolbarDialog);
      return TRUE;
    case WM_DESTROY:
      // Frees the copy when the dialog was not cancelled; finish_cancel has already cleared the
      // pointer.
      MemFarFree(savedButtons);
      savedButtons = nullptr;
      return FALSE;
    default: return FALSE;
  }
}
