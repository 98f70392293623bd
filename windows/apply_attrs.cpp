/*
 * Reads groups of attributes from an outline item and hands them to the window made for it:
 * colours and fonts through setter calls, list entries and line or frame styles as messages, data
 * for actions through the property block. The reading helpers run inside OutlCall, so they work on
 * the outline passed to it. Routines given just a window take the item from WND_EXT_ITEM, which
 * WndApplyActions stores, and fall back to the current outline when the window names none. What an
 * item type looks like by default is found through one table that links object types to
 * window-default items.
 */
#include "windows/apply_attrs.h"

#include <cstring>

#include "model/data_records.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "windows/colours.h"
#include "windows/field_formats.h"
#include "windows/fonts.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// FontEnh choices (1 Default, 2 None, then the combinations) as font bits.
WORD EnhancementBits(WORD choice) {
  constexpr WORD B = FONT_EnhBold, I = FONT_EnhItalic, U = FONT_EnhUnderline, S = FONT_EnhStrikeOut;
  // Indexed by the choice itself. Choices 0 and 1 both mean default, while 2 is no bits at all, a
  // plain font asked for explicitly. Choice 7 gives bold with underline and choice 17 all four
  // bits.
  static const WORD kBits[18] = {FONT_EnhDefault, FONT_EnhDefault, 0, B, U, S, I, B | U, B | S,
                                 B | I, I | S, I | U, S | U, B | I | S, B | I | U, B | S | U, I | S | U, B | I | S | U};
  // A choice past the table reads as default instead of running off its end.
  return choice < 18 ? kBits[choice] : FONT_EnhDefault;
}

// The attribute that takes the part of the text colour: the border colour for types 16 and 18, the
// line colour for 17.
WORD TextColorAttr(WORD type) {
  if (type == 16 || type == 18) return itype::BorderColor;
  if (type == 17) return itype::LineColor;
  return itype::TextColor;
}

// Links the type of a window-default item to the object type it describes. The control flag
// selects between the CDefs and TDefs attribute families when the defaults are read.
struct DefaultsRow {
  WORD item, type;
  bool control;
};
// Searched both ways, by object type in FindDefaults and by item type in FontAttrs and
// WndDefaultsItemType, so a value must stay unique within its column.
const DefaultsRow kDefaults[] = {
    {120, 1, false}, {67, 66, false}, {221, 2, false}, {272, 270, false}, {47, 3, true},   {101, 4, true},
    {170, 5, true},  {185, 6, true},  {187, 7, true},  {44, 8, true},     {125, 9, true},  {36, 12, true},
    {150, 14, true}, {51, 15, true},  {122, 16, true}, {148, 17, true},   {179, 18, true}, {374, 20, true},
    {373, 21, true},
};

// 0 when no outline header is current.
HITEM ApplicationItem() {
  BYTE* header = OutlCurrentHeader();
  return header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
}

// Walks from the application item through Globals and WindowDefs to the child of the row's item
// type. Type 4, for example, looks for a child of type 101.
HITEM FindDefaults(WORD type, BOOL* isControl) {
  for (const DefaultsRow& r : kDefaults) {
    if (r.type != type) continue;
    // Set as soon as the row matches, even if the outline then turns out to have no such item. A
    // type missing from the table leaves it untouched.
    if (isControl) *isControl = r.control;
    HITEM app = ApplicationItem();
    HITEM defs = app ? ItemFindByTypePath(app, itype::Globals, itype::WindowDefs) : 0;
    return defs ? ItemFindChildOfType(defs, r.item, FALSE) : 0;
  }
  return 0;
}

void ReadDefaultColours(HITEM d, WORD type, bool control, DWORD* text, DWORD* background) {
  WORD bg = control ? itype::BkgdColorCDefs : itype::BkgdColorTDefs;
  WORD tx = !control ? itype::TextColorTDefs
            : (type == 16 || type == 18) ? itype::BorderColorCDefs
            : type == 17 ? itype::LineColorCDefs
                         : itype::TextColorCDefs;
  *text = WndHasAttr(d, tx) ? ItemColorToRgb(WndAttrChoice(d, tx)) : WND_COLOR_DEFAULT;
  *background = WndHasAttr(d, bg) ? ItemColorToRgb(WndAttrChoice(d, bg)) : WND_COLOR_DEFAULT;
}

