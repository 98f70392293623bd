/*
 * Turns an outline item into a live window, at run time or in design. WndCreateItemWindow makes
 * the item's outline current and enters Create, which loads custom control data and hands over to
 * CreateWithRef. That computes geometry, style and class, creates the window, records it on the
 * item, applies fonts, colours and content, and for containers calls CreateChildren, which comes
 * back into Create for each child. One file-wide state record carries the parent's font, radio
 * group and label target between siblings, so nested levels save and restore it. Creation events
 * follow the children, and showing comes near the end.
 */
#include "windows/item_create.h"

#include <cstring>

#include "model/attr_cache.h"
#include "model/error_box.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "model/outline_items.h"
#include "platform/kernel/bytes.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_groups.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/user/mdi.h"
#include "windows/table_routines.h"
#include "windows/tbl_messages.h"
#include "windows/accessory_frames.h"
#include "windows/apply_attrs.h"
#include "windows/apply_pictures.h"
#include "windows/drawn_objects.h"
#include "windows/fonts.h"
#include "windows/form_extent.h"
#include "windows/geometry.h"
#include "windows/item_attrs.h"
#include "windows/item_geometry.h"
#include "windows/lib_startup.h"
#include "windows/menu_build.h"
#include "platform/user/menus.h"
#include "windows/prop_block.h"
#include "windows/run_hooks.h"
#include "windows/vantor_hooks.h"
#include "windows/child_clipping.h"
#include "windows/containers.h"
#include "windows/design_hooks.h"
#include "windows/design_sync.h"
#include "windows/vantor_font.h"
#include "windows/vbx_controls.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

// Read when a design window is shown: TRUE lets it take the activation, while otherwise it is
// shown without becoming active unless designShowFlag is set.
BOOL wndActivateDesignWindow = FALSE;
// Pixels added to the position of the window being created, except for a tool bar. CreateChildren
// sets it to zero while it works, so only the outermost window moves and its children keep their
// places inside it.
POINT wndCreateOffset{0, 0};

namespace {

// The answer for an item that succeeded without a window of its own, such as a group marker, a
// table column or a drawn object. It is neither 0, which means failure, nor a usable handle, so
// callers test for it before passing the result to a window function.
const HWND kNoWindow = static_cast<HWND>(0xFFFF);
// The engine fills a query table that receives it from its query.
constexpr UINT kVantorFill = 0x2036;

// What one creation keeps while its children are built; nested calls save
// and restore it.
struct ChildCache {
  // Set while a container other than an MDI window builds its children. The fields below then hold
  // the parent's measures, so that siblings need not ask the parent window again, and reordering
  // of graphics is put off until the last child exists.
  bool on = false;
  POINT charSize{0, 0};
  WndFontSpec font{};
  bool etched = false;
};

struct CreationState {
  bool creating = false;
  ChildCache child;
  // Read again whenever a run-time top-level window or tool bar is created. Controls created
  // afterwards go by the last value read.
  bool staticsAsWindows = false;
  // TRUE while the item created last belongs to a radio group that the next radio-like item may
  // join.
  bool radioOpen = false;
  // The latest frame, line or untiled picture that got a real window. Drawn shapes are handed it
  // as the graphic that precedes them.
  HWND lastGraphic = 0;
  HWND lastControl = 0;  // a drawn label's target: the control created just before it
  HWND beingCreated = 0;
  // Set through WndKeepCreatedWindowHidden during the creation events and read right after them.
  WORD keepHidden = 0;
};
CreationState state;
WORD lastTypeCreated = 0;

bool IsContainerType(WORD type) {
  return type == 1 || type == 2 || type == 19 || type == 66 || type == 270 || type == 273 || type == 274;
}
bool IsTopLevelType(WORD type) { return type == 1 || type == 2 || type == 66 || type == 274; }

// Query tables follow the path of ordinary tables: 273 is handled as 3 and 274 as 2. Where the
// difference matters CreateWithRef goes back to the raw type.
WORD NormalType(WORD type) { return type == 273 ? 3 : type == 274 ? 2 : type; }

// Falls back to 8 by 16 while the system values hold no character width, so that conversions do
// not work with a zero size.
POINT SystemCharSize() { return wndSys.charSize.x ? wndSys.charSize : POINT{8, 16}; }

// Step 4: the character size that the geometry converts with.
POINT GeometryCharSize(WORD outline, HITEM item, WORD type, HWND parent) {
  POINT size{};
  // Controls and child tables are measured in the font of their parent, not their own. Without a
  // parent they fall through to the container rule below.
  if (!IsContainerType(type) || type == 3) {
    if (parent) {
      if (state.child.on) return state.child.charSize;
      WndGetFontCharSize(static_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0)), &size);
      return size;
    }
  }
  if (type == 19) return SystemCharSize();
  // For a container the font is made only to be measured and deleted at once; the window gets its
  // font later, from WndApplyItemFont or its query.
  if (HFONT own = WndCreateItemFont(outline, item)) {
    WndGetFontCharSize(own, &size);
    DeleteObject(own);
    return size;
  }
  return SystemCharSize();
}

// The application's bStaticsAsWindows, read through the engine.
bool StaticsAsWindows() {
  LONG value = 0;
  const WndRunHooks& h = WndGetRunHooks();
  return h.globalVarByName && h.globalVarByName("bStaticsAsWindows", &value) && value != 0;
}

