#include "editors/options_box.h"

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "editors/options_entries.h"
#include "engine/engine.h"
#include "engine/host_shell.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/class_mirror.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/default_names.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/owner_draw.h"
#include "windows/ctl_libraries.h"
#include "windows/resize_to_contents.h"
#include "windows/windows.h"

// The default category word 0x1814 splits into 0x0004 under the left mask and 0x0010 under the
// right mask, leaving the content bits 0x1800, which neither category combo changes. The style
// word 0x0025 lacks the vertical bit, so the panes start side by side.
WORD OptionsBoxSettings[4] = {0x1814, 3000, 3000, 0x0025};

namespace {

constexpr UINT kRefreshTimer = 1;
constexpr UINT kNoMemoryForOptions = 2107;
constexpr UINT kNoMemoryForItem = 2103;
constexpr UINT kHelpInDialog = 0x83FF;
constexpr UINT kLineTextChanged = 0x3003;
constexpr int kHelpContext = 6;
constexpr int kListExtent = 400;
constexpr WORD kDescriptionWrap = 30000;
constexpr LPCSTR kBoxProperty = "TQ:OptionsBox";

enum : UINT {
  kTextAddSame = 2019,
  kTextSetValue = 2020,
  kTextAddNext = 2054,
  kTextSetConstant = 2055,
  kTextSetFunction = 2056,
  kTextSetClass = 2082,
  kTextSetMenu = 2083,
  kTextSetWindow = 2084,
  kTextSetVariable = 2085,
  kTextSetResource = 2086,
  kTextSetParameter = 2088,
};

// One side of the box: its five control ids and what the last fill left behind. The descriptions
// are numbered from 1 by the high word of each list entry's item data, so they must be cleared
// together with the list. The widest field counts characters of the name part and sets the tab
// stop.
struct Pane {
  int list, edit, button, combo, label;
  std::vector<std::string> descriptions;
  int widest = 0;
};

// The state of the one box that can exist at a time. Its box handle is 0 before WM_INITDIALOG and
// after WM_DESTROY, and the refresh functions do nothing then.
struct BoxState {
  HWND box = 0;
  // As a bar the box is a child of the frame and has no status line, so descriptions are not
  // shown.
  BOOL bar = FALSE;
  // Set from the first scheduled refresh until the timer has fired, so the lists and buttons are
  // disabled once and not at every restart.
  BOOL timerRunning = FALSE;
  BOOL copying = FALSE;  // a list selection is being copied into the edit
  BOOL creating = FALSE;  // sizes before the frame places the box are not its own
  // In milliseconds; zero or less makes a scheduled refresh run at once.
  int delay = 500;
  // Client offsets of the label and combo as the dialog template placed them. They are measured
  // once, before the layout moves anything, and reused for both panes.
  int labelTop = 0, comboTop = 0;
  // Index 0 is the left pane and index 1 the right; the mask choice and the command handling rely
  // on this order.
  Pane panes[2] = {{kOptLeftList, kOptLeftEdit, kOptLeftButton, kOptLeftCombo, kOptLeftLabel, {}, 0},
                   {kOptRightList, kOptRightEdit, kOptRightButton, kOptRightCombo, kOptRightLabel, {}, 0}};
};
BoxState state;
OptBoxServices services{};

Pane& pane_of_list(HWND list) {
  return GetDlgCtrlID(list) == kOptLeftList ? state.panes[0] : state.panes[1];
}
// Gives 0 while no box exists. Code that can run before WM_INITDIALOG has to use the dialog handle
// it was passed instead.
HWND item_of(int id) { return state.box ? GetDlgItem(state.box, id) : 0; }

// A string that cannot be loaded gives an empty text; one longer than 255 characters is cut.
std::string load(UINT id) {
  char text[256] = "";
  LoadString(tarn::ProgramInstance(), id, text, sizeof text);
  return text;
}

// GetParent returns the owner of a popup and the parent of a child window, so this finds the frame
// for the floating box and for the bar alike.
HWND frame_of_box() { return state.box ? GetParent(state.box) : 0; }

HWND line_editor() { return services.lineEditor ? services.lineEditor() : 0; }

// The high word of the item data is a description number counted from 1. Zero, or a number past
// the end, clears the status line rather than leaving the previous entry's text there.
void show_description(Pane& pane, LPARAM data) {
  WORD number = HIWORD(data);
  std::string text = number && number <= pane.descriptions.size() ? pane.descriptions[number - 1] : std::string();
  if (services.setStatusText && !state.bar) services.setStatusText(state.box, kOptStatusLine, text.c_str());
}

// Leaves redraw switched off so that the list does not flicker while entries are added. A call to
// fill_pane must follow, even with no entries, or the list stays unpainted.
void clear_pane(Pane& pane) {
  HWND list = item_of(pane.list);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  pane.descriptions.clear();
  pane.widest = 0;
  if (services.setStatusText && !state.bar) services.setStatusText(state.box, kOptStatusLine, "");
}

// The UDV struct names, each with item data 437, by the frame's filler
// (none without it).
void add_udv_names(HWND list) {
  if (services.addItemNames) services.addItemNames(list, OptWalkUdvMaps);
}

// Fills a pane's list, then lets a filler add to it, and enables its edit
// and button when it has entries.
void fill_pane(Pane& pane, const OptEntries& entries, const std::function<void(HWND list)>& filler = {}) {
  HWND list = item_of(pane.list);
  for (const OptEntry& e : entries) {
    if (e.code == kOptEntryUdvNames) {
      add_udv_names(list);
      continue;
    }
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
    if (at < 0) {
      SendMessage(list, LB_RESETCONTENT, 0, 0);
      SendMessage(list, WM_SETREDRAW, TRUE, 0);
      ErrBox(state.box, kNoMemoryForOptions);
      return;
    }
    WORD number = 0;
    if (!e.description.empty()) {
      if (pane.descriptions.size() >= kDescriptionWrap) pane.descriptions.clear();
      pane.descriptions.push_back(e.description);
      number = static_cast<WORD>(pane.descriptions.size());
    }
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), MAKELONG(e.code, number));
    pane.widest = std::max(pane.widest, static_cast<int>(OptEntryName(e.text).size()));
  }
  if (filler) filler(list);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  bool any = SendMessage(list, LB_GETCOUNT, 0, 0) > 0;
  if (any) SendMessage(list, LB_SETCURSEL, 0, 0);
  EnableWindow(list, TRUE);
  EnableWindow(item_of(pane.edit), any);
  EnableWindow(item_of(pane.button), any);
}

