/*
 * Works out, before a window exists, the pixel rectangle, style bits, modality and class name it
 * should be created with. WndGetItemGeometry reads the item's coordinates, converts them to
 * pixels, picks a base style by type, refines it through WindowOptions or ControlStyle, and fills
 * in missing values last. A control leaves with a position and default sizes, while forms, table
 * windows and type 19 keep the not-given flags for the creator to act on. WndGetCreateClassName
 * finds the class separately, loading the item's library for type 22.
 */
#include "windows/item_geometry.h"

#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/data_records.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/kernel/bytes.h"
#include "windows/class_table.h"
#include "windows/ctl_libraries.h"
#include "windows/geometry.h"
#include "windows/item_attrs.h"
#include "windows/lib_startup.h"
#include "windows/windows.h"

namespace {

// Positions of these types are converted with the system character size, while their sizes still
// use the character size passed in.
bool TopLevelPositioned(WORD type) { return type == 1 || type == 2 || type == 66 || type == 274 || type == 19; }

// Types whose styles come from the rows of their own (all but controls).
bool HasOwnStyleRow(WORD type) { return type == 1 || type == 2 || type == 19 || type == 66 || type == 270; }

DWORD ReadWinStyle(HITEM item, WORD attr) {
  BYTE b[4] = {};
  // A failed lookup yields 0, which adds no style bits.
  if (!ItemFindAttrRecord(item, attr, DK_WINSTYLE, b, 4)) return 0;
  return tarn::get32(b);
}

void WindowOptions(HITEM item, DWORD* style) {
  if (WndAttrYes(item, itype::Maximizable)) *style |= WS_MAXIMIZEBOX;
  if (WndAttrYes(item, itype::Minimizable)) *style |= WS_MINIMIZEBOX;
  if (WndAttrYes(item, itype::Resizable)) *style |= WS_THICKFRAME;
  if (WndAttrYes(item, itype::SystemMenu)) *style |= WS_SYSMENU;
  else *style = (*style & ~WS_DLGFRAME) | WS_BORDER;
  switch (WndAttrChoice(item, itype::InitState)) {
    case 0: *style |= WS_MAXIMIZE; break;
    case 1: *style |= WS_MINIMIZE; break;
    default: break;
  }
}

void ControlStyle(HITEM item, WORD type, WndGeometry* g) {
  DWORD& s = g->style;
  switch (type) {
    case 4: {
      if (!WndAttrYes(item, itype::Border)) s &= ~WS_BORDER;
      WORD justify = WndAttrChoice(item, itype::Justify);
      // Choices 0, 1 and 2 equal ES_LEFT, ES_CENTER and ES_RIGHT, so the value goes straight into
      // the style. Larger values are ignored.
      if (justify <= 2) {
        s |= justify;
        // Centred and right-aligned text is given the multiline style, which older Windows edit
        // controls need for alignment to take effect.
        if (justify) s |= ES_MULTILINE;
      }
      WORD format = WndAttrChoice(item, itype::Format);
      if (format == 5) s |= ES_PASSWORD;
      if (format == 8) s |= ES_LOWERCASE;
      if (format == 9) s |= ES_UPPERCASE;
      break;
    }
    case 5:
      if (WndAttrYes(item, itype::VertScroll)) s |= ES_AUTOVSCROLL | WS_VSCROLL;
      // Horizontal scrolling is what turns word wrap off in a multiline edit control.
      if (!WndAttrYes(item, itype::WordWrap)) s |= ES_AUTOHSCROLL | WS_HSCROLL;
      if (!WndAttrYes(item, itype::Border)) s &= ~WS_BORDER;
      break;
    case 12: {
      WORD justify = WndAttrChoice(item, itype::Justify);
      if (justify <= 2) s |= justify;
      break;
    }
    case 14:
      if (WndAttrYes(item, itype::VertScroll)) s |= WS_VSCROLL;
      if (WndAttrYes(item, itype::MultSel)) s |= LBS_MULTIPLESEL;
      if (WndAttrYes(item, itype::Sorted)) s |= LBS_SORT;
      break;
    case 15:
      if (WndAttrYes(item, itype::VertScroll)) s |= WS_VSCROLL;
      if (WndAttrYes(item, itype::Sorted)) s |= CBS_SORT;
      // The combo box kind is a number in the low two bits, not a set of flags, so the old value
      // has to go first. CBS_SIMPLE (1) combined with CBS_DROPDOWN (2) would read as
      // CBS_DROPDOWNLIST (3).
      s &= ~3UL;
      s |= WndAttrYes(item, itype::AlwaysShowList) ? CBS_SIMPLE
           : WndAttrYes(item, itype::Editable)     ? CBS_DROPDOWN
                                                   : CBS_DROPDOWNLIST;
      break;
    case 20:
      switch (WndAttrChoice(item, itype::ButtonStyle)) {
        case 1: case 2: s |= 0x0004; break;
        case 3: s |= 0x0002 | WS_GROUP | WS_TABSTOP; break;
        default: break;
      }
      break;
    case 22:
      if (WndAttrYes(item, itype::CustBorder)) s |= WS_BORDER;
      if (WndAttrYes(item, itype::CustVertScroll)) s |= WS_VSCROLL;
      if (WndAttrYes(item, itype::CustHorizScroll)) s |= WS_HSCROLL;
      if (WndAttrChoice(item, itype::CustTabStop) == 2) s |= WS_TABSTOP;
      // The developer's style cannot show, disable, border, scroll or group.
      s |= ReadWinStyle(item, itype::MSWinStyle) & 0xE74CFFFFUL;
      g->exStyle = ReadWinStyle(item, itype::MSWinStyleEx);
      // Must follow the assignment above, which replaces the extended style as a whole.
      if (WndAttrYes(item, itype::CustHollow)) g->exStyle |= WS_EX_TRANSPARENT;
      break;
    case 9: g->exStyle |= WS_EX_TRANSPARENT; break;
    default: break;
  }
}

}  // namespace

