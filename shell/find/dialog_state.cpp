/*
 * Holds the find and change settings in one block, read and written by byte offset.
 * EdcDialogStateAlloc has to succeed before a value can be kept: without the block, reads give 0
 * or an empty text and writes are dropped. SetText writes a text together with its length, which
 * the search relies on instead of measuring the text.
 */
#include "shell/find/dialog_state.h"

#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"

LPBYTE EdcDialogState = nullptr;

namespace {

void SetText(int textOffset, int lengthOffset, LPCSTR text) {
  if (!EdcDialogState) return;
  LPSTR field = reinterpret_cast<LPSTR>(EdcDialogState + textOffset);
  // The length is taken from the stored copy, so a 120-character text is cut and gets length 99.
  lstrcpyn(field, text ? text : "", eds::kTextBytes);
  tarn::put16(EdcDialogState + lengthOffset, static_cast<WORD>(lstrlen(field)));
}

}  // namespace

BOOL EdcDialogStateAlloc() {
  if (EdcDialogState) return TRUE;
  EdcDialogState = static_cast<LPBYTE>(MemAllocFar(kEdcDialogStateSize));
  if (!EdcDialogState) return FALSE;
  // White, then greys from 239 down by 16 to 15.
  for (int i = 0; i < 16; ++i) {
    BYTE v = static_cast<BYTE>(i == 0 ? 255 : 255 - 16 * i);
    BYTE* c = EdcDialogState + eds::CustomColors + 4 * i;
    c[0] = c[1] = c[2] = v;
  }
  tarn::put16(EdcDialogState + eds::FileDialogWord, 0xFFFF);
  return TRUE;
}

// Clearing the pointer makes a second call do nothing and lets EdcDialogStateAlloc build a new
// block.
void EdcDialogStateFree() {
  if (EdcDialogState) MemFarFree(EdcDialogState);
  EdcDialogState = nullptr;
}

WORD EdcStateWord(int offset) { return EdcDialogState ? tarn::get16(EdcDialogState + offset) : 0; }

void EdcSetStateWord(int offset, WORD value) {
  if (EdcDialogState) tarn::put16(EdcDialogState + offset, value);
}

LPCSTR EdcFindTextValue() { return EdcDialogState ? reinterpret_cast<LPCSTR>(EdcDialogState + eds::FindText) : ""; }
LPCSTR EdcChangeTextValue() {
  return EdcDialogState ? reinterpret_cast<LPCSTR>(EdcDialogState + eds::ChangeText) : "";
}
void EdcSetFindText(LPCSTR text) { SetText(eds::FindText, eds::FindLength, text); }
void EdcSetChangeText(LPCSTR text) { SetText(eds::ChangeText, eds::ChangeLength, text); }
