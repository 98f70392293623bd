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
// The item's searchable fields in order: its own text, then its attribute
// fields when it owns a property record.
std::vector<WORD> FieldsOf(HITEM item);
void ForgetSearchStart();
// Enables 903 and 902 only when the line editor is open and writable and
// a match is selected.
void EnableChangeButtons(HWND dialog);

inline WORD FindLength() { return EdcStateWord(eds::FindLength); }
inline WORD ChangeLength() { return EdcStateWord(eds::ChangeLength); }
inline WORD CurrentPosition() { return EdcStateWord(eds::CurrentPosition); }
inline void SetCurrentPosition(int p) { EdcSetStateWord(eds::CurrentPosition, static_cast<WORD>(p < 0 ? 0 : p)); }

}  // namespace edcfind