void set_button(const Pane& pane, UINT text) { SetWindowText(item_of(pane.button), load(text).c_str()); }

// Expects the category word already reduced by the right mask. Variables, system variables and a
// word with no or several category bits take the default caption.
UINT right_button_text(WORD right) {
  switch (right) {
    case kOptCatConstants: return kTextSetConstant;
    case kOptCatWindowNames: return kTextSetWindow;
    case kOptCatResources: return kTextSetResource;
    case kOptCatParameters: return kTextSetParameter;
    case kOptCatBaseClasses: return kTextSetClass;
    default: return kTextSetVariable;
  }
}

// An Insert line has no final type yet, so it counts as a statement when its parent may hold a
// function call.
bool is_statement_line(HITEM item) {
  if (RunIsStatementItem(item)) return true;
  return ItemGetType(item) == itype::Insert && ItemTypeAllowsChild(ItemGetType(ItemParent(item)), itype::FunctionCall);
}
bool insert_accepts(HITEM item, WORD type) {
  return ItemGetType(item) == itype::Insert && ItemTypeAllowsChild(ItemGetType(ItemParent(item)), type);
}
// True for a line that already has the type and for an Insert line that could become one; callers
// that need the difference test for Insert themselves.
bool edited_line_is(HITEM item, WORD type) { return ItemGetType(item) == type || insert_accepts(item, type); }
// Also true for a null item, which is why OptBoxFillNames tests this first: the branches after it
// read the item's type.
bool line_read_only(HITEM item) {
  return RunState.running || !item || ItemIsIncluded(item) || ItemTypeValueKind(ItemGetType(item)) == 0;
}
bool enumerated(HITEM item) { return item && ItemTypeValueKind(ItemGetType(item)) == DK_LIST; }

// The tab stop of a pane, in dialog units, from its widest name.
void set_tab_stop(Pane& pane) {
  HWND list = item_of(pane.list);
  HDC dc = GetDC(list);
  HFONT font = static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(list, dc);
  int cw = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
  int w = (pane.widest + 2) * cw;
  LONG units = GetDialogBaseUnits();
  int base = LOWORD(units) ? LOWORD(units) : 1;
  int sw = base;
  // List box tab stops are in quarters of the average dialog character width. The measured width
  // cancels out, so the result is four units per column: with a widest name of 10 and a base of 8,
  // (4 + 96 * 4) / 8 gives 48, which is 12 columns. The two extra columns separate the name from
  // the text after the tab.
  int stop = (base / 2 + (w * sw / cw) * 4) / base;
  SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

void enable_categories(BOOL on) {
  for (Pane& p : state.panes) {
    EnableWindow(item_of(p.combo), on);
    EnableWindow(item_of(p.label), on);
  }
}

// Entries are matched by the category bit in their item data, not by position, so the order of the
// combo does not matter. If no entry matches, the selection stays as it was.
void select_categories() {
  for (int i = 0; i < 2; ++i) {
    WORD bits = OptionsBoxSettings[0] & (i == 0 ? kOptLeftMask : kOptRightMask);
    HWND combo = item_of(state.panes[i].combo);
    int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k)
      if (static_cast<WORD>(SendMessage(combo, CB_GETITEMDATA, k, 0)) == bits) SendMessage(combo, CB_SETCURSEL, k, 0);
  }
}

}  // namespace

