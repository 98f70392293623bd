/*
 * Brings the window layer up and takes it down again, sharing its results through wndSys,
 * wndShared, wndCursors and wndInstance. WndLibStartup measures the display first, because bitmap
 * choice and class registration read those measures, then loads bitmaps and cursors, registers the
 * item classes over their base classes, and makes the drawing objects last. WndRegisterItemClass
 * does the registration for one class record, using short-lived probe windows to read values that
 * only a real window can give. Shutdown splits what it frees: classes, bitmaps and cursors stay
 * while another instance uses the module, the rest goes each time. The remaining functions look up
 * class names and styles, or remake the brushes after a colour change.
 */
#include "windows/lib_startup.h"

#include "platform/kernel/module.h"
#include "platform/user/controls.h"
#include "windows/table_routines.h"
#include "platform/kernel/strings.h"
#include "platform/rtsupport/rtsupport.h"
#include "windows/accessory_frames.h"
#include "windows/class_table.h"
#include "windows/colours.h"
#include "windows/containers.h"
#include "windows/cursors.h"
#include "windows/fonts.h"
#include "windows/frame_windows.h"
#include "windows/pic_bitmap.h"
#include "windows/pic_palette.h"
#include "windows/prop_block.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

WndSystemMetrics wndSys;
HINSTANCE wndInstance = 0;
HCURSOR wndCursors[WND_CURSORS];
WndSharedObjects wndShared;

namespace {
// Set as the last step of a successful start and cleared by shutdown, so a second start, or a
// shutdown without a start, returns TRUE and does nothing.
bool started = false;

// System cursors of the cursor table; the other entries are the program's.
LPCSTR SystemCursorOf(int n) {
  // A null answer also marks ownership: LoadCursors takes such an entry from the program's
  // resources and FreeCursors destroys it, while system cursors are shared and must not be
  // destroyed.
  switch (n) {
    case 0: case 1: return IDC_SIZEWE;
    case 2: case 5: return IDC_SIZENS;
    case 3: case 7: return IDC_SIZENWSE;
    case 4: case 6: return IDC_SIZENESW;
    case 9: return IDC_ARROW;
    case 19: return IDC_IBEAM;
    case 27: return IDC_WAIT;
    case 32: case 33: return IDC_CROSS;
    default: return nullptr;
  }
}

void MeasureDisplay() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int colours = ic ? GetDeviceCaps(ic, NUMCOLORS) : 0;
  // 2 colours set only monochrome, 16 set neither flag, 256 or -1 set only manyColours. Without a
  // context the count is 0 and both stay FALSE.
  wndSys.monochrome = colours == 2;
  // A display of more colours than a table holds answers -1.
  wndSys.manyColours = colours > 16 || colours < 0;
  wndSys.charSize = POINT{8, 16};
  wndSys.logPixelsY = 96;
  wndSys.face[0] = 0;
  wndSys.fontPixelHeight = 0;
  if (ic) {
    WndGetDcCharSize(&wndSys.charSize, ic);
    GetTextFace(ic, sizeof wndSys.face, wndSys.face);
    TEXTMETRIC tm{};
    if (GetTextMetrics(ic, &tm)) wndSys.fontPixelHeight = tm.tmHeight - tm.tmInternalLeading;
    int dpi = GetDeviceCaps(ic, LOGPIXELSY);
    if (dpi > 0) wndSys.logPixelsY = dpi;
    DeleteDC(ic);
  }
  wndCharSize = wndSys.charSize;
  wndSys.cxBorder = GetSystemMetrics(SM_CXBORDER);
  wndSys.cyBorder = GetSystemMetrics(SM_CYBORDER);
}

void LoadCursors() {
  for (int n = 0; n < WND_CURSORS; ++n) {
    LPCSTR sys = SystemCursorOf(n);
    // Entry n is the program's cursor 11000 + n, so entry 10 is resource 11010. WndLibStartup
    // relies on the same numbering when it turns a cursor id back into an index.
    wndCursors[n] = sys ? LoadCursor(0, sys) : LoadCursor(wndInstance, MAKEINTRESOURCE(11000 + n));
  }
}

