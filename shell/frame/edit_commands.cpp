#include "shell/frame/edit_commands.h"

#include <cstring>

#include "model/files/clip_block.h"
#include "model/files/text_form.h"
#include "model/item_class.h"
#include "model/item_flags.h"
#include "model/item_record.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/menus.h"
#include "model/run_state.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/ole_edit_commands.h"
#include "shell/frame/tool_window_handles.h"
#include "windows/containers.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"
#include "windows/ole_objects.h"
#include <string>
#include <vector>
#include "model/data_records.h"
#include "model/window_maps.h"
#include "shell/frame/paste_windows.h"
#include "shell/frame/clipboard_viewer.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "model/error_box.h"

WORD undoKind = 0;
UINT cfOutline = 0;

namespace {

constexpr UINT kNoClipboardMemory = 2102;
// What a paste may bring as an object: embedded (1) or linked (2).
constexpr WORD kPasteKinds = 3;

HGLOBAL clipboardBlock = 0;  // offered by the last Cut or Copy
HGLOBAL undoBlock = 0;       // what the last Clear or Cut removed
HITEM undoPosition = 0;      // the item the removed ones followed (or their parent)
// Where pasted objects go from their copies, and how far each paste moves
// on: repeated pastes of one copy cascade; after a Cut the first lands in
// place.
POINT pasteOffset{0, 0};

POINT paste_step() {
  DWORD units = GetDialogBaseUnits();
  return POINT{2 * static_cast<int>(LOWORD(units)), static_cast<int>(HIWORD(units))};
}
BOOL undoUnder = FALSE;
// The line before the line editor's last store.
struct LineUndo {
  HITEM item = 0;
  WORD type = 0;
  std::string text;
  BOOL labelled = FALSE;
} lineUndo;      // undoPosition is their parent: they were its first children

HWND frame_of(HWND hwnd) {
  HWND client = hwndMDIClient;
  HWND frame = client ? GetParent(client) : 0;
  return frame ? frame : hwnd;
}

BOOL editor_writable() { return inPlaceEdit && IsWindow(inPlaceEdit) && IsWindowEnabled(inPlaceEdit); }

BOOL has_selection(HWND edit) {
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  return LOWORD(sel) != HIWORD(sel);
}

BOOL editor_has_selection() { return has_selection(inPlaceEdit); }

// The designer's caption edit, when one is open and the command comes
// from one of the program's item windows: the commands are its own then.
HWND designer_edit(HWND hwnd) {
  HWND edit = WndGetInPlaceEdit();
  if (!edit || !IsWindow(edit) || !WndIsOwnWindow(hwnd)) return 0;
  return edit;
}

// The item the removed items followed: the previous sibling of the first
// marked item, else its parent.
HITEM position_before_marked() {
  HITEM first = FirstMarked();
  if (!first) return 0;
  HITEM prev = ItemPrevSibling(first);
  undoUnder = prev == 0;
  return prev ? prev : ItemParent(first);
}

// The children of `parent` changed: its windows follow, and the
// application counts as modified.
void children_changed(HITEM parent) {
  if (!parent) return;
  EdcItemEdited(OutlCurrentIndex(), parent);
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] |= ohdr::fModified;
}

// The frame, or one of the application's design windows.
bool is_design_window(HWND hwnd) { return hwnd && hwnd != frame_of(hwnd) && IsWindow(hwnd) && ItemOfWindow(hwnd); }

// The pasted items follow `after` (or start the parent's children).
std::vector<HITEM> pasted_items(HGLOBAL block, HITEM parent, HITEM after) {
  std::vector<HITEM> pasted;
  int n = OutlPasteListCount(block);
  HITEM h = after ? ItemNextSibling(after) : ItemFirstChild(parent);
  for (int i = 0; i < n && h; ++i, h = ItemNextSibling(h)) pasted.push_back(h);
  return pasted;
}

bool try_place(HGLOBAL block, HITEM parent, HITEM after, HITEM* placedParent, HITEM* placedAfter) {
  if (!parent || !OutlPasteSubtrees(block, kPasteAfter, parent, after, FALSE)) return false;
  *placedParent = parent;
  *placedAfter = after;
  return true;
}

// The contents section of a window item (form, table or MDI window).
HITEM contents_of(HITEM window) {
  for (HITEM c = window ? ItemFirstChild(window) : 0; c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == itype::FormContents || t == itype::TableContents || t == itype::MDIContents) return c;
  }
  return 0;
}

