#include "shell/frame/outline_commands.h"
#include "platform/kernel/msgbox.h"


#include "engine/engine.h"
#include "model/run_state.h"
#include "model/error_box.h"
#include "model/display_lines.h"
#include "model/files/clip_block.h"
#include "model/files/subtree_ops.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "platform/kernel/bytes.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/app_routines.h"
#include "shell/frame/edit_commands.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/help_word.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "platform/user/menus.h"
#include "shell/loop/help.h"
#include "platform/user/winhelp.h"
#include "compiler/compiler.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/ole_edit_commands.h"
#include "shell/frame/window_commands.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"
#include "shell/find/find.h"
#include "shell/frame/view_set.h"

#include <vector>

#include "model/item_record.h"
#include "model/outline_order.h"
#include "model/type_info.h"
#include "windows/design_sync.h"

BOOL temporaryPositioning = FALSE;

namespace {

constexpr int kStatusBarId = 2;
constexpr UINT kStoppedMessage = 2037;
constexpr int kToolBarId = 3;

HWND frame_window() { return hwndMDIClient ? GetParent(hwndMDIClient) : 0; }

void set_check(UINT id, BOOL on) {
  if (HWND frame = frame_window())
    if (HMENU menu = GetMenu(frame)) CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Tool Bar and Status Bar: the preference, WIN.INI, the check mark and the bar.
void toggle_bar(UINT id, UINT pref, int controlId) {
  BOOL on = MaiPrefGetInt(pref) ? FALSE : TRUE;
  MaiPrefSetInt(pref, on);
  EdcWriteProfileInt(pref, on);
  set_check(id, on);
  if (HWND frame = frame_window()) OedShowFrameBar(frame, controlId, on);
}

bool running() { return RunState.running; }

void mark_modified() {
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] |= ohdr::fModified;
}

}  // namespace