void FreeCursors() {
  for (int n = 0; n < WND_CURSORS; ++n) {
    if (wndCursors[n] && !SystemCursorOf(n)) DestroyCursor(wndCursors[n]);
    wndCursors[n] = 0;
  }
}

// Pattern and handle bitmaps are the last instance's to delete; the pattern
// brushes go with every shutdown. Without the program's resources (no
// instance) they stay 0 and nothing is drawn with them.
void LoadLayerBitmaps() {
  // These numbers overlap the cursors' without conflict, since resources are told apart by type as
  // well as by number.
  for (int n = 0; n < 4; ++n) wndShared.patternBitmaps[n] = LoadBitmap(wndInstance, MAKEINTRESOURCE(11000 + n));
  // The middle handle depends on wndSys.monochrome, so MeasureDisplay must have run before.
  const int handles[3] = {11004, wndSys.monochrome ? 11006 : 11005, 11007};
  for (int n = 0; n < 3; ++n) wndShared.handleBitmaps[n] = LoadBitmap(wndInstance, MAKEINTRESOURCE(handles[n]));
}

void FreeLayerBitmaps() {
  for (HBITMAP& b : wndShared.patternBitmaps) {
    if (b) DeleteObject(b);
    b = 0;
  }
  for (HBITMAP& b : wndShared.handleBitmaps) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

BOOL MakePatternBrushes() {
  for (int n = 0; n < 4; ++n) {
    // A bitmap that was not loaded leaves its brush 0 and is no failure; only a brush that cannot
    // be made from an existing bitmap answers FALSE.
    if (!wndShared.patternBitmaps[n]) continue;
    wndShared.patternBrushes[n] = CreatePatternBrush(wndShared.patternBitmaps[n]);
    if (!wndShared.patternBrushes[n]) return FALSE;
  }
  return TRUE;
}

void DeletePatternBrushes() {
  for (HBRUSH& b : wndShared.patternBrushes) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

// Overwrites the stored handles without deleting them, so any earlier set must go through
// DeleteSystemColourBrushes first or its brushes are lost.
void MakeSystemColourBrushes() {
  wndShared.btnFace = GetSysColor(COLOR_BTNFACE);
  wndShared.btnShadow = GetSysColor(COLOR_BTNSHADOW);
  wndShared.btnText = GetSysColor(COLOR_BTNTEXT);
  wndShared.grayText = GetSysColor(COLOR_GRAYTEXT);
  wndShared.windowFrame = GetSysColor(COLOR_WINDOWFRAME);
  wndShared.btnFaceBrush = CreateSolidBrush(wndShared.btnFace);
  wndShared.btnFaceBrush2 = CreateSolidBrush(wndShared.btnFace);
  wndShared.btnShadowBrush = CreateSolidBrush(wndShared.btnShadow);
  wndShared.btnTextBrush = CreateSolidBrush(wndShared.btnText);
  wndShared.windowFrameBrush = CreateSolidBrush(wndShared.windowFrame);
}

void DeleteSystemColourBrushes() {
  for (HBRUSH* b : {&wndShared.btnFaceBrush, &wndShared.btnFaceBrush2, &wndShared.btnShadowBrush,
                    &wndShared.btnTextBrush, &wndShared.windowFrameBrush}) {
    if (*b) DeleteObject(*b);
    *b = 0;
  }
}

BOOL RegisterPlain(LPCSTR name, WNDPROC proc, UINT style, int clsExtra, int wndExtra, HBRUSH brush) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbClsExtra = clsExtra;
  wc.cbWndExtra = wndExtra;
  wc.hInstance = wndInstance;
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return TqRegisterClass(&wc);
}

// Classes registered under fixed names, which shutdown must unregister by name. Three of them, the
// MDI client, form tool bar and dialog classes, are registered inside WndRegisterItemClass. A new
// fixed name has to be added here too.
const char* const kOwnClasses[] = {"Tarn:RealFrame", "Tarn:RealLine", "Tarn:Handle", "Tarn:AccFrame",
                                   "Tarn:FedHack", "Tarn:MDIClient", "Tarn:FormToolBar", "Tarn:Dialog"};
}  // namespace