// Where a paste into a design window goes: after the last marked object
// inside the window, else at the end of that object's contents when it is
// a container; without one, at the end of the window's own contents, and
// last after the window item itself. The Class Editor's sample stands for
// its class: what is pasted into it goes into the class.
bool design_place(HWND hwnd, HGLOBAL block, HITEM* parent, HITEM* after) {
  HITEM anchor = 0;
  for (HITEM h = FirstMarked(); h; h = ItemNextMarked(h)) {
    HWND w = OutlDesignWindowOf(OutlCurrentIndex(), h);
    if (w && IsWindow(w) && IsChild(hwnd, w)) anchor = h;
  }
  if (anchor) {
    if (try_place(block, ItemParent(anchor), anchor, parent, after)) return true;
    if (HITEM contents = contents_of(anchor))
      if (try_place(block, contents, ItemLastChild(contents), parent, after)) return true;
    return false;
  }
  HITEM window = ItemOfWindowResolved(hwnd);
  if (HITEM contents = contents_of(window))
    if (try_place(block, contents, ItemLastChild(contents), parent, after)) return true;
  return window && try_place(block, ItemParent(window), window, parent, after);
}

// Undo puts the items back where they stood: after their previous
// sibling, or (that failing) as the first children of their parent; a
// paste goes after the last marked sibling, else as its last child.
bool frame_place(HGLOBAL block, BOOL undoing, HITEM* parent, HITEM* after) {
  HITEM anchor = undoing ? undoPosition : OutlLastMarkedSibling();
  if (!anchor) return false;
  if (!(undoing && undoUnder) && try_place(block, ItemParent(anchor), anchor, parent, after)) return true;
  return try_place(block, anchor, undoing ? 0 : ItemLastChild(anchor), parent, after);
}

}  // namespace

void OedDeleteMarked(HWND) {
  HITEM first = FirstMarked();
  if (!first) return;
  HITEM parent = ItemParent(first);
  HITEM last = first;
  for (HITEM h = first; h; h = ItemNextMarked(h)) last = h;
  HITEM next = ItemNextSibling(last);
  while (next && ItemIsMarked(next)) next = ItemNextSibling(next);
  HITEM prev = ItemPrevSibling(first);
  while (prev && ItemIsMarked(prev)) prev = ItemPrevSibling(prev);
  HITEM select = next ? next : prev ? prev : parent;
  OedBeginViewUpdate();
  WORD outline = OutlCurrentIndex();
  for (HITEM h = FirstMarked(); h; h = FirstMarked())
    if (!EdcDeleteItem(outline, h)) break;
  tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, 0);
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  children_changed(parent);
  if (select) OedSelectItem(select, 1, 0);
  OedRefreshActiveView();
}

namespace {

// Places the block (see OedPasteBlock); the pasted objects stand `offset`
// pixels off their copies.
BOOL place_block(HWND hwnd, HGLOBAL block, BOOL perform, BOOL undoing, POINT offset) {
  HITEM parent = 0, after = 0;
  bool placed = !undoing && is_design_window(hwnd) ? design_place(hwnd, block, &parent, &after)
                                                   : frame_place(block, undoing, &parent, &after);
  if (!placed) return FALSE;
  if (!perform) return TRUE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OedBeginViewUpdate();
  OutlClearSelection();
  BOOL ok = OutlPasteSubtrees(block, kPasteAfter, parent, after, TRUE);
  if (ok) {
    std::vector<HITEM> pasted = pasted_items(block, parent, after);
    for (HITEM h : pasted) ItemSetMarkTree(h, TRUE, parent);
    tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, parent);
    OedForgetUndo();
    OedAfterPasteItems(pasted, offset);
    children_changed(parent);
  }
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  OedRefreshActiveView();
  SetCursor(old);
  return ok;
}

}  // namespace

BOOL OedPasteBlock(HWND hwnd, HGLOBAL block, BOOL perform, BOOL undoing) {
  BOOL ok = place_block(hwnd, block, perform, undoing, undoing ? POINT{0, 0} : pasteOffset);
  if (ok && perform && !undoing) {
    POINT step = paste_step();
    pasteOffset.x += step.x;
    pasteOffset.y += step.y;
  }
  return ok;
}

