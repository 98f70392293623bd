// The clipboard: one list of formats in the order they were set, the
// owner that set them, the window that has it open and the first viewer.
#include "platform/user/clipboard.h"

#include "platform/display/desktop_exchange.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"

#include <cstring>
#include <string>
#include <vector>

namespace tarn::user {

namespace {

// One format on the clipboard. The format decides what kind of handle data is: a GDI object,
// global memory, or a private handle that belongs to the owner.
struct Entry {
  UINT format;
  HANDLE data;  // 0 while only offered
};

// All clipboard state. open_by may be 0 while open is true, because OpenClipboard accepts a null
// window, so test open and not open_by.
struct Clipboard {
  bool open = false;
  HWND open_by = 0;
  HWND owner = 0;
  HWND viewer = 0;
  bool changed = false;  // emptied or set since it was opened
  // A count rather than a flag, so that nested render messages balance. While it is nonzero,
  // SetClipboardData accepts data even though the clipboard is closed.
  int rendering = 0;     // inside WM_RENDERFORMAT / WM_RENDERALLFORMATS
  std::vector<Entry> entries;
  // Comparing against this keeps text that we gave to the desktop from coming back as a new copy
  // and replacing the whole list.
  std::string desktop_seen;  // the desktop's text when we last exchanged it
};

Clipboard& cb() {
  static Clipboard c;
  return c;
}

constexpr HANDLE kOffered = 1;  // what SetClipboardData answers for an offer

bool gdi_format(UINT f) {
  return f == CF_BITMAP || f == CF_PALETTE || f == CF_DSPBITMAP || (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

// Releases a handle in the way its format demands: 0x0301 goes to DeleteObject, CF_TEXT to
// GlobalFree, and 0x0250 is left alone. An offer (0) needs nothing.
void free_data(UINT format, HANDLE h) {
  if (!h) return;
  if (gdi_format(format)) DeleteObject(static_cast<HGDIOBJ>(h));
  else if (format < CF_PRIVATEFIRST || format > CF_PRIVATELAST) GlobalFree(h);
  // Private formats are the owner's to free (on WM_DESTROYCLIPBOARD).
}

// The pointer goes into the vector, so adding or clearing entries invalidates it. Do not keep it
// across a SendMessage, whose handler may change the list.
Entry* find(UINT format) {
  for (Entry& e : cb().entries)
    if (e.format == format) return &e;
  return nullptr;
}

void drop_all() {
  for (Entry& e : cb().entries) free_data(e.format, e.data);
  cb().entries.clear();
}

std::string text_of(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return std::string();
  DWORD n = GlobalSize(h);
  // Stops at the first NUL or at the end of the block, since the block need not hold a terminator
  // and may be larger than its text.
  std::string s(p, strnlen(p, n));
  GlobalUnlock(h);
  return s;
}

HANDLE global_text(const std::string& s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(s.size() + 1));
  if (!h) return 0;
  char* p = static_cast<char*>(GlobalLock(h));
  memcpy(p, s.c_str(), s.size() + 1);
  GlobalUnlock(h);
  return h;
}

// Gets the data of an entry, asking the owner for it if it was only offered. The owner answers
// WM_RENDERFORMAT by calling SetClipboardData, which fills in the entry. The result is 0 when the
// owner is gone or supplies nothing.
HANDLE render(Entry& e) {
  Clipboard& c = cb();
  if (e.data || !IsWindow(c.owner)) return e.data;
  // Copied first, because e may dangle once the owner has handled the message.
  UINT format = e.format;
  ++c.rendering;
  SendMessage(c.owner, WM_RENDERFORMAT, format, 0);
  --c.rendering;
  Entry* now = find(format);  // the list may have changed meanwhile
  return now ? now->data : 0;
}

// Text that the user copied on the desktop replaces what the program had.
void take_desktop_text() {
  std::string text;
  if (!display::desktop_clipboard_text(text) || text == cb().desktop_seen) return;
  cb().desktop_seen = text;
  HANDLE h = global_text(text);
  if (!h) return;
  // The old owner hears of it before its data is freed. The new text has no owning window and
  // needs none, as it is already rendered. The changed flag is not set here, so taking text in
  // does not by itself send it out again at closing.
  if (IsWindow(cb().owner)) SendMessage(cb().owner, WM_DESTROYCLIPBOARD, 0, 0);
  drop_all();
  cb().owner = 0;
  cb().entries.push_back(Entry{CF_TEXT, h});
}

void give_desktop_text() {
  if (!display::desktop_clipboard_active()) return;
  Entry* e = find(CF_TEXT);
  if (!e) return;
  // The desktop needs real text, so a CF_TEXT that was only offered is rendered now.
  HANDLE h = render(*e);
  if (!h) return;
  cb().desktop_seen = text_of(h);
  display::set_desktop_clipboard_text(cb().desktop_seen);
}

}  // namespace

void clipboard_forget_window(HWND hwnd) {
  Clipboard& c = cb();
  if (hwnd == c.owner) {
    bool offered = false;
    for (const Entry& e : c.entries) offered |= e.data == 0;
    if (offered) {
      // The owner may now supply its data without opening the clipboard.
      ++c.rendering;
      SendMessage(hwnd, WM_RENDERALLFORMATS, 0, 0);
      --c.rendering;
    }
    // What is still only offered can never be rendered now.
    std::vector<Entry> kept;
    // With CF_TEXT rendered and CF_DIB still 0, only CF_TEXT stays. Rendered data outlives its
    // window, and the order is kept.
    for (const Entry& e : c.entries)
      if (e.data) kept.push_back(e);
    c.entries.swap(kept);
    c.owner = 0;
  }
  if (c.open && c.open_by == hwnd) {
    c.open = false;
    c.open_by = 0;
  }
  if (c.viewer == hwnd) c.viewer = 0;
}

bool set_clipboard_text(HWND owner, const std::string& text) {
  // Allocated before opening, so a failure here leaves the old contents alone. Once
  // SetClipboardData succeeds the handle belongs to the clipboard; until then it must be freed
  // here.
  HANDLE h = global_text(text);
  if (!h) return false;
  if (!OpenClipboard(owner)) {
    GlobalFree(h);
    return false;
  }
  bool ok = EmptyClipboard() && SetClipboardData(CF_TEXT, h);
  if (!ok) GlobalFree(h);
  CloseClipboard();
  return ok;
}

bool clipboard_text(std::string& text) {
  if (!OpenClipboard(0)) return false;
  HANDLE h = GetClipboardData(CF_TEXT);
  // Copied while the clipboard is open, as the handle stays the clipboard's. Without CF_TEXT the
  // caller's string is left unchanged.
  if (h) text = text_of(h);
  CloseClipboard();
  return h != 0;
}

void reset_clipboard() {
  Clipboard& c = cb();
  for (Entry& e : c.entries) free_data(e.format, e.data);
  c = Clipboard{};
}

}  // namespace tarn::user

using namespace tarn::user;

BOOL OpenClipboard(HWND hwnd) {
  Clipboard& c = cb();
  if (c.open || (hwnd && !IsWindow(hwnd))) return FALSE;
  // Set before the desktop exchange, which may send WM_DESTROYCLIPBOARD: a handler that tries to
  // open the clipboard is refused.
  c.open = true;
  c.open_by = hwnd;
  c.changed = false;
  take_desktop_text();
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = cb();
  if (!c.open) return FALSE;
  // Closed before any message goes out, so that the viewer can open the clipboard to read it. The
  // desktop comes first, so desktop_seen is up to date by then.
  c.open = false;
  c.open_by = 0;
  if (c.changed) {
    c.changed = false;
    give_desktop_text();
    if (IsWindow(c.viewer)) SendMessage(c.viewer, WM_DRAWCLIPBOARD, 0, 0);
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = cb();
  if (!c.open) return FALSE;
  if (IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
  drop_all();
  // Ownership passes to the window that opened the clipboard. If that was 0, later offers have
  // nobody to render them.
  c.owner = c.open_by;
  c.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = cb();
  // Format 0 is refused because EnumClipboardFormats uses 0 for both start and end.
  if (!format || (!c.open && !c.rendering)) return 0;
  if (!data && !c.open) return 0;  // an offer needs the clipboard open
  if (Entry* e = find(format)) {
    // Setting the same handle again must not free it. A replaced format keeps its place in the
    // order.
    if (e->data != data) free_data(format, e->data);
    e->data = data;
  } else {
    c.entries.push_back(Entry{format, data});
  }
  if (c.open) c.changed = true;
  return data ? data : kOffered;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = cb();
  if (!c.open) return 0;
  Entry* e = find(format);
  return e ? render(*e) : 0;
}

UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  ATOM a = GlobalAddAtom(name);
  // Atoms below MAXINTATOM are refused, which keeps registered formats clear of the CF_ numbers.
  return a >= MAXINTATOM ? a : 0;
}

int GetClipboardFormatName(UINT format, LPSTR buf, int size) {
  if (format < MAXINTATOM || !buf || size <= 0) return 0;
  return static_cast<int>(GlobalGetAtomName(static_cast<ATOM>(format), buf, size));
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = cb();
  if (!c.open) return 0;
  // Format 0 starts the walk. With CF_TEXT and CF_DIB listed, 0 gives 1, 1 gives 8 and 8 gives 0;
  // an unknown format also ends it.
  if (format == 0) return c.entries.empty() ? 0 : c.entries[0].format;
  for (size_t i = 0; i + 1 < c.entries.size(); ++i)
    if (c.entries[i].format == format) return c.entries[i + 1].format;
  return 0;
}

int CountClipboardFormats() {
  // Only while closed: otherwise the list could be replaced under the program that has it open.
  if (!cb().open) take_desktop_text();
  return static_cast<int>(cb().entries.size());
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (!cb().open) take_desktop_text();
  return find(format) != nullptr;
}

// Answers the first wanted format that is present, 0 for an empty clipboard and -1 for no match.
// With only CF_TEXT held, {CF_DIB, CF_TEXT} gives 1.
int GetPriorityClipboardFormat(const UINT* formats, int count) {
  if (cb().entries.empty()) return 0;
  for (int i = 0; formats && i < count; ++i)
    if (find(formats[i])) return static_cast<int>(formats[i]);
  return -1;
}

HWND GetClipboardOwner() {
  if (!IsWindow(cb().owner)) cb().owner = 0;
  return cb().owner;
}

HWND GetOpenClipboardWindow() { return cb().open ? cb().open_by : 0; }

HWND SetClipboardViewer(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  // The caller gets the former first viewer and has to pass the clipboard messages on to it, as
  // only the head of the chain is stored here.
  HWND next = IsWindow(cb().viewer) ? cb().viewer : 0;
  cb().viewer = hwnd;
  SendMessage(hwnd, WM_DRAWCLIPBOARD, 0, 0);
  return next;
}

HWND GetClipboardViewer() {
  if (!IsWindow(cb().viewer)) cb().viewer = 0;
  return cb().viewer;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  HWND first = GetClipboardViewer();
  if (!first) return FALSE;
  // The viewers link themselves, so the first one is told and passes it on. The stored head
  // changes only when the first viewer is the one that leaves.
  BOOL r = static_cast<BOOL>(SendMessage(first, WM_CHANGECBCHAIN, remove, MAKELPARAM(next, 0)));
  if (remove == first) cb().viewer = IsWindow(next) ? next : 0;
  return r;
}
