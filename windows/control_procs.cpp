#include "windows/control_procs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/type_info.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/text.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "windows/accessory_frames.h"
#include "windows/child_clipping.h"
#include "windows/class_table.h"
#include "windows/colours.h"
#include "windows/combo_children.h"
#include "windows/containers.h"
#include "windows/ctl3d_frames.h"
#include "windows/design_hooks.h"
#include "windows/drawing.h"
#include "windows/drawn_objects.h"
#include "windows/fed_validating.h"
#include "windows/fonts.h"
#include "windows/form_services.h"
#include "windows/frame_windows.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/mnemonics.h"
#include "windows/palette_manager.h"
#include "windows/pic_button_procs.h"
#include "windows/prop_block.h"
#include "windows/scroll_ranges.h"
#include "windows/user_mode_services.h"
#include "windows/window_identity.h"
#include "windows/window_lists.h"
#include "windows/windows.h"

namespace {

// Set when a control loses the focus: a press that validated posts its
// button-up when the validation moved the focus away and back.
bool focusLost = false;
// Set while a data field's text is being set.
bool fieldTextBeingSet = false;
// The window a list-only combo box took the focus from, until its
// set-focus notice reaches the form.
struct {
  HWND combo, from;
} comboFocusFrom{0, 0};

struct PendingPair {
  HWND field;
  LONG value;
};
constexpr int kPairCapacity = 10;
PendingPair pairs[kPairCapacity];
int pairCount = 0;

WNDPROC BaseProc(HWND window) { return WndBaseProcOfToken(WndGetClassExtraLong(window, 10)); }

LRESULT CallBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = BaseProc(window);
  return base ? CallWindowProc(base, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

bool UserMode(HWND window, UINT message) { return message != WM_GETMINMAXINFO && WndIsRunMode(window); }

void SetValidated(HWND field, bool valid) {
  WORD flags = WndGetPropWord(field, WND_FIX_OBJECT_FLAGS);
  WndSetPropWord(field, WND_FIX_OBJECT_FLAGS, valid ? (flags | WND_OF_VALIDATED) : (flags & ~WND_OF_VALIDATED));
}

// The validate service: the pending field is checked, and forgotten when
// it passes.
int ValidateAndForget(HWND window) { return FedValidatePendingField(window, TRUE); }

// The set service: the old pending field is checked before this one takes
// its place.
int SetPending(HWND field, LONG value) { return FedSetPendingField(field, value); }

// A press that validated first: the button-up is posted when the focus
// went away and came back meanwhile.
LRESULT PressAfterValidation(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool editable) {
  focusLost = false;
  if (!(editable ? SetPending(window, 0) : ValidateAndForget(window))) return 0;
  if (focusLost) PostMessage(window, message == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_LBUTTONUP, wParam, lParam);
  return -1;
}

// A drop-down list combo box's text is its selected list item.
LRESULT ComboSelectedText(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  int sel = static_cast<int>(CallBase(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) {
    if (message == WM_GETTEXT && wParam && lParam) reinterpret_cast<LPSTR>(lParam)[0] = 0;
    return 0;
  }
  int length = static_cast<int>(CallBase(combo, CB_GETLBTEXTLEN, sel, 0));
  if (message == WM_GETTEXTLENGTH) return length;
  // A buffer of no bytes can take nothing, not even the ending zero.
  if (!wParam || !lParam || length < 0) return 0;
  HLOCAL h = WndLocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<UINT>(length + 1));
  if (!h) return 0;
  LPSTR text = static_cast<LPSTR>(LocalLock(h));
  CallBase(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
  if (length >= static_cast<int>(wParam)) WndHostTruncateText(text, static_cast<WORD>(wParam));
  int n = static_cast<int>(std::strlen(text));
  if (n >= static_cast<int>(wParam)) n = static_cast<int>(wParam) - 1;
  std::memcpy(reinterpret_cast<LPSTR>(lParam), text, static_cast<size_t>(n));
  reinterpret_cast<LPSTR>(lParam)[n] = 0;
  LocalUnlock(h);
  LocalFree(h);
  return n;
}

// A radio button or check box taking the focus gives it up while the
// pending field validates, so that the field's checks see the focus leave
// it, and then takes it back; the focus events of that round trip are
// swallowed. 0 answers the focus message, -1 goes on.
bool radioTakingFocus = false;
bool radioRefocus = false;

LRESULT RadioFocusDance(HWND window) {
  if (radioRefocus) {
    radioRefocus = false;
    return 0;
  }
  radioTakingFocus = true;
  SetFocus(0);
  radioTakingFocus = false;
  if (!ValidateAndForget(window)) return 0;
  radioRefocus = true;
  SetFocus(window);
  radioRefocus = false;
  return -1;
}

// Fields, list boxes and custom controls on an etched form draw their
// 3-D frame on the form; a combo box draws its own.
LRESULT EtchedFrame(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCPAINT && message != WM_SHOWWINDOW && message != WM_WINDOWPOSCHANGING) return -1;
  HWND parent = GetParent(window);
  if (!parent || !WndFormHasFlag(parent, WND_FF_ETCHED)) return -1;
  switch (type) {
    case 4:
    case 5:
      if (WndHasInsetEditRect(window)) FedCtl3dFrameMsg(window, message, wParam, lParam);
      break;
    case 14: FedCtl3dFrameMsg(window, message, wParam, lParam); break;
    case 22:
      if (WndTestCustomFlags(window, 2)) FedCtl3dFrameMsg(window, message, wParam, lParam);
      break;
    case 15:
      if (WndComboCtl3dFrameMsg(window, WndGetLinkedWindow(window), message, wParam, lParam)) return 0;
      break;
    default: break;
  }
  return -1;
}

// A disabled background text on a background of the system's gray-text
// colour would vanish if greyed by colour: it is painted grayed instead.
bool GraysByColour(HWND text) {
  if (!wndShared.grayText) return false;
  COLORREF fore, back;
  return FrmGetWindowColors(text, &fore, &back) && back == wndShared.grayText;
}

// The additions of each control type between the two common steps; -1
// goes on to the default step.
// An input method's query (message 640) whether a field takes text (352).
constexpr UINT kImeQuery = 0x0280;
constexpr WPARAM kImeQueryText = 0x0160;

// A multiline field made while its formatting rectangle is still empty gets
// one by a round trip through a size large enough for text.
void FixFormattingRect(HWND window) {
  RECT r{};
  SendMessage(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  if (!IsRectEmpty(&r)) return;
  RECT w;
  GetWindowRect(window, &w);
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(window, 0, 0, 0, 10 * wndSys.charSize.x, 10 * wndSys.charSize.y, kFlags);
  SetWindowPos(window, 0, 0, 0, w.right - w.left, w.bottom - w.top, kFlags);
}

LRESULT TypeMessage(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  bool user = UserMode(window, message);
  LONG style = GetWindowLong(window, GWL_STYLE);
  switch (type) {
    case 4:
    case 5:
    case 21: {
      bool single = type != 5 && !(style & ES_MULTILINE);
      if (message == WM_NCDESTROY) {
        LONG v;
        if (WndGetPendingField(&v) == window) WndClearPendingField();
        // The host frees a field's own text heap when it hears of its end.
        HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
        LRESULT r = FrmControlDefault(type, window, message, wParam, lParam);
        WndCallHost(window, 7, 0, instance, type, 0);
        return r;
      }
      if (message == WM_CREATE && (style & ES_MULTILINE)) {
        LRESULT r = FrmControlDefault(type, window, message, wParam, lParam);
        FixFormattingRect(window);
        if (user && type == 5) {
          SetScrollPos(window, SB_HORZ, 0, FALSE);
          SetScrollPos(window, SB_VERT, 0, FALSE);
        }
        return r;
      }
      if (message == WM_SETTEXT) {
        bool saved = fieldTextBeingSet;
        fieldTextBeingSet = true;
        LRESULT r = FrmControlDefault(type, window, message, wParam, lParam);
        fieldTextBeingSet = saved;
        return r;
      }
      if (!user) return -1;
      // An input method asking whether the field takes its text.
      if (message == kImeQuery && wParam == kImeQueryText) return 1;
      if (type == 5 && WndGetHostCallback(21) && !WndItemQuery(window, 2)) {
        // A multiline field that is not editable takes no typing.
        if (message == WM_CHAR) return 0;
        if (message == WM_KEYDOWN && (wParam == VK_INSERT || wParam == VK_DELETE)) return 0;
        if (message == WM_SETCURSOR) {
          if (!CallBase(window, message, wParam, lParam)) WndUserModeServices().setItemCursor(window);
          return 0;
        }
      }
      switch (message) {
        case WM_PAINT:
          // A disabled field keeps its own colours: it paints as enabled.
          if (single && (style & WS_DISABLED)) {
            SendMessage(window, WM_ENABLE, TRUE, 0);
            LRESULT r = FrmControlDefault(type, window, message, wParam, lParam);
            SendMessage(window, WM_ENABLE, FALSE, 0);
            ValidateRect(window, nullptr);
            return r;
          }
          break;
        case WM_SETFOCUS: {
          if (single && !(style & WS_VISIBLE)) return 0;
          LRESULT r = CallBase(window, message, wParam, lParam);
          if (!SetPending(window, 0)) return 0;
          WndScrollIntoView(window);
          // The host still hears of the focus; its answer cannot undo it.
          LRESULT ignored = 0;
          WndHostPostFilter(&ignored, window, message, wParam, lParam);
          WndItemEvent(window, 6, FrmFocusPartner(static_cast<HWND>(wParam)), 0);
          return r;
        }
        case WM_GETDLGCODE:
          if (single) return FrmControlDefault(type, window, message, wParam, lParam) | DLGC_WANTTAB;
          break;
        case WM_KEYDOWN:
          if (single && wParam == VK_TAB) {
            SendMessage(GetParent(window), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return 0;
          }
          if (!single && wParam == VK_ESCAPE) return 0;
          break;
        case WM_CHAR:
          if (single && wParam == '\t') return 0;
          if (!single && wParam == 27) return 0;
          break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
          return PressAfterValidation(window, message, wParam, lParam, true);
        default: break;
      }
      return -1;
    }
    case 7:
    case 8:
      if (!user) return -1;
      if (message == WM_SETFOCUS) return RadioFocusDance(window);
      if (message == WM_KILLFOCUS && radioTakingFocus) {
        radioTakingFocus = false;
        return 0;
      }
      if (message == WM_LBUTTONDOWN) return PressAfterValidation(window, message, wParam, lParam, false);
      return -1;
    case 6:
    case 14:
    case 18:
    case 20:
      if (!user) return -1;
      if (message == WM_SETFOCUS) {
        if (type == 6 && !(style & WS_VISIBLE)) return 0;
        if (!ValidateAndForget(window)) return 0;
      }
      if (message == WM_LBUTTONDOWN) return PressAfterValidation(window, message, wParam, lParam, false);
      return -1;
    case 9:
      return message == WM_SETFOCUS ? 0 : -1;
    case 10:
    case 11:
      if (user && (message == WM_SETFOCUS || message == WM_LBUTTONDOWN) && !ValidateAndForget(window)) return 0;
      if (user && (message == WM_HSCROLL || message == WM_VSCROLL))
        FrmScrollBarScroll(window, static_cast<WORD>(wParam), lParam);
      return -1;
    case 12:
      if (message == WM_PAINT && (style & WS_DISABLED) && GraysByColour(window) && WndPaintGrayText(window)) return 0;
      return -1;
    case 15: {
      if (message == WM_CTLCOLOR && static_cast<HWND>(LOWORD(lParam)) == WndGetComboEditWindow(window))
        if (HBRUSH brush = FrmSetControlColors(window, reinterpret_cast<HDC>(wParam)))
          return static_cast<LRESULT>(brush);
      if (!user) return -1;
      bool dropList = (style & 3) == CBS_DROPDOWNLIST;
      switch (message) {
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
          if (dropList) return ComboSelectedText(window, message, wParam, lParam);
          break;
        case WM_SETTEXT:
          if (!WndItemQuery(window, 2)) {
            int at = static_cast<int>(WndSendItemMessage(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
            WndSendItemMessage(window, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
            return 0;
          }
          break;
        case WM_SETFOCUS:
          if (dropList && !ValidateAndForget(window)) return 0;
          break;
        case WM_LBUTTONDOWN:
          return FrmValidatedPress(window, window, message, wParam, lParam);
        default: break;
      }
      return -1;
    }
    default:
      return -1;
  }
  return -1;
}

bool IsDragDetectMessage(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_DESTROY;
}

// The designer's user-mode services: a running drag, automatic
// drag start from lists, the object's own cursor and input masks.
BOOL UserModeMessage(LRESULT* result, WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WndUserModeRoutines& services = WndUserModeServices();
  if (services.dragTrack(result, window, message, wParam, lParam)) return TRUE;
  // Lists, fields and pictures may start a drag the application allows.
  bool draggable = type == 14 || type == 15 || type == 4 || type == 5 || type == 18;
  if (draggable && IsDragDetectMessage(message) && services.dragDetect(result, window, window, message, wParam, lParam))
    return TRUE;
  if (message == WM_SETCURSOR && static_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT &&
      GetProp(window, "FedWindowCursor") && services.setItemCursor(window)) {
    *result = TRUE;
    return TRUE;
  }
  bool field = type == 4 || type == 21;
  bool edit = message == WM_SETTEXT || message == WM_KEYDOWN || message == WM_CHAR || message == WM_PASTE ||
              message == WM_CLEAR;
  return field && edit && services.inputMaskFormat(result, window, window, message, wParam, lParam, type);
}

// The first n bytes of the item against the text, letters without regard
// to case. On a multi-byte system a lead byte and its trail byte are one
// character and compared as they stand: a trail byte that looks like a
// letter is no letter.
bool PrefixMatches(LPCSTR item, LPCSTR text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    BYTE a = static_cast<BYTE>(item[i]), b = static_cast<BYTE>(text[i]);
    if (TxtIsLeadByte(b) && i + 1 < n) {
      if (a != b || item[i + 1] != text[i + 1]) return false;
      ++i;
      continue;
    }
    if (TxtToUpperChar(a) != TxtToUpperChar(b)) return false;
  }
  return true;
}

}  // namespace

int FrmValidateClick(HWND control) {
  return WndItemQuery(control, 2) ? SetPending(control, 0) : ValidateAndForget(control);
}

LRESULT FrmValidatedPress(HWND control, HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  focusLost = false;
  if (!FrmValidateClick(control)) return 0;
  if (focusLost && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN))
    PostMessage(target, message == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_LBUTTONUP, wParam, lParam);
  return -1;
}

HBRUSH FrmSetControlColors(HWND control, HDC dc) {
  COLORREF text, back;
  HBRUSH brush = control ? FrmGetWindowColors(control, &text, &back) : 0;
  if (!brush) return 0;
  WORD type = WndGetItemType(control);
  // A background text being edited in place needs its background under the edit.
  bool editedText = type == 12 && control == WndGetInPlaceObject() && !WndIsRunMode(control);
  bool transparent = (type == 12 && !editedText) || type == 7 || type == 8 || type == 9;
  if (transparent) SetBkMode(dc, TRANSPARENT);
  // What lets the parent show through keeps to the parent's pattern.
  if ((transparent || type == 16 || type == 18) && GetParent(control)) WndAlignBrush(GetParent(control), dc, brush);
  SetBkColor(dc, back);
  SetTextColor(dc, text);
  return brush;
}

BOOL FrmPushPendingPair(HWND field, LONG value) {
  if (pairCount >= kPairCapacity) return FALSE;
  pairs[pairCount++] = {field, value};
  return TRUE;
}

void FrmPopPendingPair(BOOL pushed) {
  if (!pushed || pairCount <= 0) return;
  // Whatever the validation made pending meanwhile, the field it was about
  // is the pending one again.
  --pairCount;
  WndSetPendingField(pairs[pairCount].field, pairs[pairCount].value);
}

BOOL FrmPendingPairStacked(HWND field) {
  for (int i = 0; i < pairCount; ++i)
    if (pairs[i].field == field) return TRUE;
  return FALSE;
}

int FrmPendingPairDepth() { return pairCount; }
HWND FrmPendingPairTop() { return pairCount ? pairs[pairCount - 1].field : 0; }
void FrmResetPendingPairs() { pairCount = 0; }

HWND FrmComboFocusFrom(HWND combo) {
  HWND from = comboFocusFrom.combo == combo ? comboFocusFrom.from : 0;
  comboFocusFrom = {0, 0};
  return from;
}

HWND FrmFocusPartner(HWND window) {
  if (!window || !IsWindow(window)) return 0;
  for (HWND w = window; w; w = GetParent(w))
    if (WndIsTableClass(w)) return w;
  return window;
}

int FrmValidatePending(HWND window) {
  LONG value = 0;
  HWND pending = WndGetPendingField(&value);
  if (pending && (!IsWindow(pending) || IsIconic(GetParent(pending)))) {
    WndClearPendingField();
    pending = 0;
  }
  if (!pending || pending == window || FrmPendingPairStacked(pending)) return 1;
  BOOL pushed = FrmPushPendingPair(pending, value);
  BOOL valid = WndHostValidateField(pending, window, value);
  FrmPopPendingPair(pushed);
  if (!IsWindow(pending)) return valid ? 1 : 0;
  if (valid) {
    SetValidated(pending, true);
    return valid;
  }
  SetValidated(pending, false);
  pushed = FrmPushPendingPair(pending, value);
  SetFocus(pending);
  FrmPopPendingPair(pushed);
  return 0;
}

BOOL FrmControlPreMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  *result = 0;
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (!FrmInitObjectWindow(window, static_cast<const WndCreateParams*>(cs ? cs->lpCreateParams : nullptr)))
      return TRUE;
  }
  if (WndHostPreFilter(result, window, message, wParam, lParam)) {
    if (message == WM_NCCREATE && !*result) FrmFreeObjectWindow(window);
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
    return TRUE;
  }
  return FALSE;
}

LRESULT FrmControlDefault(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (UserMode(window, message)) {
    switch (message) {
      case WM_SETFOCUS:
        if (!(type >= 16 && type <= 18) || (SendMessage(window, 1026, 0, 0) & 0x80)) WndScrollIntoView(window);
        if (type != 15) WndItemEvent(window, 6, FrmFocusPartner(static_cast<HWND>(wParam)), 0);
        else comboFocusFrom = {window, FrmFocusPartner(static_cast<HWND>(wParam))};
        break;
      case WM_KEYDOWN:
        if (wParam == VK_NEXT || wParam == VK_PRIOR) {
          HWND form = GetParent(window);
          POINT units;
          WndGetScrollUnits(form, &units);
          WndScrollPageKey(form, wParam == VK_NEXT, &units);
          return 0;
        }
        // The keypad's plus and minus keys click a check box.
        if (type == 8 && (wParam == VK_ADD || wParam == VK_SUBTRACT) && GetParent(window))
          FORMWNDPROC(GetParent(window), WM_COMMAND, 0, MAKELPARAM(window, 0));
        break;
      case WM_SETCURSOR: {
        if (CallBase(window, message, wParam, lParam)) return 1;
        // A combo box over one of its parts, and a custom control, leave it
        // to what lies under the mouse.
        if ((type == 15 && static_cast<HWND>(wParam) != window) || type == 22) return 0;
        if (LOWORD(lParam) == HTCLIENT) WndUserModeServices().setItemCursor(window);
        else SetCursor(wndCursors[9] ? wndCursors[9] : LoadCursor(0, IDC_ARROW));
        return 1;
      }
      case WM_KILLFOCUS:
        focusLost = true;
        if (type != 15) WndItemEvent(window, 5, FrmFocusPartner(static_cast<HWND>(wParam)), 0);
        break;
      case WM_NCCREATE:
        // The style design mode changed for the class is put back.
        if (WORD recorded = WndRecordedClassStyle(window)) SetClassWord(window, GCW_STYLE, recorded);
        break;
      default: break;
    }
  }
  LRESULT result = 0;
  if (WndHostPostFilter(&result, window, message, wParam, lParam)) {
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
    return result;
  }
  if (UserMode(window, message)) result = CallBase(window, message, wParam, lParam);
  else result = WndDesigner().childDesignProc(window, message, wParam, lParam, BaseProc(window), window);
  if (message == WM_NCCREATE && !result) FrmFreeObjectWindow(window);
  if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
  return result;
}

LRESULT WndControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  // A combo box learns of its edit and its drop-down list as they are made.
  if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && WndIsComboBoxClass(window))
    WndAttachComboChild(window, static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))));
  if (FrmControlPreMessage(&result, window, message, wParam, lParam)) return result;
  WORD type = WndGetItemType(window);
  if (message == WM_NCCREATE && type == 20 && !FrmOptButtonCreate(window)) {
    FrmFreeObjectWindow(window);
    return 0;
  }
  if (type == 6 || type == 20) {
    BOOL handled = FALSE;
    LRESULT answer = FrmButtonMessage(type, window, message, wParam, lParam, &handled);
    if (handled) return answer;
    // An owner-drawn option button keeps its check state itself.
    if (type == 20 && message == BM_GETSTATE)
      return FrmControlDefault(type, window, message, wParam, lParam) | (PicButtonIsOn(window) ? 1 : 0);
  }
  if (message != WM_NCCREATE && UserMode(window, message)) {
    LRESULT answer = 0;
    if (UserModeMessage(&answer, type, window, message, wParam, lParam)) return answer;
  }
  if (message != WM_NCCREATE) {
    if (EtchedFrame(type, window, message, wParam, lParam) == 0) return 0;
    LRESULT own = TypeMessage(type, window, message, wParam, lParam);
    if (own != -1) return own;
  }
  result = FrmControlDefault(type, window, message, wParam, lParam);
  return type == 15 && IsWindow(window) ? FrmComboAfterDefault(window, message, wParam, lParam, result) : result;
}