// Copies the table, so the caller's structure need not outlive the call. Null resets every pointer
// to null, and each use tests its pointer first, so the box works with only some services
// installed.
void OptBoxSetServices(const OptBoxServices* s) { services = s ? *s : OptBoxServices{}; }
void OptBoxShowAgain() {
  if (services.showBox) services.showBox();
}
void OptBoxRelayoutFrame() {
  if (services.frameLayout) services.frameLayout();
}
void OptBoxHelpContext(int context) {
  if (services.helpContext) services.helpContext(context);
}
void OptBoxSetRefreshDelay(int milliseconds) { state.delay = milliseconds; }
HWND OptBoxWindow() { return state.box; }

// Tells the combo drawing which categories the content bits leave empty. With 0x1814 every
// category is usable, as both the globals and the kOptContentBoth bits are set. With
// kOptContentClass alone, user and combined functions, variables, system variables and base
// classes remain.
BOOL OptCategoryUsable(WORD category, WORD word) {
  bool globals = word & kOptContentGlobals;
  bool standard = word & (kOptContentStandard | kOptContentBoth);
  switch (category) {
    case kOptCatTevFunctions:
    case kOptCatConstants:
    case kOptCatResources: return globals;
    case kOptCatWindowNames: return globals || standard;
    case kOptCatParameters: return standard;
    default: return TRUE;
  }
}

void OptBoxFillAddable(HWND list) {
  if (!list) return;
  Pane& pane = pane_of_list(list);
  clear_pane(pane);
  fill_pane(pane, OptAddableEntries(&pane == &state.panes[0]));
  // The categories apply only to names offered during a line edit, so they are disabled while item
  // kinds are listed.
  enable_categories(FALSE);
}

void OptBoxFillNames(BOOL left, BOOL right) {
  HITEM item = OutlCurrentItem();
  Pane& l = state.panes[0];
  Pane& r = state.panes[1];
  if (left) clear_pane(l);
  if (right) clear_pane(r);
  OptEntries leftEntries, rightEntries;
  WORD word = OptionsBoxSettings[0];
  WORD content = word & (kOptContentStandard | kOptContentClass | kOptContentBoth);
  BOOL globals = (word & kOptContentGlobals) != 0;
  bool tabs = false;
  std::function<void(HWND)> rightFiller;
  if (line_read_only(item)) {
    set_button(l, kTextSetValue);
  } else if (enumerated(item)) {
    set_button(l, kTextSetValue);
    leftEntries = OptValueEntries(item);
  } else if (is_statement_line(item)) {
    set_button(l, kTextSetFunction);
    set_button(r, right_button_text(word & kOptRightMask));
    leftEntries = OptNameEntries(item, word & kOptLeftMask, content, globals);
    rightEntries = OptNameEntries(item, word & kOptRightMask, content, globals);
    tabs = true;
  } else if (edited_line_is(item, itype::OnMessage) || edited_line_is(item, itype::JumpCase)) {
    set_button(r, kTextSetConstant);
    bool on = edited_line_is(item, itype::OnMessage) && ItemGetType(item) != itype::Insert;
    if (on || !services.addTextToList) {
      rightEntries = OptMessageEntries(ItemEnclosingWindowItem(item, FALSE), FALSE, on);
    } else {
      // A case compares with any constant: the frame lists them all.
      rightFiller = [](HWND list) {
        OptWalkConstants([list](const std::string& name) { services.addTextToList(name.c_str(), list); });
      };
    }
  } else if (ItemGetType(item) == itype::PopupMenuName) {
    set_button(r, kTextSetMenu);
    rightEntries = OptMenuEntries(item);
  } else if (ItemGetType(item) == itype::BaseClassRef) {
    set_button(r, kTextSetClass);
    if (services.addDerivableClasses) rightFiller = [item](HWND list) { services.addDerivableClasses(list, item); };
    else rightEntries = OptBaseClassEntries(item);
  }
  if (left) fill_pane(l, leftEntries);
  if (right) fill_pane(r, rightEntries, rightFiller);
  if (tabs) {
    if (left) set_tab_stop(l);
    if (right) set_tab_stop(r);
  }
  enable_categories(TRUE);
  select_categories();
}

void OptBoxRefresh() {
  if (!state.box) return;
  // An open line editor decides the mode of the whole box; both panes switch together.
  if (line_editor()) {
    OptBoxFillNames(TRUE, TRUE);
    return;
  }
  set_button(state.panes[0], kTextAddSame);
  set_button(state.panes[1], kTextAddNext);
  OptBoxFillAddable(item_of(kOptLeftList));
  OptBoxFillAddable(item_of(kOptRightList));
}

