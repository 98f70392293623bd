// The designer's tools as the engine answers for them: the tab-order
// tool's notices and listings, and what a tool's item type takes from the
// default class of the outline (its cursor, its editable sides, its size).
#include "engine/upper_routines.h"
#include "engine/run_query_columns.h"
#include "engine/host_callbacks.h"
#include "engine/host_shell.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/tab_children.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "windows/containers.h"
#include "windows/item_attrs.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kOwnerTabOrderEnded = 0x2026;
constexpr WORD kTabOrderFlag = 2;
constexpr char kTabOrderBox[] = "TQ:TabOrderBox";

// The outline whose tool is being used: the active design window's.
WORD ActiveOutline() {
  HWND active = GetActiveWindow();
  return active && WndIsOwnWindow(active) ? OutlOfWindow(active) : OutlCurrentIndex();
}

LONG CoordOf(HITEM position, WORD type) {
  HITEM c = position ? ItemFindChildOfType(position, type, FALSE) : 0;
  LONG units = 0;
  if (c) ItemFindAttrRecord(c, type, DK_COORD, &units, sizeof units);
  return units;
}

BOOL ClassAnswer(WORD type, WORD kind, WORD size, void* answer) {
  HITEM cls = ClsGetDefaultClass(ActiveOutline(), type);
  if (!cls) return FALSE;
  auto* words = static_cast<WORD*>(answer);
  switch (kind) {
    case 3: case 4: {
      WORD attr = kind == 3 ? itype::WindowWidthEditable : itype::WindowHeightEditable;
      if (size < 2) return FALSE;
      words[0] = ItemFindChildOfType(cls, attr, TRUE) && !WndAttrYes(cls, attr) ? 0 : 1;
      return TRUE;
    }
    case 5: {
      HITEM position = ItemFindChildOfType(cls, itype::WindowPosition, TRUE);
      if (!position || size < 4) return FALSE;
      words[0] = static_cast<WORD>(CoordOf(position, itype::WindowWidth));
      words[1] = static_cast<WORD>(CoordOf(position, itype::WindowHeight));
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

LONG RunHostTabOrder(HWND window, WORD kind, HWND target, LPBYTE list, WORD count) {
  switch (kind) {
    case 1: {
      // The tool's dialog closed: the mode ends, or a design window that
      // the application opened tells its owner.
      if (!WndTestGlobalFlags(kTabOrderFlag)) return RunShell().notifyDesignOwner(target ? target : window, kOwnerTabOrderEnded, 0);
      if (target && IsWindow(target)) RemoveProp(target, kTabOrderBox);
      WndSetGlobalFlags(kTabOrderFlag, FALSE);
      RunShell().tabOrderEnded(TRUE);
      return 0;
    }
    case 2:
      // Closing with changes applies them first.
      RunDesigner().tabOrderQueryClose(window);
      return 1;
    case 3: return OutlApplyTabOrderOfWindow(target, list, count);
    case 4: return OutlTabChildrenOfWindow(target, nullptr, 0x7FFF);
    case 5: return OutlTabChildrenOfWindow(target, list, count);
    default: return 0;
  }
}

BOOL RunHostToolQuery(WORD type, WORD sub, WORD kind, WORD size, void* answer) {
  if (!answer) return FALSE;
  if (kind == 1) {
    // A child table drawn over a query window takes the program's own
    // cursor.
    HWND active = GetActiveWindow();
    if (type != itype::ChildTable || !active || !WndIsOwnWindow(active) ||
        !RunIsQueryTableWindow(active) || size < 2)
      return FALSE;
    HCURSOR cursor = LoadCursor(tarn::ProgramInstance(), MAKEINTRESOURCE(2));
    if (!cursor) return FALSE;
    *static_cast<WORD*>(answer) = static_cast<WORD>(cursor);
    return TRUE;
  }
  (void)sub;
  return ClassAnswer(type, kind, size, answer);
}
