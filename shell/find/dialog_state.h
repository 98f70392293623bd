// The editor dialog state: one 864-byte far block made by the
// initialisation chain, holding the find and change texts and the search
// position with the records of the editor's common dialogs.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr DWORD kEdcDialogStateSize = 864;
extern LPBYTE EdcDialogState;

// Byte offsets of the fields.
namespace eds {
constexpr int CustomColors = 0;        // 16 RGB dwords
constexpr int FileDialogRecord = 64;   // far address of the file dialogs' record
constexpr int FileDialogWord = 68;     // initially -1
constexpr int ColorDialog = 70;        // 32 bytes
constexpr int FontDialog = 102;        // 46 bytes
constexpr int OpenPreview = 148;       // point and rectangle, 12 bytes
constexpr int PreviewIconFile = 160;   // 256 bytes
constexpr int FileDialogWords = 416;   // flag, Save preview point and rectangle: 14 bytes
constexpr int FindText = 430;          // 100 bytes
constexpr int ChangeText = 530;        // 100 bytes
constexpr int FindLength = 630;
constexpr int ChangeLength = 632;
constexpr int StartPosition = 634;
constexpr int CurrentPosition = 636;
constexpr int CaseSensitive = 638;
constexpr int FoundFlag = 640;
constexpr int ChangeDialogProc = 642;  // far pointers; the procedures live in globals here
constexpr int FindDialogProc = 646;
constexpr int PinTrack = 650;          // 28 bytes
constexpr int kTextBytes = 100;
}  // namespace eds

// Allocates the block (zero-filled, custom colours white then 15 greys,
// file dialog word -1) unless it exists; FALSE when it cannot.
BOOL EdcDialogStateAlloc();
void EdcDialogStateFree();

// Word fields of the block; 0 without a block.
WORD EdcStateWord(int offset);
void EdcSetStateWord(int offset, WORD value);
// The find and change texts (empty without a block).
LPCSTR EdcFindTextValue();
LPCSTR EdcChangeTextValue();
// Stores a text (at most 99 characters) and its length.
void EdcSetFindText(LPCSTR text);
void EdcSetChangeText(LPCSTR text);
