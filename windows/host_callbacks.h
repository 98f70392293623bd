// The numbered slots through which the window layer reaches its host (the
// engine at run time, the environment and the designer at design time).
// Each slot holds a procedure or nothing; every caller has a fixed answer
// for an empty slot, so the layer works before anyone registered.
#pragma once

#include "platform/user/user.h"

#define WND_HOST_SLOTS 48

// A slot's procedure; callers cast it to the slot's own type below.
using WndHostProc = void (*)();

// Stores the procedure; slots above 47 and the reserved 8, 29 and 35 are
// ignored. A later registration replaces an earlier one.
void WndSetHostCallback(WORD slot, WndHostProc proc);
WndHostProc WndGetHostCallback(WORD slot);
// Empties every slot (tests; the program fills the registry once).
void WndClearHostCallbacks();

template <typename F>
void WndSetHostCallback(WORD slot, F* proc) {
  WndSetHostCallback(slot, reinterpret_cast<WndHostProc>(proc));
}

// The slots' procedure types, by slot number.
using HostFilterProc = BOOL (*)(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // 0, 1, 2
using HostValidateFieldProc = BOOL (*)(HWND field, HWND focus, LONG pending);                                // 4
using HostWindowProc = LONG (*)(HWND window);                                         // 6, 7, 13, 15, 22, 23, 36, 43
using HostVoidProc = BOOL (*)();                                                      // 5, 47
using HostSendItemMessageProc = WORD (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // 10
using HostFormExtentProc = void (*)(HWND form, WORD* pages, WORD* width, WORD* height);              // 11
using HostEventProc = LONG (*)(HWND window, WORD code, WORD a, WORD b, WORD c, WORD d);             // 14
using HostLocalAllocProc = HLOCAL (*)(UINT flags, UINT size);                                       // 17
using HostGlobalAllocProc = HGLOBAL (*)(UINT flags, DWORD size);                                    // 19
using HostItemQueryProc = LONG (*)(HWND window, WORD code);                                         // 21
using HostDesignPermissionProc = BOOL (*)(HWND window, WORD code);                                  // 24
using HostTruncateTextProc = void (*)(LPSTR text, WORD length);                                     // 30
using HostDefaultPrinterProc = BOOL (*)(LPSTR device, LPSTR driver, LPSTR port);                    // 31
using HostItemEventProc = LONG (*)(HWND window, WORD code, WORD word, LONG value);                   // 32
using HostToolQueryProc = BOOL (*)(WORD type, WORD sub, WORD kind, WORD size, void* answer);        // 39
using HostTypeColoursProc = BOOL (*)(WORD outline, WORD type, DWORD* text, DWORD* background);     // 44
using HostTypeFontProc = BOOL (*)(WORD outline, WORD type, LPSTR face, WORD* size, WORD* enh);      // 45
using HostPrintObjectProc = LONG (*)(HWND window, HDC printer, const RECT* rect);                  // 16
using HostRowValidateProc = BOOL (*)(HWND table, LONG row);                                        // 27
using HostFormShownProc = void (*)(HWND window, BOOL shown);                                       // 34
using HostInputMaskProc = BOOL (*)(HWND window, LPSTR buffer, int size);                            // 40
// 41 (messages of VBX and custom controls) is a HostFilterProc.
using HostDragDropProc = BOOL (*)(WORD kind, HWND source, DWORD point, HWND target);               // 42
using HostCreateObjectProc = HWND (*)(HWND parent, WORD type, const RECT* placement);               // 3
using HostEditCommittedProc = BOOL (*)(HWND window, LPCSTR text, WORD flag);                        // 12
using HostSetCursorProc = BOOL (*)(HWND window, WPARAM under, LPARAM hit);                          // 25
using HostSelectionMovedProc = void (*)(HWND container, LONG value);                                // 26
using HostScrollExtentProc = void (*)(HWND form, WORD* width, WORD* height);                        // 28
using HostScrollRangeProc = void (*)(HWND bar, int* minimum, int* maximum, int* line, int* page);   // 33
using HostTabOrderProc = LONG (*)(HWND window, WORD kind, HWND target, LPBYTE list, WORD count);    // 37

// The callers of the slots with their empty-slot answers.
BOOL WndHostPreFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndHostPostFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndHostMdiClientFilter(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WndHostValidateField(HWND field, HWND focus, LONG pending);
BOOL WndHostEndLineEdit();
LONG WndHostFormChanged(HWND topLevel);
LONG WndSendItemMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WndHostFormExtent(HWND form, WORD* pages, WORD* width, WORD* height);
// Field state (code 2), maximum data length (3) or a three-state setting
// (4). Without a host the answers come from the window itself: the field
// state word, the stored length (its default when negative), 0.
LONG WndItemQuery(HWND window, WORD code);
HICON WndHostItemIcon(HWND window);
BOOL WndHostHandleVisible(HWND window);
BOOL WndHostDesignPermission(HWND window, WORD code);
// Cuts the text to fit a buffer of `length` bytes; nothing for length 0.
void WndHostTruncateText(LPSTR text, WORD length);
BOOL WndHostDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port);
WORD WndHostOutlineOfWindow(HWND window);
BOOL WndHostTypeColours(WORD outline, WORD type, DWORD* text, DWORD* background);
BOOL WndHostTypeFont(WORD outline, WORD type, LPSTR face, WORD* size, WORD* enhancement);
BOOL WndHostToolQuery(WORD type, WORD sub, WORD kind, WORD size, void* answer);
LONG WndHostOleClient(HWND window);
