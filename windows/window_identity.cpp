/*
 * Tells what kind of window a handle names, from its class name, from words in the class's extra
 * bytes and from words in the window's property block. WndGetItemType gives 0 for a window that
 * WndIsOwnWindow does not accept, so such a window fails the type tests built on it. The finders
 * climb with GetParent, starting at the window itself, until a test holds. Own-window, type,
 * run-mode and form-flag answers are cached by handle; after a change to the words behind them
 * WndClearPropCaches must run, or later tests answer from old values.
 */
#include "windows/window_identity.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/strings.h"
#include "windows/table_class.h"
#include "windows/prop_block.h"

namespace {
// Caches keyed by window; cleared together by every block release and
// every fixed-part write. Own windows and item types keep two entries: a
// table's hooks ask of the table and of its columns in turn.
HWND ownKey[2] = {};
int ownNext = 0;
HWND typeKey[2] = {};
WORD typeValue[2] = {};
int typeNext = 0;
HWND runKey = 0;
BOOL runValue = FALSE;
HWND formKey = 0;
WORD formValue = 0;

// Compares exactly, case included. GetClassName cuts at 39 characters here and at 19 in
// ClassIsNoCase, so a name to test for must fit its buffer or it can never match.
bool ClassIs(HWND window, LPCSTR name) {
  char buf[40];
  if (!window || !IsWindow(window) || !GetClassName(window, buf, sizeof buf)) return false;
  return !lstrcmp(buf, name);
}

bool ClassIsNoCase(HWND window, LPCSTR name) {
  char buf[20];
  if (!window || !IsWindow(window) || !GetClassName(window, buf, sizeof buf)) return false;
  return !lstrcmpi(buf, name);
}

// Wider than WndIsTopLevelType by the types 3 and 270; WndIsRunMode stops its climb at these as
// well.
bool RawIsTopLevelKind(WORD t) {
  return t == 1 || t == 2 || t == 3 || t == 19 || t == 66 || t == 270 || t == 403;
}
}  // namespace

void WndClearPropCaches() {
  // Clearing the keys is enough: each lookup rejects a null window first, so a zero key never
  // matches and the old values are not read.
  ownKey[0] = ownKey[1] = typeKey[0] = typeKey[1] = runKey = formKey = 0;
}

BOOL WndIsOwnWindow(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  if (window == ownKey[0] || window == ownKey[1]) return TRUE;
  if (WndGetClassExtraLong(window, 6) == WND_CLASS_TAG || TblGetClassKind(window)) {
    // Only a yes is kept; other windows are tested anew each time. The index flips between 0 and
    // 1, so a third window replaces the older of the two.
    ownKey[ownNext] = window;
    ownNext ^= 1;
    return TRUE;
  }
  return FALSE;
}

WORD WndGetItemTypeRaw(HWND window) {
  // A hit is answered without IsWindow, so the caches must be cleared before a destroyed window's
  // handle can come back for another window.
  if (window && window == typeKey[0]) return typeValue[0];
  if (window && window == typeKey[1]) return typeValue[1];
  if (!window || !IsWindow(window)) return 0;
  WORD type = WndGetClassExtraWord(window, 2);
  typeKey[typeNext] = window;
  typeValue[typeNext] = type;
  typeNext ^= 1;
  return type;
}

WORD WndGetItemType(HWND window) {
  if (!WndIsOwnWindow(window)) return 0;
  return WndGetItemTypeRaw(window);
}

BOOL WndIsRunMode(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  // Answered before the cache and not stored, so this TRUE cannot linger once a design window
  // exists.
  if (!WndDesignWindowsExist()) return TRUE;
  if (window == runKey) return runValue;
  // Climbs first to the nearest own window, then on to the nearest top-level kind, whose
  // WND_FF_USER bit decides for everything inside it. FALSE when the climb finds none.
  HWND w = window;
  while (w && !WndIsOwnWindow(w)) w = GetParent(w);
  while (w && !RawIsTopLevelKind(WndGetItemTypeRaw(w))) w = GetParent(w);
  BOOL answer = w ? (WndGetPropWord(w, WND_FIX_FORM_FLAGS) & WND_FF_USER) != 0 : FALSE;
  runKey = window;
  runValue = answer;
  return answer;
}

BOOL WndIsTopLevelType(WORD t) { return t == 1 || t == 2 || t == 19 || t == 66 || t == 403; }

BOOL WndIsTopLevelItem(HWND window) {
  WORD t = WndGetItemType(window);
  if (t == 19 || t == 66) return TRUE;
  if (t == 1 || t == 2 || t == 403) return !WndIsMdiChildItem(window);
  return FALSE;
}

HWND WndGetTopLevelItem(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (WndIsTopLevelItem(w)) return w;
  return 0;
}

BOOL WndIsChildStyle(HWND window) {
  return window && IsWindow(window) && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0;
}

BOOL WndIsFormChildControl(HWND window) { return WndIsChildStyle(window) && WndIsFormClass(GetParent(window)); }