int FrmFindListString(HWND control, int start, LPCSTR text, BOOL select, BOOL combo) {
  int count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  size_t n = std::strlen(text);
  if (start < 0) start = 0;
  std::string item;
  for (int k = 0; k < count; ++k) {
    int i = (start + k) % count;
    int len = static_cast<int>(SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0));
    if (len < static_cast<int>(n)) continue;
    item.assign(static_cast<size_t>(len) + 1, '\0');
    SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    if (PrefixMatches(item.c_str(), text, n)) {
      if (select) SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, i, 0);
      return i;
    }
  }
  return -1;
}

namespace {

// Messages a design form offers the designer's filter first.
bool DesignFiltered(UINT message) {
  switch (message) {
    case WM_DESTROY: case WM_SIZE: case WM_SETFOCUS: case WM_SHOWWINDOW: case WM_SETCURSOR:
    case WM_GETMINMAXINFO: case WM_WINDOWPOSCHANGING: case WM_NCHITTEST: case WM_NCACTIVATE:
    case WM_NCLBUTTONDOWN: case WM_CHAR: case WM_RBUTTONDBLCLK:
      return true;
    default:
      return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDOWN;
  }
}

// The host keeps a shown user-mode form among the main loop's modeless
// dialogs, so that its dialog keys and mnemonics work.
void NotifyFormShown(HWND window, BOOL shown) {
  if (auto notify = reinterpret_cast<HostFormShownProc>(WndGetHostCallback(34))) notify(window, shown);
}

// A form that moves, is pressed or shows its menus closes the lists its
// combo boxes dropped down, so that none is left open elsewhere.
void CloseChildDropDowns(HWND form) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == 15) WndSendItemMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
}

