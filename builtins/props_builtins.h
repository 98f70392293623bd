// Named text properties kept with a window's outline item, in its
// CLASSPROPS record: zero-terminated "name:value" entries, the total byte
// count in its CLASSPROPSSIZE record. Set in design mode only; read in
// either mode.
#pragma once

#include <string>

#include "model/string_handles.h"
#include "platform/user/user.h"

// Longest name and value taken; a name holds no colon.
constexpr size_t kPropNameMax = 255;
constexpr size_t kPropValueMax = 32000;

// The record while it is changed: one node per entry, the record's last
// entry first.
struct WndPropNode {
  std::string name, value;
  WndPropNode* next = nullptr;
};

// Parses size bytes of a record; null for no entries or no memory.
WndPropNode* WndPropListParse(const BYTE* block, WORD size, bool* failed);
// The bytes the list takes as a record, every terminating zero counted.
DWORD WndPropListSize(const WndPropNode* list);
void WndPropListWrite(const WndPropNode* list, BYTE* block);
void WndPropListFree(WndPropNode* list);
// The node of a name, letters A-Z compared without case; null when none.
WndPropNode* WndPropListFind(WndPropNode* list, LPCSTR name);

BOOL WndPropListSet(HWND window, LPCSTR name, LPCSTR value);
BOOL WndPropListGet(HWND window, LPCSTR name, HSTRING* out);

BOOL TevWindowSetProperty(HWND window, LPCSTR name, LPCSTR value);
BOOL TevWindowGetProperty(HWND window, LPCSTR name, HSTRING* out);
