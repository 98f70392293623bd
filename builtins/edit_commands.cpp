// The edit built-ins: a table with the focus answers for its selected rows,
// any other focus window through the designer's edit-command engine.
#include "builtins/edit_builtins.h"

#include "builtins/services.h"
#include "model/type_groups.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "windows/edit_commands.h"
#include "windows/window_identity.h"

namespace {

constexpr LONG kRowSelected = 2;  // ROW_Selected
constexpr UINT kInsertObject = FED_CMD_INSERT_OBJECT, kPasteFrom = FED_CMD_PASTE_FROM, kPasteLink = FED_CMD_PASTE_LINK,
               kCopyTo = FED_CMD_COPY_TO, kPasteSpecial = FED_CMD_PASTE_SPECIAL;

// The table window that has the focus, itself or through the child of it
// that holds the focus; a cell editor is an edit field of its own.
HWND FocusTable() {
  HWND focus = GetFocus();
  if (!focus || WndIsEditClass(focus)) return 0;
  for (HWND w = focus; w; w = GetParent(w)) {
    if (WndIsTableClass(w) || ItemTypeIsTableLike(WndGetItemType(w))) return w;
    if (WndIsOwnWindow(w)) return 0;
  }
  return 0;
}

BOOL Command(UINT command) { return WndEditCommand(command) != 0; }
BOOL State(UINT command) { return WndEditCommandState(command) ? TRUE : FALSE; }

}  // namespace

BOOL TevEditCanCut() {
  if (HWND table = FocusTable()) return LibTableAnyRows(table, kRowSelected, 0) ? TRUE : FALSE;
  return State(WM_CUT);
}

BOOL TevEditCanPaste() {
  if (FocusTable()) return IsClipboardFormatAvailable(CF_TEXT) ? TRUE : FALSE;
  return State(WM_PASTE);
}

BOOL TevEditCanUndo() { return State(WM_UNDO); }
BOOL TevEditClear() { return Command(WM_CLEAR); }
BOOL TevEditCopy() { return Command(WM_COPY); }
BOOL TevEditCut() { return Command(WM_CUT); }
BOOL TevEditPaste() { return Command(WM_PASTE); }
BOOL TevEditUndo() { return Command(WM_UNDO); }
BOOL TevEditCanInsertObject() { return State(kInsertObject); }
BOOL TevEditInsertObject() { return Command(kInsertObject); }
BOOL TevEditCanPasteLink() { return State(kPasteLink); }
BOOL TevEditPasteLink() { return Command(kPasteLink); }
BOOL TevEditCanPasteFrom() { return State(kPasteFrom); }
BOOL TevEditPasteFrom() { return Command(kPasteFrom); }
BOOL TevEditCanCopyTo() { return State(kCopyTo); }
BOOL TevEditCopyTo() { return Command(kCopyTo); }
BOOL TevEditCanPasteSpecial() { return State(kPasteSpecial); }
BOOL TevEditPasteSpecial() { return Command(kPasteSpecial); }
