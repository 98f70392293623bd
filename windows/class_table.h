// The two static tables that describe the item types with windows: the
// class table (one or two class records per type: the plain class and its
// etched variant) and the type information table (cursors, default and
// minimum sizes, default style, fixed size of the property block).
#pragma once

#include "platform/user/user.h"

#define WND_CLASS_TYPES 27

struct WndClassRecord {
  const char* name;    // null: no record
  WNDPROC proc;
  const char* base;    // null: not registered by the class loop
  WNDPROC baseProc;    // filled at registration
};

struct WndClassEntry {
  WORD type;
  WndClassRecord record[2];
};

struct WndTypeInfo {
  WORD type;
  WORD toolCursor;     // cursor ids 11000 + n
  WORD sizingCursor;
  WORD windowCursorId;
  HCURSOR windowCursor;  // made at start-up
  WORD defaultWidth;   // hundredths of the average character width
  WORD defaultHeight;  // hundredths of the character height
  WORD minWidth;
  WORD minHeight;
  WORD maxWidth;
  WORD maxHeight;
  WORD textInset;
  DWORD style;
  BYTE blockSize;      // fixed part of the property block
};

extern WndClassEntry wndClassTable[WND_CLASS_TYPES];
extern WndTypeInfo wndTypeInfo[WND_CLASS_TYPES];
// Class style of each registered type 0-22, restored by the controls.
extern WORD wndClassStyles[23];

// Fixed part size of a type's property block: 28 for forms and every type
// from 27 up, else the table's.
BYTE WndFixedSizeOfType(WORD type);

// Base procedures are native pointers; a class long keeps a token for one.
LONG WndBaseProcToken(WNDPROC proc);
WNDPROC WndBaseProcOfToken(LONG token);
void WndForgetBaseProcs();

// The base procedure of a window's class record, or 0; types 1, 66 and
// 270 use the record "Tarn:Form" of type 1.
WNDPROC WndFindBaseProc(HWND window, WORD type);
BOOL WndHasClassProc(WORD type);

// The procedure of the types whose windows never come from these classes
// (tables, child tables, columns): any call is a fault, and says so.
LRESULT WndProcPlaceholder(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
