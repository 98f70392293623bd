// The clipboard with the Windows 3.x calls: data in global memory handles
// (GDI handles for the bitmap and palette formats), delayed rendering,
// registered formats and the chain of viewers. While the screen shows in a
// window on the user's desktop, CF_TEXT follows the desktop's clipboard.
#pragma once

#include "platform/user/user.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// data 0 offers the format for delayed rendering: the owner gets
// WM_RENDERFORMAT when it is asked for. Answers the handle, or for a
// delayed offer a nonzero value that is not a handle; 0 on failure.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
UINT RegisterClipboardFormat(LPCSTR name);
int GetClipboardFormatName(UINT format, LPSTR buf, int size);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
BOOL IsClipboardFormatAvailable(UINT format);
int GetPriorityClipboardFormat(const UINT* formats, int count);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
HWND SetClipboardViewer(HWND hwnd);
HWND GetClipboardViewer();
BOOL ChangeClipboardChain(HWND remove, HWND next);

#include <string>

namespace tarn::user {

// Cut, copy and paste of plain text: empties the clipboard and sets the
// text as CF_TEXT, owned by `owner` (0 for none); the CF_TEXT that the
// clipboard holds. False when the clipboard cannot be opened, no memory
// can be had, or there is no text.
bool set_clipboard_text(HWND owner, const std::string& text);
bool clipboard_text(std::string& text);

// When a window goes: the owner renders what it only offered
// (WM_RENDERALLFORMATS), an open clipboard is closed, a viewer leaves.
void clipboard_forget_window(HWND hwnd);
// Empties everything without messages; for tests.
void reset_clipboard();

}  // namespace tarn::user
