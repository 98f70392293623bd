/*
 * Steps through an outline's lines in both directions by skipping items that are not lines, going
 * down to children first and, when these run out, climbing to the next line sibling of an
 * ancestor.
 */
#include "model/outline_order.h"

#include "model/display_lines.h"
#include "model/item_nav.h"
#include "model/item_record.h"

namespace {

HITEM SkipToLine(HITEM h, HITEM (*step)(HITEM)) {
  while (h && !ItemIsLine(h)) h = step(h);
  return h;
}

// The next line sibling of h or of its nearest ancestor that has one.
HITEM NextLineUp(HITEM h) {
  for (; h; h = ItemParent(h))
    if (HITEM n = ItemNextLineSibling(h)) return n;
  return 0;
}

}  // namespace

HITEM ItemFirstLineChild(HITEM h) { return SkipToLine(ItemFirstChild(h), ItemNextSibling); }
HITEM ItemLastLineChild(HITEM h) { return SkipToLine(ItemLastChild(h), ItemPrevSibling); }
HITEM ItemNextLineSibling(HITEM h) { return SkipToLine(ItemNextSibling(h), ItemNextSibling); }
HITEM ItemPrevLineSibling(HITEM h) { return SkipToLine(ItemPrevSibling(h), ItemPrevSibling); }

HITEM ItemNextInOrder(HITEM h) {
  if (!h) return 0;
  if (ItemSubtreeLines(h) > 0)
    if (HITEM c = ItemFirstLineChild(h)) return c;
  return NextLineUp(h);
}

HITEM ItemPrevInOrder(HITEM h) {
  if (!h) return 0;
  if (HITEM p = ItemPrevLineSibling(h)) {
    // Goes down to the last shown line under the previous sibling, since that one stands directly
    // above h.
    while (ItemSubtreeLines(p) > 0) {
      HITEM last = ItemLastLineChild(p);
      if (!last) break;
      p = last;
    }
    return p;
  }
  HITEM parent = ItemParent(h);
  // A parent that has no parent is the root, which is no line to answer.
  if (!parent || ItemIsFlag80(parent) || !ItemParent(parent)) return 0;
  return parent;
}

HITEM ItemNextLine(HITEM h) {
  if (!h) return 0;
  if (HITEM c = ItemFirstLineChild(h)) return c;
  return NextLineUp(h);
}
