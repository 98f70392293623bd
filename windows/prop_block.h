// The item property block: a per-window record in the layer's property
// heap, found through the last word of the window's extra bytes. A fixed
// part (its size depends on the item type) is followed by an extension
// area addressed by byte offset that grows on writes; what was never
// written reads 0.
#pragma once

#include "platform/user/user.h"

// Fixed part offsets.
#define WND_FIX_OBJECT_FLAGS 0
#define WND_FIX_FORM_FLAGS 2
#define WND_FIX_CUSTOM_FLAGS 2
#define WND_FIX_FORM_FONT 4
#define WND_FIX_PALETTE 8
#define WND_FIX_TAB_ORDER 16
#define WND_FIX_DRAWN_OBJECTS 18
#define WND_FIX_GRID_SIZE 22

// Object flags: bits 0-9 hold the colour-cache index + 1.
#define WND_OF_COLOR_MASK 0x03FF
#define WND_OF_GEOMETRY 0x0400
#define WND_OF_VALIDATED 0x0800
#define WND_OF_SELECTED 0x1000
#define WND_OF_VISIBLE 0x2000
#define WND_OF_EDITED 0x8000

// Extension offsets.
#define WND_EXT_ITEM 0
#define WND_EXT_ACTIONS_ITEM 4
#define WND_EXT_OUTLINE 8
#define WND_EXT_MAX_LENGTH 14
#define WND_EXT_FIELD_STATE 16
#define WND_EXT_DATA_TYPE 18
#define WND_EXT_PAGES 20
#define WND_EXT_OWN_FONT 50

// The item a window is made from: the custom-control data copy (size and
// global handle, 0 for other types), the item and its outline.
struct WndCreateItemRef {
  DWORD customSize;
  HGLOBAL customData;
  DWORD item;
  WORD outline;
};

// What a window procedure is handed at WM_NCCREATE (lpCreateParams).
struct WndCreateParams {
  WORD type;
  WORD flags;  // 1 user mode, 2 created selected, 4 hollow custom control
  const WndCreateItemRef* ref = nullptr;
};
#define WND_CREATE_USER 1
#define WND_CREATE_SELECTED 2
#define WND_CREATE_HOLLOW 4

// Fixed part: offsets beyond the window's fixed part read 0 and are not
// written.
WORD WndGetPropWord(HWND window, WORD offset);
LONG WndGetPropLong(HWND window, WORD offset);
WORD WndSetPropWord(HWND window, WORD offset, WORD value);
LONG WndSetPropLong(HWND window, WORD offset, LONG value);
// Extension area: reads beyond the block answer 0; writes grow it. A write
// that the heap cannot make room for is dropped and answers 0.
WORD WndGetPropWordAt(HWND window, WORD offset);
DWORD WndGetPropLongAt(HWND window, WORD offset);
WORD WndSetPropWordAt(HWND window, WORD offset, WORD value);
DWORD WndSetPropLongAt(HWND window, WORD offset, DWORD value);
// The block's bytes as the heap holds them (tests, the designer).
UINT WndPropBlockSize(HWND window);
BYTE WndPropFixedSize(HWND window);
BOOL WndHasPropBlock(HWND window);

// Class extra words counted from the end of the class's extra bytes.
WORD WndGetClassExtraWord(HWND window, int distance);
LONG WndGetClassExtraLong(HWND window, int distance);
void WndSetClassExtraWord(HWND window, int distance, WORD value);
void WndSetClassExtraLong(HWND window, int distance, LONG value);

BOOL FrmInitObjectWindow(HWND window, const WndCreateParams* params);
void FrmFreeObjectWindow(HWND window);

// The property heap lives from the library's start-up to its shutdown.
void WndPropHeapCreate();
void WndPropHeapDestroy();
UINT WndPropHeapCount();

// Set when the first top-level window is made in design mode.
BOOL WndDesignWindowsExist();
void WndResetDesignWindowsExist();

// The one-entry caches of the identity tests; every block release clears them.
void WndClearPropCaches();