BOOL OedRefuseWhileStopped() {
  if (!DbgIsStopped()) return FALSE;
  ErrMessageBox(frame_window(), kStoppedMessage, MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}

void OedShowFrameBar(HWND frame, int controlId, BOOL show) {
  HWND bar = GetDlgItem(frame, controlId);
  if (!bar || (IsWindowVisible(bar) != 0) == (show != 0)) return;
  ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
  RECT r;
  GetClientRect(frame, &r);
  SendMessage(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
}

void OedExpandCollapse(int mode) {
  if (!EdcEndLineEdit(FALSE)) return;
  HITEM first = FirstMarked();
  if (!first) return;
  // Expanding an item with nothing below opens a first child for typing.
  if (mode != 0 && !ItemFirstLineChild(first)) {
    if (!running()) OedInsertLine(first, 1);
    return;
  }
  OedBeginViewUpdate();
  for (HITEM h = first; h; h = ItemNextMarked(h)) ItemRecountLines(h, mode);
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  OedSetActiveViewCaret(first);
  OedRefreshActiveView();
}

namespace {

// A new line still blank is not moved: a new line opens where the move
// would have taken it, and the blank one goes with the edit.
BOOL move_new_line(HITEM line, UINT id) {
  HITEM parent = ItemParent(line), prev = ItemPrevSibling(line);
  HITEM after = 0;
  switch (id) {
    case kPasteMoveLeft: after = parent; break;
    case kPasteMoveRight:
      if (prev) after = ItemLastChild(prev) ? ItemLastChild(prev) : prev;
      break;
    case kPasteMoveDown: after = ItemNextSibling(line); break;
    case kPasteMoveUp:
      if (prev) after = ItemPrevSibling(prev) ? ItemPrevSibling(prev) : parent;
      break;
    default: break;
  }
  if (!after || !OedCanInsertLineAt(after, 0)) return FALSE;
  return OedInsertLine(after, 0);
}

bool is_graphic(HITEM item) {
  WORD type = ItemGetType(item);
  return type == itype::Frame || type == itype::Line || type == itype::Pict;
}

}  // namespace

BOOL OedMoveItems(UINT id) {
  if (inPlaceEdit && OutlEditLineIsBlank())
    if (HITEM line = OutlCurrentItem(); line && ItemGetType(line) == itype::Insert) return move_new_line(line, id);
  if (!EdcEndLineEdit(FALSE)) return FALSE;
  HITEM first = FirstMarked();
  if (!first) return FALSE;
  std::vector<HITEM> originals;
  for (HITEM h = first; h; h = ItemNextMarked(h)) originals.push_back(h);
  if (id == kPasteMoveDown) {
    HITEM next = ItemNextSibling(originals.back());
    if (!next) return FALSE;  // the marked items end their list
  }
  // Moving: the copies take over the originals' design windows.
  itemMovingFlag = TRUE;
  HGLOBAL block = OutlCopySelection();
  if (!block) {
    itemMovingFlag = FALSE;
    return FALSE;
  }
  BOOL moved = FALSE;
  HITEM parent = ItemParent(first);
  // The copies go in first; only once they are in do the originals go, so
  // a paste that fails loses nothing.
  if (OutlPasteSubtrees(block, static_cast<WORD>(id), parent, first, FALSE)) {
    OedBeginViewUpdate();
    if (OutlPasteSubtrees(block, static_cast<WORD>(id), parent, first, TRUE)) {
      HITEM markParent = OutlMarkParent();
      for (HITEM h : originals) ItemDelete(h);
      // The pasted copies are the marked items now.
      tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, markParent);
      moved = TRUE;
    }
    OedRepaintAllViews();
    OedEndViewUpdate(0);
  }
  itemMovingFlag = FALSE;
  OutlFreeSharedBlock(block);
  if (moved) {
    // The design windows follow the new order: graphics their z-order,
    // columns, menus and lists their places.
    for (HITEM h = FirstMarked(); h; h = ItemNextMarked(h))
      if (is_graphic(h)) {
        ItemApplyChangeToWindow(h);
        break;
      }
    if (HITEM now = FirstMarked(); now && !is_graphic(now)) ItemApplyChangeToWindow(now);
    mark_modified();
    if (HITEM now = FirstMarked()) OedSetActiveViewCaret(now);
    OedRefreshActiveView();
  }
  return moved;
}

BOOL OedFindCommand(HWND view, UINT id) {
  HWND frame = frame_window();
  switch (id) {
    case 800: EdcShowFindDialog(frame, OEDDLGFNSEARCH); return TRUE;
    case 801:
      // Nothing is changed in what runs.
      if (running()) MessageBeep(0);
      else EdcShowChangeDialog(frame, OEDDLGFNREPLACE);
      return TRUE;
    case 802:
      EdcRepeatFind(view ? view : frame);
      // The match is shown in the line editor; typing goes on there.
      if (inPlaceEdit && IsWindow(inPlaceEdit)) SetFocus(inPlaceEdit);
      return TRUE;
    default: return FALSE;
  }
}

void OedRevealItem(HITEM item) {
  if (!item) return;
  BOOL wasIconic = hwndActiveView && IsIconic(hwndActiveView);
  OedShowItem(item, TRUE, TRUE);
  // A view that came back from an icon takes its place in the tiling.
  if (wasIconic && hwndActiveView && !IsIconic(hwndActiveView)) OedAutoTile();
  OedSelectItem(item, 1, 0);
  if (ItemTotalLines(item) < 2 && ItemFirstLineChild(item)) {
    OedBeginViewUpdate();
    ItemRecountLines(item, kLinesExpandOne);
    OedInvalidateViews(ItemLineNumber(item));
    OedEndViewUpdate(0);
  }
  oedAppRoutines.unpinDesignWindows(FALSE);
  OedRefreshActiveView();
}

LRESULT OedOutlineCommand(HWND hwnd, UINT id, LPARAM lParam) {
  switch (id) {
    // The Edit menu does nothing while the application runs.
    case 524: if (!running()) OedUndo(hwnd); return 1;
    case 506: if (!running()) OedCopyOrCut(hwnd, TRUE); return 1;
    case 505: if (!running()) OedCopyOrCut(hwnd, FALSE); return 1;
    case 516: if (!running()) OedPaste(hwnd); return 1;
    case 503: if (!running()) OedClear(hwnd); return 1;
    case 509:
      if (!running()) {
        HITEM first = FirstMarked();
        BOOL ok = FALSE;
        for (int position = 0; first && position < 3 && !ok; ++position) ok = OedInsertLine(first, position);
        if (ok) newLineFlag = TRUE;
      }
      return 1;
    case 808: OedCommentItems(TRUE); return 1;
    case 809: OedCommentItems(FALSE); return 1;
    case 584: OedExpandCollapse(1); return 1;
    case 585: OedExpandCollapse(0); return 1;
    case 586: OedExpandCollapse(2); return 1;
    case 580: case 581: case 582: case 583:
      if (!running() && !OedMoveItems(id)) MessageBeep(0);
      return 1;
    case 771: OedHelpOnCurrentWord(); return 1;
    case 839: toggle_bar(id, kPrefShowToolBar, kToolBarId); return 1;
    case 817: toggle_bar(id, kPrefShowStatusBar, kStatusBarId); return 1;
    case 602:
      if (!running()) {
        temporaryPositioning = !temporaryPositioning;
        set_check(id, temporaryPositioning);
      }
      return 1;
    // The help file's pages of the functions and of the messages.
    case 773: MAIWINHELP(HELP_CONTEXT, 13061); return 1;
    case 774: MAIWINHELP(HELP_CONTEXT, 13062); return 1;
    case 815:
      // Close All: every view but the main one.
      if (EdcEndLineEdit(FALSE)) OedMdiDestroyAllChildren(hwndMainView, 0xFF);
      return 1;
    case 526:
      // Compile: nothing while running or while the compiled code is current.
      if (!running() && !(OutlCurrentHeader() && (OutlCurrentHeader()[ohdr::Flags] & ohdr::fStringsAttached)) &&
          EdcEndLineEdit(FALSE)) {
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        // The design windows are made again from what the compile leaves.
        OedDestroyDesignWindows();
        WORD work = 0;
        CmpCompileApplication(&work);
        OedCreateDesignWindows();
        SetCursor(old);
        oedAppRoutines.bringForward(TRUE);
      }
      return 1;
    case 750: case 751:
      EdcOptionDisabledBox();
      return 1;
    default:
      if (OedOleCommand(hwnd, id)) return 1;
      return OedWindowCommand(hwnd, id, lParam);
  }
}