namespace {

// The block on the clipboard: ours, or one made from outline text.
HGLOBAL clipboard_block(HWND frame, BOOL* temporary) {
  *temporary = FALSE;
  if (!OpenClipboard(frame)) return 0;
  HGLOBAL block = 0;
  HWND owner = GetClipboardOwner();
  char cls[32] = "";
  if (owner) GetClassName(owner, cls, sizeof cls);
  // Another program's data in our format names none of our outlines.
  if (cfOutline && std::strcmp(cls, "Tarn:OutlFrame") == 0 && IsClipboardFormatAvailable(cfOutline))
    block = owner == frame && clipboardBlock ? clipboardBlock : GetClipboardData(cfOutline);
  if (!block && IsClipboardFormatAvailable(CF_TEXT)) {
    if (HGLOBAL text = GetClipboardData(CF_TEXT)) {
      block = OutlPasteText(text);
      *temporary = block != 0;
    }
  }
  CloseClipboard();
  return block;
}

BOOL has_item_formats() {
  return (cfOutline && IsClipboardFormatAvailable(cfOutline)) || IsClipboardFormatAvailable(CF_TEXT);
}

}  // namespace

BOOL OedPasteFromClipboard(HWND hwnd, BOOL perform, HGLOBAL block, WORD kinds) {
  // An undo brings back a block of its own; anything else goes next to
  // the selection.
  BOOL undoing = block != 0;
  if (!FirstMarked() && !(undoing && undoPosition) && !is_design_window(hwnd)) return FALSE;
  BOOL temporary = FALSE;
  if (!block && has_item_formats()) block = clipboard_block(frame_of(hwnd), &temporary);
  if (!block) {
    // Without items or text, an object the current item can take.
    if (!WndHostOleClient(0) || !OleCanPasteInto(OutlCurrentIndex(), kinds)) return FALSE;
    if (!perform) return TRUE;
    BOOL ok = OlePasteObject(OutlCurrentIndex(), kinds);
    if (ok) OedForgetUndo();
    return ok;
  }
  BOOL ok = OedPasteBlock(hwnd, block, perform, undoing);
  if (ok && perform && !undoing) undoKind = kUndoPaste;
  if (temporary) OutlFreeSharedBlock(block);
  return ok;
}

namespace {

BOOL marked_can_go(BOOL cut) {
  HITEM first = FirstMarked();
  if (!first) return FALSE;
  HITEM parent = ItemParent(first);
  if (!parent) return FALSE;
  for (HITEM h = first; h; h = ItemNextMarked(h)) {
    if (!ItemIsInsertableChild(h)) return FALSE;
    if (cut && (ItemIsIncluded(h) || ItemIsClassChildRef(h))) return FALSE;
  }
  return TRUE;
}

void offer_clipboard(HWND frame, HGLOBAL block) {
  if (!OpenClipboard(frame)) {
    OutlFreeSharedBlock(block);
    ErrMessageBox(frame, kNoClipboardMemory, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EmptyClipboard();  // frees the block an earlier Cut or Copy offered
  clipboardBlock = block;
  SetClipboardData(CF_OWNERDISPLAY, 0);
  SetClipboardData(cfOutline, 0);
  SetClipboardData(CF_TEXT, 0);
  CloseClipboard();
}

}  // namespace

HITEM FirstMarked() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop)) : 0;
}

BOOL OedCanCutOrCopy(HWND hwnd, BOOL cut) {
  if (inPlaceEdit) return hwnd == frame_of(hwnd) && editor_writable() && editor_has_selection();
  if (HWND edit = designer_edit(hwnd)) return has_selection(edit);
  return marked_can_go(cut);
}

BOOL OedCanPaste(HWND hwnd) {
  if (inPlaceEdit) return hwnd == frame_of(hwnd) && editor_writable() && IsClipboardFormatAvailable(CF_TEXT);
  if (designer_edit(hwnd)) return IsClipboardFormatAvailable(CF_TEXT);
  return OedPasteFromClipboard(hwnd, FALSE, 0, kPasteKinds);
}

BOOL OedCanUndo(HWND hwnd) {
  if (inPlaceEdit) return static_cast<BOOL>(SendMessage(inPlaceEdit, EM_CANUNDO, 0, 0));
  if (HWND edit = designer_edit(hwnd)) return static_cast<BOOL>(SendMessage(edit, EM_CANUNDO, 0, 0));
  return undoKind != 0 || lineUndo.item != 0;
}

