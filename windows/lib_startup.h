// Start-up and shutdown of the window layer: the item classes over their
// base controls, the display's measures, cursors, brushes, the property
// heap and the colour and font caches.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

struct WndTypeInfo;
struct WndClassRecord;

// Measures of the display taken at start-up.
struct WndSystemMetrics {
  POINT charSize;       // the system font's average width and even height
  char face[32];
  int logPixelsY;
  int fontPixelHeight;  // tmHeight - tmInternalLeading
  int cxBorder;
  int cyBorder;
  BOOL monochrome;
  BOOL manyColours;
};
extern WndSystemMetrics wndSys;
extern HINSTANCE wndInstance;
#define WND_CURSORS 41
extern HCURSOR wndCursors[WND_CURSORS];

// Shared drawing objects made at start-up.
struct WndSharedObjects {
  HBRUSH nullBrush;
  HPEN grayPen;
  COLORREF btnFace, btnShadow, btnText, grayText, windowFrame;
  HBRUSH btnFaceBrush, btnFaceBrush2, btnShadowBrush, btnTextBrush, windowFrameBrush;
  // Bitmaps 11000-11003 and the brushes made of them (1 the checkerboard).
  HBITMAP patternBitmaps[4];
  HBRUSH patternBrushes[4];
  // The designer's grab handles: 11004, 11005 (11006 in monochrome), 11007.
  HBITMAP handleBitmaps[3];
};
extern WndSharedObjects wndShared;

BOOL WndLibStartup(HINSTANCE instance, HINSTANCE previousInstance, WORD unused);
BOOL WndLibShutdown(BOOL force);
BOOL WndLibExit();
BOOL WndLibStarted();

BOOL WndRegisterItemClass(HWND owner, WndTypeInfo* entry, WndClassRecord* record, DLGPROC dialogProc = nullptr);
// The probe dialog's procedure: it answers FALSE to every message.
BOOL FedNullDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The class to create for a type (etched: the 3-D variant when it has one);
// the length of the name, 0 when the type has no class.
int WndGetItemClassName(WORD type, BOOL etched, LPSTR out);
BOOL WndHasEtchedClass(WORD type);
DWORD WndGetDefaultStyle(WORD type, BOOL flag);
void FrmSysColorChange();
