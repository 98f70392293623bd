#include "windows/pic_button_procs.h"

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "windows/class_table.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/frame_windows.h"
#include "windows/lib_startup.h"
#include "windows/mnemonics.h"
#include "windows/pic_buttons.h"
#include "windows/pic_content.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// Fixed word 2 of a button's block: the record's number + 1.
constexpr WORD kRecordWord = 2;

struct ButtonRecord {
  // The low four style bits from the time the record was made; for push buttons BM_SETSTYLE
  // changes it later.
  WORD kind = 0;
  WORD content = 0;
  // Always 0 or 1, and changed only by BM_SETCHECK.
  WORD check = 0;
  DWORD style = 0;
  bool clicking = false;  // the focus comes from a press of the mouse
};
std::vector<std::unique_ptr<ButtonRecord>> records;
// The option button clicked last: its paints wait until its form has the
// click, because the click decides what it shows next.
HWND lastClicked = 0;
bool lastClickedWaited = false;  // a paint of it was held back

ButtonRecord* Record(HWND window) {
  WORD n = WndGetPropWord(window, kRecordWord);
  return n && n <= records.size() ? records[n - 1].get() : nullptr;
}

// Gives the window's present record or puts a new one in the first empty slot.
ButtonRecord* MakeRecord(HWND window) {
  if (ButtonRecord* r = Record(window)) return r;
  size_t i = 0;
  while (i < records.size() && records[i]) ++i;
  // Number i + 1 must fit a WORD: slot 0xFFFE gets 0xFFFF, while the next one would wrap to 0,
  // which means no record.
  if (i >= 0xFFFF) return nullptr;
  if (i == records.size()) records.emplace_back();
  records[i] = std::make_unique<ButtonRecord>();
  records[i]->kind = static_cast<WORD>(GetWindowLong(window, GWL_STYLE) & 0xF);
  WndSetPropWord(window, kRecordWord, static_cast<WORD>(i + 1));
  return records[i].get();
}

void FreeRecord(HWND window) {
  if (window == lastClicked) lastClicked = 0, lastClickedWaited = false;
  WORD n = WndGetPropWord(window, kRecordWord);
  if (!n || n > records.size() || !records[n - 1]) return;
  if (records[n - 1]->content) PicDestroyContent(window, records[n - 1]->content);
  records[n - 1].reset();
  WndSetPropWord(window, kRecordWord, 0);
}

bool OwnerDrawn(HWND window) { return (GetWindowLong(window, GWL_STYLE) & 0xF) == BS_OWNERDRAW; }

// Whether a picture message without a content needs one made.
bool NeedsContent(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PIC_SETCONTENT: {
      auto* n = reinterpret_cast<const PicNewContent*>(lParam);
      return n && (n->flags & PIC_KIND_MASK) != PIC_KIND_EMPTY;
    }
    case PIC_SETFIT: return !(wParam == PIC_FIT_SCALE && lParam == MAKELPARAM(100, 100));
    case PIC_SETTRANSPARENT: return static_cast<DWORD>(lParam) != 0x30000000;
    case PIC_SETFRAMES: return wParam > 1;
    case PIC_SETDISABLEDLOOK: return wParam != 2;
    default: return false;
  }
}

bool IsButtonPictureMessage(WORD type, UINT m) {
  if (m == FRM_INVALBORDER) return true;
  if (m >= PIC_SETCONTENT && m <= PIC_GETKIND) return true;
  if (m == PIC_GETTRANSPARENT || (m >= PIC_SETFRAMES && m <= PIC_SETDISABLEDLOOK)) return true;
  // The data messages belong to push buttons; for an option button they go on as unhandled.
  return type == 6 && (m == PIC_GETDATASIZE || m == PIC_GETDATA);
}

