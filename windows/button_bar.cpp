/*
 * Runs a window class for a bar of picture buttons that reports to its parent through WM_COMMAND.
 * Each bar keeps a record in global memory, with the handle in window word 0, and a separate
 * moveable list of buttons sorted by left edge. Before an unpressed button is painted or a click
 * is accepted, the parent is asked for its state and answers with messages that act on the current
 * button. That index is shared by all bars, so it must be set before a notification and restored
 * after painting. A press captures the mouse, moves switch the pressed look, and the release
 * reports a command or a cancel.
 */
#include "windows/button_bar.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/global_memory.h"
#include "windows/containers.h"

namespace {

constexpr int kGrowth = 10;

struct Image {
  HBITMAP bitmap;
  int x, y;
};
struct Face {
  HBITMAP bitmap;
  int x, y;
  COLORREF text;
};

// One button with all its pictures. The bitmaps are handles that the bar draws with but does not
// delete, so they must outlive the button.
struct Button {
  WORD id;
  RECT rect;
  WORD flags;
  WORD state;       // bit 0 pressed
  WORD attributes;  // bit 0 disabled, bit 1 latched
  char label[13];
  RECT textRect, imageRect;
  Image normal, pressed, latched;
  Face normalFace, pressedFace, disabledFace, latchedFace;
};

// The record behind window word 0. The bar owns the brush and the button list; the font belongs to
// whoever sent WM_SETFONT.
struct Bar {
  HBRUSH face;
  WORD count;
  WORD ownerValue;
  WORD flags;
  HFONT font;
  HGLOBAL buttons;
  WORD capacity;
  BOOL tracking;
};

// The button under the mouse, being tracked or being queried.
int current = -1;

// Null before WM_NCCREATE has run and after WM_DESTROY. The block is allocated as fixed memory, so
// the lock taken here needs no matching unlock.
Bar* Record(HWND bar) {
  HGLOBAL h = static_cast<HGLOBAL>(GetWindowWord(bar, 0));
  return h ? static_cast<Bar*>(GlobalLock(h)) : nullptr;
}

// Locks the list; each non-null answer must be paired with a GlobalUnlock, or the block can no
// longer move when it grows.
Button* Buttons(Bar* b) { return b->buttons ? static_cast<Button*>(GlobalLock(b->buttons)) : nullptr; }

// The words are read as signed, so 0xFFFF becomes -1 and not 65535.
RECT ReadRect(const BYTE* p) {
  return RECT{static_cast<short>(tarn::get16(p)), static_cast<short>(tarn::get16(p + 2)),
              static_cast<short>(tarn::get16(p + 4)), static_cast<short>(tarn::get16(p + 6))};
}
Image ReadImage(const BYTE* p) {
  return Image{static_cast<HBITMAP>(tarn::get16(p)), static_cast<short>(tarn::get16(p + 2)),
               static_cast<short>(tarn::get16(p + 4))};
}
Face ReadFace(const BYTE* p) {
  return Face{static_cast<HBITMAP>(tarn::get16(p)), static_cast<short>(tarn::get16(p + 2)),
              static_cast<short>(tarn::get16(p + 4)), tarn::get32(p + 6)};
}

// Copies everything out of the description, so the sender may discard it afterwards. The last
// label byte is forced to zero because the caption may fill its field completely.
Button FromDescription(const BYTE* d) {
  Button b{};
  namespace def = BarButtonDef;
  b.id = tarn::get16(d + def::command);
  b.rect = ReadRect(d + def::buttonRect);
  b.imageRect = ReadRect(d + def::pictureRect);
  b.flags = tarn::get16(d + def::reserved);
  std::memcpy(b.label, d + def::caption, def::captionBytes);
  b.label[def::captionBytes - 1] = 0;
  b.textRect = ReadRect(d + def::captionRect);
  b.normal = ReadImage(d + def::upFrame);
  b.pressed = ReadImage(d + def::downFrame);
  b.latched = ReadImage(d + def::checkedFrame);
  b.normalFace = ReadFace(d + def::normalFace);
  b.pressedFace = ReadFace(d + def::pressedFace);
  b.disabledFace = ReadFace(d + def::disabledFace);
  b.latchedFace = ReadFace(d + def::checkedFace);
  return b;
}

void Notify(HWND bar, WORD code) {
  HWND parent = GetParent(bar);
  if (parent) SendMessage(parent, WM_COMMAND, GetDlgCtrlID(bar), MAKELONG(bar, code));
}

// The parent sets the button's state with 1036 and 1042 meanwhile.
void Query(HWND bar, int index) {
  // Must come before the notification: BBM_ENABLE, BBM_LATCH and BBM_GETCURRENTID carry no index
  // and work on this button.
  current = index;
  Notify(bar, BBN_QUERYSTATE);
}

BOOL Add(Bar* b, const BYTE* description) {
  if (!description) return FALSE;
  // Grows by ten places at a time and before the list is locked. If memory runs out, the old list
  // and count remain valid and FALSE is answered.
  if (!b->buttons || b->count >= b->capacity) {
    WORD capacity = static_cast<WORD>(b->capacity + kGrowth);
    DWORD size = static_cast<DWORD>(capacity) * sizeof(Button);
    HGLOBAL h = b->buttons ? GlobalReAlloc(b->buttons, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                           : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) return FALSE;
    b->buttons = h;
    b->capacity = capacity;
  }
  Button nb = FromDescription(description);
  Button* list = Buttons(b);
  // Keeps the list sorted by left edge, equal edges in order of arrival: with lefts 10, 40 and 70,
  // a new 40 goes to index 2 and the 70 moves to 3. Indexes are therefore not the order in which
  // buttons were added.
  int at = 0;
  while (at < b->count && list[at].rect.left <= nb.rect.left) ++at;
  std::memmove(list + at + 1, list + at, (b->count - at) * sizeof(Button));
  list[at] = nb;
  ++b->count;
  GlobalUnlock(b->buttons);
  return TRUE;
}

// The first match wins where buttons overlap, and -1 means none. The right and bottom edges do not
// belong to a button.
int HitTest(Bar* b, POINT pt) {
  Button* list = Buttons(b);
  int found = -1;
  for (int i = 0; list && i < b->count; ++i)
    if (PtInRect(&list[i].rect, pt)) {
      found = i;
      break;
    }
  if (list) GlobalUnlock(b->buttons);
  return found;
}

// A non-null answer leaves the list locked and the caller must unlock it; null means the index is
// out of range and no lock was taken.
Button* At(Bar* b, int index) {
  if (index < 0 || index >= b->count) return nullptr;
  return Buttons(b) + index;
}

// x and y are the offset inside the bitmap, so several pictures can share one. The old bitmap goes
// back into the memory DC, since a bitmap can be selected into just one DC at a time.
void Blit(HDC dc, HDC mem, HBITMAP bitmap, const RECT& to, int x, int y) {
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, mem, x, y, SRCCOPY);
  SelectObject(mem, old);
}