// Step 8: a top-level window stored off the screen is reflected back.
int KeepOnScreen(int pos, int size, int screen, int margin) {
  // The position is folded into two screen widths and then mirrored. With screen 800, size 200 and
  // margin 4, position 900 ends at 1100, past the edge, and becomes 2 * 600 - 4 - 900 = 296.
  // Position -50 fits on the right and is only turned positive, to 50. A screen size of 0 or less
  // leaves the position alone.
  if (screen <= 0) return pos;
  pos %= 2 * screen;
  if (pos + size > screen) pos = 2 * (screen - size) - margin - pos;
  return pos < 0 ? -pos : pos;
}

// Form flags of forms, dialogs and tool bars.
void SetFormFlags(WORD outline, HITEM item, HWND window, WORD type) {
  if (type != 1 && type != 66 && type != 270) return;
  // CreateChildren reads the etched flag back from the window, so these flags must be set before
  // any child is built.
  bool etched = WndGetItemDisplayStyle(outline, item) == 2 ||
                (type == 66 && !WndIsRunMode(window) && WndIsClassDesignDialog(item));
  if (etched) WndSetFormFlags(window, type == 270 ? 0x700 : 0x300, TRUE);
  if (WndIsRunMode(window)) return;
  WndDesignPrefs prefs = WndGetDesignPrefs();
  // The last bit is inverted: it is set when design scroll bars are switched off. With the grid
  // on, its display off and no scroll bars the word is 4 | 0x800 = 0x804.
  WORD design = static_cast<WORD>((prefs.grid ? 4 : 0) | (prefs.gridShow ? 2 : 0) | (prefs.designScrollBars ? 0 : 0x800));
  if (design) WndSetFormFlags(window, design, TRUE);
  // A grid with a zero width or height is not passed on, and the window keeps the size it has.
  if (prefs.gridWidth && prefs.gridHeight) WndSetGridSize(window, prefs.gridWidth, prefs.gridHeight);
}

void Title(HITEM item, HWND window, WORD type) {
  // These types get no window text here, so a data field, list or scroll bar does not start with a
  // title as its contents.
  if (type == 4 || type == 5 || type == 10 || type == 11 || type == 13 || type == 15 || type == 21) return;
  char text[256] = {};
  if (type == 9 || type == 12) ItemTextCopy(item, 0xF00, text, sizeof text, FALSE, nullptr);
  else WndAttrText(item, itype::WindowTitle, text, sizeof text);
  // The placeholder title is not shown on a custom control; it becomes an empty text.
  if (type == 22 && !std::strcmp(text, "(untitled)")) text[0] = 0;
  SetWindowText(window, text);
}

// Image style, picture and transparent colour of a picture button.
void ButtonPicture(HWND window) {
  WndApplyImageStyle(window, FALSE);
  WndLoadPictureContent(window, FALSE);
  WndApplyTransparentColor(window, FALSE);
}

// Step 22: what each control type completes after creation.
void CompleteControl(HITEM item, HWND window, WORD type, BOOL run, HWND parent) {
  switch (type) {
    case 15:
      SendMessage(window, CB_LIMITTEXT, WndAttrNumber(item, itype::DataLength, 100), 0);
      WndFillListFromItem(window);
      break;
    case 16:
    case 18:
      WndApplyFrameStyle(window, FALSE);
      if (type == 18) {
        WndApplyPictureFit(window, FALSE);
        WndLoadPictureContent(window, FALSE);
        WndApplyTransparentColor(window, FALSE);
      }
      // A picture tiled to its parent is no frame that later frames follow.
      if (type == 16 || !WndIsTiledToParent(window)) state.lastGraphic = window;
      // A control created on its own must find its place among the graphics now. During the
      // building of a whole form CreateChildren does this once at the end.
      if (!state.child.on) WndOrderGraphics(parent);
      break;
    case 17:
      WndApplyLineStyle(window, FALSE);
      state.lastGraphic = window;
      if (!state.child.on) WndOrderGraphics(parent);
      break;
    case 6:
      if (run && WndAttrChoice(item, itype::KbdButton) == 13) SendMessage(parent, DM_SETDEFID, GetDlgCtrlID(window), 0);
      ButtonPicture(window);
      break;
    case 20:
      WndApplyButtonStyle(window, FALSE);
      ButtonPicture(window);
      [[fallthrough]];
    case 7:
      // Of a radio group only the button that carries the tab stop starts checked. CreateWithRef
      // gives that style to the first one, so the group begins with its first choice. In design
      // nothing is checked.
      if (run && (GetWindowLong(window, GWL_STYLE) & WS_TABSTOP) &&
          (type == 7 || (SendMessage(window, 1606, 0, 0) & 0xF) == 4))
        SendMessage(window, BM_SETCHECK, 1, 0);
      break;
    case 10:
    case 11:
      if (run) {
        SetScrollRange(window, SB_CTL, 0, 100, FALSE);
        SetScrollPos(window, SB_CTL, 0, FALSE);
      }
      break;
    case 14: WndFillListFromItem(window); break;
    case 4:
    case 5:
    case 21:
      if (type == 4) SendMessage(window, EM_LIMITTEXT, WndItemMaxDataLength(item, 100), 0);
      else SendMessage(window, EM_LIMITTEXT, WndAttrNumber(item, itype::DataLength, type == 5 ? 1000 : 100), 0);
      // At run time a field that is not editable is disabled. Type 5 is left enabled, and design
      // windows are not touched here.
      if (run && type != 5 && !WndAttrYes(item, itype::Editable)) EnableWindow(window, FALSE);
      break;
    default: break;
  }
}