LRESULT PictureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FRM_INVALBORDER) {
    PicButtonInvalidatePicture(window, static_cast<BOOL>(wParam));
    return 1;
  }
  ButtonRecord* r = Record(window);
  // A record can exist without a content, for instance after a style was set, so both are tested.
  if ((!r || !r->content) && NeedsContent(message, wParam, lParam)) {
    r = MakeRecord(window);
    WORD content = r ? PicCreateContent() : 0;
    if (!content) return 0;
    r->content = content;
    // A new content starts with the disabled look that NeedsContent takes as needing none, so a
    // button answers to the same setting whether or not it had a content before.
    PicContentMessage(window, content, PIC_SETDISABLEDLOOK, 2, 0);
  }
  // Answers for a button without a content; settings that needed none are reported as done with 1.
  if (!r || !r->content) {
    switch (message) {
      case PIC_GETPALETTE:
      case PIC_FLUSH:
      case PIC_GETDATASIZE:
      case PIC_GETDATA: return 0;
      case PIC_GETKIND: return 0xFFFF;
      case PIC_GETTRANSPARENT: return PIC_NO_TRANSPARENT;
      default: return 1;
    }
  }
  LRESULT answer = PicContentMessage(window, r->content, message, wParam, lParam);
  if (message == PIC_SETCONTENT || message == PIC_SETFIT || message == PIC_SETFRAMES || message == PIC_SETFRAME ||
      message == PIC_SETTRANSPARENT)
    InvalidateRect(window, nullptr, FALSE);
  return answer;
}

HBRUSH CheckBrush() {
  // Made on the first call and kept for good, so callers must not delete it. The pattern brush
  // does not need its bitmap afterwards.
  static HBRUSH brush = 0;
  if (!brush) {
    static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, kHalftone);
    brush = CreatePatternBrush(bits);
    DeleteObject(bits);
  }
  return brush;
}