void OffsetOne(RECT* r) { OffsetRect(r, 1, 1); }

void PaintButton(HWND bar, Bar* b, HDC dc, HDC mem, int index) {
  Button* btn = At(b, index);
  bool pressed = btn->state & 1;
  const Face* face;
  const Image* image;
  RECT imageRect = btn->imageRect, textRect = btn->textRect;
  // A pressed button is drawn without asking the parent, with its face and label moved one pixel
  // right and down.
  if (pressed) {
    face = btn->pressedFace.bitmap ? &btn->pressedFace : &btn->normalFace;
    image = &btn->pressed;
    OffsetOne(&imageRect);
    OffsetOne(&textRect);
  } else {
    // The parent's answer re-enters the window procedure, which locks the list itself and may let
    // it move. So the lock is dropped first and the pointer fetched again afterwards.
    GlobalUnlock(b->buttons);
    Query(bar, index);
    btn = At(b, index);
    // Disabled is tested before latched, so a button that is both looks disabled.
    if (btn->attributes & 1) {
      face = btn->disabledFace.bitmap ? &btn->disabledFace : &btn->normalFace;
      image = &btn->normal;
    } else if (btn->attributes & 2) {
      face = btn->latchedFace.bitmap ? &btn->latchedFace : &btn->normalFace;
      image = btn->latched.bitmap ? &btn->latched : &btn->normal;
    } else {
      face = &btn->normalFace;
      image = &btn->normal;
    }
  }
  if (face->bitmap && image->bitmap) {
    if (b->flags & BB_FLAG_LABELS) SetTextColor(dc, face->text);
    // The face is the picture inside; the image is the frame around it.
    Blit(dc, mem, face->bitmap, imageRect, face->x, face->y);
    // Painting goes from the inside out: the finished face is taken out of the clip region so that
    // the larger frame image does not cover it.
    ExcludeClipRect(dc, imageRect.left, imageRect.top, imageRect.right, imageRect.bottom);
    Blit(dc, mem, image->bitmap, btn->rect, image->x, image->y);
    if (b->flags & BB_FLAG_LABELS)
      DrawText(dc, btn->label, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
  ExcludeClipRect(dc, btn->rect.left, btn->rect.top, btn->rect.right, btn->rect.bottom);
  GlobalUnlock(b->buttons);
}

void Paint(HWND bar, Bar* b, HDC dc) {
  int mode = SetBkMode(dc, TRANSPARENT);
  Notify(bar, BBN_BEFOREPAINT);
  HGDIOBJ oldFont = b->font ? SelectObject(dc, b->font) : 0;
  RECT clip;
  GetClipBox(dc, &clip);
  HDC mem = CreateCompatibleDC(dc);
  // Each query overwrites the current index, so it is put back after the loop; otherwise a repaint
  // during a press would make the bar track another button.
  int saved = current;
  for (int i = 0; i < b->count; ++i) {
    Button* btn = At(b, i);
    RECT meet;
    bool meets = IntersectRect(&meet, &btn->rect, &clip);
    GlobalUnlock(b->buttons);
    if (meets) PaintButton(bar, b, dc, mem, i);
  }
  current = saved;
  DeleteDC(mem);
  RECT client;
  GetClientRect(bar, &client);
  // The bottom pixel row is a black line: in a client area 30 high it covers row 29. It is then
  // excluded like the buttons, so the last fill colours just what is left and nothing is painted
  // over.
  RECT line{client.left, client.bottom - 1, client.right, client.bottom};
  FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExcludeClipRect(dc, line.left, line.top, line.right, line.bottom);
  FillRect(dc, &client, b->face);
  if (oldFont) SelectObject(dc, oldFont);
  SetBkMode(dc, mode);
}

// Repaints at once instead of waiting for the next WM_PAINT, so the pressed look follows the
// mouse. An index out of range does nothing.
void Redraw(HWND bar, Bar* b, int index) {
  Button* btn = At(b, index);
  if (!btn) return;
  RECT r = btn->rect;
  GlobalUnlock(b->buttons);
  InvalidateRect(bar, &r, TRUE);
  UpdateWindow(bar);
}

void SetPressed(HWND bar, Bar* b, int index, bool pressed) {
  Button* btn = At(b, index);
  if (!btn) return;
  bool was = btn->state & 1;
  btn->state = static_cast<WORD>(pressed ? (btn->state | 1) : (btn->state & ~1));
  GlobalUnlock(b->buttons);
  // Redraws on a change alone, because Track calls this for every mouse move.
  if (was != pressed) Redraw(bar, b, index);
}

void Press(HWND bar, Bar* b, POINT pt, bool doubleClick) {
  int hit = HitTest(b, pt);
  if (hit < 0) {
    if (doubleClick) Notify(bar, BBN_DBLCLKOUTSIDE);
    return;
  }
  // Asks the parent first, so the disabled test below sees the state of this moment and not that
  // of the last paint.
  Query(bar, hit);
  Button* btn = At(b, hit);
  bool disabled = btn->attributes & 1;
  GlobalUnlock(b->buttons);
  // Set again because messages handled during the query may have changed the index.
  current = hit;
  // A disabled button is reported but starts no tracking, so the following button release is
  // ignored.
  if (disabled) {
    Notify(bar, BBN_DISABLEDPRESS);
    return;
  }
  // With the capture the release arrives here even if the mouse has left the bar.
  SetCapture(bar);
  b->tracking = TRUE;
  Notify(bar, BBN_PRESSED);
  SetPressed(bar, b, hit, true);
}

// The current index stays fixed during tracking, so dragging onto a neighbour lifts the pressed
// button and does not press the other one.
void Track(HWND bar, Bar* b, POINT pt) {
  Button* btn = At(b, current);
  if (!btn) return;
  bool inside = PtInRect(&btn->rect, pt);
  GlobalUnlock(b->buttons);
  SetPressed(bar, b, current, inside);
}

void Release(HWND bar, Bar* b, POINT pt) {
  Button* btn = At(b, current);
  b->tracking = FALSE;
  ReleaseCapture();
  if (!btn) {
    current = -1;
    return;
  }
  bool inside = PtInRect(&btn->rect, pt);
  GlobalUnlock(b->buttons);
  SetPressed(bar, b, current, false);
  // The index is still valid during this notification so that the parent can ask for the button's
  // id. Afterwards the bar record is not touched again, which matters if the parent destroys the
  // bar in response.
  Notify(bar, inside ? BBN_COMMAND : BBN_CANCELLED);
  current = -1;
}

// Changes the current button without repainting it; FALSE when there is none.
BOOL SetAttribute(Bar* b, WORD bit, bool set) {
  Button* btn = At(b, current);
  if (!btn) return FALSE;
  btn->attributes = static_cast<WORD>(set ? (btn->attributes | bit) : (btn->attributes & ~bit));
  GlobalUnlock(b->buttons);
  return TRUE;
}

void Free(HWND bar) {
  HGLOBAL h = static_cast<HGLOBAL>(GetWindowWord(bar, 0));
  if (!h) return;
  Bar* b = static_cast<Bar*>(GlobalLock(h));
  if (b->face) DeleteObject(b->face);
  if (b->buttons) GlobalFree(b->buttons);
  GlobalUnlock(h);
  GlobalFree(h);
  // With the word cleared, messages that follow WM_DESTROY find no record and go to the default
  // procedure.
  SetWindowWord(bar, 0, 0);
  current = -1;
}

POINT Point(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

LRESULT WndButtonBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(Bar));
    if (!h) return 0;
    Bar* b = static_cast<Bar*>(GlobalLock(h));
    *b = Bar{};
    b->face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    b->ownerValue = 1;
    SetWindowWord(bar, 0, static_cast<WORD>(h));
    // Answering 0 here makes the window creation fail, so the record is freed first.
    if (!b->face) {
      Free(bar);
      return 0;
    }
    return DefWindowProc(bar, message, wParam, lParam);
  }
  Bar* b = Record(bar);
  if (!b) return DefWindowProc(bar, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      if (b->tracking) ReleaseCapture();
      Free(bar);
      return 0;
    case BBM_ADDBUTTON: return Add(b, reinterpret_cast<const BYTE*>(lParam));
    case BBM_GETCURRENTID: {
      Button* btn = At(b, current);
      LRESULT id = btn ? btn->id : -1;
      if (btn) GlobalUnlock(b->buttons);
      return id;
    }
    // The stored bit means disabled, so a nonzero lParam, which enables, clears it.
    case BBM_ENABLE: return SetAttribute(b, 1, lParam == 0);
    case BBM_RESET:
      // Keeps the list's memory, so buttons added next reuse the capacity.
      b->count = 0;
      b->ownerValue = 1;
      current = -1;
      return TRUE;
    case BBM_SETOWNERVALUE: b->ownerValue = static_cast<WORD>(wParam); return TRUE;
    case BBM_GETOWNERVALUE: return b->ownerValue;
    case BBM_SETFLAGS: {
      // The label flag joins whatever bits lParam names, so setting or clearing any flag does the
      // same to the labels.
      WORD bits = static_cast<WORD>(lParam | BB_FLAG_LABELS);
      b->flags = static_cast<WORD>(wParam ? (b->flags | bits) : (b->flags & ~bits));
      return TRUE;
    }
    case BBM_TESTFLAGS: return (b->flags & static_cast<WORD>(lParam | BB_FLAG_LABELS)) != 0;
    case BBM_LATCH: return SetAttribute(b, 2, lParam != 0);
    case WM_SETFONT:
      b->font = static_cast<HFONT>(wParam);
      if (LOWORD(lParam)) {
        InvalidateRect(bar, nullptr, FALSE);
        UpdateWindow(bar);
      }
      return 0;
    case WM_GETFONT: return b->font;
    case WM_MOUSEMOVE:
      if (b->tracking) Track(bar, b, Point(lParam));
      else current = HitTest(b, Point(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick clicks arrives as this message;
    // treating it as a press keeps it from being lost.
    case WM_LBUTTONDBLCLK:
      Press(bar, b, Point(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) Release(bar, b, Point(lParam));
      return 0;
    case WM_ERASEBKGND:
      Paint(bar, b, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      if (!ps.fErase) Paint(bar, b, dc);
      EndPaint(bar, &ps);
      return 0;
    }
    default: return DefWindowProc(bar, message, wParam, lParam);
  }
}

BOOL WndRegisterBarClass(HINSTANCE instance, LPCSTR name) {
  WNDCLASS wc{};
  // A class that is already registered counts as success, so repeated calls are harmless.
  if (GetClassInfo(instance, name, &wc)) return TRUE;
  wc = WNDCLASS{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WndButtonBarProc;
  // Two bytes hold the record's handle, which is read and written as window word 0.
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}