// Children tiled to the form follow its new size: custom controls fill
// the client area, pictures tile it again (the last child first).
void FollowFormSize(HWND form, int width, int height) {
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndGetItemType(c) == 22 && WndTestCustomFlags(c, 4))
      WndSetPos(c, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  bool retiled = false;
  HWND first = GetWindow(form, GW_CHILD);
  for (HWND c = first ? GetWindow(first, GW_HWNDLAST) : 0; c; c = GetWindow(c, GW_HWNDPREV)) {
    if (WndGetItemType(c) != 18 || !WndIsTiledToParent(c)) continue;
    RECT r;
    GetClientRect(form, &r);
    SendMessage(c, FRM_SETOBJRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    retiled = true;
  }
  if (retiled) InvalidateRect(form, nullptr, TRUE);
}

// A dialog frame keeps only Move and Close in its system menu.
void TrimModalSystemMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  for (int at : {8, 7, 5, 4, 3, 2, 0}) DeleteMenu(menu, at, MF_BYPOSITION);
  DrawMenuBar(window);
}

// The colour query of the maker's 3-D controls.
BOOL AnswerKctrlColours(WPARAM wParam, LPARAM lParam) {
  WORD kind = HIWORD(lParam);
  if (kind != 0 && kind != 2 && kind != 3 && kind != 11) return FALSE;
  HWND control = static_cast<HWND>(wParam);
  COLORREF text, back;
  HBRUSH brush = control ? FrmGetWindowColors(control, &text, &back) : 0;
  if (!brush) return FALSE;
  WndKctrlSetColors(control, text, brush);
  return TRUE;
}