void OptBoxScheduleRefresh() {
  if (!state.box) return;
  if (state.delay <= 0) {
    OptBoxRefresh();
    return;
  }
  // SetTimer with an id already in use restarts that timer, so a burst of moves ends in one
  // refresh, counted from the last move.
  SetTimer(state.box, kRefreshTimer, static_cast<UINT>(state.delay), nullptr);
  if (state.timerRunning) return;
  state.timerRunning = TRUE;
  // An entry picked now would belong to the previous position, so lists and buttons are closed
  // until the timer fires.
  for (int id : {kOptRightList, kOptLeftList, kOptRightButton, kOptLeftButton}) EnableWindow(item_of(id), FALSE);
}

void OedRefreshOptionsBox() { OptBoxScheduleRefresh(); }

namespace {

// LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra byte,
// trimmed off afterwards. A bad index gives an empty string.
std::string list_text(HWND list, int index) {
  LRESULT n = SendMessage(list, LB_GETTEXTLEN, index, 0);
  if (n < 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// Run after every change made to the line from the box. The focus goes back to the editor so that
// the user can go on typing without a click.
void tell_line_changed(HWND editor) {
  if (HWND frame = frame_of_box()) SendMessage(frame, kLineTextChanged, 0, 0);
  SetFocus(editor);
  if (HITEM item = OutlCurrentItem()) ItemNotifyChanged(ItemGetType(item), item, kOwnTypeProperty, FALSE);
}

void set_editor_text(HWND editor, const std::string& text) {
  SetWindowText(editor, text.c_str());
  // Start and end are packed into lParam, the 16-bit form of EM_SETSEL; equal values put the caret
  // after the text.
  SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(text.size(), text.size()));
}

// Line edit: a name, a function call or a message into the line.
BOOL act_on_line(HWND editor, bool left, const std::string& name, WORD code) {
  HITEM item = OutlCurrentItem();
  // For a message or case line the right pane's choice replaces the whole line, keyword included.
  // In the other cases only the editor's selection is replaced.
  if (edited_line_is(item, itype::OnMessage) && !left) {
    set_editor_text(editor, "On " + name);
  } else if (edited_line_is(item, itype::JumpCase) && !left) {
    set_editor_text(editor, "Case " + name);
  } else if (!left) {
    SendMessage(editor, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(name.c_str()));
  } else {
    int from = 0, to = 0;
    std::string call = OptFunctionCallText(name.c_str(), code, &from, &to);
    // The selection has to be read before the replacement moves it. Its start is the base for the
    // offsets returned with the call text: a start of 5 with offsets 4 and 8 selects positions 9
    // to 13.
    DWORD sel = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
    SendMessage(editor, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(call.c_str()));
    int at = LOWORD(sel);
    // Typing next replaces the parameter list.
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(at + from, at + to));
  }
  tell_line_changed(editor);
  return TRUE;
}

// This is the one structural difference between the panes when adding: the left one inserts after
// the anchor, the right one appends a child to it.
HITEM make_item(bool left, HITEM anchor, WORD type) {
  WORD line = 0;
  return left ? ItemInsertAfter(anchor, type, &line) : ItemAppendChild(anchor, type, &line);
}

// Adding an item of the chosen kind beside or below the marked one.
BOOL act_add(bool left, const std::string& text, WORD code) {
  // The low 12 bits hold the item type and the top four are flags, so 0x8023 means type 0x23 with
  // kOptEntryNamed. For a class instance the bits name a class type, which is converted to the
  // matching object type.
  WORD type = code & 0x0FFF;
  if (code & kOptEntryClassInstance) type = CmpClassTypeToObjectType(type);
  // The anchor must be taken before OutlUnmarkAll clears the marks it is found by. Nothing has
  // changed yet if there is no anchor or no type.
  HITEM anchor = OptFirstMarked();
  if (!anchor || !type) return FALSE;
  HWND focus = GetFocus();
  OutlUnmarkAll();
  if (services.beginViewUpdate) services.beginViewUpdate();
  // Every exit from here on calls this once, before any message box or deletion, so that the begin
  // call stays paired.
  auto end_update = [] {
    if (services.endViewUpdate) services.endViewUpdate();
  };
  HITEM item = make_item(left, anchor, type);
  if (!item) {
    end_update();
    ErrBox(focus, kNoMemoryForItem);
    return FALSE;
  }
  WORD outline = OutlCurrentIndex();
  HITEM classDef = ItemEnclosingClassDef(item);
  // Inside a class definition the new item gets its key first; the derived classes are updated
  // further down, once its class, map name and default name are set.
  if (classDef) ClsAssignChildKey(item);
  if (code & kOptEntryClassInstance) OutlItemSetClass(outline, item, text.c_str());
  if (type == itype::ExtUDVMap)
    if (HITEM name = ItemFindChildOfType(item, itype::UDVMapName, FALSE))
      ItemSetDataFromText(name, kOwnTypeProperty, text.c_str(), 1, FALSE);
  if (classDef) {
    ItemMakeDefaultName(outline, item);
    ClsPropagateToDerived(outline, classDef);
  }
  bool named = false;
  if (code & (kOptEntryTakesText | kOptEntryNamed)) {
    named = ItemSetDataFromText(item, kOwnTypeProperty, text.c_str(), 1, FALSE);
  } else if (code & kOptEntryMessage) {
    // The list shows messages with their keyword but the item stores the bare name: "On X" is
    // stored as "X". Text without the prefix is taken whole.
    std::string message = text.compare(0, 3, "On ") == 0 ? text.substr(3) : text;
    named = ItemSetDataFromText(item, kOwnTypeProperty, message.c_str(), 1, FALSE);
  }
  HITEM parent = ItemParent(item);
  // A parent with no visible lines below it is expanded one level so that the new item can be
  // seen; the item itself starts collapsed.
  if (parent && ItemSubtreeLines(parent) <= 0) ItemRecountLines(parent, kLinesExpandOne);
  ItemRecountLines(item, kLinesCollapse);
  // A new custom control names its library first; a control without one
  // is not kept, a class may name it later.
  if ((type == itype::CustControl || type == itype::ClassCustControl) &&
      CtlItemText(outline, item, itype::DLLName).empty() && !RunShell().chooseControlLibrary(item) &&
      type == itype::CustControl) {
    // The type test stands last in the condition, so the library chooser runs for both custom
    // control types, but only a CustControl is dropped when no library is chosen.
    end_update();
    ItemDelete(item);
    return FALSE;
  }
  if (!WndOnItemInserted(outline, item)) {
    end_update();
    ItemDelete(item);
    ErrBox(focus, kNoMemoryForItem);
    return FALSE;
  }
  end_update();
  // Text may come from the entry or from a default name. The line opens for editing only if there
  // is neither and the type takes a value at all.
  bool hasText = named || !OptItemName(item).empty();
  bool editLine = !hasText && ItemTypeValueKind(type) != 0;
  if (services.showNewItem) services.showNewItem(item, editLine);
  else OptBoxScheduleRefresh();
  ItemNotifyChanged(type, item, kOwnTypeProperty, FALSE);
  return TRUE;
}

}  // namespace