BOOL WndIsFormChildOrColumn(HWND window) { return WndIsFormChildControl(window) || WndGetItemType(window) == 13; }

HWND WndFindCustControlParent(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (WndGetItemType(w) == 22) return w;
  return 0;
}

BOOL WndIsWindowContainer(HWND window) {
  if (WndIsFormClass(window) || WndIsTableClass(window)) return TRUE;
  WORD t = WndGetItemType(window);
  return t == 19 || t == 403;
}

BOOL WndIsGraphicType(WORD t) { return t >= 16 && t <= 18; }
BOOL WndIsStaticType(WORD t) { return t == 9 || WndIsGraphicType(t); }
BOOL WndIsGraphicItem(HWND window) { return WndIsGraphicType(WndGetItemType(window)); }

BOOL WndIsSelectableGraphic(HWND window) {
  WORD t = WndGetItemType(window);
  return WndIsStaticType(t) || (t == 22 && WndTestCustomFlags(window, 1));
}

BOOL WndIsMdiOrAccFrame(WORD t) { return t == 19 || t == 403; }
BOOL WndIsFrameType(WORD t) { return WndIsMdiOrAccFrame(t); }
BOOL WndIsClientType(WORD t) { return t == 1 || t == 2 || t == 66; }

BOOL WndIsClientChild(HWND window) {
  return window && IsWindow(window) && GetDlgCtrlID(window) == WND_CLIENT_CHILD_ID &&
         WndIsClientType(WndGetItemType(window));
}

// Looks only at the parent's class and the control id, not at the item type; ids from 32755 up do
// not count.
BOOL WndIsMdiChildItem(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  return WndIsMdiClientClass(GetParent(window)) && GetDlgCtrlID(window) < 32755;
}

// A form of type 1 inside a frame of type 403 has the id WND_CLIENT_CHILD_ID and is no owner, so
// WndGetPaletteOwner climbs past it to the frame, unless that is itself an MDI child.
BOOL WndIsPaletteOwner(HWND window) {
  WORD t = WndGetItemType(window);
  if (t == 19) return TRUE;
  if (t == 403) return !WndIsMdiChildItem(window);
  if (WndIsClientType(t)) return !WndIsClientChild(window) && !WndIsMdiChildItem(window);
  return FALSE;
}

HWND WndGetPaletteOwner(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (WndIsPaletteOwner(w)) return w;
  return 0;
}

// The low style bits mean different things in each class and the class is not tested, so the
// caller must know that this is a list box.
BOOL WndIsMultiSelList(HWND window) {
  return window && IsWindow(window) && (GetWindowLong(window, GWL_STYLE) & 8) != 0;
}

BOOL WndIsFormClass(HWND w) { return ClassIs(w, "Tarn:Form") || ClassIs(w, "Tarn:Dialog") || ClassIs(w, "Tarn:FormToolBar"); }
BOOL WndIsTableClass(HWND w) { return ClassIs(w, "Tarn:Table") || ClassIs(w, "Tarn:ChildTable"); }
BOOL WndIsHandleClass(HWND w) { return ClassIs(w, "Tarn:Handle"); }
BOOL WndIsEditClass(HWND w) { return ClassIs(w, "Tarn:Text") || ClassIs(w, "Tarn:Multi") || ClassIsNoCase(w, "Edit"); }
BOOL WndIsMultiClass(HWND w) { return ClassIs(w, "Tarn:Multi"); }
BOOL WndIsComboBoxClass(HWND w) { return ClassIs(w, "Tarn:ComboBox"); }
BOOL WndIsListBoxClass(HWND w) { return ClassIs(w, "Tarn:ListBox"); }
BOOL WndIsPushButtonClass(HWND w) { return ClassIs(w, "Tarn:Push"); }
BOOL WndIsBkTextClass(HWND w) { return ClassIs(w, "Tarn:BkText"); }
BOOL WndIsComboListBox(HWND w) { return ClassIsNoCase(w, "COMBOLBOX"); }
BOOL WndIsMdiClientClass(HWND w) { return ClassIs(w, "Tarn:MDIClient") || ClassIs(w, "mdiclient"); }
BOOL WndIsScrollBarClass(HWND w) {
  return ClassIs(w, "Tarn:VScrl") || ClassIs(w, "Tarn:HScrl") || ClassIs(w, "ScrollBar");
}

BOOL WndFormHasFlag(HWND window, WORD mask) {
  if (window && window == formKey) return (formValue & mask) != 0;
  if (!WndIsFormClass(window)) return FALSE;
  // The whole word is kept, so later calls for the same form answer other masks from it too. A
  // mask of several bits is TRUE when one of them is set.
  formValue = WndGetPropWord(window, WND_FIX_FORM_FLAGS);
  formKey = window;
  return (formValue & mask) != 0;
}