void OedRememberLineUndo(HITEM item, WORD type, LPCSTR text, BOOL labelled) {
  OedForgetUndo();
  lineUndo = LineUndo{item, type, text ? text : "", labelled};
}

void OedForgetUndo() {
  lineUndo = LineUndo{};
  if (undoBlock) OutlFreeSharedBlock(undoBlock);
  undoBlock = 0;
  undoKind = 0;
}

void OedResetEditState() {
  lineUndo = LineUndo{};
  undoBlock = clipboardBlock = 0;
  undoKind = 0;
  undoPosition = 0;
  pasteOffset = POINT{0, 0};
}

void OedForgetPasteUndo() {
  if (undoKind == kUndoPaste) OedForgetUndo();
}

void OedCopyOrCut(HWND hwnd, BOOL cut) {
  if (!OedCanCutOrCopy(hwnd, cut)) {
    MessageBeep(0);
    return;
  }
  if (HWND edit = designer_edit(hwnd)) {
    SendMessage(edit, cut ? WM_CUT : WM_COPY, 0, 0);
    return;
  }
  if (inPlaceEdit) {
    SendMessage(inPlaceEdit, cut ? WM_CUT : WM_COPY, 0, 0);
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OedForgetUndo();
  HGLOBAL block = OutlCopySelection();
  HGLOBAL keep = cut ? OutlCopySelection() : 0;
  if (!block || (cut && !keep)) {
    if (block) OutlFreeSharedBlock(block);
    if (keep) OutlFreeSharedBlock(keep);
    SetCursor(old);
    ErrMessageBox(frame_of(hwnd), kNoClipboardMemory, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  undoPosition = position_before_marked();
  offer_clipboard(frame_of(hwnd), block);
  // The marked item's object goes along, beside the items.
  if (WndHostOleClient(0) && OleItemHasObject(OutlCurrentIndex()))
    OleCopyToClipboard(OutlCurrentIndex(), frame_of(hwnd), FALSE);
  if (cut) {
    OedDeleteMarked(hwnd);
    undoBlock = keep;
    undoKind = kUndoCut;
    pasteOffset = POINT{0, 0};
  } else {
    pasteOffset = paste_step();
  }
  SetCursor(old);
}

void OedClear(HWND hwnd) {
  if (!OedCanCutOrCopy(hwnd, TRUE)) {
    MessageBeep(0);
    return;
  }
  if (HWND edit = designer_edit(hwnd)) {
    SendMessage(edit, WM_CLEAR, 0, 0);
    return;
  }
  if (inPlaceEdit) {
    SendMessage(inPlaceEdit, WM_CLEAR, 0, 0);
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OedForgetUndo();
  undoBlock = OutlCopySelection();
  if (!undoBlock) {
    SetCursor(old);
    ErrMessageBox(frame_of(hwnd), kNoClipboardMemory, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  undoPosition = position_before_marked();
  OedDeleteMarked(hwnd);
  undoKind = kUndoClear;
  SetCursor(old);
}

void OedPaste(HWND hwnd) {
  if (!OedCanPaste(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (HWND edit = designer_edit(hwnd)) {
    SendMessage(edit, WM_PASTE, 0, 0);
    return;
  }
  if (inPlaceEdit) {
    SendMessage(inPlaceEdit, WM_PASTE, 0, 0);
    return;
  }
  OedPasteFromClipboard(hwnd, TRUE, 0, kPasteKinds);
}

void OedUndo(HWND hwnd) {
  if (!OedCanUndo(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (HWND edit = designer_edit(hwnd)) {
    SendMessage(edit, WM_UNDO, 0, 0);
    return;
  }
  if (inPlaceEdit) {
    SendMessage(inPlaceEdit, EM_UNDO, 0, 0);
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  if (lineUndo.item) {
    LineUndo was = lineUndo;
    lineUndo = LineUndo{};
    if (!ItemPtr(was.item)) {
    } else if (was.type == itype::Insert) {
      // The line did not exist before it was typed.
      OedSelectItem(was.item, 1, 0);
      OedDeleteMarked(hwnd);
    } else {
      OedStoreLineText(was.item, was.text.c_str());
    }
  } else if (undoKind == kUndoPaste) {
    // The pasted items are still the marked ones.
    HITEM first = FirstMarked();
    HITEM parent = first ? ItemParent(first) : 0;
    OedDeleteMarked(hwnd);
    children_changed(parent);
  } else {
    // The block is freed by the paste's forgetting; keep it until then.
    HGLOBAL block = undoBlock;
    undoBlock = 0;
    undoKind = 0;
    OedPasteFromClipboard(hwnd, TRUE, block, kPasteKinds);
    OutlFreeSharedBlock(block);
  }
  OedForgetUndo();
  SetCursor(old);
}

void OedEditMenuEnable(HWND hwnd, HMENU popup) {
  // Nothing edits while the application runs or the tab order is set.
  bool on = !RunState.running && !(hwndTabOrderBox && IsWindow(hwndTabOrderBox));
  BOOL cut = on && OedCanCutOrCopy(hwnd, TRUE), copy = on && OedCanCutOrCopy(hwnd, FALSE);
  BOOL paste = on && OedCanPaste(hwnd), undo = on && OedCanUndo(hwnd);
  auto set = [popup](UINT id, BOOL enabled) { EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  set(506, cut);
  set(503, cut);
  set(505, copy);
  set(516, paste);
  set(524, undo);
  OedOleMenuEnable(hwnd, popup, on);
}

UINT OedUndoLabelId(HWND hwnd) {
  if (lineUndo.item) return 2739;  // Undo Typing
  switch (undoKind) {
    case kUndoClear: return 2737;
    case kUndoCut: return 2738;
    case kUndoPaste: return 2736;
    default: return (inPlaceEdit || designer_edit(hwnd)) && OedCanUndo(hwnd) ? 2739 : 2740;
  }
}

BOOL OedClipboardOwnerMessage(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (OedClipboardViewerMessage(clipboardBlock, message, wParam, lParam, result)) return TRUE;
  switch (message) {
    case WM_RENDERFORMAT:
      if (!clipboardBlock) return FALSE;
      if (wParam == CF_TEXT) {
        if (HGLOBAL text = AppFileTextToMemory(clipboardBlock)) SetClipboardData(CF_TEXT, text);
      } else if (wParam == cfOutline) {
        DWORD size = GlobalSize(clipboardBlock);
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
        void* to = copy ? GlobalLock(copy) : nullptr;
        void* from = to ? GlobalLock(clipboardBlock) : nullptr;
        if (from) {
          std::memcpy(to, from, size);
          GlobalUnlock(clipboardBlock);
          GlobalUnlock(copy);
          SetClipboardData(cfOutline, copy);
        } else if (copy) {
          if (to) GlobalUnlock(copy);
          GlobalFree(copy);
        }
      }
      *result = 0;
      return TRUE;
    case WM_RENDERALLFORMATS:
      // Only text outlives the program: the block names an outline of ours.
      if (clipboardBlock && OpenClipboard(frame)) {
        HGLOBAL text = AppFileTextToMemory(clipboardBlock);
        EmptyClipboard();
        if (text) SetClipboardData(CF_TEXT, text);
        CloseClipboard();
      }
      *result = 0;
      return TRUE;
    case WM_DESTROYCLIPBOARD:
      if (clipboardBlock) OutlFreeSharedBlock(clipboardBlock);
      clipboardBlock = 0;
      *result = 0;
      return TRUE;
    default: return FALSE;
  }
}

void OedDuplicateObjects(HWND hwnd, LONG offset) {
  if (RunState.running || !is_design_window(hwnd)) return;
  // Only this window's objects are duplicated: they are what it shows
  // selected.
  HITEM first = FirstMarked();
  if (!first) return;
  for (HITEM h = first; h; h = ItemNextMarked(h)) {
    HWND w = ItemWindow(h);
    if (!w || !IsWindow(w) || !IsChild(hwnd, w)) return;
  }
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  HGLOBAL block = OutlCopySelection();
  SetCursor(old);
  if (!block) {
    ErrMessageBox(frame_of(hwnd), kNoClipboardMemory, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  POINT shift{static_cast<SHORT>(LOWORD(offset)), static_cast<SHORT>(HIWORD(offset))};
  place_block(hwnd, block, TRUE, FALSE, shift);
  OutlFreeSharedBlock(block);
}