// The common end of a double click and of both buttons; returns FALSE when nothing is selected.
// With an editor open, a value from a fixed list goes through setLineValue together with its code,
// and anything else is written as text. Without an editor an item is added.
BOOL OptBoxAct(HWND list) {
  if (!list) return FALSE;
  int sel = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (sel < 0) return FALSE;
  std::string name = OptEntryName(list_text(list, sel));
  WORD code = LOWORD(SendMessage(list, LB_GETITEMDATA, sel, 0));
  bool left = GetDlgCtrlID(list) == kOptLeftList;
  HWND editor = line_editor();
  HITEM item = OutlCurrentItem();
  if (editor && !enumerated(item)) return act_on_line(editor, left, name, code);
  if (editor) {
    if (services.setLineValue) services.setLineValue(name.c_str(), code);
    tell_line_changed(editor);
    return TRUE;
  }
  return act_add(left, name, code);
}

// Stores the four words as eight bytes, with their length as a separate attribute. If the outline
// has no options position item nothing is written, and the settings last only in memory.
void OptBoxSaveSettings() {
  HITEM item = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OptionsPosition);
  if (!item) return;
  BYTE data[8], size[2];
  for (int w = 0; w < 4; ++w) tarn::put16(data + 2 * w, OptionsBoxSettings[w]);
  tarn::put16(size, sizeof data);
  ItemStoreAttr(item, DK_VIEWINFO, data, sizeof data);
  ItemStoreAttr(item, DK_VIEWSIZE, size, sizeof size);
}