LRESULT WndSetFormFlags(HWND window, WORD mask, BOOL set) {
  // Bits outside 0x0FF6 cannot be changed here, WND_FF_USER among them: a mask of 0x0003 becomes
  // 0x0002.
  mask &= 0x0FF6;
  WORD old = WndGetPropWord(window, WND_FIX_FORM_FLAGS);
  WORD now = static_cast<WORD>(set ? old | mask : old & ~mask);
  WndSetPropWord(window, WND_FIX_FORM_FLAGS, now);
  if (((old ^ now) & WND_FF_GRID) && !WndIsRunMode(window)) InvalidateRect(window, nullptr, TRUE);
  if ((mask & WND_FF_NO_DESIGN_SCROLL) && (WndIsFormClass(window) || WndIsTableClass(window)) &&
      !IsIconic(window)) {
    RECT r;
    GetClientRect(window, &r);
    // Sends the window its present size again so that it lays itself out under the new flag. The
    // caller then gets the answer to WM_SIZE instead of the old flags.
    return SendMessage(window, WM_SIZE, IsZoomed(window) ? 2 : 0, MAKELPARAM(r.right, r.bottom));
  }
  return old;
}

WORD WndGetToolBarSide(HWND window) {
  WORD f = WndGetPropWord(window, WND_FIX_FORM_FLAGS);
  // The order decides when several bits are set: 0x60 gives 64, not 32. With none set the answer
  // is 128.
  if (f & 16) return 16;
  if (f & 64) return 64;
  if (f & 32) return 32;
  return 128;
}

void WndSetToolBarSide(HWND window, WORD side) {
  WORD f = WndGetPropWord(window, WND_FIX_FORM_FLAGS);
  // Replaces all four side bits and keeps the rest: 0x0112 with side 64 becomes 0x0142.
  WndSetPropWord(window, WND_FIX_FORM_FLAGS, static_cast<WORD>((f & ~0xF0) | (side & 0xF0)));
}

BOOL WndTestCustomFlags(HWND window, WORD mask) { return (WndGetPropWord(window, WND_FIX_CUSTOM_FLAGS) & mask) != 0; }

void WndSetCustomFlags(HWND window, WORD mask, BOOL set) {
  WORD old = WndGetPropWord(window, WND_FIX_CUSTOM_FLAGS);
  WORD now = static_cast<WORD>(set ? old | mask : old & ~mask);
  WndSetPropWord(window, WND_FIX_CUSTOM_FLAGS, now);
  if (!((old ^ now) & 4)) InvalidateRect(window, nullptr, TRUE);
}

namespace {
// The stored handle can outlive its window, so it is checked on each read and a dead one gives 0.
HWND LiveWord(HWND window, WORD offset) {
  HWND w = static_cast<HWND>(WndGetPropWord(window, offset));
  return w && IsWindow(w) ? w : 0;
}
}  // namespace

HWND WndGetLinkedWindow(HWND window) { return LiveWord(window, 2); }
HWND WndGetComboEditWindow(HWND window) { return LiveWord(window, 4); }

// Fills the words that the two getters above read: the edit window at 4, the list at 2. The list
// also gets a property leading back to the combo, which WndGetComboOfList reads. Children of other
// classes are ignored.
void WndAttachComboChild(HWND combo, HWND child) {
  if (WndIsEditClass(child)) {
    WndSetPropWord(combo, 4, static_cast<WORD>(child));
  } else if (WndIsComboListBox(child)) {
    WndSetPropWord(combo, 2, static_cast<WORD>(child));
    SetProp(child, "FedCombo", static_cast<HANDLE>(combo));
    if (!WndIsRunMode(combo)) SetWindowLong(child, GWL_STYLE, GetWindowLong(child, GWL_STYLE) | WS_CLIPSIBLINGS);
  }
}

HWND WndGetComboOfList(HWND list) { return static_cast<HWND>(GetProp(list, "FedCombo")); }

HFONT WndGetFormFont(HWND window) { return static_cast<HFONT>(WndGetPropWord(window, WND_FIX_FORM_FONT)); }

HPALETTE WndGetPalette(HWND window) {
  if (!WndIsPaletteOwner(window) || WndIsTableClass(window)) return 0;
  return static_cast<HPALETTE>(WndGetPropWord(window, WND_FIX_PALETTE));
}

// Does not delete the palette stored before; WndFreePalette does that.
void WndSetPalette(HWND window, HPALETTE palette) { WndSetPropWord(window, WND_FIX_PALETTE, static_cast<WORD>(palette)); }

void WndFreePalette(HWND window) {
  if (HPALETTE p = static_cast<HPALETTE>(WndGetPropWord(window, WND_FIX_PALETTE))) DeleteObject(p);
  // Zeroed so that a second call does not delete the same handle again.
  WndSetPropWord(window, WND_FIX_PALETTE, 0);
}

// Without an owner the null window fails WndIsPaletteOwner, and the answer is 0.
HPALETTE WndGetOwnerPalette(HWND window) { return WndGetPalette(WndGetPaletteOwner(window)); }
