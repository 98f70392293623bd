/*
 * Replaces a found match with the change text, either in the open line editor or directly in the
 * item's stored value. The dialog's fields are first copied to the state block, then the match is
 * replaced and the current position moves on so that the next search starts behind the new text.
 * EdcChangeInEditor serves the single-change buttons and expects that position at the end of the
 * match; EdcChangeOne serves the Change All loop and expects it at the start. Changes made without
 * an editor go through StoreChange.
 */
#include <string>

#include "editors/editors.h"
#include "model/run_state.h"
#include "model/change_notify.h"
#include "model/error_box.h"
#include "model/item_flags.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/selection.h"
#include "model/value_text.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "shell/find/find_internal.h"
#include "windows/windows.h"

using namespace edcfind;

namespace edcfind {

void EnableChangeButtons(HWND dialog) {
  // Without a line editor the match is changed in its item, as Change All
  // changes it; the outline is not changed while an application runs.
  BOOL changeable = LineEditor() ? EditorWritable() : !RunState.running;
  BOOL on = changeable && edcSearch.matchSelected;
  EnableWindow(GetDlgItem(dialog, kChangeThenFindButton), on);
  EnableWindow(GetDlgItem(dialog, kChangeButton), on);
}

}  // namespace edcfind

void EdcClearFindMatch() {
  // The attribute box calls this for clicks and most key presses, so a match already cleared
  // leaves the buttons untouched.
  if (!edcSearch.matchSelected) return;
  edcSearch.matchSelected = FALSE;
  if (hwndChangeDialog) EnableChangeButtons(hwndChangeDialog);
}

void EdcReadFindFields(HWND dialog, BOOL withChange) {
  char text[eds::kTextBytes];
  GetDlgItemText(dialog, kFindTextEdit, text, sizeof text);
  EdcSetFindText(text);
  if (withChange) {
    // The Find dialog passes FALSE, so a change text stored earlier survives its searches.
    GetDlgItemText(dialog, kChangeTextEdit, text, sizeof text);
    EdcSetChangeText(text);
  }
  EdcSetStateWord(eds::CaseSensitive, IsDlgButtonChecked(dialog, kCaseCheck) ? 1 : 0);
}

void EdcChangeInEditor(HWND dialog, BOOL thenFind) {
  EdcReadFindFields(dialog, TRUE);
  HWND editor = LineEditor();
  if (ItemIsIncluded(edcSearch.currentItem)) {
    // Nothing changed, so the position stays after the match.
    EdcSearchBox(dialog, 2727, MB_OK | MB_ICONINFORMATION);
    EnableChangeButtons(dialog);
    return;
  }
  if (editor) {
    DWORD sel = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
    // EM_REPLACESEL leaves the caret behind the inserted text, so the start is taken first: start
    // 5 with a change text of 3 characters selects 5 to 8 again.
    int start = LOWORD(sel);
    SendMessage(editor, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(EdcChangeTextValue()));
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(start, start + ChangeLength()));
    // The new text is only in the edit control so far; the attribute box stores it at its next
    // commit only if this flag is set.
    SendMessage(editor, EM_SETMODIFY, TRUE, 0);
  } else if (!edcSearch.matchSelected || RunState.running ||
             !StoreChange(dialog, edcSearch.currentItem, edcSearch.currentField, CurrentPosition() - FindLength())) {
    // The match just shown ends before the current position; a refused
    // value was reported and nothing changed.
    edcSearch.matchSelected = FALSE;
    EnableChangeButtons(dialog);
    return;
  }
  // Both flags are set before the search, so that what EdcFindNext leaves in matchSelected decides
  // the button states at the end.
  edcSearch.matchSelected = FALSE;
  edcSearch.justChanged = TRUE;
  // With a match of 3 characters ending at 10 and a change text of 5, the new text runs from 7 to
  // 12, which is 10 + 5 - 3.
  SetCurrentPosition(CurrentPosition() + ChangeLength() - FindLength());
  if (thenFind) {
    if (EdcFindNext(FALSE)) {
      EdcShowFound();
    } else {
      if (editor) PostMessage(editor, kMsgLineEditResync, 0, 0);
      EdcNotFound(dialog);
    }
  } else if (editor) {
    SendMessage(editor, kMsgLineEditResync, 0, 0);
  }
  EnableChangeButtons(dialog);
}

BOOL EdcChangeOne(HWND dialog) {
  HITEM item = edcSearch.currentItem;
  WORD field = edcSearch.currentField;
  int position = CurrentPosition();
  int findLen = FindLength(), changeLen = ChangeLength();
  if (ItemIsIncluded(item)) {
    // Passed over: stepping past the match keeps an empty change text from
    // finding the same match for ever.
    SetCurrentPosition(position + findLen);
    // TRUE keeps the Change All loop going past this item; FALSE would end it.
    return TRUE;
  }
  BOOL stored = StoreChange(dialog, item, field, position);
  // Going on behind the inserted text keeps a change of "a" to "aa" from matching its own result.
  SetCurrentPosition(position + changeLen);
  return stored;
}

namespace edcfind {

BOOL StoreChange(HWND dialog, HITEM item, WORD field, int position) {
  int findLen = FindLength();
  std::string text;
  if (!FieldText(item, field, FALSE, &text)) {
    ErrBox(dialog, 2110);
    return FALSE;
  }
  // The substr calls below throw when they start past the end: position 8 with a find length of 3
  // does not fit a text of 10.
  if (position < 0 || position + findLen > static_cast<int>(text.size())) return FALSE;
  std::string changed = text.substr(0, position) + EdcChangeTextValue() + text.substr(position + findLen);
  WORD type = ItemGetType(item);
  WORD prop = field == kEdcOwnText ? type : field;
  AttrBuildChoices(item, prop);
  // The own text of a class-derived item is stored by the installed service; without that service
  // the change counts as refused.
  BOOL typed = field == kEdcOwnText && ItemIsClassDerived(item);
  BOOL stored = typed ? (services.storeLineText && services.storeLineText(item, changed.c_str()))
                      : ItemSetDataFromText(item, field, changed.c_str(), 0, FALSE);
  // The choices are freed before the result is examined, so the refusal path releases them too.
  AttrFreeBuiltChoices();
  if (!stored) {
    if (field == kEdcOwnText) {
      OutlSelectItem(item, TRUE, FALSE, TRUE, 0);
      if (services.moveCaretTo) services.moveCaretTo(item);
    } else if (services.selectItemTextRange) {
      services.selectItemTextRange(item, field, position, findLen);
    }
    ErrMessageBox(dialog, 2016, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  if (!typed) {
    ItemRefreshViews(item, prop);
    ItemNotifyChanged(0, item, field, FALSE);
  }
  return TRUE;
}

}  // namespace edcfind