// Sends a palette notification that waits for the owner now, before the
// window paints with the old palette.
void FlushPaletteNotice(HWND window) {
  HWND owner = WndGetPaletteOwner(window);
  MSG m;
  if (owner && PeekMessage(&m, owner, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE))
    SendMessage(owner, WND_PALETTE_NOTIFY, m.wParam, m.lParam);
}

// Holding a horizontal arrow scrolls further with each repeat; a press on
// a form's non-client area (the arrow itself) starts again from one column.
WORD hScrollAcceleration = 0;

int LineScrollAmount(HWND window, int charWidth) {
  RECT r;
  GetClientRect(window, &r);
  int most = charWidth > 0 ? r.right / 3 / charWidth : 1;
  if (most < 1) most = 1;
  return hScrollAcceleration < most ? hScrollAcceleration : most;
}

}  // namespace

LRESULT FORMWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    const void* params = cs ? cs->lpCreateParams : nullptr;
    if (params && cs->hwndParent && WndIsMdiClientClass(cs->hwndParent))
      params = reinterpret_cast<const void*>(static_cast<const MDICREATESTRUCT*>(params)->lParam);
    auto* p = static_cast<const WndCreateParams*>(params);
    if (!FrmInitObjectWindow(window, p)) return 0;
    if (p && !(p->flags & WND_CREATE_USER) && WndDesigner().designModeFilter(&result, window, message, wParam, lParam)) {
      if (!result) FrmFreeObjectWindow(window);
      return result;
    }
  }
  if (message == WM_COMMAND && HIWORD(lParam) == EN_CHANGE && fieldTextBeingSet) return 0;
  // A button a drawn label's mnemonic is checking is no click of its own.
  if (message == WM_COMMAND && HIWORD(lParam) == BN_CLICKED && wndMnemonicButton &&
      static_cast<HWND>(LOWORD(lParam)) == wndMnemonicButton)
    return 0;
  if (WndHostPreFilter(&result, window, message, wParam, lParam)) {
    if (message == WM_NCCREATE && !result) FrmFreeObjectWindow(window);
    if (message == WM_NCDESTROY) FrmReleaseFormFonts(window), FrmFreeObjectWindow(window);
    return result;
  }
  bool user = UserMode(window, message);
  if (message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN)
    hScrollAcceleration = 0;
  // While a drag runs the form holding the mouse tracks it; a press may start one.
  if (user && WndUserModeServices().dragTrack(&result, window, message, wParam, lParam)) return result;
  if (user && IsDragDetectMessage(message) &&
      WndUserModeServices().dragDetect(&result, window, window, message, wParam, lParam))
    return result;
  if (!user && message != WM_NCCREATE && DesignFiltered(message) &&
      WndDesigner().designModeFilter(&result, window, message, wParam, lParam))
    return result;
  if (user && (message == WM_MOVE || message == WM_NCLBUTTONDOWN || message == WM_LBUTTONDOWN ||
               message == WM_MENUSELECT))
    CloseChildDropDowns(window);
  // Cleared for what the form's own handling leaves to no default.
  bool passOn = true;
  switch (message) {
    case WM_NCCALCSIZE:
      // A form tool bar keeps a border for its size bar.
      if (WndGetItemType(window) == itype::FormToolBar && lParam) {
        auto* r = reinterpret_cast<RECT*>(lParam);
        SIZE b = WndToolBarBorderSize(window);
        r->left += b.cx;
        r->top += b.cy;
        r->right = std::max(r->left, r->right - b.cx);
        r->bottom = std::max(r->top, r->bottom - b.cy);
        passOn = false;
      }
      break;
    case WM_NCPAINT:
      if (WndGetItemType(window) == itype::FormToolBar) {
        WndDrawToolBarSizeBar(window, WndGetToolBarSide(window), WndFormHasFlag(window, WND_FF_ETCHED_BAR));
        passOn = false;
      }
      break;
    case WM_CREATE:
      if (user) NotifyFormShown(window, TRUE);
      if (GetWindowLong(window, GWL_STYLE) & DS_MODALFRAME) TrimModalSystemMenu(window);
      break;
    case WM_DESTROY:
      if (user) NotifyFormShown(window, FALSE);
      break;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
        FrmSetScrollRanges(window, FALSE);
        FollowFormSize(window, LOWORD(lParam), HIWORD(lParam));
      }
      if (user) NotifyFormShown(window, wParam != SIZE_MINIMIZED);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      HWND from = static_cast<HWND>(HIWORD(lParam));
      if (from) {
        if (user) PostMessage(from, message, wParam, lParam);
        return 0;
      }
      POINT units;
      WndGetScrollUnits(window, &units);
      BOOL vertical = message == WM_VSCROLL;
      if (!vertical) {
        ++hScrollAcceleration;
        if (wParam == SB_LINEUP || wParam == SB_LINEDOWN) {
          int n = LineScrollAmount(window, units.x);
          WndScrollItem(window, 1, nullptr, 0, wParam == SB_LINEUP ? 50 : 51, wParam == SB_LINEUP ? -n : n, units.x);
          return 0;
        }
      }
      WndScrollItem(window, 1, nullptr, vertical, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)),
                    vertical ? units.y : units.x);
      return 0;
    }
    case WM_SETCURSOR:
      if (!user) break;
      if (FrmHostSetCursor(window, wParam, lParam)) return 1;
      // Over its client area a form with a cursor of its own shows it; over
      // a child it leaves the cursor to the child.
      if (static_cast<HWND>(wParam) != window) return 0;
      if (LOWORD(lParam) == HTCLIENT && GetProp(window, "FedWindowCursor") &&
          WndUserModeServices().setItemCursor(window))
        return 1;
      break;
    case WM_GETDLGCODE:
      if (user) return DLGC_WANTALLKEYS;
      break;
    case WM_GETFONT: return WndGetPropWord(window, WND_FIX_FORM_FONT);
    case WM_SETFONT:
      FrmRefreshFormFonts(window, static_cast<HFONT>(wParam), static_cast<BOOL>(lParam));
      return 0;
    case WM_ERASEBKGND: {
      COLORREF text, back;
      HBRUSH brush = FrmGetWindowColors(window, &text, &back);
      if (!brush) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      WndAlignBrush(window, dc, brush);
      RECT rc;
      GetClientRect(window, &rc);
      FillRect(dc, &rc, brush);
      return 1;
    }
    case WM_PAINT: {
      FlushPaletteNotice(window);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (IsIconic(window)) WndPaintIconic(window, dc);
      else WndDesigner().paintDesignWindow(&ps.rcPaint, dc, window);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_SYSCOLORCHANGE: FrmSysColorChange(); break;
    case WM_QUERYDRAGICON: return static_cast<LRESULT>(WndLoadItemIcon(window));
    case WM_QUERYENDSESSION:
      // Windows ends: the host stops what runs; the form does not object.
      if (auto ending = reinterpret_cast<HostVoidProc>(WndGetHostCallback(47))) {
        ending();
        return 1;
      }
      break;
    case WM_ACTIVATE:
    case WM_MDIACTIVATE:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
      LRESULT answer = FrmRealizePalette(window, message, wParam, lParam);
      if (message == WM_QUERYNEWPALETTE || message == WM_PALETTECHANGED) return answer;
      break;
    }
    case WND_PALETTE_NOTIFY: {
      MSG m;
      while (PeekMessage(&m, window, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE)) {}
      FrmRebuildPalette(window);
      return 0;
    }
    case WND_KCTRL_QUERYCOLORS:
      if (AnswerKctrlColours(wParam, lParam)) return 0;
      break;
    case WM_NCDESTROY:
      if (WndIsPaletteOwner(window)) FrmFreePalettes(window);
      FrmReleaseFormFonts(window);
      break;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlType == ODT_BUTTON && PicButtonDraw(window, static_cast<WORD>(item->CtlID), item)) return TRUE;
      break;
    }
    case WM_CTLCOLOR: {
      HWND control = static_cast<HWND>(LOWORD(lParam));
      if (!user && control && WndIsComboListBox(control)) break;
      // The designer's in-place edit shows the colours of what it edits.
      if (!user && control && control == WndGetInPlaceEdit()) control = WndGetInPlaceObject();
      // A combo box's own list takes the form's colours.
      if (control && HIWORD(lParam) == CTLCOLOR_LISTBOX && GetDlgItem(control, 1001)) control = window;
      if (HBRUSH brush = FrmSetControlColors(control, reinterpret_cast<HDC>(wParam)))
        return static_cast<LRESULT>(brush);
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_NEXT || wParam == VK_PRIOR) {
        POINT units;
        WndGetScrollUnits(window, &units);
        WndScrollPageKey(window, wParam == VK_NEXT, &units);
        return 0;
      }
      break;
    case WM_COMMAND:
      if (user && wParam < 0xF000 && FrmControlNotify(window, HIWORD(lParam), static_cast<HWND>(LOWORD(lParam))))
        return 0;
      break;
    default: break;
  }
  if (IsWindow(window) && WndHostPostFilter(&result, window, message, wParam, lParam)) {
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
    return result;
  }
  if (!passOn) return 0;
  bool mdiChild = WndIsMdiChildItem(window);
  // A running MDI child form that loses the activation keeps its focus control.
  if (mdiChild && message == WM_MDIACTIVATE && !wParam && user) DefDlgProc(window, WM_ACTIVATE, 0, IsIconic(window));
  if (mdiChild &&
      (message == WM_MOVE || message == WM_SIZE || message == WM_SETTEXT || message == WM_CHILDACTIVATE ||
       message == WM_GETMINMAXINFO || message == WM_MENUCHAR ||
       (message == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_MINIMIZE)))
    result = DefMDIChildProc(window, message, wParam, lParam);
  else if (WndIsRunMode(window) || message == WM_NCCREATE)
    result = CallBase(window, message, wParam, lParam);
  else
    result = DefWindowProc(window, message, wParam, lParam);
  if (message == WM_NCCREATE && !result) FrmFreeObjectWindow(window);
  if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
  return result;
}