// Places every control from the current client size and can be called at any time. Label, combo,
// edit and button keep their heights, and each list takes what is left of its pane.
void OptBoxLayout(HWND box) {
  if (!box) return;
  RECT client;
  GetClientRect(box, &client);
  // Only the floating box gives up a strip at the bottom, and the panes are divided from what
  // remains.
  if (!state.bar && GetDlgItem(box, kOptStatusLine)) {
    int h = GetSystemMetrics(SM_CYMENU) + 1;
    SetWindowPos(GetDlgItem(box, kOptStatusLine), 0, 0, client.bottom - h, client.right, h, SWP_NOZORDER);
    client.bottom -= h;
  }
  bool vertical = OptionsBoxSettings[3] & kOptStyleVertical;
  RECT panes[2] = {client, client};
  if (vertical) {
    int mid = (client.top + client.bottom) / 2;
    panes[0].bottom = mid - 1;
    panes[1].top = mid;
  } else {
    int mid = (client.left + client.right) / 2;
    panes[0].right = mid;
    panes[1].left = mid;
  }
  for (int i = 0; i < 2; ++i) {
    const RECT& p = panes[i];
    Pane& pane = state.panes[i];
    HWND label = GetDlgItem(box, pane.label), combo = GetDlgItem(box, pane.combo);
    HWND edit = GetDlgItem(box, pane.edit), list = GetDlgItem(box, pane.list), button = GetDlgItem(box, pane.button);
    RECT lr{}, cr{}, er{}, br{};
    GetWindowRect(label, &lr);
    GetWindowRect(combo, &cr);
    GetWindowRect(edit, &er);
    GetWindowRect(button, &br);
    int labelW = lr.right - lr.left, comboH = cr.bottom - cr.top, editH = er.bottom - er.top;
    int buttonH = br.bottom - br.top;
    int top = p.top + (vertical && i == 1 ? state.labelTop : state.labelTop);
    int ctop = p.top + state.comboTop;
    int width = std::max(0, static_cast<int>(p.right - p.left) - 16);
    SetWindowPos(label, 0, p.left + 8, top, labelW, lr.bottom - lr.top, SWP_NOZORDER);
    int comboX = p.left + 8 + labelW + 2;
    SetWindowPos(combo, 0, comboX, ctop, std::max(0, static_cast<int>(p.right) - 18 - comboX + 8), comboH,
                 SWP_NOZORDER);
    int editTop = ctop + comboH + 2;
    SetWindowPos(edit, 0, p.left + 8, editTop, width, editH, SWP_NOZORDER);
    int listTop = editTop + editH + 2;
    // The button sits 8 pixels above the pane's bottom and the list fills the gap. With a bottom
    // of 300, a button height of 20 and a list top of 80, the button goes to 272 and the list is
    // 190 high. In a pane too low for that, the button moves to the list's top and the list height
    // becomes 0.
    int buttonTop = std::max(listTop, static_cast<int>(p.bottom) - 8 - buttonH);
    SetWindowPos(list, 0, p.left + 8, listTop, width, std::max(0, buttonTop - 2 - listTop), SWP_NOZORDER);
    SetWindowPos(button, 0, p.left + 8, buttonTop, width, buttonH, SWP_NOZORDER);
  }
}

HWND OptBoxCreate(HWND frame, BOOL asBar) {
  // An existing box is returned unchanged, even if the other form was asked for; it has to be
  // destroyed first to change between box and bar.
  if (state.box) return state.box;
  // Must be set before CreateDialog, which sends WM_INITDIALOG before it returns, and on_init
  // reads it.
  state.bar = asBar;
  state.creating = TRUE;
  HWND box = CreateDialog(tarn::ProgramInstance(), MAKEINTRESOURCE(kOptBoxDialog), frame, ITEMBOX);
  if (!box) {
    state.creating = FALSE;
    return 0;
  }
  if (asBar) {
    LONG style = GetWindowLong(box, GWL_STYLE);
    // The template describes a popup. Its frame and caption styles are removed and WS_CHILD is set
    // before SetParent, which does not change these styles itself.
    style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME);
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    SetWindowLong(box, GWL_STYLE, style);
    SetParent(box, frame);
    SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  }
  state.creating = FALSE;
  return box;
}

namespace {

// Records whether the box is open as "Yes" or "No" in the outline; does nothing if either item is
// missing.
void store_visible(BOOL on) {
  HITEM position = ItemFindByTypePath(0, itype::Application, itype::DesignOptions, itype::OptionsPosition);
  if (HITEM visible = position ? ItemFindChildOfType(position, itype::Visible, FALSE) : 0)
    ItemSetDataFromText(visible, kOwnTypeProperty, on ? "Yes" : "No", 1, FALSE);
}

// Each row pairs a string id with the category bit kept as item data. That bit is what the
// selection, the drawing and on_combo read back.
void fill_combos(HWND box) {
  struct Row {
    int combo;
    UINT text;
    WORD value;
  };
  static const Row kRows[] = {
      {kOptLeftCombo, 2901, kOptCatTevFunctions},      {kOptLeftCombo, 2900, kOptCatUserFunctions},
      {kOptLeftCombo, 2902, kOptCatBothFunctions},     {kOptRightCombo, 2903, kOptCatVariables},
      {kOptRightCombo, 2907, kOptCatSystemVariables},  {kOptRightCombo, 2904, kOptCatConstants},
      {kOptRightCombo, 2905, kOptCatWindowNames},      {kOptRightCombo, 2911, kOptCatResources},
      {kOptRightCombo, 2912, kOptCatParameters},       {kOptRightCombo, 2913, kOptCatBaseClasses},
  };
  for (const Row& r : kRows) {
    HWND combo = GetDlgItem(box, r.combo);
    std::string text = load(r.text);
    LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), r.value);
  }
}

