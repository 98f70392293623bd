/*
 * Keeps a table of host procedures by slot number and wraps many of them in functions that cast
 * the slot to its procedure type, call it, or give a fixed answer when it is empty. Registration
 * fills the table that the wrappers read at call time, so a replaced or cleared procedure takes
 * effect on the next call. The table is shared by the whole window layer and has no locking.
 */
#include "windows/host_callbacks.h"

#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {
WndHostProc slots[WND_HOST_SLOTS];

template <typename F>
F slot(WORD n) {
  // The cast checks nothing: a procedure must be registered under the slot whose type in the
  // header matches its real signature.
  return reinterpret_cast<F>(slots[n]);
}

BOOL Filter(WORD n, LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto f = slot<HostFilterProc>(n);
  return f ? f(result, window, message, wParam, lParam) : FALSE;
}
}  // namespace

void WndSetHostCallback(WORD n, WndHostProc proc) {
  // Ignored numbers give no sign to the caller. A null procedure is accepted and empties the slot.
  if (n >= WND_HOST_SLOTS || n == 8 || n == 29 || n == 35) return;
  slots[n] = proc;
}

WndHostProc WndGetHostCallback(WORD n) { return n < WND_HOST_SLOTS ? slots[n] : nullptr; }

void WndClearHostCallbacks() {
  for (auto& s : slots) s = nullptr;
}

BOOL WndHostPreFilter(LRESULT* r, HWND w, UINT m, WPARAM wp, LPARAM lp) { return Filter(0, r, w, m, wp, lp); }
BOOL WndHostPostFilter(LRESULT* r, HWND w, UINT m, WPARAM wp, LPARAM lp) { return Filter(1, r, w, m, wp, lp); }
BOOL WndHostMdiClientFilter(LRESULT* r, HWND w, UINT m, WPARAM wp, LPARAM lp) { return Filter(2, r, w, m, wp, lp); }

BOOL WndHostValidateField(HWND field, HWND focus, LONG pending) {
  auto f = slot<HostValidateFieldProc>(4);
  // With no host the field counts as valid, so focus changes are not held up.
  return f ? f(field, focus, pending) : TRUE;
}

BOOL WndHostEndLineEdit() {
  auto f = slot<HostVoidProc>(5);
  return f ? f() : TRUE;
}

LONG WndHostFormChanged(HWND topLevel) {
  auto f = slot<HostWindowProc>(7);
  return f ? f(topLevel) : 0;
}

LONG WndSendItemMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto f = slot<HostSendItemMessageProc>(10);
  // Both paths keep the low 16 bits as a signed value, so an answer of 65535 arrives as -1.
  if (f) return static_cast<SHORT>(f(window, message, wParam, lParam));
  return static_cast<SHORT>(SendMessage(window, message, wParam, lParam));
}

void WndHostFormExtent(HWND form, WORD* pages, WORD* width, WORD* height) {
  *pages = 1;
  *width = *height = 0;
  // The defaults are set beforehand, so values the host leaves alone still read as one page and 0
  // by 0.
  if (auto f = slot<HostFormExtentProc>(11)) f(form, pages, width, height);
}

LONG WndItemQuery(HWND window, WORD code) {
  if (auto f = slot<HostItemQueryProc>(21)) return f(window, code);
  // The host has not registered: answer from what the window keeps.
  switch (code) {
    case 2:
      return WndGetPropWordAt(window, WND_EXT_FIELD_STATE);
    case 3: {
      // The stored word is read as signed: 65535 becomes -1 and selects the default, 1000 for type
      // 5 and 100 for the others.
      SHORT length = static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_MAX_LENGTH));
      if (length >= 0) return length;
      return WndGetItemType(window) == 5 ? 1000 : 100;
    }
    default:
      return 0;
  }
}

HICON WndHostItemIcon(HWND window) {
  if (auto f = slot<HostWindowProc>(22)) {
    // A host that returns no icon is treated like an empty slot.
    if (HICON icon = static_cast<HICON>(f(window))) return icon;
  }
  return LoadIcon(0, IDI_APPLICATION);
}

BOOL WndHostHandleVisible(HWND window) {
  auto f = slot<HostWindowProc>(23);
  return f ? f(window) != 0 : TRUE;
}

BOOL WndHostDesignPermission(HWND window, WORD code) {
  auto f = slot<HostDesignPermissionProc>(24);
  return f ? f(window, code) : TRUE;
}

void WndHostTruncateText(LPSTR text, WORD length) {
  if (!text || !length) return;
  if (auto f = slot<HostTruncateTextProc>(30)) return f(text, length);
  // Writes the last byte of the buffer without looking at the text's length, so the buffer must
  // really hold `length` bytes. With length 10 at most 9 characters remain.
  text[length - 1] = 0;
}

BOOL WndHostDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port) {
  auto f = slot<HostDefaultPrinterProc>(31);
  return f ? f(device, driver, port) : FALSE;
}

WORD WndHostOutlineOfWindow(HWND window) {
  auto f = slot<HostWindowProc>(43);
  return f ? static_cast<WORD>(f(window)) : 0;
}

BOOL WndHostTypeColours(WORD outline, WORD type, DWORD* text, DWORD* background) {
  auto f = slot<HostTypeColoursProc>(44);
  return f ? f(outline, type, text, background) : FALSE;
}

BOOL WndHostTypeFont(WORD outline, WORD type, LPSTR face, WORD* size, WORD* enhancement) {
  auto f = slot<HostTypeFontProc>(45);
  return f ? f(outline, type, face, size, enhancement) : FALSE;
}

BOOL WndHostToolQuery(WORD type, WORD sub, WORD kind, WORD size, void* answer) {
  auto f = slot<HostToolQueryProc>(39);
  // `size` is the byte count of `answer`: 4 for the pair of WORDs of a default size, 2 for a
  // cursor. Without a host the answer is left as the caller set it.
  return f ? f(type, sub, kind, size, answer) : FALSE;
}

LONG WndHostOleClient(HWND window) {
  auto f = slot<HostWindowProc>(36);
  return f ? f(window) : 0;
}