// The least creation handler when the host has not recorded the window:
// the item keeps its window and the block its item.
void RecordWindow(WORD outline, HITEM item, HWND window) {
  if (WndGetPropLongAt(window, WND_EXT_ITEM) == item) return;
  WndApplyActions(outline, item, window);
  // At run time the first window stays the item's window when the same item is created again. A
  // design window takes the place of whatever the item held.
  if (!WndIsRunMode(window) || !ItemWindow(item)) ItemSetWindow(item, window);
}

// A VBX control fills its holder; one that cannot be made leaves the
// holder standing empty, as a control whose library is missing.
void CreateVbxControl(HITEM item, HWND holder, int id) {
  char file[260] = {}, vbxClass[128] = {}, caption[256] = {};
  WndAttrText(item, itype::DLLName, file, sizeof file);
  WndAttrText(item, itype::MSWinClass, vbxClass, sizeof vbxClass);
  WndAttrText(item, itype::WindowTitle, caption, sizeof caption);
  RECT rc{};
  GetClientRect(holder, &rc);
  // The item's control data is the property block the editor saved.
  WORD len = 0;
  const BYTE* data = ItemFindAttr(item, DK_CCDATA, &len);
  HGLOBAL saved = data && len ? GlobalAlloc(GHND, len) : 0;
  if (saved) {
    // Looked up again after the allocation, so the copy reads through a fresh pointer and not one
    // obtained before it.
    data = ItemFindAttr(item, DK_CCDATA, &len);
    std::memcpy(GlobalLock(saved), data, len);
    GlobalUnlock(saved);
  }
  VbxCreateControl(file, vbxClass, caption, 0, 0, rc.right, rc.bottom, holder, id, saved);
  // The block stays owned here and is freed whether or not the control could be made.
  if (saved) GlobalFree(saved);
}

// TVM_Create through the engine's dispatcher, or, without one, to the
// window's child item windows in order and then to the window.
void SendCreate(HWND window) {
  const WndRunHooks& h = WndGetRunHooks();
  // An installed dispatcher takes over the whole job, including the children; the walk below is
  // only the substitute.
  if (h.dispatchCreate) {
    h.dispatchCreate(window);
    return;
  }
  if (!h.sendToActions) return;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WndIsOwnWindow(c)) h.sendToActions(c, TVM_Create, 0, 0);
  // A child's handler may have destroyed the window, so it is tested before it gets its own
  // message.
  if (IsWindow(window)) h.sendToActions(window, TVM_Create, 0, 0);
}

}  // namespace

// Each column item gets the column window of its descriptor and the
// column window its item and actions.
void WndCreateTableColumns(WORD outline, HITEM table, HWND window) {
  std::vector<HITEM> columns = WndTableColumnItems(table);
  // The place of column i in the table need not be i, so each item asks for its window by
  // place[i]. Columns for which the table has no window are skipped and keep their item unchanged.
  std::vector<WORD> place = WndPlaceTableColumns(columns);
  for (size_t i = 0; i < columns.size(); ++i) {
    HWND column = static_cast<HWND>(SendMessage(window, TBL_GetColumnWindow, place[i], 0));
    if (!column) continue;
    ItemSetWindow(columns[i], column);
    WndApplyActions(outline, columns[i], column);
  }
}