void on_init(HWND box) {
  state.box = box;
  SetProp(box, kBoxProperty, static_cast<HANDLE>(1));
  RECT r;
  GetWindowRect(GetDlgItem(box, kOptLeftLabel), &r);
  POINT p{r.left, r.top};
  ScreenToClient(box, &p);
  state.labelTop = p.y;
  GetWindowRect(GetDlgItem(box, kOptLeftCombo), &r);
  p = POINT{r.left, r.top};
  ScreenToClient(box, &p);
  state.comboTop = p.y;
  for (Pane& pane : state.panes) pane.descriptions.clear();
  if (HFONT font = services.listFont ? services.listFont() : 0)
    for (int id : {kOptLeftList, kOptRightList, kOptLeftEdit, kOptRightEdit})
      SendMessage(GetDlgItem(box, id), WM_SETFONT, font, FALSE);
  fill_combos(box);
  select_categories();
  if (services.sizeComboDropDown)
    for (int id : {kOptLeftCombo, kOptRightCombo}) services.sizeComboDropDown(GetDlgItem(box, id));
  if (services.registerModeless) services.registerModeless(box, TRUE);
  store_visible(TRUE);
  OptBoxRefresh();
  for (int id : {kOptLeftList, kOptRightList}) SendDlgItemMessage(box, id, LB_SETHORIZONTALEXTENT, kListExtent, 0);
  ShowWindow(GetDlgItem(box, kOptHSizeMarker), SW_HIDE);
  ShowWindow(GetDlgItem(box, kOptVSizeMarker), SW_HIDE);
  if (!state.bar && services.createStatusBar) services.createStatusBar(box, kOptStatusLine, 0);
  OptBoxLayout(box);
  HWND edit = GetDlgItem(box, kOptLeftEdit);
  if (IsWindowEnabled(edit)) SetFocus(edit);
}

// Undoes on_init. The recorded visibility is left alone while a program runs, so a box that closes
// for the run still counts as open.
void on_destroy(HWND box) {
  if (state.timerRunning) KillTimer(box, kRefreshTimer);
  state.timerRunning = FALSE;
  RemoveProp(box, kBoxProperty);
  if (services.registerModeless) services.registerModeless(box, FALSE);
  BOOL wasBar = state.bar;
  // Cleared before boxGone is called, so that a box created from that service is a new one and not
  // this dying window.
  state.box = 0;
  for (Pane& pane : state.panes) pane.descriptions.clear();
  if (!RunState.running) store_visible(FALSE);
  if (services.boxGone) services.boxGone(box, wasBar);
}

void on_list(HWND list, WORD code) {
  Pane& pane = pane_of_list(list);
  switch (code) {
    case LBN_SELCHANGE: {
      int sel = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
      if (sel < 0) return;
      // SetWindowText sends EN_CHANGE before it returns. Without the flag on_edit would take the
      // copied name for typing and search the list again.
      state.copying = TRUE;
      SetWindowText(item_of(pane.edit), OptEntryName(list_text(list, sel)).c_str());
      state.copying = FALSE;
      show_description(pane, SendMessage(list, LB_GETITEMDATA, sel, 0));
      return;
    }
    case LBN_DBLCLK: OptBoxAct(list); return;
    // Makes Enter press the button of the pane that has the focus.
    case LBN_SETFOCUS: SendMessage(state.box, DM_SETDEFID, pane.button, 0); return;
    default: return;
  }
}