BOOL WndIsClassDesignDialog(HITEM item) { return ItemIsFlag02(item) && !ItemIsClassRef(item); }

void WndGetItemGeometry(WORD outline, HITEM item, BOOL asMdiChild, WndGeometry* g, const POINT* charSize) {
  *g = WndGeometry{};
  OutlCall(outline, [](HITEM item, BOOL asMdiChild, WndGeometry* g, const POINT* charSize) {
    WORD type = ItemGetType(item);
    if (type == 273) type = 3;
    if (type == 274) type = 2;
    if (type == itype::TableColumn) return 0;
    POINT sys = wndSys.charSize.x ? wndSys.charSize : POINT{8, 16};
    // Without a usable character size from the caller, sizes fall back to the system one.
    POINT cs = charSize && charSize->x ? *charSize : sys;
    if (type != 270) {
      LONG x = 0, y = 0, w = 0, h = 0;
      BOOL xGiven, yGiven, wGiven, hGiven;
      if (type == itype::Line) {
        LONG ex = 0, ey = 0;
        xGiven = WndAttrCoord(item, itype::BeginX, &x);
        yGiven = WndAttrCoord(item, itype::BeginY, &y);
        wGiven = WndAttrCoord(item, itype::EndX, &ex);
        hGiven = WndAttrCoord(item, itype::EndY, &ey);
        // A line is stored as two end points, so its extent is their difference and may be
        // negative: from 10 to 4 gives -6.
        w = wGiven ? ex - x : 0;
        h = hGiven ? ey - y : 0;
      } else {
        xGiven = WndAttrCoord(item, itype::WindowLeft, &x);
        yGiven = WndAttrCoord(item, itype::WindowTop, &y);
        wGiven = WndAttrCoord(item, itype::WindowWidth, &w);
        hGiven = WndAttrCoord(item, itype::WindowHeight, &h);
      }
      // One missing coordinate marks the whole pair as not given, although the one that was read
      // is still converted.
      g->positionNotGiven = !xGiven || !yGiven;
      g->sizeNotGiven = !wGiven || !hGiven;
      POINT pos = TopLevelPositioned(ItemGetType(item)) ? sys : cs;
      g->x = WndUnitsToPixels(pos.x, pos.y, FALSE, x);
      g->y = WndUnitsToPixels(pos.x, pos.y, TRUE, y);
      g->width = WndUnitsToPixels(cs.x, cs.y, FALSE, w);
      g->height = WndUnitsToPixels(cs.x, cs.y, TRUE, h);
    }
    g->formLike = type == 1 || type == 66 || type == 270;
    switch (type) {
      case 1:
        g->style = asMdiChild ? 0x44F00000UL : 0x00F00000UL;
        WindowOptions(item, &g->style);
        break;
      case 2:
        g->style = asMdiChild ? 0x46F00000UL : 0x02F00000UL;
        WindowOptions(item, &g->style);
        break;
      case 19:
        g->style = 0x00C00000UL;
        WindowOptions(item, &g->style);
        break;
      case 66:
        // A class design dialog gets this fixed style whatever its dialog type, and leaves with
        // the modal fields untouched.
        if (WndIsClassDesignDialog(item)) {
          g->style = 0x40800000UL;
          break;
        }
        g->style = 0x80800000UL;
        switch (WndAttrChoice(item, itype::DialogType)) {
          case 1: g->style = 0x80C80000UL; break;
          // Type 2 adds system modality and then takes the same modal style as the default case.
          case 2: g->systemModal = TRUE; [[fallthrough]];
          default:
            g->style = 0x80C80080UL;
            g->exStyle = WS_EX_DLGMODALFRAME;
            g->modal = TRUE;
            break;
        }
        // The fallback values are pixels. Clearing the flags makes the creator treat them as
        // given, so they are moved by the parent's origin and kept on screen like stored ones.
        if (g->positionNotGiven) g->x = 50, g->y = 60, g->positionNotGiven = FALSE;
        if (g->sizeNotGiven) g->width = 400, g->height = 200, g->sizeNotGiven = FALSE;
        break;
      case 270:
        g->style = 0x44000000UL;
        break;
      default:
        // A type beyond the table gets plain WS_CHILD, which keeps the index within bounds.
        g->style = type < WND_CLASS_TYPES ? wndTypeInfo[type].style : WS_CHILD;
        ControlStyle(item, type, g);
        break;
    }
    // Types with their own row keep their flags, which the creator can turn into CW_USEDEFAULT; a
    // control needs real numbers.
    if (!HasOwnStyleRow(type)) {
      if (g->positionNotGiven) g->x = g->y = 0, g->positionNotGiven = FALSE;
      if (g->sizeNotGiven && (!g->width || !g->height)) {
        POINT size{};
        WndGetToolDefaultSize(type, 0, 2, &cs, &size);
        // Just the missing dimension is filled: a stored width of 120 with no height keeps 120 and
        // takes the default height.
        if (!g->width) g->width = size.x;
        if (!g->height) g->height = size.y;
      }
    }
    return 0;
  }, item, asMdiChild, g, charSize);
}

int WndGetCreateClassName(WORD outline, HITEM item, BOOL etched, LPSTR out) {
  out[0] = 0;
  WORD type = OutlCall(outline, ItemGetType, item);
  if (type == 273) type = 3;
  if (type == 274) type = 2;
  if (type == 22) {
    // The library loaded for the outline and its class registered name
    // the layer's class; otherwise the default class stands in.
    char file[261] = {}, cls[261] = {};
    OutlCall(outline, [&](HITEM i) {
      WndAttrText(i, itype::DLLName, file, sizeof file);
      return WndAttrText(i, itype::MSWinClass, cls, sizeof cls);
    }, item);
    HINSTANCE module = *file ? CtlLoadLibrary(outline, file) : 0;
    // Module values below 32 are error codes in the Windows loading convention. A failure at any
    // of these steps falls through to the type's default class name.
    if (module >= 32 && *cls && CtlRegisterClass(outline, module, cls))
      return CtlWndClassName(outline, module, cls, out, 256);
  }
  return WndGetItemClassName(type, etched, out);
}