namespace {

HWND Create(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters);

// A background text, frame or line of a user-mode form: a record in the
// form's drawn objects, painted by the form.
bool AddDrawn(WORD outline, HITEM item, HWND form, WORD type, const WndGeometry& g) {
  DWORD style = (g.style & WS_DISABLED) ? FRM_DRAWN_DISABLED : 0;
  if (WndAttrYes(item, itype::ChildVisible)) style |= FRM_DRAWN_VISIBLE;
  DWORD text, background;
  WndGetItemColorPair(outline, item, &text, &background);
  if (type == 12) {
    char words[256] = {};
    ItemTextCopy(item, 0xF00, words, sizeof words, FALSE, nullptr);
    FrmDrawnTextDesc d{};
    // The label target must still exist and be a direct child of this form; otherwise the text is
    // stored without one. A handler or a failed creation may have left an old handle in the state.
    d.label = state.lastControl && IsWindow(state.lastControl) && GetParent(state.lastControl) == form ? state.lastControl : 0;
    d.text = words;
    d.textColor = text;
    d.background = background;
    d.font.enh = FONT_EnhDefault;
    WndGetItemFontAttrs(outline, item, d.font.face, sizeof d.font.face, &d.font.size, &d.font.enh, FALSE);
    FrmGetWindowFontSpec(form, &d.formFont);
    // The low byte holds the static control's alignment, including the no-wrap form chosen for
    // one-line texts, so the painted text is laid out as a real static would be.
    style |= g.style & 0xFF;
    return FrmAddDrawnObject(form, type, g.x, g.y, g.width, g.height, style, &d);
  }
  FrmDrawnShapeDesc d{text, background, 0, state.lastGraphic};
  d.objectStyle = type == 16 ? WndFrameStyleBits(outline, item) : WndLineStyleBits(outline, item);
  return FrmAddDrawnObject(form, type, g.x, g.y, g.width, g.height, style, &d);
}

// Step 26: the children of a container, in outline order.
bool CreateChildren(WORD outline, HITEM item, HWND window, WORD type, BOOL run) {
  // A container without a contents item, or with an empty one, counts as success with no children.
  WORD contentsType = ItemContentsTypeFor(type);
  HITEM contents = contentsType ? ItemFindChildOfType(item, contentsType, FALSE) : 0;
  POINT savedOffset = wndCreateOffset;
  wndCreateOffset = POINT{0, 0};
  ChildCache savedChild = state.child;
  HWND savedGraphic = state.lastGraphic;
  bool savedRadio = state.radioOpen;
  state.radioOpen = false;
  // Windows inside an MDI window are forms and tables that measure by their own font, so the cache
  // is off for them. The children of other containers share the font and size read once here.
  if (type != 19) {
    state.child.on = true;
    state.child.etched = WndFormHasFlag(window, WND_FF_ETCHED);
    FrmGetWindowFontSpec(window, &state.child.font);
    WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), &state.child.charSize);
    state.lastGraphic = 0;
  } else {
    state.child.on = false;
  }
  HWND savedControl = state.lastControl;
  state.lastControl = 0;
  // A drawn background text names the control after it, so it waits until
  // that control exists; a radio-like button comes after its text.
  bool holdTexts = run && type != 19 && !state.staticsAsWindows;
  HITEM held = 0;
  bool graphics = false;
  auto make = [&](HITEM c) {
    HWND w = Create(outline, c, window, run, nullptr);
    if (!w) return false;
    // Drawn objects answer kNoWindow and so do not replace the label target. A window whose direct
    // parent is not this container, such as one in an accessory frame, is left out as well.
    if (w != kNoWindow && GetParent(w) == window) {
      state.lastControl = w;
      if (WndIsGraphicType(WndGetItemType(w))) graphics = true;
    }
    return true;
  };
  auto flush = [&]() {
    HITEM text = held;
    held = 0;
    return !text || make(text);
  };
  bool ok = true;
  for (HITEM c = contents ? ItemFirstRealChild(contents) : 0; c && ok; c = ItemNextRealSibling(c)) {
    WORD ct = ItemGetType(c);
    // A marker makes nothing but ends the radio group, so that two groups can follow each other
    // without another control between them.
    if (ct == itype::GroupMarker) {
      state.radioOpen = false;
      continue;
    }
    // Inside an MDI window only the children marked for automatic creation are made, or in design
    // those marked visible. The children of other containers are all made.
    if (type == 19 && !(run ? WndAttrYes(c, itype::AutoCreate) : WndAttrYes(c, itype::DesignVisible))) continue;
    if (holdTexts && ct == itype::BkgdText) {
      ok = flush();
      held = c;
      continue;
    }
    if (held && WndIsRadioLike(outline, c, ct)) ok = flush();
    ok = ok && make(c) && flush();
  }
  // A text with no control after it is still waiting here. It is created last and takes the
  // control made before it as its target.
  ok = ok && flush();
  state.lastControl = savedControl;
  wndCreateOffset = savedOffset;
  // Frames, lines and pictures take their places among each other once all exist.
  if (ok && graphics) WndOrderGraphics(window);
  if (ok && type == 1) WndSetFormExtent(window, nullptr);
  // Reached on failure too, so the caller's siblings go on with their own font, group and graphic.
  // The caller destroys the container when FALSE comes back.
  state.child = savedChild;
  state.lastGraphic = savedGraphic;
  state.radioOpen = savedRadio;
  return ok;
}

HWND CreateWithRef(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters, WndCreateItemRef& ref);

// A design group box lies just above the first graphic of its form's
// contents, so that the frames and pictures after it stay above it (at the
// top when that graphic is the topmost child). Other controls keep the
// place creation gave them: children are linked in below their elder
// siblings here, so the design form stacks its controls as the running form.
void PlaceDesignGroupBox(WORD outline, HITEM item, HWND window) {
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND parent = GetParent(window);
  if (!parent) return;
  HWND graphic = 0;
  OutlCall(outline, [](HITEM item, HWND parent, HWND* graphic) {
    for (HITEM c = ItemFirstRealChild(ItemParent(item)); c && !*graphic; c = ItemNextRealSibling(c)) {
      if (!WndIsGraphicType(ItemGetType(c))) continue;
      HWND w = ItemWindow(c);
      if (w && IsWindow(w) && GetParent(w) == parent) *graphic = w;
    }
    return 0;
  }, item, parent, &graphic);
  if (!graphic) return;
  // SetWindowPos puts a window directly below the one named, so naming the graphic's upper
  // neighbour lands the group box just above the graphic. If that neighbour is the group box
  // itself it already lies right.
  HWND above = GetWindow(graphic, GW_HWNDPREV);
  if (!above) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kKeep);
  else if (above != window) SetWindowPos(window, above, 0, 0, 0, 0, kKeep);
}

HWND Create(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters) {
  ItemPropCacheFill(outline, item);
  WndCreateItemRef ref{0, 0, item, outline};
  // The custom data must be loaded before creation because the window's creation record points to
  // this reference. It is released only after CreateWithRef has returned, children and events
  // included.
  if (NormalType(ItemGetType(item)) == 22 && !WndLoadCustomData(outline, item, &ref, FALSE)) return 0;
  HWND window = CreateWithRef(outline, item, parent, run, parameters, ref);
  WndFreeCustomData(&ref);
  return window;
}

