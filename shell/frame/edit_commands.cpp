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
#include "platform/user/menus.h"
#include "engine/run_state.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/frame/line_editor.h"
#include "shell/frame/ole_edit_commands.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"
#include <string>
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"
#include "model/error_box.h"

WORD undoKind = 0;
UINT cfOutline = 0;

namespace {

constexpr UINT kNoClipboardMemory = 2102;

HGLOBAL clipboardBlock = 0;  // offered by the last Cut or Copy
HGLOBAL undoBlock = 0;       // what the last Clear or Cut removed
HITEM undoPosition = 0;      // the item the removed ones followed (or their parent)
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

BOOL editor_has_selection() {
  DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
  return LOWORD(sel) != HIWORD(sel);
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

// Deletes the marked items; the one after the last deleted (else the one
// before, else their parent) is selected afterwards.
void delete_marked(HWND) {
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

// Places the block after the anchor, else under it (last child, or first
// when undoing). The pasted items come out marked.
BOOL paste_block(HGLOBAL block, BOOL perform, BOOL undoing) {
  HITEM anchor = undoing ? undoPosition : OutlLastMarkedSibling();
  if (!anchor) return FALSE;
  HITEM parent = ItemParent(anchor);
  HITEM after = anchor;
  // Undo puts the items back where they stood: after their previous
  // sibling, or (that failing) as the first children of their parent.
  bool placed = parent && !(undoing && undoUnder) && OutlPasteSubtrees(block, kPasteAfter, parent, after, FALSE);
  if (!placed) {
    parent = anchor;
    after = undoing ? 0 : ItemLastChild(anchor);
    placed = OutlPasteSubtrees(block, kPasteAfter, parent, after, FALSE);
  }
  if (!placed) return FALSE;
  if (!perform) return TRUE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  OedBeginViewUpdate();
  OutlClearSelection();
  BOOL ok = OutlPasteSubtrees(block, kPasteAfter, parent, after, TRUE);
  if (ok) {
    // The pasted items follow `after` (or start the parent's children).
    int n = OutlPasteListCount(block);
    HITEM h = after ? ItemNextSibling(after) : ItemFirstChild(parent);
    for (int i = 0; i < n && h; ++i, h = ItemNextSibling(h)) ItemSetMarkTree(h, TRUE, parent);
    tarn::put32(OutlCurrentHeader() + ohdr::hItemMarkParent, parent);
    OedForgetUndo();
    children_changed(parent);
  }
  OedRepaintAllViews();
  OedEndViewUpdate(0);
  OedRefreshActiveView();
  SetCursor(old);
  return ok;
}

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

BOOL paste_from_clipboard(HWND hwnd, BOOL perform, HGLOBAL block, BOOL undoing) {
  if (!FirstMarked() && !(undoing && undoPosition)) return FALSE;
  BOOL temporary = FALSE;
  if (!block) block = clipboard_block(frame_of(hwnd), &temporary);
  if (!block) return FALSE;
  BOOL ok = paste_block(block, perform, undoing);
  if (temporary) OutlFreeSharedBlock(block);
  return ok;
}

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
  SetClipboardData(cfOutline, 0);
  SetClipboardData(CF_TEXT, 0);
  CloseClipboard();
}

BOOL has_item_formats() {
  return (cfOutline && IsClipboardFormatAvailable(cfOutline)) || IsClipboardFormatAvailable(CF_TEXT);
}

// Without items or text on the clipboard, an embeddable object goes into
// the marked item.
BOOL ole_paste_possible() { return WndHostOleClient(0) && OleCanPasteInto(OutlCurrentIndex(), 1); }

}  // namespace

HITEM FirstMarked() {
  BYTE* hdr = OutlCurrentHeader();
  return hdr ? ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop)) : 0;
}

BOOL OedCanCutOrCopy(HWND hwnd, BOOL cut) {
  if (inPlaceEdit) return hwnd == frame_of(hwnd) && editor_writable() && editor_has_selection();
  return marked_can_go(cut);
}

BOOL OedCanPaste(HWND hwnd) {
  if (inPlaceEdit) return hwnd == frame_of(hwnd) && editor_writable() && IsClipboardFormatAvailable(CF_TEXT);
  if (!has_item_formats()) return ole_paste_possible();
  return paste_from_clipboard(hwnd, FALSE, 0, FALSE);
}

BOOL OedCanUndo(HWND) {
  if (inPlaceEdit) return static_cast<BOOL>(SendMessage(inPlaceEdit, EM_CANUNDO, 0, 0));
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
}

void OedForgetPasteUndo() {
  if (undoKind == kUndoPaste) OedForgetUndo();
}

void OedCopyOrCut(HWND hwnd, BOOL cut) {
  if (!OedCanCutOrCopy(hwnd, cut)) {
    MessageBeep(0);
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
    delete_marked(hwnd);
    undoBlock = keep;
    undoKind = kUndoCut;
  }
  SetCursor(old);
}

void OedClear(HWND hwnd) {
  if (!OedCanCutOrCopy(hwnd, TRUE)) {
    MessageBeep(0);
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
  delete_marked(hwnd);
  undoKind = kUndoClear;
  SetCursor(old);
}

void OedPaste(HWND hwnd) {
  if (!OedCanPaste(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (inPlaceEdit) {
    SendMessage(inPlaceEdit, WM_PASTE, 0, 0);
    return;
  }
  if (!has_item_formats()) {
    if (OlePasteObject(OutlCurrentIndex(), 1)) OedForgetUndo();
    return;
  }
  if (paste_from_clipboard(hwnd, TRUE, 0, FALSE)) undoKind = kUndoPaste;
}

void OedUndo(HWND hwnd) {
  if (!OedCanUndo(hwnd)) {
    MessageBeep(0);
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
      delete_marked(hwnd);
    } else {
      OedStoreLineText(was.item, was.text.c_str());
    }
  } else if (undoKind == kUndoPaste) {
    delete_marked(hwnd);
  } else {
    // The block is freed by the paste's forgetting; keep it until then.
    HGLOBAL block = undoBlock;
    undoBlock = 0;
    undoKind = 0;
    paste_from_clipboard(hwnd, TRUE, block, TRUE);
    OutlFreeSharedBlock(block);
  }
  OedForgetUndo();
  SetCursor(old);
}

void OedEditMenuEnable(HWND hwnd, HMENU popup) {
  bool on = !RunState.running;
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
    default: return inPlaceEdit && OedCanUndo(hwnd) ? 2739 : 2740;
  }
}

BOOL OedClipboardOwnerMessage(HWND frame, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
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