// Outputs are reset before the attribute test, so they hold usable defaults even when the answer
// is FALSE. With defaults set, item is a window-default item and its CDefs or TDefs attributes are
// read instead of the plain ones.
BOOL FontAttrs(HITEM item, LPSTR face, int faceSize, WORD* size, WORD* enh, BOOL defaults) {
  WORD type = ItemGetType(item);
  // An item type outside the table counts as a control; this matters only when defaults is set.
  bool control = true;
  for (const DefaultsRow& r : kDefaults)
    if (r.item == type) control = r.control;
  WORD nameAttr = !defaults ? itype::FontName : control ? itype::FontNameCDefs : itype::FontNameTDefs;
  WORD enhAttr = !defaults ? itype::FontEnh : control ? itype::FontEnhCDefs : itype::FontEnhTDefs;
  WORD sizeAttr = !defaults ? itype::FontSize : control ? itype::FontSizeCDefs : itype::FontSizeTDefs;
  face[0] = 0;
  *size = 0;
  *enh = FONT_EnhDefault;
  // A single one of the three attributes is enough to count as having a font.
  if (!WndHasAttr(item, nameAttr) && !WndHasAttr(item, sizeAttr) && !WndHasAttr(item, enhAttr)) return FALSE;
  // Choice 1 is Default and leaves the face empty.
  if (WndAttrChoice(item, nameAttr) != 1) WndAttrText(item, nameAttr, face, faceSize);
  int points = WndAttrNumber(item, sizeAttr, 0);
  // Sizes of the value lists are "Default" 1 and a free number otherwise.
  if (WndAttrChoice(item, sizeAttr) != 1) *size = static_cast<WORD>(points > 0 ? points : 0);
  *enh = EnhancementBits(WndAttrChoice(item, enhAttr));
  return TRUE;
}

}  // namespace

// The outputs are written only when the answer is TRUE.
BOOL WndDefaultsItemType(WORD defaultsType, WORD* objectType, BOOL* isControl) {
  for (const DefaultsRow& r : kDefaults)
    if (r.item == defaultsType) {
      *objectType = r.type;
      *isControl = r.control;
      return TRUE;
    }
  return FALSE;
}

// Reads directly, without OutlCall, so the caller must already have the right outline current.
void WndReadDefaultColours(HITEM defaults, WORD type, BOOL isControl, DWORD* text, DWORD* background) {
  ReadDefaultColours(defaults, type, isControl != FALSE, text, background);
}

HITEM WndFindTypeDefaultsItem(WORD outline, WORD type, BOOL* isControl) {
  if (!outline) return 0;
  return OutlCall(outline, FindDefaults, type, isControl);
}

// Outline 0 answers FALSE with the outputs untouched. Otherwise the answer is TRUE even when the
// outline has no defaults for the type, and both colours are then WND_COLOR_DEFAULT.
BOOL WndOutlineTypeColours(WORD outline, WORD type, DWORD* text, DWORD* background) {
  if (!outline) return FALSE;
  *text = *background = WND_COLOR_DEFAULT;
  BOOL control = TRUE;
  if (HITEM d = WndFindTypeDefaultsItem(outline, type, &control))
    OutlCall(outline, ReadDefaultColours, d, type, static_cast<bool>(control), text, background);
  return TRUE;
}

// No buffer size is passed in: face must hold at least 32 bytes.
BOOL WndOutlineTypeFont(WORD outline, WORD type, LPSTR face, WORD* size, WORD* enhancement) {
  if (!outline) return FALSE;
  face[0] = 0;
  *size = 0;
  *enhancement = FONT_EnhDefault;
  if (HITEM d = WndFindTypeDefaultsItem(outline, type, nullptr)) OutlCall(outline, FontAttrs, d, face, 32, size, enhancement, TRUE);
  return TRUE;
}

BOOL WndGetItemFontAttrs(WORD outline, HITEM item, LPSTR face, int faceSize, WORD* size, WORD* enhancement,
                         BOOL defaults) {
  return OutlCall(outline, FontAttrs, item, face, faceSize, size, enhancement, defaults);
}

namespace {
// The two colours mean something only when any is true.
struct ColorPair {
  bool any;
  DWORD text, background;
};

ColorPair ItemColorPair(WORD outline, HITEM item, HWND window, BOOL run) {
  return OutlCall(outline, [](HITEM item, HWND window, BOOL run) {
    ColorPair p{false, 0, 0};
    WORD type = ItemGetType(item);
    WORD tx = TextColorAttr(type);
    bool hasText = WndHasAttr(item, tx), hasBack = WndHasAttr(item, itype::BkgdColor);
    if (!hasText && !hasBack) return p;
    p.any = true;
    p.text = hasText ? ItemColorToRgb(WndAttrChoice(item, tx)) : WND_COLOR_DEFAULT;
    p.background = hasBack ? ItemColorToRgb(WndAttrChoice(item, itype::BkgdColor)) : 0;
    // An invisible-format field shows its text in its background colour.
    if (run && window && (type == 4 || type == 5) && (GetWindowLong(window, GWL_STYLE) & ES_MULTILINE) &&
        WndAttrChoice(item, itype::Format) == 5)
      p.text = WND_COLOR_BACKGROUND;
    return p;
  }, item, window, run);
}
}  // namespace