// Returns the item's window, kNoWindow when the item needs none, or 0 on failure. The handle is
// that of the item's own window even when it sits in an accessory frame.
HWND CreateWithRef(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters, WndCreateItemRef& ref) {
  ItemPropCacheFill(outline, item);
  WORD rawType = ItemGetType(item);
  WORD type = NormalType(rawType);
  // Only forms and tables become MDI children; a dialog with an MDI parent stays a window of its
  // own.
  bool asMdiChild = parent && WndGetItemType(parent) == 19 && (type == 1 || type == 2);
  HWND mdiClient = asMdiChild ? GetDlgItem(parent, WND_CLIENT_CHILD_ID) : 0;
  if (asMdiChild && !mdiClient) return 0;
  if (type == itype::GroupMarker || type == itype::TableColumn) return kNoWindow;

  POINT charSize = GeometryCharSize(outline, item, type, parent);
  WndGeometry g;
  WndGetItemGeometry(outline, item, asMdiChild, &g, &charSize);
  ItemPropCacheFill(outline, item);
  // A left-aligned text less than one and a half lines tall is not wrapped, as words on a second
  // line would fall outside it. With characters 16 high the limit is 3 * 16 / 2 = 24 pixels: 23 is
  // not wrapped, 24 is.
  if (run && type == 12 && g.height < (3 * charSize.y) / 2 && (g.style & 3) == SS_LEFT)
    g.style = (g.style & ~0xFUL) | SS_LEFTNOWORDWRAP;
  if (!run) g.exStyle &= ~WS_EX_TRANSPARENT;
  if (type == 18 && WndAttrYes(item, itype::PictEditable)) g.style |= WS_TABSTOP, g.exStyle |= WS_EX_ACCEPTFILES;
  // The first radio-like item opens a group with WS_GROUP and a tab stop, and those following lose
  // WS_GROUP. Anything else that gets here closes it, even a background text: Radio, Radio, Field,
  // Radio gives a group of two and a group of one.
  if (WndIsRadioLike(outline, item, type)) {
    if (!state.radioOpen) g.style |= WS_GROUP | WS_TABSTOP;
    else g.style &= ~WS_GROUP;
    state.radioOpen = true;
  } else {
    state.radioOpen = false;
  }
  // An MDI window is made normal and shown minimised afterwards.
  bool minimizedMdi = type == 19 && (g.style & WS_MINIMIZE);
  if (type == 19) g.style &= ~WS_MINIMIZE;
  if (asMdiChild) {
    // An MDI child is created at normal size and maximised through its client when it is shown.
    g.style &= ~WS_MAXIMIZE;
    if (type == 2) g.style |= 0x0001;
  }

  int id = 0;
  POINT offsetUsed{0, 0};
  bool topLevel = IsTopLevelType(type) || type == 19 || type == 270;
  if (topLevel) {
    if (type == 270) {
      id = WND_TOOLBAR_ID;
    } else {
      g.x += wndCreateOffset.x;
      g.y += wndCreateOffset.y;
      // Windows picks the place or size itself for CW_USEDEFAULT in the x or width of an
      // overlapped window, so y and height need no change.
      if (g.positionNotGiven) g.x = CW_USEDEFAULT;
      if (g.sizeNotGiven) g.width = CW_USEDEFAULT;
    }
    if (run && type != 19) state.staticsAsWindows = StaticsAsWindows();
  } else {
    if (!parent) return 0;
    g.x += wndCreateOffset.x;
    g.y += wndCreateOffset.y;
    // A control added to a scrolled form is placed in client coordinates: with the form scrolled
    // by 40, an item at y 100 goes to 60. While a form builds its own children no offset is taken.
    if (!state.child.on) {
      POINT offset{0, 0};
      if (WndGetScrollOffset(parent, 1, &offset)) g.x -= offset.x, g.y -= offset.y, offsetUsed = offset;
    }
    // Design windows get a running number, so no two share an id from this counter even when their
    // items would answer the same one.
    id = run ? ItemGetDlgItem(item) : ++designWindowIdCounter;
  }
  if (run && !state.staticsAsWindows && (type == 12 || type == 16 || type == 17) && WndIsFormClass(parent)) {
    // The scroll offset is put back because a drawn object is recorded in form coordinates, not by
    // its present place in the client area.
    if (!state.child.on) g.x += offsetUsed.x, g.y += offsetUsed.y;
    return AddDrawn(outline, item, parent, type, g) ? kNoWindow : WndCreateFailed(2104);
  }
  // A dialog's place counts from its parent's client area unless the item asks for absolute screen
  // coordinates. With that area at 100, 80 on the screen, an item at 20, 10 opens at 120, 90.
  if (type == 66 && parent && !g.positionNotGiven && !g.sizeNotGiven && !WndAttrYes(item, itype::AbsScreenLoc)) {
    POINT o{0, 0};
    ClientToScreen(parent, &o);
    g.x += o.x;
    g.y += o.y;
  }
  if (run && !asMdiChild && !g.positionNotGiven && !g.sizeNotGiven && (IsTopLevelType(type) || type == 19)) {
    POINT sys = SystemCharSize();
    g.x = KeepOnScreen(g.x, g.width, GetSystemMetrics(SM_CXSCREEN), sys.x / 2);
    g.y = KeepOnScreen(g.y, g.height, GetSystemMetrics(SM_CYSCREEN), sys.y / 4);
  }

  // Step 9: the creation record.
  WndCreateParams params{type, static_cast<WORD>(run ? WND_CREATE_USER : 0), &ref};
  if (!run && WndIsItemSelected(outline, item)) params.flags |= WND_CREATE_SELECTED;
  if (type == 22 && WndAttrYes(item, itype::CustHollow)) params.flags |= WND_CREATE_HOLLOW;
  HGLOBAL tableRecord = 0;
  LPVOID createParam = &params;
  if (type == 2 || type == 3) {
    tableRecord = WndBuildTableRecord(outline, item, run);
    if (!tableRecord) return WndCreateFailed(2104);
    createParam = GlobalLock(tableRecord);
  }
  bool query = rawType == itype::VantorTableWindow || rawType == itype::VantorChildTable;
  // The table copies the record; what the query put into it goes with it.
  auto releaseRecord = [&]() {
    if (!tableRecord) return;
    if (query && WndGetRunHooks().qryFreeColumnBlocks)
      WndGetRunHooks().qryFreeColumnBlocks(static_cast<TblCreateRecord*>(createParam));
    GlobalUnlock(tableRecord), GlobalFree(tableRecord);
    tableRecord = 0;
  };
  char cls[256];
  if (!WndGetCreateClassName(outline, item, state.child.on ? state.child.etched : FALSE, cls)) {
    releaseRecord();
    return WndCreateFailed(2104);
  }

  // Step 11: a form, table or dialog with accessories lives in a frame.
  HWND frame = 0;
  if ((type == 1 || type == 2 || type == 66) && WndAccessoriesEnabled(outline, item)) {
    frame = WndCreateAccFrame(params, parent, id, &g, asMdiChild);
    if (!frame) {
      releaseRecord();
      return WndCreateFailed(2104);
    }
    // From here on the frame stands in for the window toward the outside: it has taken the parent,
    // the id and the MDI role, and the item's window is created as its client child.
    parent = frame;
    id = WND_CLIENT_CHILD_ID;
    asMdiChild = false;
  }
  HWND outer = 0;
  HWND window = 0;
  if (asMdiChild) {
    // An MDI client passes the address of this structure as the creation parameter, so the window
    // procedure finds the record one step further, in its lParam. A plain CreateWindowEx passes
    // the record directly.
    MDICREATESTRUCT mdi{cls, "", wndInstance, g.x, g.y, g.width, g.height, static_cast<LONG>(g.style),
                        reinterpret_cast<LPARAM>(createParam)};
    window = static_cast<HWND>(SendMessage(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi)));
  } else {
    window = CreateWindowEx(g.exStyle, cls, "", g.style, g.x, g.y, g.width, g.height, parent,
                            static_cast<HMENU>(id), wndInstance, createParam);
  }
  releaseRecord();
  if (window && (type == 2 || type == 3) && !WndTables().attachItemWindow(window, &params)) window = 0;
  if (!window) {
    if (frame) DestroyWindow(frame);
    return WndCreateFailed(2104);
  }
  // Menu, showing, stacking and destruction go to the outer window, item attributes and messages
  // to the inner one. Without a frame both are the same.
  outer = frame ? frame : window;
  RecordWindow(outline, item, window);
  if (type == 22 && VbxIsVbxItem(outline, item)) CreateVbxControl(item, window, id);
  if (type == 19) {
    RECT rc;
    GetClientRect(window, &rc);
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(rc.right, rc.bottom));
  }
  // A disabled window gets no mouse input, so in design even an item stored as disabled is enabled
  // and can be selected.
  if (!run) EnableWindow(window, TRUE);
  BOOL queryFont = FALSE;
  if (type == 2 || type == 3) {
    WndCreateTableColumns(outline, item, window);
    WndTables().installItemHooks(window, run);
    WndDesigner().attachTableHooks(window, run, !run && WndIsItemSelected(outline, item), type);
    // A query table takes its font from its query, not through the table.
    if (query) SendMessage(window, TBL_SetHook, TBL_HookFontChange, 0);
    if (query && run && WndGetRunHooks().qrySetupRunColumns) WndGetRunHooks().qrySetupRunColumns(window, outline, item);
    // A design query table shows its stored object and the panel that inserts or opens one.
    if (query && !run && WndGetVantorHooks().createObject) WndGetVantorHooks().createObject(window);
    if (query && !run && WndGetVantorHooks().createPanel) WndGetVantorHooks().createPanel(window);
    // Its colours and font come from its query definition.
    if (query) queryFont = WndApplyVantorFont(window);
  }

  SetFormFlags(outline, item, window, type);
  // Step 18: the menu bar of a window that is not a child.
  if (!(GetWindowLong(outer, GWL_STYLE) & WS_CHILD) && !WndBuildMenuBar(outer, FALSE)) {
    DestroyWindow(outer);
    return WndCreateFailed(2106);
  }
  ItemPropCacheFill(outline, item);
  // A query table whose definition holds no font yet (one made without a
  // query object) keeps its item's colours and font.
  if (type != 19 && !queryFont) {
    WndApplyItemColors(window, outline, item, run, FALSE);
    WndApplyItemFont(window, outline, item, run, FALSE);
  }
  ItemPropCacheFill(outline, item);
  // A list box may trim its height to whole rows, so it gets the item's rectangle again once the
  // font is set.
  if (type == 14) MoveWindow(window, g.x, g.y, g.width, g.height, FALSE);
  CompleteControl(item, window, type, run, parent);
  Title(item, window, type);
  if (frame) Title(item, frame, type);
  if (parameters && WndGetRunHooks().storeParameters) WndGetRunHooks().storeParameters(window, parameters);
  const WndRunHooks& hooks = WndGetRunHooks();
  // An MDI window hears of its creation before its children are made. Forms, tables and dialogs
  // hear of it further down, after theirs.
  if (run && type == 19 && hooks.sendToActions) hooks.sendToActions(window, TVM_Create, 0, 0);

  if (type == 1 || type == 19 || type == 66 || type == 270) {
    if (!CreateChildren(outline, item, window, type, run)) {
      DestroyWindow(outer);
      return 0;
    }
  }

  bool formChild = WndIsFormChildControl(window);
  HWND savedBeing = state.beingCreated;
  WORD savedHidden = state.keepHidden;
  // The controls of a form are passed over here, as creation events start from the form itself.
  // The two state fields are set for this window only and put back afterwards, because a handler
  // may create further windows.
  if (!formChild) {
    state.beingCreated = window;
    state.keepHidden = 0;
    if (run && WndIsTopLevelItem(window) && hooks.topLevelCreated) hooks.topLevelCreated(window);
    if (run && type != 19 && type != 270) {
      if (type == 1 || type == 2 || type == 3 || type == 66) SendCreate(window);
      else if (hooks.sendToActions) hooks.sendToActions(window, TVM_Create, 0, 0);
    }
  }
  // Must be read before the outer creation's value is put back.
  bool keepHidden = state.keepHidden != 0;
  state.beingCreated = savedBeing;
  state.keepHidden = savedHidden;
  if (!run && formChild && type == 9) PlaceDesignGroupBox(outline, item, window);
  // The creation handlers may have destroyed the window; the caller then gets 0 without an error
  // box.
  if (!IsWindow(window)) return 0;
  if (run && (type == 1 || type == 2 || type == 19) && !(GetWindowLong(outer, GWL_STYLE) & WS_CHILD)) DrawMenuBar(outer);

  // Step 31: the first tab stop takes the focus.
  if (run && (type == 1 || type == 66)) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      LONG s = GetWindowLong(c, GWL_STYLE);
      // The style bit is tested and not IsWindowVisible, which would answer FALSE for every
      // control while the form itself is still hidden.
      if ((s & WS_TABSTOP) && !(s & WS_DISABLED) && (s & WS_VISIBLE)) {
        SendMessage(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), 1);
        break;
      }
    }
  }

  // Step 33: showing.
  bool show = (IsTopLevelType(type) && type != 274) || type == 19 || WndAttrYes(item, itype::ChildVisible);
  if (type == 270) show = false;
  if (!run && ItemIsFlag02(item) && !ItemIsClassChildRef(item)) show = false;
  if (frame) {
    ShowWindow(frame, SW_SHOW);
    WndLayoutFormBars(frame);
  } else if (type == 19) {
    WndLayoutFormBars(window);
  }
  if (show && !keepHidden) {
    if (type == 1 && !IsIconic(window)) {
      RECT rc;
      GetClientRect(window, &rc);
      SendMessage(window, WM_SIZE, (g.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : 0, MAKELPARAM(rc.right, rc.bottom));
    }
    bool child = (GetWindowLong(outer, GWL_STYLE) & WS_CHILD) != 0;
    // A design window the developer asked to see may become active; one he
    // did not ask for waits behind the outline. A new window item is made in
    // front without being activated.
    bool activate = run || wndActivateDesignWindow || designShowFlag;
    bool asked = activate || (hooks.creatingAtCommand && hooks.creatingAtCommand());
    HWND main = !run && !child && !asked && hooks.mainWindow ? hooks.mainWindow() : 0;
    // The window goes behind only if there is a living main window other than itself; otherwise it
    // is shown in the normal order.
    bool behind = main && IsWindow(main) && main != outer;
    if (behind) SetWindowPos(outer, main, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (minimizedMdi) {
      ShowWindow(window, run || child || activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE);
    } else if (run || child) {
      if (asMdiChild && (g.style & WS_MAXIMIZE)) SendMessage(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
      else ShowWindow(window, SW_SHOW);
    } else {
      bool sized = IsZoomed(window) || IsIconic(window);
      if (!behind && !sized && hooks.pinDesignWindow) hooks.pinDesignWindow(outer);
      // SW_SHOWNOACTIVATE would bring a maximised or minimised window back to its normal size, so
      // such a window is shown with SW_SHOWNA, which keeps its state.
      ShowWindow(window, activate ? SW_SHOW : sized ? SW_SHOWNA : SW_SHOWNOACTIVATE);
      if (behind && sized) {
        // Showing a maximised or minimised window can disturb the order set above, so it is put
        // behind once more and the main window repainted.
        SetWindowPos(outer, main, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        UpdateWindow(main);
      }
    }
    if (WndIsMdiChildItem(outer) && !(type == 19 && minimizedMdi)) BringWindowToTop(outer);
    // The sizes a list box was given while it was made are handled now.
    if (type == 14) {
      MSG m;
      while (PeekMessage(&m, window, WM_SIZE, WM_SIZE, PM_REMOVE)) DispatchMessage(&m);
    }
    if (frame || type == 19) WndUpdateFormBars(frame ? frame : window);
    else UpdateWindow(window);
    // A group box does not fill its interior, so the parent repaints the area beneath it. The
    // rectangle is converted from screen to the parent's client coordinates first.
    if ((type == 9 || (type == 22 && WndIsSelectableGraphic(window))) && parent) {
      RECT r;
      GetWindowRect(window, &r);
      ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
      ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
      InvalidateRect(parent, &r, TRUE);
    }
  }
  // Showing and painting run window procedures that may also have ended the window, so it is
  // tested again before the last messages.
  if (!IsWindow(window)) return 0;
  if (run && hooks.sendToActions) {
    bool complete = type == 1 || type == 2 || type == 3 || type == 19 ||
                    (type == 66 && (WndAttrChoice(item, itype::DialogType) == 1 || WndAttrChoice(item, itype::DialogType) == 2));
    if (complete) hooks.sendToActions(window, TVM_CreateComplete, 0, 0);
  }
  // The rows of a query table that executes itself arrive once creation has ended.
  if (run && query && WndAttrYes(item, itype::AutoExecute)) PostMessage(window, kVantorFill, 0, 0);
  if (!run && hooks.classEditorWindowCreated) hooks.classEditorWindowCreated(outline, item, window);
  if (!run && hooks.designWindowCreated && !formChild) hooks.designWindowCreated(window);
  if (!run && hooks.sampleTexts && (type == 1 || type == 2 || type == 66)) hooks.sampleTexts(window);
  return window;
}

}  // namespace

// Shows the message and answers 0, so a failing step can report and return in one statement.
// Callers release what they hold before they call it.
HWND WndCreateFailed(UINT stringId) {
  ErrBox(0, stringId);
  return 0;
}

// Decides whether an item takes part in radio grouping: type 7 always, type 20 unless its button
// style is 3, type 22 only when its tab stop choice is 1. The item is read inside OutlCall because
// its handle belongs to the given outline; the lambda captures nothing and gets its inputs as
// arguments.
BOOL WndIsRadioLike(WORD outline, HITEM item, WORD type) {
  return OutlCall(outline, [](HITEM item, WORD type) -> BOOL {
    if (type == 7) return TRUE;
    if (type == 20) return WndAttrChoice(item, itype::ButtonStyle) != 3;
    if (type == 22) return WndAttrChoice(item, itype::CustTabStop) == 1;
    return FALSE;
  }, item, type);
}

// The mark alone is not enough: the item must also lie directly under the parent that the current
// selection belongs to.
BOOL WndIsItemSelected(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM item) -> BOOL {
    return ItemIsMarked(item) && ItemParent(item) == OutlMarkParent();
  }, item);
}

