/*
 * Switches the designer's current tool and answers questions about tools: cursors, sizes and which
 * sides may change. The current tool itself is held by the window library; kept here is only the
 * last object tool left, so that the cycle can return to it. FedSetCurrentTool is the path for a
 * change, because it tells the host and remembers the old tool before it sets the new one. Sizes
 * start from the type table and may be overridden by the host's answers for the class.
 */
#include "designer/tools.h"

#include "designer/hit_test.h"
#include "designer/object_flags.h"
#include "designer/designer.h"
#include "windows/class_table.h"
#include "windows/containers.h"
#include "windows/geometry.h"
#include "windows/host_callbacks.h"
#include "windows/windows.h"

namespace {
WORD lastObjectTool = 4;
WORD lastObjectSub = 0;

// Table sizes are percentages of the character size, rounded to the nearest pixel: 250 at 7 pixels
// gives (1750 + 50) / 100 = 18. 0x7FFF passes through unscaled.
int Scale(int value, int charSize) { return value == 0x7FFF ? 0x7FFF : (value * charSize + 50) / 100; }
}  // namespace

BOOL FedIsObjectToolType(WORD tool) { return tool >= 1 && tool < FED_TOOL_GRABBER; }

WORD FedCurrentTool() { return WndGetDesignToolType(); }
WORD FedLastObjectTool() { return lastObjectTool; }

void FedResetTools() {
  WndSetDesignTool(FED_TOOL_GRABBER, 0, FALSE, 0);
  lastObjectTool = 4;
  lastObjectSub = 0;
}

void FedSetCurrentTool(WORD tool, WORD sub, BOOL setCursor) {
  WORD oldTool = WndGetDesignToolType();
  WORD oldSub = static_cast<WORD>(WndGetDesignTool());
  WndCallHost(0, 3, 0, tool, oldTool, 0);
  WndCallHost(0, 10, sub, tool, oldSub, oldTool);
  // Only object tools are remembered, so passing through the pointer tools leaves the last one in
  // place.
  if (FedIsObjectToolType(oldTool)) {
    lastObjectTool = oldTool;
    lastObjectSub = oldSub;
  }
  // The column tool works as the pointer over forms and places columns
  // into tables.
  if (tool == 13) WndSetDesignTool(FED_TOOL_GRABBER, 0, TRUE, sub);
  else WndSetDesignTool(tool, sub, FALSE, 0);
  if (setCursor) SetCursor(FedToolCursor(tool, sub));
}

HCURSOR FedToolCursor(WORD tool, WORD sub) {
  if (tool >= WND_CLASS_TYPES) return FedCursorOf(FED_CUR_MOVE);
  if (HCURSOR c = static_cast<HCURSOR>(WndGetDesignToolCursor(1, sub, tool))) return c;
  return FedCursorOf(FED_CUR_MOVE);
}

WORD FedPlacingCursorId(WORD type) { return type < WND_CLASS_TYPES ? wndTypeInfo[type].sizingCursor : 0; }

void FedGetToolSizes(WORD type, WORD sub, const POINT& ch, FedToolSizes* out) {
  *out = FedToolSizes{TRUE, TRUE, {0, 0}, {0, 0}};
  if (type >= WND_CLASS_TYPES) return;
  const WndTypeInfo& info = wndTypeInfo[type];
  WORD yes = 1;
  if (WndHostToolQuery(type, sub, 3, 2, &yes)) out->widthSizable = yes != 0;
  // Set again because the first query may have written 0 to it; a query without an answer must
  // leave the side sizable.
  yes = 1;
  if (WndHostToolQuery(type, sub, 4, 2, &yes)) out->heightSizable = yes != 0;
  // These two types take their table sizes as pixels, not scaled by the character size.
  BOOL bar = type == 10 || type == 11;
  out->defaultSize = bar ? POINT{info.defaultWidth, info.defaultHeight}
                         : POINT{Scale(info.defaultWidth, ch.x), Scale(info.defaultHeight, ch.y)};
  // The default goes in as dialog units, and the answer counts only if both numbers are nonzero.
  WORD units[2] = {static_cast<WORD>(WndPixelsToUnits(out->defaultSize.x, FALSE, ch.x, ch.y)),
                   static_cast<WORD>(WndPixelsToUnits(out->defaultSize.y, TRUE, ch.x, ch.y))};
  // A class can carry its own size.
  if (WndHostToolQuery(type, sub, 5, 4, units) && units[0] && units[1]) {
    out->defaultSize.x = WndUnitsToPixels(ch.x, ch.y, FALSE, units[0]);
    out->defaultSize.y = WndUnitsToPixels(ch.x, ch.y, TRUE, units[1]);
  }
  out->minimumSize = bar ? POINT{info.minWidth, info.minHeight}
                         : POINT{Scale(info.minWidth, ch.x), Scale(info.minHeight, ch.y)};
}

// With both permissions the order is grabber, selector, duplicator, last object tool, grabber.
// Without the duplicate permission that step is left out, and without the add permission only the
// first two alternate.
void FedCycleTool(HWND window) {
  WORD tool = FedCurrentTool();
  WORD next;
  if (!WndHostDesignPermission(window, FED_MAY_ADD)) {
    next = tool == FED_TOOL_GRABBER ? FED_TOOL_SELECTOR : FED_TOOL_GRABBER;
  } else if (WndHostDesignPermission(window, FED_MAY_DUPLICATE)) {
    next = tool == FED_TOOL_GRABBER    ? FED_TOOL_SELECTOR
           : tool == FED_TOOL_SELECTOR ? FED_TOOL_DUPLICATOR
           : tool == FED_TOOL_DUPLICATOR ? lastObjectTool
                                         : FED_TOOL_GRABBER;
  } else {
    next = tool == FED_TOOL_GRABBER ? FED_TOOL_SELECTOR : tool == FED_TOOL_SELECTOR ? lastObjectTool : FED_TOOL_GRABBER;
  }
  WORD sub = next == lastObjectTool ? lastObjectSub : 0;
  FedSetCurrentTool(next, sub, TRUE);
  WndCallHost(window, 11, sub, next, 0, 0);
}