// The first entry that begins with the typed text.
void on_edit(Pane& pane, WORD code) {
  if (code == EN_SETFOCUS) {
    SendMessage(state.box, DM_SETDEFID, pane.button, 0);
    return;
  }
  if (code != EN_CHANGE || state.copying || !services.comboSelectText) return;
  HWND list = item_of(pane.list);
  if (!services.comboSelectText(item_of(pane.edit), list)) return;
  LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
  // A selection set by message sends no LBN_SELCHANGE, so the description has to be updated here
  // as well.
  show_description(pane, SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void on_combo(int index) {
  HWND combo = item_of(state.panes[index].combo);
  int sel = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  WORD value = static_cast<WORD>(SendMessage(combo, CB_GETITEMDATA, sel, 0));
  WORD mask = index == 0 ? kOptLeftMask : kOptRightMask;
  // Replaces only this side's bits. Choosing variables (0x0008) on the right turns 0x1814 into
  // 0x180C: the left category and the content bits survive.
  OptionsBoxSettings[0] = static_cast<WORD>((OptionsBoxSettings[0] & ~mask) | (value & mask));
  if (line_editor()) OptBoxFillNames(index == 0, index == 1);
  OptBoxSaveSettings();
}

BOOL on_command(HWND box, WPARAM id, LPARAM lParam) {
  // Follows the 16-bit message layout, where the notification code is the high word of lParam and
  // wParam is the control id alone.
  WORD code = HIWORD(lParam);
  switch (id) {
    case IDCANCEL:
      // Escape ends the line edit and leaves the box open; closing it goes through WM_CLOSE.
      if (services.endLineEdit) services.endLineEdit(FALSE);
      return TRUE;
    case kOptLeftList:
    case kOptRightList: on_list(GetDlgItem(box, static_cast<int>(id)), code); return TRUE;
    case kOptLeftButton: OptBoxAct(GetDlgItem(box, kOptLeftList)); return TRUE;
    case kOptRightButton: OptBoxAct(GetDlgItem(box, kOptRightList)); return TRUE;
    case kOptLeftEdit: on_edit(state.panes[0], code); return TRUE;
    case kOptRightEdit: on_edit(state.panes[1], code); return TRUE;
    case kOptLeftCombo:
    case kOptRightCombo:
      if (code == CBN_SELCHANGE) on_combo(id == kOptLeftCombo ? 0 : 1);
      return TRUE;
    default:
      if (services.frameCommand && frame_of_box()) services.frameCommand(frame_of_box(), static_cast<UINT>(id), lParam);
      return TRUE;
  }
}

// The category combos are drawn by the frame's list drawing: an entry that
// can list nothing under the content bits is drawn unavailable.
BOOL category_owner_draw(HWND box, UINT message, LPARAM lParam) {
  bool measure = message == WM_MEASUREITEM;
  UINT id = measure ? reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID
                    : reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID;
  if ((id != kOptLeftCombo && id != kOptRightCombo) || !services.optionsListOwnerDraw) return FALSE;
  BOOL enabled = TRUE;
  // WM_MEASUREITEM can arrive before WM_INITDIALOG, and its structure has no window handle, so the
  // combo is looked up from the dialog passed in.
  HWND combo = GetDlgItem(box, static_cast<int>(id));
  if (!measure) {
    const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    enabled = OptCategoryUsable(static_cast<WORD>(d->itemData), OptionsBoxSettings[0]);
    combo = d->hwndItem;
  }
  services.optionsListOwnerDraw(combo, message, lParam, enabled);
  return TRUE;
}

// Offers help on the selected entry of the pane that has the focus. With the focus elsewhere,
// nothing selected or no keyword service, the general page opens.
void help(HWND box) {
  HWND focus = GetFocus();
  for (const Pane& pane : state.panes) {
    if (focus != item_of(pane.list) && focus != item_of(pane.edit)) continue;
    HWND list = item_of(pane.list);
    int sel = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (sel >= 0 && services.helpOnKeyword) {
      services.helpOnKeyword(OptEntryName(list_text(list, sel)).c_str());
      return;
    }
  }
  (void)box;
  OptBoxHelpContext(kHelpContext);
}

}  // namespace

BOOL ITEMBOX(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: on_init(hwnd); return FALSE;
    case WM_COMMAND: return on_command(hwnd, wParam, lParam);
    case WM_TIMER:
      if (wParam != kRefreshTimer) return FALSE;
      KillTimer(hwnd, kRefreshTimer);
      EnableWindow(GetDlgItem(hwnd, kOptLeftList), TRUE);
      EnableWindow(GetDlgItem(hwnd, kOptRightList), TRUE);
      OptBoxRefresh();
      state.timerRunning = FALSE;
      return TRUE;
    case WM_LBUTTONDBLCLK:
      if (services.runModal) services.runModal(kOptSettingsDialog, frame_of_box(), OEDDLGFNOPTSSETTINGSBOX);
      return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return category_owner_draw(hwnd, message, lParam);
    case WM_ACTIVATEAPP: {
      HWND frame = frame_of_box();
      if (wParam && !state.bar && frame && !IsIconic(frame)) ShowWindow(hwnd, SW_SHOWNA);
      return FALSE;
    }
    case WM_MOVE:
    case WM_SIZE:
      // A box not yet shown is being placed: that is not a move to keep.
      if (state.creating || !IsWindowVisible(hwnd)) return FALSE;
      if (!state.bar) {
        WndResizeToContents(hwnd, itype::OptionsPosition);
      } else if (message == WM_SIZE) {
        RECT r;
        GetWindowRect(hwnd, &r);
        OptionsBoxSettings[1] =
            static_cast<WORD>(WndPixelsToUnits(r.right - r.left, FALSE, wndCharSize.x, wndCharSize.y));
        OptBoxSaveSettings();
        if (services.frameLayout) services.frameLayout();
      }
      OptBoxLayout(hwnd);
      return FALSE;
    case kHelpInDialog: help(hwnd); return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY: on_destroy(hwnd); return FALSE;
    default: return FALSE;
  }
}