BOOL WndLibStarted() { return started; }

// FALSE leaves each message to the dialog manager, so the probe behaves as a plain dialog.
BOOL FedNullDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Fills base from a live dialog (type 1), from fixed values (type 19) or from the class named in
// the record, then registers record->name with the layer's procedure and enlarged extra areas.
// dialogProc matters for type 1 only; when it is null or the dialog cannot be made, type 1 falls
// back to record->base.
BOOL WndRegisterItemClass(HWND owner, WndTypeInfo* entry, WndClassRecord* record, DLGPROC dialogProc) {
  WORD t = entry->type;
  WNDCLASS base{};
  HWND probe = 0;
  // Forms take the values of the class a dialog is really made of; without
  // the program's probe template the dialog class's own values stand in.
  HWND dialog = t == 1 && dialogProc ? CreateDialog(wndInstance, MAKEINTRESOURCE(11000), owner, dialogProc) : 0;
  if (dialog) {
    base.style = GetClassWord(dialog, GCW_STYLE);
    base.lpfnWndProc = GetClassProc(dialog);
    base.cbClsExtra = GetClassWord(dialog, GCW_CBCLSEXTRA);
    base.cbWndExtra = GetClassWord(dialog, GCW_CBWNDEXTRA);
    base.hbrBackground = static_cast<HBRUSH>(GetClassWord(dialog, GCW_HBRBACKGROUND));
    base.hCursor = static_cast<HCURSOR>(GetClassWord(dialog, GCW_HCURSOR));
    DestroyWindow(dialog);
  } else if (t == 19) {
    // The system's MDI client is registered again under the layer's own name, private to this
    // instance and with double clicks. The item class of type 19 is not built on it: its baseProc
    // is null and it inherits no extra bytes.
    WNDCLASS mdi{};
    if (!GetClassInfo(0, "mdiclient", &mdi)) return FALSE;
    mdi.hInstance = wndInstance;
    mdi.style = (mdi.style & ~CS_GLOBALCLASS) | CS_DBLCLKS;
    mdi.lpszClassName = "Tarn:MDIClient";
    if (!TqRegisterClass(&mdi)) return FALSE;
    base.style = 0;
    base.lpfnWndProc = nullptr;
    base.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  } else if (!GetClassInfo(0, record->base, &base) && !GetClassInfo(wndInstance, record->base, &base)) {
    // Reached when the base class is known neither to the system nor to this instance.
    return FALSE;
  }
  // Made from the base class because the item class is not registered yet. It is measured after
  // registration and destroyed near the end, so a return added in between would leave it behind.
  if (t == 4) {
    probe = CreateWindow(record->base, "", WS_CHILD | entry->style, 0, 0, 0, 0, owner, 0, wndInstance, nullptr);
  }
  record->baseProc = base.lpfnWndProc;
  // Bits 11 to 14 of the inherited style are dropped, CS_SAVEBITS and CS_GLOBALCLASS among them. A
  // base style of 0x4008 becomes 0x0008, and 0x000B once the two redraw bits are added for a type
  // such as 4.
  UINT style = (base.style | CS_DBLCLKS) & ~0x7800u;
  if (t != 1 && t != 2 && t != 19 && t != 66 && t != 270) style |= CS_VREDRAW | CS_HREDRAW;
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = record->proc;
  // The layer's bytes come on top of the base's, whose own offsets stay valid: a base with 4 class
  // bytes gets 14, or 16 for type 22, which needs one more word for its style.
  wc.cbClsExtra = base.cbClsExtra + (t == 22 ? 12 : 10);
  wc.cbWndExtra = base.cbWndExtra + 2;
  wc.hInstance = wndInstance;
  wc.lpszClassName = record->name;
  wc.hbrBackground = (t == 1 || t == 19) ? static_cast<HBRUSH>(COLOR_WINDOW + 1) : base.hbrBackground;
  BOOL ok = TqRegisterClass(&wc);
  // Replaces the cursor WndLibStartup set from windowCursorId. The class itself is registered
  // without a cursor.
  if (ok && base.hCursor) entry->windowCursor = base.hCursor;
  if (ok && t == 22) {
    // Custom controls keep their class style at -12.
    HWND w = CreateWindow(record->name, "", WS_CHILD, 0, 0, 0, 0, owner, 0, wndInstance, nullptr);
    // Class extra bytes are reached through a window handle, hence this window, which exists only
    // for the two writes.
    if (w) {
      WndSetClassExtraLong(w, 10, WndBaseProcToken(record->baseProc));
      WndSetClassExtraWord(w, 12, static_cast<WORD>(style));
      DestroyWindow(w);
    }
  }
  if (ok && t == 1) {
    // Both classes reuse the form's record, so procedure and extra bytes are the same. CS_SAVEBITS
    // is added to wc alone; the style recorded for type 1 below stays the plain form's.
    wc.lpszClassName = "Tarn:FormToolBar";
    ok = TqRegisterClass(&wc);
    wc.style |= CS_SAVEBITS;
    wc.lpszClassName = "Tarn:Dialog";
    ok = ok && TqRegisterClass(&wc);
  }
  if (ok && t == 4 && probe) {
    const WndTypeInfo& info = wndTypeInfo[4];
    // Default sizes are in hundredths of a character: a width of 2000 with 8-pixel characters
    // gives 160 pixels. The edit control needs a real size before its formatting rectangle is
    // read; the top of that rectangle is kept in entry 12.
    SetWindowPos(probe, 0, 0, 0, info.defaultWidth * wndSys.charSize.x / 100,
                 info.defaultHeight * wndSys.charSize.y / 100, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    SendMessage(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    wndTypeInfo[12].textInset = static_cast<WORD>(r.top);
  }
  if (ok && t != 22 && t < 23) wndClassStyles[t] = static_cast<WORD>(style);
  if (probe) DestroyWindow(probe);
  return ok;
}

BOOL WndLibStartup(HINSTANCE instance, HINSTANCE, WORD) {
  if (started) return TRUE;
  wndInstance = instance;
  // A tool locked or chosen by an earlier start of the layer is not kept.
  WndResetDesignState();
  MeasureDisplay();
  if (!WndTables().registerClasses(instance)) return FALSE;
  // Needs wndInstance and the monochrome flag; MakePatternBrushes further down needs these
  // bitmaps.
  LoadLayerBitmaps();
  LoadCursors();
  HBRUSH window = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!RegisterPlain("Tarn:RealFrame", FrmRealFrameProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0, 6, window) ||
      !RegisterPlain("Tarn:RealLine", FrmRealLineProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0, 12, window) ||
      !RegisterPlain("Tarn:Handle", DefWindowProc, 0, 0, 2, 0) ||
      !RegisterPlain("Tarn:AccFrame", FrmAccFrameWndProc, 0, 10, 28, window) ||
      !RegisterPlain("Tarn:FedHack", DefWindowProc, 0, 0, 0, 0))
    return FALSE;
  WndPropHeapCreate();
  // Hidden owner of all probe windows, so Tarn:FedHack must be registered before it and it must
  // outlive the registration loop.
  HWND owner = CreateWindow("Tarn:FedHack", "", WS_POPUP, 0, 0, 0, 0, 0, 0, wndInstance, nullptr);
  // The probe windows are made under an active window of the program, so
  // that their creation does not activate one of them.
  if (owner && !GetActiveWindow()) SetActiveWindow(owner);
  BOOL ok = TRUE;
  for (int t = 0; t < WND_CLASS_TYPES && ok; ++t) {
    WndTypeInfo& info = wndTypeInfo[t];
    // Id 11019 picks wndCursors[19], the I-beam. Ids outside 11000 to 11040 leave windowCursor as
    // it was, which also keeps the index within the table.
    if (info.windowCursorId >= 11000 && info.windowCursorId < 11000 + WND_CURSORS)
      info.windowCursor = wndCursors[info.windowCursorId - 11000];
    for (WndClassRecord& r : wndClassTable[t].record)
      if (r.name && r.base && ok) ok = WndRegisterItemClass(owner, &info, &r, FedNullDialogProc);
  }
  if (owner) DestroyWindow(owner);
  if (!ok) return FALSE;
  PicCreateDefaultPalette();
  // A stock object, so shutdown does not delete it, unlike the pen made next.
  wndShared.nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wndShared.grayPen = CreatePen(PS_SOLID, 1, RGB(0x7F, 0x7F, 0x7F));
  if (!MakePatternBrushes()) return FALSE;
  MakeSystemColourBrushes();
  if (!FrmColoursStart() || !FrmFontsStart()) return FALSE;
  DWORD text = 0x20000000, back = 0x10000000;
  for (WORD t : {1, 66, 2, 270}) FrmSetTypeColors(t, FALSE, text, back, FALSE);
  if (!FrmSetTypeCursorsAndSizes(instance, 0)) return FALSE;
  started = true;
  return TRUE;
}

BOOL WndLibShutdown(BOOL force) {
  if (!started) return TRUE;
  // A usage count of 1 means this is the last instance; force skips that test.
  if (force || GetModuleUsage(wndInstance) <= 1) {
    FreeLayerBitmaps();
    FreeCursors();
    // Every item class goes with the last instance, so a later start
    // registers them afresh.
    for (const WndClassEntry& e : wndClassTable)
      for (const WndClassRecord& r : e.record)
        if (r.name && r.base) UnregisterClass(r.name, wndInstance);
    for (const char* name : kOwnClasses) UnregisterClass(name, wndInstance);
    PicFreeTransparencyMasks();
    PicDeleteDefaultPalette();
  }
  if (wndShared.grayPen) DeleteObject(wndShared.grayPen);
  wndShared.grayPen = 0;
  DeletePatternBrushes();
  DeleteSystemColourBrushes();
  WndPropHeapDestroy();
  FrmColoursEnd();
  FrmFontsEnd();
  WndClearSelectionRect();
  BOOL freed = WndFreeSelectionList();
  started = false;
  // The result reports only whether the selection list was freed; the layer counts as stopped
  // either way.
  return freed;
}

BOOL WndLibExit() { return WndLibShutdown(FALSE); }

// With a null out it only reports the length, otherwise out must have room for the name and its
// terminator. An etched request falls back to the plain class when there is no 3-D variant. Type
// 66 gives Tarn:Dialog and 11.
int WndGetItemClassName(WORD type, BOOL etched, LPSTR out) {
  const char* name = nullptr;
  if (type == 66) name = "Tarn:Dialog";
  else if (type == 270) name = "Tarn:FormToolBar";
  else if (type == 403) name = "Tarn:AccFrame";
  else if (type < WND_CLASS_TYPES) {
    const WndClassEntry& e = wndClassTable[type];
    name = etched == 1 && e.record[1].name ? e.record[1].name : e.record[0].name;
  }
  if (!name || !*name) {
    if (out) *out = 0;
    return 0;
  }
  if (out) lstrcpy(out, name);
  return lstrlen(name);
}

BOOL WndHasEtchedClass(WORD type) { return type < WND_CLASS_TYPES && wndClassTable[type].record[1].name != nullptr; }

DWORD WndGetDefaultStyle(WORD type, BOOL flag) {
  // Only a flag of exactly 1 gives the style; other non-zero values answer 0.
  return flag == 1 && type < WND_CLASS_TYPES ? wndTypeInfo[type].style : 0;
}

void FrmSysColorChange() {
  // The old brushes go first, since making the new ones overwrites their handles. Pattern brushes
  // and the gray pen do not depend on system colours and are kept.
  DeleteSystemColourBrushes();
  MakeSystemColourBrushes();
  FrmRenewSystemColourBrushes();
}