void Bar(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  // Empty or reversed rectangles are dropped here, so the callers can pass widths of 0 without
  // testing them.
  if (right <= left || bottom <= top) return;
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

// The window-frame coloured frame around the button.
void DrawFrame(HDC dc, const RECT& r, const ButtonLayout& l, bool square) {
  HBRUSH frame = wndShared.windowFrameBrush ? wndShared.windowFrameBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  int fx = l.frameX, fy = l.frameY;
  if (square) {
    Bar(dc, r.left, r.top, r.right, r.top + fy, frame);
    Bar(dc, r.left, r.bottom - fy, r.right, r.bottom, frame);
    Bar(dc, r.left, r.top, r.left + fx, r.bottom, frame);
    Bar(dc, r.right - fx, r.top, r.right, r.bottom, frame);
    return;
  }
  // One pixel round with the corner pixels left out.
  Bar(dc, r.left + 1, r.top, r.right - 1, r.top + 1, frame);
  Bar(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, frame);
  Bar(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, frame);
  Bar(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, frame);
  // Fills a thicker frame inward from the one-pixel outline. With fx 2 and fy 1 the two horizontal
  // bars are empty and Bar skips them, while each vertical one adds a single column.
  if (fx > 1 || fy > 1) {
    Bar(dc, r.left + 1, r.top + 1, r.right - 1, r.top + fy, frame);
    Bar(dc, r.left + 1, r.bottom - fy, r.right - 1, r.bottom - 1, frame);
    Bar(dc, r.left + 1, r.top + 1, r.left + fx, r.bottom - 1, frame);
    Bar(dc, r.right - fx, r.top + 1, r.right - 1, r.bottom - 1, frame);
  }
}

// Highlight on the left and top, shadow rounds on the bottom and right,
// then the face.
void DrawFace(HDC dc, HWND window, RECT face, const ButtonLayout& l, bool sunk, HBRUSH brush) {
  if (wndShared.btnShadow != RGB(255, 255, 255)) {
    // A sunk button has the shadow colour where a raised one has its highlight.
    HBRUSH light = sunk ? wndShared.btnShadowBrush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    Bar(dc, face.left, face.top, face.left + l.highlightX, face.bottom, light);
    Bar(dc, face.left, face.top, face.right, face.top + l.highlightY, light);
  }
  // Each round lies one step further in and is shorter by that step at its start. With s 2 and cx
  // and cy 1, the first covers the outermost row and column and the second the ones inside,
  // beginning one pixel later, which gives a slanted end.
  for (int i = 0; i < l.s; ++i) {
    int inX = i * l.cx, inY = i * l.cy;
    Bar(dc, face.left + inX, face.bottom - inY - l.cy, face.right - inX, face.bottom - inY, wndShared.btnShadowBrush);
    Bar(dc, face.right - inX - l.cx, face.top + inY, face.right - inX, face.bottom - inY, wndShared.btnShadowBrush);
  }
  RECT rest{face.left + l.highlightX, face.top + l.highlightY, face.right - l.shadowX, face.bottom - l.shadowY};
  POINT origin{0, 0};
  // The origin follows the button's own corner on the screen, so a patterned face starts at the
  // same point of the button wherever it stands.
  ClientToScreen(window, &origin);
  SetBrushOrg(dc, origin.x, origin.y);
  if (rest.right > rest.left && rest.bottom > rest.top) FillRect(dc, &rest, brush);
}

// GrayString calls this to draw the text on a surface of its own, hence the position 0, 0; the
// result must be TRUE for the graying to go on.
BOOL CALLBACK GrayText(HDC dc, LPARAM data, int count) {
  TextOut(dc, 0, 0, reinterpret_cast<LPCSTR>(data), count);
  return TRUE;
}

void DrawLabel(HDC dc, HWND window, LPCSTR text, int length, RECT label, COLORREF textColour, COLORREF back) {
  if (!length) return;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (IsWindowEnabled(window)) {
    SetTextColor(dc, textColour);
    DrawText(dc, text, length, &label, DT_SINGLELINE);
  } else if (wndShared.grayText && wndShared.grayText != back) {
    SetTextColor(dc, wndShared.grayText);
    DrawText(dc, text, length, &label, DT_SINGLELINE);
  } else {
    SetTextColor(dc, textColour);
    SetBkColor(dc, back);
    GrayString(dc, 0, GrayText, reinterpret_cast<LPARAM>(text), length, label.left, label.top,
               label.right - label.left, label.bottom - label.top);
  }
  SetBkMode(dc, oldMode);
}

// The pending field is checked before the focus moves on; FALSE when it
// refuses.
bool PendingFieldAccepts(HWND window) {
  LONG value = 0;
  HWND pending = WndGetPendingField(&value);
  if (!FrmValidatePending(window)) return false;
  // Checking a field can run code that makes another field pending. The entry is cleared only if
  // it is still the one seen before the check.
  if (pending && WndGetPendingField(&value) == pending) WndClearPendingField();
  return true;
}

// Sent and not posted, so the parent's whole action has run on return and the window may be gone
// by then.
void ClickParent(HWND window) {
  if (HWND parent = GetParent(window))
    SendMessage(parent, WM_COMMAND, GetDlgCtrlID(window), MAKELPARAM(window, BN_CLICKED));
}

// Option buttons in user mode: a Palette button acts on the press, a
// button reached by the keyboard is pressed as by the space key.
LRESULT OptionButtonUserMessage(HWND window, ButtonRecord& r, UINT message, WPARAM wParam, LPARAM lParam, BOOL* own) {
  *own = TRUE;
  bool toggles = (r.style & PIC_BTN_TOGGLES) != 0;
  switch (message) {
    case WM_SETFOCUS:
      if (r.clicking || r.kind == 2) {
        r.clicking = false;
        break;
      }
      if (!PendingFieldAccepts(window)) return 0;
      SendMessage(window, WM_KEYDOWN, VK_SPACE, 0);
      SendMessage(window, WM_KEYUP, VK_SPACE, 0);
      if (!IsWindow(window)) return 0;  // the click's action may have closed it
      break;
    case WM_LBUTTONDBLCLK: SendMessage(window, WM_LBUTTONDOWN, wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
      r.clicking = true;
      if (!toggles) break;
      SetFocus(window);
      r.clicking = false;
      if (GetFocus() == window && (!r.check || r.kind == 2)) ClickParent(window);
      return 0;
    case WM_KEYDOWN:
      if (!toggles || wParam != VK_SPACE) break;
      if (!r.check || r.kind == 2) ClickParent(window);
      return 0;
    case WM_LBUTTONUP: {
      r.clicking = false;
      RECT client;
      GetClientRect(window, &client);
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      bool pressed = (FrmControlDefault(20, window, BM_GETSTATE, 0, 0) & PIC_BTN_PRESSED) != 0;
      if (PtInRect(&client, p) && pressed && (!r.check || r.kind == 2)) lastClicked = window, lastClickedWaited = false;
      break;
    }
    case WM_KILLFOCUS: r.clicking = false; break;
    default: break;
  }
  *own = FALSE;
  return 0;
}

}  // namespace

WORD PicButtonContent(HWND window) {
  ButtonRecord* r = Record(window);
  return r ? r->content : 0;
}

BOOL PicButtonIsOn(HWND window) {
  ButtonRecord* r = Record(window);
  return r && r->check;
}

BOOL FrmOptButtonCreate(HWND window) {
  ButtonRecord* r = MakeRecord(window);
  if (!r) return FALSE;
  // Must come after MakeRecord, which reads the kind from the bits replaced here.
  SetWindowLong(window, GWL_STYLE, (GetWindowLong(window, GWL_STYLE) & ~0xFL) | BS_OWNERDRAW);
  return TRUE;
}

namespace {

HWND toolBarPress = 0;  // the tool-bar button whose press is being handled

// A button on a running form tool bar never keeps the focus: a press runs
// and the focus goes back, a mnemonic's focus move only reports its
// arrival, and it never becomes the default button. TRUE when handled.
bool ToolBarButtonRule(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  HWND parent = GetParent(window);
  if (!parent || WndGetItemType(parent) != 270 || !WndIsRunMode(window)) return false;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HWND had = GetFocus();
      HWND outer = toolBarPress;
      toolBarPress = window;
      WNDPROC base = WndFindBaseProc(window, WndGetItemType(window));
      *answer = base ? CallWindowProc(base, window, message, wParam, lParam) : 0;
      toolBarPress = outer;
      if (had && IsWindow(had) && GetFocus() != had) SetFocus(had);
      return true;
    }
    case WM_SETFOCUS:
      if (FrmMnemonicMoveRunning()) {
        FrmSetMnemonicArrival();
        *answer = 0;
        return true;
      }
      [[fallthrough]];
    case WM_KILLFOCUS:
      if (window == toolBarPress || FrmMnemonicMoveRunning()) {
        *answer = 0;
        return true;
      }
      return false;
    case BM_SETSTYLE:
      if (wParam != 1) return false;
      *answer = 0;
      return true;
    default: return false;
  }
}

}  // namespace