BOOL WndGetItemColorPair(WORD outline, HITEM item, DWORD* text, DWORD* background) {
  // No window is passed, so the substitution for invisible-format fields cannot apply and the
  // item's own colours come back.
  ColorPair p = ItemColorPair(outline, item, 0, TRUE);
  *text = p.any ? p.text : WND_COLOR_DEFAULT;
  *background = p.any ? p.background : WND_COLOR_DEFAULT;
  return p.any;
}

BOOL WndApplyItemColors(HWND window, WORD outline, HITEM item, BOOL run, BOOL repaint) {
  ColorPair p = ItemColorPair(outline, item, window, run);
  // Nothing to set counts as success, and the window keeps the colours it has.
  if (!p.any) return TRUE;
  return FrmSetObjectColors(window, p.text, p.background, repaint);
}

BOOL WndApplyWindowColors(HWND window, BOOL repaint) {
  HITEM item = WndGetPropLongAt(window, WND_EXT_ITEM);
  WORD outline = OutlOfWindow(window);
  if (!item) return FALSE;
  return WndApplyItemColors(window, outline ? outline : OutlCurrentIndex(), item, WndIsRunMode(window), repaint);
}

// The result of the attribute read is not needed: an item without a font yields an empty face,
// size 0 and default enhancement, which are then set like any other values.
BOOL WndApplyItemFont(HWND window, WORD outline, HITEM item, BOOL, BOOL repaint) {
  char face[32];
  WORD size = 0, enh = FONT_EnhDefault;
  WndGetItemFontAttrs(outline, item, face, sizeof face, &size, &enh, FALSE);
  return FrmSetObjectFont(window, face, size, enh, repaint, FALSE);
}

HFONT WndCreateItemFont(WORD outline, HITEM item) {
  char face[32];
  WORD size = 0, enh = FONT_EnhDefault;
  if (!WndGetItemFontAttrs(outline, item, face, sizeof face, &size, &enh, FALSE)) return 0;
  WndFontSpec desc{};
  lstrcpyn(desc.face, face, sizeof desc.face);
  desc.size = size;
  desc.enh = enh;
  WORD type = OutlCall(outline, ItemGetType, item);
  // Completes the description for the item's type before the test below, so that test sees the
  // finished face and size.
  FrmCompleteFontSpec(outline, type, nullptr, &desc);
  if (!desc.face[0] && !desc.size) return 0;
  return WndCreateFont(0, desc.face, desc.size, desc.enh);
}

