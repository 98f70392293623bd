// Shared by the search, the change routines and the dialogs.
#pragma once

#include <string>
#include <vector>

#include "shell/find/find.h"

namespace edcfind {

extern EdcFindServices services;

HWND LineEditor();
BOOL EditorWritable();
// Characters of the editor's text before the value: the label and a blank
// when the editor shows the label of an item that is no class reference.
int EditorLabelLength(HITEM item);
// The text of a field as the search sees it; FALSE when it cannot be had.
BOOL FieldText(HITEM item, WORD field, BOOL fromEditor, std::string* text);
void ForgetSearchStart();
// Enables 903 and 902 only when a match is selected and can be changed:
// in the open line editor when it is writable, else in the item itself
// while no application runs.
void EnableChangeButtons(HWND dialog);
// Replaces the find text at `position` of the item's field by the change
// text and stores it as Change All does; FALSE (after its box) when the
// text cannot be had or the field refuses the value.
BOOL StoreChange(HWND dialog, HITEM item, WORD field, int position);

inline WORD FindLength() { return EdcStateWord(eds::FindLength); }
inline WORD ChangeLength() { return EdcStateWord(eds::ChangeLength); }
inline WORD CurrentPosition() { return EdcStateWord(eds::CurrentPosition); }
inline void SetCurrentPosition(int p) { EdcSetStateWord(eds::CurrentPosition, static_cast<WORD>(p < 0 ? 0 : p)); }

}  // namespace edcfind