BOOL WndIsCreatingWindow() { return state.creating; }
HWND WndWindowBeingCreated() { return state.beingCreated; }
// Meant to be called while the creation events of a window run, for the mark is read as soon as
// they return. The window is still created and returned, only not shown.
void WndKeepCreatedWindowHidden() { state.keepHidden = 1; }
WORD WndLastTypeCreated() { return lastTypeCreated; }

HWND WndCreateItemWindow(WORD outline, HITEM item, HWND parent, BOOL run, const void* parameters) {
  if (!item) return 0;
  // The outline is the one given, else the parent window's, else the current one. If none is found
  // nothing is created and 0 is returned.
  if (!outline && parent) outline = OutlOfWindow(parent);
  if (!outline) outline = OutlCurrentIndex();
  if (!outline) return 0;
  WORD saved = OutlCurrentIndex();
  if (saved != outline && !OutlMakeCurrent(outline)) return 0;
  // Saved and not simply cleared at the end, because a creation handler may call this function
  // again while an outer creation is still under way.
  bool wasCreating = state.creating;
  state.creating = true;
  HWND window = Create(outline, item, parent, run, parameters);
  // Holds the item's raw type, so a query table is told from a plain one, and it is set even if
  // the creation failed.
  lastTypeCreated = OutlItemGetType(outline, item);
  state.creating = wasCreating;
  ItemPropCacheClear();
  // The caller's outline is made current again on success and failure alike.
  if (saved != outline) OutlMakeCurrent(saved);
  return window;
}

// Returns how many windows were made. One that fails is not counted and does not stop those after
// it, and an outline without a header or application item gives 0.
int WndCreateTopLevelWindows(WORD outline, BOOL run) {
  int made = 0;
  OutlCall(outline, [](WORD outline, BOOL run, int* made) {
    BYTE* header = OutlCurrentHeader();
    HITEM app = header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
    for (HITEM c = app ? ItemFirstRealChild(app) : 0; c; c = ItemNextRealSibling(c)) {
      WORD t = ItemGetType(c);
      if (t != 1 && t != 2 && t != 19 && t != 66 && t != 274) continue;
      // Dialogs are not opened automatically at run time, whatever their item says; in design they
      // follow their visible mark like the others.
      if (t == 66 && run) continue;
      if (!(run ? WndAttrYes(c, itype::AutoCreate) : WndAttrYes(c, itype::DesignVisible))) continue;
      HWND w = WndCreateItemWindow(outline, c, 0, run, nullptr);
      if (w && w != kNoWindow) ++*made;
    }
    return 0;
  }, outline, run, &made);
  return made;
}
