/*
 * Walks the outline field by field for the find text and keeps the search state that the dialogs
 * and change routines share. EdcFindNext drives it: StartSearch sets a start when one is needed,
 * EdcFindText looks in one field, and StepNext moves on until there is a hit or the walk is back
 * at its start. A hit leaves the current position at the match's start; EdcShowFound then selects
 * the match and moves the position past it. EdcNotFound reports the end and forgets the start.
 */
#include <algorithm>

#include "model/error_box.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "model/property_records.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/wait_cursor.h"
#include "shell/find/find_internal.h"
#include "shell/find/find_positions.h"

EdcSearchState edcSearch{};

namespace edcfind {

EdcFindServices services{};

HWND LineEditor() {
  HWND w = services.lineEditor ? services.lineEditor() : 0;
  // A handle whose window is gone counts as no editor.
  return w && IsWindow(w) ? w : 0;
}

BOOL EditorWritable() {
  if (!LineEditor()) return FALSE;
  return services.lineEditorWritable ? services.lineEditorWritable() : TRUE;
}

int EditorLabelLength(HITEM item) {
  if (!services.lineEditorShowsLabel || !services.lineEditorShowsLabel() || ItemIsClassRef(item)) return 0;
  int len = 0;
  ItemGetLabelText(item, &len, nullptr, nullptr);
  return len + 1;
}

namespace {

bool IsEditedField(HITEM item, WORD field) { return LineEditor() && OutlIsCurrentItem(item, field); }

HITEM ApplicationItem() {
  BYTE* header = OutlCurrentHeader();
  if (!header) return 0;
  HITEM app = tarn::get32(header + ohdr::ApplicationItem);
  return app ? app : ItemFirstChild(tarn::get32(header + ohdr::hItemTop));
}

// Fields follow each other in property-table order, the own text first.
int FieldOrder(WORD field) { return field == kEdcOwnText ? 0 : field; }

// An item's own text can be named by the item's type or by 0x0F00. Turning both into 0x0F00 lets
// positions be compared with startField.
WORD AsField(HITEM item, WORD type) { return type == ItemGetType(item) ? kEdcOwnText : type; }

// Steps to the next position in search order; answers true when the walk
// starts again at the scope root.
bool StepNext() {
  WORD type = kEdcOwnText;
  BOOL wrapped = FALSE;
  HITEM next = OedFindNextPosition(edcSearch.currentItem, edcSearch.currentField, &type, &wrapped);
  edcSearch.currentItem = next;
  edcSearch.currentField = AsField(next, type);
  if (wrapped) edcSearch.wrapped = TRUE;
  return wrapped;
}

void StartSearch(BOOL changeAll) {
  WORD type = 0, position = 0;
  HITEM item = OedFindStartPosition(changeAll, &type, &position);
  WORD field = AsField(item, type);
  edcSearch.startItem = edcSearch.currentItem = item;
  edcSearch.startField = edcSearch.currentField = field;
  EdcSetStateWord(eds::StartPosition, position);
  SetCurrentPosition(position);
  EdcSetStateWord(eds::FoundFlag, 0);
  edcSearch.wrapped = edcSearch.justChanged = edcSearch.matchSelected = FALSE;
}

bool SameText(const char* a, const char* b, int n, bool matchCase) {
  if (matchCase) return std::equal(a, a + n, b);
  // Compares byte by byte in upper case; the unsigned char casts keep characters above 127 from
  // turning negative.
  for (int i = 0; i < n; ++i)
    if (tarn::AnsiUpperChar(static_cast<unsigned char>(a[i])) != tarn::AnsiUpperChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

BOOL FieldText(HITEM item, WORD field, BOOL fromEditor, std::string* text) {
  text->clear();
  // The editor's contents are taken so that typing not yet stored is searched too. The label is
  // cut off, so positions count from the start of the value.
  if (fromEditor && IsEditedField(item, field)) {
    HWND editor = LineEditor();
    int length = GetWindowTextLength(editor);
    std::string copy(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(editor, copy.data(), length + 1);
    // GetWindowTextLength may report more than is copied, so the string is cut at its terminator.
    copy.resize(static_cast<size_t>(lstrlen(copy.c_str())));
    size_t label = std::min(copy.size(), static_cast<size_t>(EditorLabelLength(item)));
    *text = copy.substr(label);
    return TRUE;
  }
  int len = 0;
  if (field == kEdcOwnText && ItemIsClassDerived(item)) {
    HLOCAL line = ItemLineTextDupLocal(item, FALSE, &len);
    if (!line) return FALSE;
    if (const char* p = static_cast<const char*>(LocalLock(line))) {
      text->assign(p, static_cast<size_t>(std::max(len, 0)));
      LocalUnlock(line);
    }
    LocalFree(line);
    return TRUE;
  }
  LPCSTR value = ItemDisplayText(item, field, FALSE, &len, nullptr);
  // A null value leaves the text empty and still answers TRUE: the field is searched without a hit
  // and no error is reported.
  if (value) text->assign(value, static_cast<size_t>(std::max(len, 0)));
  return TRUE;
}

void ForgetSearchStart() { edcSearch.startItem = 0; }

}  // namespace edcfind

using namespace edcfind;

// The table is copied, so the caller's structure need not outlive the call; null puts back the
// defaults.
void EdcSetFindServices(const EdcFindServices* s) { services = s ? *s : EdcFindServices{}; }

HITEM EdcSearchScope() {
  HWND view = services.activeView ? services.activeView() : 0;
  HITEM root = view && services.viewRoot ? services.viewRoot(view) : 0;
  return root ? root : ApplicationItem();
}

BOOL EdcHaveFindText() { return EdcStateWord(eds::FindLength) != 0; }

// Also clears justChanged, which EdcClearFindMatch leaves alone, so the next search has to pick a
// new start.
void EdcResetSearch() {
  ForgetSearchStart();
  edcSearch.justChanged = edcSearch.matchSelected = FALSE;
  if (hwndChangeDialog) {
    EnableWindow(GetDlgItem(hwndChangeDialog, kChangeThenFindButton), FALSE);
    EnableWindow(GetDlgItem(hwndChangeDialog, kChangeButton), FALSE);
  }
}

// The position goes in as the offset to search from and comes back as the match's offset,
// unchanged without a match. Text that cannot be had counts as no match after its box, so
// EdcFindNext goes on to the next field.
BOOL EdcFindText(HITEM item, WORD field, WORD* position) {
  std::string text;
  if (!FieldText(item, field, TRUE, &text)) {
    ErrBox(0, 2110);
    return FALSE;
  }
  int findLen = FindLength();
  if (findLen == 0) return FALSE;
  LPCSTR find = EdcFindTextValue();
  bool matchCase = EdcStateWord(eds::CaseSensitive) != 0;
  int length = static_cast<int>(text.size());
  // A start past the end is held to the text's length. In 10 characters, a 3-character find text
  // is last tried at 7.
  for (int at = std::min<int>(*position, length); at + findLen <= length; ++at) {
    if (SameText(text.data() + at, find, findLen, matchCase)) {
      *position = static_cast<WORD>(at);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL EdcFindNext(BOOL changeAll) {
  if (!EdcDialogState || !EdcHaveFindText()) return FALSE;
  tarn::WaitCursor wait;
  // Unless a match is selected or was just changed, Find Next starts again from the caret or
  // marked item. Change All starts once and then goes on, because its caller has forgotten the
  // start beforehand.
  if (!edcSearch.startItem || (!changeAll && !edcSearch.matchSelected && !edcSearch.justChanged))
    StartSearch(changeAll);
  if (!edcSearch.startItem) return FALSE;
  int startOrder = FieldOrder(edcSearch.startField);
  for (;;) {
    WORD position = CurrentPosition();
    BOOL hit = EdcFindText(edcSearch.currentItem, edcSearch.currentField, &position);
    if (edcSearch.wrapped && edcSearch.currentItem == edcSearch.startItem) {
      // Back in the start field, just the text before the start position is new. With a start at
      // 20, a hit at 5 counts, while one at 20 or later was covered before the wrap and ends the
      // search.
      if (edcSearch.currentField == edcSearch.startField) {
        if (!hit || position >= EdcStateWord(eds::StartPosition)) return FALSE;
      } else if (hit && FieldOrder(edcSearch.currentField) > startOrder) {
        // Fields after the start field were searched before the wrap, so a hit in one of them ends
        // the search.
        return FALSE;
      }
    }
    if (hit) {
      EdcSetStateWord(eds::FoundFlag, 1);
      SetCurrentPosition(position);
      return TRUE;
    }
    // Wrapping a second time means the walk passed its start without
    // meeting it (the start item went away): the search is over.
    BOOL wasWrapped = edcSearch.wrapped;
    if (StepNext() && wasWrapped) return FALSE;
    SetCurrentPosition(0);
  }
}

void EdcShowFound() {
  HITEM item = edcSearch.currentItem;
  WORD field = edcSearch.currentField;
  // A match in the field being edited keeps its editor. A match elsewhere needs the edit ended
  // first, and if that is refused nothing is selected.
  if (!IsEditedField(item, field) && services.endLineEdit && !services.endLineEdit()) return;
  WORD target = field == kEdcOwnText ? ItemGetType(item) : field;
  int position = CurrentPosition(), length = FindLength();
  BOOL shown;
  if (services.selectItemTextRange) {
    shown = services.selectItemTextRange(item, target, position, length);
  } else {
    OutlSelectItem(item, TRUE, FALSE, TRUE, 0);
    OutlSetCurrentItem(item, target);
    shown = TRUE;
  }
  if (shown) {
    // Past the match, so the next search does not find it again; EdcChangeInEditor subtracts the
    // find length to get back to its start.
    SetCurrentPosition(position + length);
    edcSearch.matchSelected = TRUE;
  }
}

int EdcSearchBox(HWND dialog, UINT stringId, UINT style) {
  HWND parent = GetParent(dialog);
  BOOL disable = parent && IsWindowEnabled(parent);
  // A message box disables its owner but not the owner's parent, so the parent is disabled here.
  // It is enabled again just when this call disabled it.
  if (disable) EnableWindow(parent, FALSE);
  int answer = ErrMessageBox(dialog, stringId, style);
  if (disable) EnableWindow(parent, TRUE);
  return answer;
}

void EdcNotFound(HWND dialog) {
  // The flag separates a search that had hits before it ended, 2022, from one without a match,
  // 2023.
  EdcSearchBox(dialog, EdcStateWord(eds::FoundFlag) ? 2022 : 2023, MB_OK | MB_ICONINFORMATION);
  ForgetSearchStart();
}

// Works from the texts left in the state block, so no dialog needs to be open.
void EdcRepeatFind(HWND window) {
  if (!EdcHaveFindText()) return;
  if (EdcFindNext(FALSE)) EdcShowFound();
  else EdcNotFound(window);
}