void WndFillListFromItem(HWND window) {
  HITEM item = WndGetPropLongAt(window, WND_EXT_ITEM);
  if (!item) return;
  bool combo = WndGetItemType(window) == 15;
  UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT, add = combo ? CB_ADDSTRING : LB_ADDSTRING;
  // Redrawing stays off while the list is emptied and refilled, so that it does not repaint for
  // every entry.
  SendMessage(window, WM_SETREDRAW, FALSE, 0);
  SendMessage(window, reset, 0, 0);
  WORD outline = OutlOfWindow(window);
  OutlCall(outline ? outline : OutlCurrentIndex(), [](HITEM item, HWND window, UINT addMessage) {
    // A list without entries of its own shows those of its class: a running
    // window's class as compiled, a design window's as the outline names it.
    HITEM list = ItemFindInheritedSection(item, 0, itype::ListInitialization, WndIsRunMode(window));
    for (HITEM c = list ? ItemFirstRealChild(list) : 0; c; c = ItemNextRealSibling(c)) {
      char text[256];
      ItemTextCopy(c, 0xF00, text, sizeof text, FALSE, nullptr);
      SendMessage(window, addMessage, 0, reinterpret_cast<LPARAM>(text));
    }
    return 0;
  }, item, window, static_cast<UINT>(add));
  SendMessage(window, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on does not repaint by itself, so the whole window is invalidated to show
  // the new entries.
  InvalidateRect(window, nullptr, TRUE);
}

// The item is stored in both modes because the other routines here find it through WND_EXT_ITEM.
// The remaining properties are filled in run mode only.
void WndApplyActions(WORD outline, HITEM item, HWND window) {
  WndSetPropLongAt(window, WND_EXT_ITEM, item);
  if (WndIsTopLevelItem(window)) WndSetPropWordAt(window, WND_EXT_OUTLINE, outline);
  if (!WndIsRunMode(window)) return;
  OutlCall(outline, [](HITEM item, HWND window) {
    HITEM actions = ItemFindChildOfType(item, itype::OnActions, FALSE);
    HITEM first = actions ? ItemFindChildOfType(actions, itype::OnMessage, FALSE) : 0;
    // Without actions this stores 0, which replaces whatever was there before.
    WndSetPropLongAt(window, WND_EXT_ACTIONS_ITEM, first);
    WORD type = ItemGetType(item);
    if (type == 1) {
      HITEM pages = ItemFindChildOfType(item, itype::FormPages, TRUE);
      WndSetPropWordAt(window, WND_EXT_PAGES, static_cast<WORD>(pages ? WndAttrNumber(item, itype::FormPages, 1) : 1));
    }
    // Types 4, 13 and 21 keep their data type and types 5 and 15 their string type in the same
    // property. Other types leave here, without a field state or maximum length.
    if (type == 4 || type == 13 || type == 21) WndSetPropWordAt(window, WND_EXT_DATA_TYPE, WndAttrChoice(item, itype::DataType));
    else if (type == 5 || type == 15) WndSetPropWordAt(window, WND_EXT_DATA_TYPE, WndAttrChoice(item, itype::StringType));
    else return 0;
    // Type 5 has no format or input mask applied. The data type is read back from the property
    // just written, so this must follow it.
    if (type != 5) {
      WORD dataType = WndGetPropWordAt(window, WND_EXT_DATA_TYPE);
      WndApplyFormat(OutlCurrentIndex(), item, window, dataType, itype::Format);
      WndApplyFormat(OutlCurrentIndex(), item, window, dataType, itype::InputMask);
    }
    WndSetPropWordAt(window, WND_EXT_FIELD_STATE, WndAttrChoice(item, itype::Editable));
    if (WndHasAttr(item, itype::DataLength))
      WndSetPropWordAt(window, WND_EXT_MAX_LENGTH, static_cast<WORD>(WndAttrNumber(item, itype::DataLength, -1)));
    return 0;
  }, item, window);
}

// The item's own choice wins if it is 1 or 2. Otherwise types 1, 66 and 270 ask the window
// defaults, where choice 1 answers 2 (Etched); anything else, including a missing defaults item,
// answers 1.
int WndGetItemDisplayStyle(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) {
    WORD own = WndHasAttr(item, itype::FormDispStyle) ? WndAttrChoice(item, itype::FormDispStyle) : 0;
    if (own == 1 || own == 2) return static_cast<int>(own);
    WORD type = ItemGetType(item);
    if (type != 1 && type != 66 && type != 270) return 1;
    HITEM d = FindDefaults(type, nullptr);
    return d && WndAttrChoice(d, itype::FormDispStyleDefs) == 1 ? 2 : 1;
  }, item);
}

// The low bits hold the thickness choice plus one, with flags or-ed in above them. Thickness 1,
// corners 1 and border style 1 give 2 | 0x10 | 0x200 = 0x212.
LONG WndFrameStyleBits(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) {
    LONG s = WndAttrChoice(item, itype::BorderThick) + 1;
    if (WndAttrChoice(item, itype::Corners) == 1) s |= 0x0010;
    switch (WndAttrChoice(item, itype::BorderStyle)) {
      case 1: s |= 0x0200; break;
      case 2: s |= 0x0400; break;
      case 3: s |= 0x00020000L; break;
      case 4: s |= 0x00010000L; break;
      default: break;
    }
    // Type 18 adds picture flags: 0x20 by itself, 0xE0 when tiled and editable, 0x1A0 when
    // editable but not tiled.
    if (ItemGetType(item) == 18) {
      bool tiled = WndAttrYes(item, itype::TileToParent), editable = WndAttrYes(item, itype::PictEditable);
      s |= 0x0020;
      if (tiled) s |= 0x0040;
      if (editable) s |= 0x0080;
      if (editable && !tiled) s |= 0x0100;
    }
    return s;
  }, item);
}

// Built like the frame bits: thickness choice 2 with line style 2 gives 0x00010003.
LONG WndLineStyleBits(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) {
    LONG s = WndAttrChoice(item, itype::LineThick) + 1;
    switch (WndAttrChoice(item, itype::LineStyle)) {
      case 1: s |= 0x0200; break;
      case 2: s |= 0x00010000L; break;
      default: break;
    }
    return s;
  }, item);
}

void WndApplyFrameStyle(HWND window, BOOL repaint) {
  HITEM item = WndGetPropLongAt(window, WND_EXT_ITEM);
  WORD outline = OutlOfWindow(window);
  // Frames and lines share message 1025, with the repaint flag in wParam and the style bits in
  // lParam. A window without an item is sent nothing.
  if (item) SendMessage(window, 1025, repaint, WndFrameStyleBits(outline ? outline : OutlCurrentIndex(), item));
}

void WndApplyLineStyle(HWND window, BOOL repaint) {
  HITEM item = WndGetPropLongAt(window, WND_EXT_ITEM);
  WORD outline = OutlOfWindow(window);
  if (item) SendMessage(window, 1025, repaint, WndLineStyleBits(outline ? outline : OutlCurrentIndex(), item));
}