BOOL FrmFrameCommonMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NCCREATE && DesignFiltered(message) && !UserMode(window, message) &&
      WndDesigner().designModeFilter(result, window, message, wParam, lParam))
    return TRUE;
  switch (message) {
    case WM_ACTIVATE:
      // A running frame that loses the activation lets its inner form keep
      // the control that had the focus.
      if (!wParam && UserMode(window, message)) {
        HWND inner = 0;
        if (WndGetItemType(window) == 19) {
          inner = WndGetActiveMdiChild(window);
          if (inner && WndGetItemType(inner) == 403) inner = WndGetClientChild(inner);
        } else {
          inner = WndGetClientChild(window);
        }
        if (inner && WndIsFormClass(inner)) DefDlgProc(inner, WM_ACTIVATE, 0, IsIconic(inner));
      }
      FrmRealizePalette(window, message, wParam, lParam);
      return FALSE;
    case WM_MDIACTIVATE:
      FrmRealizePalette(window, message, wParam, lParam);
      return FALSE;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      *result = FrmRealizePalette(window, message, wParam, lParam);
      return TRUE;
    case WND_PALETTE_NOTIFY: {
      MSG m;
      while (PeekMessage(&m, window, WND_PALETTE_NOTIFY, WND_PALETTE_NOTIFY, PM_REMOVE)) {}
      FrmRebuildPalette(window);
      *result = 0;
      return TRUE;
    }
    case WM_NCDESTROY:
      FrmFreePalettes(window);
      return FALSE;
    default: return FALSE;
  }
}

