// Which cell of the item-icon strip shows each item type.
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "shell/icons/item_icons.h"

#include <initializer_list>

namespace {

// A position in the strip and the item types drawn from it. The table is searched in order and
// before kObjectRows, so a type listed twice takes its first cell.
struct CellTypes {
  short x, y;
  std::initializer_list<WORD> types;
};

// Item types by cell.
const CellTypes kCells[] = {
    {229, 5, {0}},
    {40, 5, {29}},
    {2, 41, {174}},
    {21, 23, {299}},
    {21, 41, {161}},
    {21, 59, {162}},
    {21, 77, {271}},
    {21, 95, {165}},
    {21, 113, {267}},
    {21, 131, {164}},
    {21, 149, {184, 296, 298, 300}},
    {40, 23, {244}},
    {97, 23, {52}},
    {78, 23, {223}},
    {172, 23, {81, 134}},
    {172, 41, {82, 135, 261}},
    {172, 59, {145}},
    {135, 41, {62}},
    {135, 59, {131}},
    {210, 23, {406}},
    {210, 41, {407}},
    {210, 59, {409}},
    {210, 77, {408}},
    {116, 41, {240}},
    {116, 59, {339}},
    {116, 77, {239}},
    {78, 41, {172}},
    {78, 59, {206}},
    {78, 95, {37}},
    {78, 113, {234}},
    {78, 131, {204}},
    {78, 149, {103}},
    {78, 167, {154}},
    {78, 185, {58}},
    {191, 41, {84, 85, 92, 448}},
    {191, 59, {94, 97, 451, 452}},
    {191, 95, {78, 88, 445}},
    {191, 113, {95, 99, 450}},
    {191, 131, {93, 96, 449}},
    {191, 149, {80, 90, 447}},
    {191, 167, {83, 91}},
    {191, 185, {79, 89, 98, 446}},
};

// Window objects, their defaults items and their classes share one row per
// kind: the object at x 153, its defaults at x 59, its class at x 40.
struct ObjectRow {
  // One y serves all three lists, since the column tells object, defaults and class apart. An
  // empty list means that the row has no such types.
  short y;
  std::initializer_list<WORD> object, defaults, classes;
};

// The first row has y 0, which OedItemIcon turns into 23.
const ObjectRow kObjectRows[] = {
    {0, {21, 126}, {373}, {283}},
    {41, {17}, {148}, {245, 326}},
    {59, {270}, {272}, {}},
    {77, {5}, {170}, {251}},
    {95, {12}, {36}, {324}},
    {113, {4}, {101}, {250}},
    {131, {2, 3}, {47, 221}, {248, 249}},
    {149, {1}, {120}, {247}},
    {167, {6}, {185}, {252}},
    {185, {8}, {44}, {254}},
    {203, {7}, {187}, {253}},
    {221, {20}, {374}, {284}},
    {239, {14}, {150}, {258}},
    {257, {15}, {51}, {259}},
    {275, {18}, {179}, {260}},
    {293, {10}, {}, {255}},
    {311, {11}, {}, {256}},
    {329, {22}, {}, {282}},
    {347, {66}, {67}, {246}},
    {365, {273, 274}, {}, {289, 290}},
    {383, {19}, {}, {288}},
    {419, {13}, {}, {257}},
    {437, {9}, {122}, {325}},
    {455, {16}, {125}, {327}},
};

bool listed(std::initializer_list<WORD> types, WORD type) {
  for (WORD t : types)
    if (t == type) return true;
  return false;
}

// These columns share their rows, so changing x alone swaps the picture and keeps the kind: type
// 172 at (78, 41) becomes (191, 41) under a parent of type 86.
constexpr short kVariablesColumn = 78, kParametersColumn = 191, kConstantsColumn = 97;

}  // namespace

// Looks at the type alone. Type 101 is in the defaults list of the row at 113 and gives (59, 113).
// For an unknown type *cell is not changed.
BOOL OedItemIconCell(WORD type, POINT* cell) {
  for (const CellTypes& c : kCells)
    if (listed(c.types, type)) {
      *cell = POINT{c.x, c.y};
      return TRUE;
    }
  for (const ObjectRow& r : kObjectRows) {
    if (listed(r.object, type)) *cell = POINT{153, r.y};
    else if (listed(r.defaults, type)) *cell = POINT{59, r.y};
    else if (listed(r.classes, type)) *cell = POINT{40, r.y};
    else continue;
    return TRUE;
  }
  return FALSE;
}

// Refines the cell by the item's place in the outline, so two items of one type can get different
// icons.
BOOL OedItemIcon(HITEM item, POINT* cell) {
  const BYTE* hdr = OutlCurrentHeader();
  // The top item of the current outline has a cell of its own, whatever its type.
  if (hdr && item && item == tarn::get32(hdr + ohdr::hItemTop)) {
    *cell = POINT{21, 5};
    return TRUE;
  }
  // Unlike OedItemIconCell, this overwrites the cell with (-1, -1) when the type has no icon.
  if (!OedItemIconCell(ItemGetType(item), cell)) {
    *cell = POINT{-1, -1};
    return FALSE;
  }
  // Applies to every type whose cell lies in this column; under other parents the cell stays.
  if (cell->x == kVariablesColumn) {
    WORD parent = ItemGetType(ItemParent(item));
    if (parent == 86 || parent == 137) cell->x = kParametersColumn;        // ExtParameters, IntParameters
    else if (parent == 208 || parent == 222) cell->x = kConstantsColumn;   // SystemConstants, UserConstants
  }
  // Type 21 goes from (153, 0) to (153, 23). This happens here and not in OedItemIconCell, whose
  // direct callers still get y 0.
  if (cell->y == 0) cell->y = 23;
  return TRUE;
}