LRESULT FrmButtonMessage(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  *handled = TRUE;
  LRESULT ruled = 0;
  if (ToolBarButtonRule(window, message, wParam, lParam, &ruled)) return ruled;
  if (IsButtonPictureMessage(type, message)) return PictureMessage(window, message, wParam, lParam);
  ButtonRecord* r = Record(window);
  switch (message) {
    case PIC_BTN_SETSTYLE:
      if (!r && lParam) r = MakeRecord(window);
      if (r) r->style = static_cast<DWORD>(lParam);
      if (wParam) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case PIC_BTN_GETSTYLE:
      if (!r) return GetWindowLong(window, GWL_STYLE) & 0xF;
      return MAKELONG(r->kind | LOWORD(r->style), HIWORD(r->style));
    case WM_NCDESTROY:
      FreeRecord(window);
      *handled = FALSE;
      return 0;
    default: break;
  }
  if (r && OwnerDrawn(window)) {
    switch (message) {
      case WM_GETDLGCODE:
        if (type == 20) return r->kind == 2 ? DLGC_BUTTON : DLGC_BUTTON | DLGC_RADIOBUTTON;
        return r->kind == 0 ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : r->kind == 1 ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON
                                                                                : DLGC_BUTTON;
      case WM_LBUTTONDBLCLK:
        // A quick second press of a picture push button is a press.
        if (type != 6 || !WndIsRunMode(window)) break;
        return FrmControlDefault(type, window, WM_LBUTTONDOWN, wParam, lParam);
      case BM_SETSTYLE:
        if (type != 6) break;
        r->kind = static_cast<WORD>(wParam & 0xF);
        if (lParam) InvalidateRect(window, nullptr, FALSE);
        return 1;
      default: break;
    }
  }
  if (type == 20 && r && WndIsRunMode(window)) {
    BOOL own = FALSE;
    LRESULT answer = OptionButtonUserMessage(window, *r, message, wParam, lParam, &own);
    if (own) return answer;
  }
  if (type == 20 && r) {
    switch (message) {
      case BM_GETCHECK: return r->check;
      case BM_SETCHECK: {
        WORD on = static_cast<WORD>(wParam ? 1 : 0);
        if (r->kind == 4) {
          LONG s = GetWindowLong(window, GWL_STYLE);
          SetWindowLong(window, GWL_STYLE, on ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
        }
        if (on != r->check) {
          r->check = on;
          InvalidateRect(window, nullptr, FALSE);
          UpdateWindow(window);
        }
        return 0;
      }
      default: break;
    }
  }
  *handled = FALSE;
  return 0;
}

void PicButtonSelectFrame(HWND window, WORD content, int stateCode) {
  PicContentMessage(window, content, PIC_SETFRAME, PicButtonFrameOf(WndGetItemType(window) == 20, stateCode), 0);
}

void PicButtonInvalidatePicture(HWND window, BOOL erase) {
  // A layout made without a device context or label, only to learn where the picture lies.
  ButtonLayout l;
  PicButtonLayout(0, window, "", TRUE, 0x102, 0, &l);
  InvalidateRect(window, &l.picture, erase);
}

void PicButtonClickArrived() {
  HWND window = lastClicked;
  bool waited = lastClickedWaited;
  lastClicked = 0;
  lastClickedWaited = false;
  if (waited && IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
}

BOOL PicButtonTextRect(HWND window, RECT* out) {
  if (!out) return FALSE;
  *out = RECT{0, 0, 0, 0};
  WORD type = WndGetItemType(window);
  if (type != 6 && type != 20) return FALSE;
  ButtonRecord* r = Record(window);
  char text[201] = {};
  GetWindowText(window, text, sizeof text);
  // An empty caption is measured as one letter, so that the edit has a place.
  if (!text[0]) text[0] = 'X', text[1] = 0;
  PicContent* content = r ? PicGetContent(r->content) : nullptr;
  bool hasPicture = content && (content->handle || content->object);
  DWORD style = r ? (r->style & ~0xFUL) | r->kind : static_cast<DWORD>(GetWindowLong(window, GWL_STYLE) & 0xF);
  HDC dc = GetDC(window);
  HFONT font = static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  ButtonLayout l;
  PicButtonLayout(dc, window, text, hasPicture, style, static_cast<WORD>(SendMessage(window, BM_GETSTATE, 0, 0)), &l);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  *out = l.label;
  return TRUE;
}

BOOL PicButtonDraw(HWND parent, WORD, const DRAWITEMSTRUCT* item) {
  if (!item) return FALSE;
  HWND window = item->hwndItem;
  WORD type = WndGetItemType(window);
  ButtonRecord* r = (type == 6 || type == 20) ? Record(window) : nullptr;
  if (!r) return FALSE;
  if (window == lastClicked) {
    // The release is not shown: what the click leaves is painted after it.
    lastClickedWaited = true;
    return TRUE;
  }
  HDC dc = item->hDC;
  WORD state = static_cast<WORD>(SendMessage(window, BM_GETSTATE, 0, 0));
  char text[201] = {};
  GetWindowText(window, text, sizeof text);
  PicContent* content = PicGetContent(r->content);
  bool hasPicture = content && (content->handle || content->object);
  DWORD style = (r->style & ~0xFUL) | r->kind;
  ButtonLayout l;
  int length = PicButtonLayout(dc, window, text, hasPicture, style, state, &l);

  HBRUSH face = wndShared.btnFaceBrush;
  COLORREF labelText = wndShared.btnText, labelBack = wndShared.btnFace;
  if (r->style & PIC_BTN_PARENT_COLOURS) {
    if (auto brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                                          MAKELPARAM(window, CTLCOLOR_BTN)))) {
      face = brush;
      labelText = GetTextColor(dc);
      labelBack = GetBkColor(dc);
    }
  }
  bool checked = (state & 3) == PIC_BTN_CHECKED, pressed = (state & PIC_BTN_PRESSED) != 0;
  bool white = labelBack == RGB(255, 255, 255);
  if (checked) face = CheckBrush();
  else if (white) face = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

  bool disabled = !IsWindowEnabled(window);
  int saved = SaveDC(dc);
  if (hasPicture) {
    int code = wndSys.monochrome ? 1 : disabled ? 4 : checked ? 3 : 2;
    PicButtonSelectFrame(window, r->content, code);
    IntersectClipRect(dc, l.picture.left, l.picture.top, l.picture.right, l.picture.bottom);
    if (checked) {
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkColor(dc, white ? RGB(0, 0, 0) : labelBack);
    }
    PicDraw(window, r->content, dc, face, &l.picture, FALSE, disabled && (wndSys.monochrome || content->frames < 2));
    RestoreDC(dc, saved);
    saved = SaveDC(dc);
    ExcludeClipRect(dc, l.picture.left, l.picture.top, l.picture.right, l.picture.bottom);
  }
  RECT all = item->rcItem;
  DrawFrame(dc, all, l, (r->style & PIC_BTN_SQUARE) != 0);
  RECT inside{all.left + l.frameX, all.top + l.frameY, all.right - l.frameX, all.bottom - l.frameY};
  DrawFace(dc, window, inside, l, pressed || checked, face);
  RestoreDC(dc, saved);
  DrawLabel(dc, window, text, length, l.label, labelText, labelBack);
  if ((item->itemState & ODS_FOCUS) && !(r->style & PIC_BTN_NO_FOCUS)) {
    SetTextColor(dc, labelText);
    SetBkColor(dc, labelBack);
    DrawFocusRect(dc, &l.focus);
  }
  return TRUE;
}
