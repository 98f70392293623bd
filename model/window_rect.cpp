/*
 * Computes an item's pixel rectangle from its position and size properties, read either straight
 * from the item's records or through the attribute cache. Both entry points share one routine,
 * which picks the property set by item type, reads list choices and coordinates through a pair of
 * function pointers, and scales the results by character metrics. The start-up metrics are shared
 * state and must be set before top-level positions are asked for, or 8 by 16 is used.
 */
#include "model/attr_cache.h"
#include "model/data_records.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "model/value_units.h"

namespace {

int startupCharWidth = 8;
int startupCharHeight = 16;

struct Props {
  WORD left, top, width, height;
  bool isLine;
};

bool PositionProps(HITEM item, Props* p) {
  WORD t = ItemGetType(item);
  // A line stores two end points, so the width and height slots hold the end coordinates here and
  // Rect turns them into extents.
  if (t == itype::Line) {
    *p = {itype::BeginX, itype::BeginY, itype::EndX, itype::EndY, true};
    return true;
  }
  bool windowSet = ItemIsWindowItem(item) || ItemIsClassDerived(item) || t == itype::OptionsPosition ||
                   t == itype::OutlinePosition || t == itype::ToolsPosition || t == itype::WindowPosition ||
                   t == itype::ClassEditorPosition;
  if (!windowSet) return false;
  *p = {itype::WindowLeft, itype::WindowTop, itype::WindowWidth, itype::WindowHeight, false};
  return true;
}

bool IsTopLevel(WORD t) { return t == 1 || t == 2 || t == 66 || t == 274 || t == itype::MDIWindow; }

struct Reader {
  WORD (*list)(WORD outline, HITEM item, WORD prop);
  LONG (*coord)(WORD outline, HITEM item, WORD prop);
};

WORD ListDirect(WORD, HITEM item, WORD prop) { return ItemGetListValue(item, prop); }
LONG CoordDirect(WORD, HITEM item, WORD prop) {
  // Zeroed first, so a lookup that writes nothing yields coordinate 0.
  BYTE b[4] = {};
  ItemFindAttrRecord(item, prop, DK_COORD, b, 4);
  return static_cast<LONG>(tarn::get32(b));
}
LONG CoordCached(WORD outline, HITEM item, WORD prop) {
  BYTE b[4] = {};
  ItemAttrCacheGetCoord(outline, item, prop, DK_COORD, b, 4);
  return static_cast<LONG>(tarn::get32(b));
}

BOOL Rect(WORD outline, HITEM item, ItemRect* r, int charHeight, int charWidth, bool cached) {
  Props p;
  if (!r || !PositionProps(item, &p)) return FALSE;
  Reader rd = cached ? Reader{ItemAttrCacheGetWord, CoordCached} : Reader{ListDirect, CoordDirect};
  WORD type = ItemGetType(item);
  WORD widthList = rd.list(outline, item, p.width), heightList = rd.list(outline, item, p.height);
  // A nonzero list value on either axis marks the whole position as default; the coordinates are
  // still converted.
  r->positionDefault = rd.list(outline, item, p.left) != 0 || rd.list(outline, item, p.top) != 0;
  r->sizeDefault = widthList != 0 || heightList != 0 || (!cached && type == itype::ClassEditorPosition);
  LONG left = rd.coord(outline, item, p.left), top = rd.coord(outline, item, p.top);
  LONG width = rd.coord(outline, item, p.width), height = rd.coord(outline, item, p.height);
  bool top_level = IsTopLevel(type);
  // Top-level positions use the start-up metrics, but sizes use the caller's: with start-up width
  // 8 and charWidth 10, a left of 1000 gives 80 pixels and a width of 1000 gives 100.
  int posW = top_level ? startupCharWidth : charWidth, posH = top_level ? startupCharHeight : charHeight;
  r->left = WndUnitsToPixels(posW, posH, FALSE, left);
  r->top = WndUnitsToPixels(posW, posH, TRUE, top);
  r->width = WndUnitsToPixels(charWidth, charHeight, FALSE, width);
  r->height = WndUnitsToPixels(charWidth, charHeight, TRUE, height);
  if (p.isLine) {
    // Subtracting after the conversion keeps the end point on its own rounded pixel.
    r->width -= r->left;
    r->height -= r->top;
  }
  // Only the cached form reports a default extent as 0; direct callers must look at sizeDefault.
  if (cached) {
    if (widthList) r->width = 0;
    if (heightList) r->height = 0;
  }
  return TRUE;
}

}  // namespace

void ItemSetStartupCharMetrics(int width, int height) {
  startupCharWidth = width;
  startupCharHeight = height;
}

BOOL ItemWindowRect(HITEM item, ItemRect* rect, int charHeight, int charWidth) {
  return Rect(OutlCurrentIndex(), item, rect, charHeight, charWidth, false);
}

BOOL OutlItemWindowRectCached(WORD outline, HITEM item, ItemRect* rect, int charHeight, int charWidth) {
  return OutlCall(outline, Rect, outline, item, rect, charHeight, charWidth, true);
}