BOOL FrmCloseByMenuBox(HWND frame, HWND client, WPARAM hitTest, LPARAM point) {
  if (hitTest != HTMENU || !client) return FALSE;
  LRESULT active = SendMessage(client, WM_MDIGETACTIVE, 0, 0);
  HWND child = static_cast<HWND>(LOWORD(active));
  if (!child || !HIWORD(active)) return FALSE;
  // The maximised child's menu box opens the frame's menu bar.
  RECT r;
  GetWindowRect(frame, &r);
  int top = r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int left = r.left + GetSystemMetrics(SM_CXFRAME);
  RECT box{left, top, left + GetSystemMetrics(SM_CXSIZE), top + GetSystemMetrics(SM_CYSIZE)};
  POINT p{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  if (!PtInRect(&box, p)) return FALSE;
  SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

BOOL WndMdiNcDoubleClick(HWND frame, HWND client, WPARAM wParam, LPARAM lParam) {
  return FrmCloseByMenuBox(frame, client, wParam, lParam);
}

LRESULT FEDMDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* p = static_cast<const WndCreateParams*>(cs ? cs->lpCreateParams : nullptr);
    if (!FrmInitObjectWindow(window, p)) return 0;
    if (p && !(p->flags & WND_CREATE_USER) && WndDesigner().designModeFilter(&result, window, message, wParam, lParam)) {
      if (!result) FrmFreeObjectWindow(window);
      return result;
    }
  }
  if (WndHostPreFilter(&result, window, message, wParam, lParam)) {
    if (message == WM_NCCREATE && !result) FrmFreeObjectWindow(window);
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
    return result;
  }
  if (FrmFrameCommonMessage(&result, window, message, wParam, lParam)) return result;
  switch (message) {
    case WM_NCCREATE:
      // The frame's client holds its MDI children; without it there is no frame.
      if (!DefWindowProc(window, message, wParam, lParam) || !WndCreateMdiClient(window)) {
        FrmFreeObjectWindow(window);
        return 0;
      }
      WndRecordFrameItem(window, static_cast<const WndCreateParams*>(
                                     reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
      if (!WndHostFormCreateSlot(window, 1)) {
        FrmFreeObjectWindow(window);
        return 0;
      }
      return 1;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED && WndHostFormCreateSlot(window, 2)) return 0;
      break;
    case WM_ERASEBKGND: return 0;
    case WM_NCLBUTTONDBLCLK:
      if (FrmCloseByMenuBox(window, GetDlgItem(window, WND_CLIENT_CHILD_ID), wParam, lParam)) return 0;
      break;
    default: break;
  }
  if (IsWindow(window) && WndHostPostFilter(&result, window, message, wParam, lParam)) {
    if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
    return result;
  }
  result = DefFrameProc(window, GetDlgItem(window, WND_CLIENT_CHILD_ID), message, wParam, lParam);
  if (message == WM_NCDESTROY) FrmFreeObjectWindow(window);
  return result;
}
