/*
 * Keeps two counts per item, its own lines and the visible lines below it, and maps between items
 * and line numbers with them. A subtree count of 0 means collapsed; there is no separate flag. A
 * change is therefore added to an item's ancestors only as far up as they are expanded.
 * Recounting, expanding and own-line changes all end in ItemAddSubtreeLines, which decides whether
 * a count lives in the record or in the header of the current outline.
 */
#include "model/display_lines.h"

#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_order.h"

using namespace irec;

namespace {

// Counts from this value on live in the header for the root and the
// Application item; the record then holds the switch mark.
constexpr LONG kHeaderCountFrom = 28767;
// For the root and the Application item the record field is read as signed, so this mark cannot be
// taken for a count. Other items read the same field as an unsigned WORD.
constexpr SHORT kInHeader = -100;

// Set at the end of the upward walk in ItemMakeVisible; it holds the result of the latest call
// only.
HITEM displayChangedAt = 0;

// The header slot of h's count: the root's or the Application item's, else
// -1.
int HeaderSlotOf(HITEM h) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr || !h) return -1;
  if (h == tarn::get32(hdr + ohdr::hItemTop)) return ohdr::RootLines;
  if (h == tarn::get32(hdr + ohdr::ApplicationItem)) return ohdr::ApplicationLines;
  return -1;
}

bool ParentExpanded(HITEM h) {
  HITEM p = ItemParent(h);
  return p && ItemSubtreeLines(p) > 0;
}

// Adds delta to the ancestors whose counts include h's lines.
void AddToShownAncestors(HITEM h, LONG delta) {
  if (!delta) return;
  // The test comes before each step: with a delta of 2, an expanded parent goes from 5 to 7, and
  // the walk ends there if the grandparent shows 0.
  for (HITEM c = h; ItemIsLine(c) && ParentExpanded(c);) {
    HITEM p = ItemParent(c);
    ItemAddSubtreeLines(p, delta);
    c = p;
  }
}

// The two items whose counts may live in the header, read once for a walk.
struct HeaderItems {
  HITEM root = 0;
  HITEM application = 0;
};

HeaderItems CurrentHeaderItems() {
  HeaderItems items;
  if (BYTE* hdr = OutlCurrentHeader()) {
    items.root = tarn::get32(hdr + ohdr::hItemTop);
    items.application = tarn::get32(hdr + ohdr::ApplicationItem);
  }
  return items;
}

// ItemSubtreeLines of h, whose record is rec.
LONG SubtreeLinesOf(HITEM h, const BYTE* rec, const HeaderItems& items) {
  WORD w = Word(rec, SubtreeLines);
  if (!h || (h != items.root && h != items.application)) return w;
  if (static_cast<SHORT>(w) == kInHeader)
    return static_cast<LONG>(tarn::get32(OutlCurrentHeader() + (h == items.root ? ohdr::RootLines : ohdr::ApplicationLines)));
  return static_cast<SHORT>(w);
}

// ItemIsLine of a child of an item that is not Default Classes.
bool IsLineRecord(const BYTE* rec) {
  if (rec[Flags1] & f1Hidden) return false;
  WORD type = Word(rec, Type);
  return type != itype::Version && type != itype::DefaultClasses && type != itype::SpinFieldDefs;
}

// Walks the whole subtree, so it reads each record once: every child is
// seen through its own record rather than through the line-order steps.
LONG Recount(HITEM h, int mode, const HeaderItems& items) {
  BYTE* rec = ItemPtr(h);
  if (!rec) return 0;
  LONG now = SubtreeLinesOf(h, rec, items);
  bool expand = mode != kLinesCollapse;
  // Expanding one level collapses the children, so each adds only its own lines. An item with
  // three one-line children whose count was 8 gets 3, a delta of -5.
  int childMode = mode == kLinesExpandOne ? kLinesCollapse : mode;
  LONG sum = 0;
  if (Word(rec, Type) != itype::DefaultClasses) {
    for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
      BYTE* crec = ItemPtr(c);
      if (!crec || !IsLineRecord(crec)) continue;
      Recount(c, childMode, items);
      // The recursion has just rewritten this child's count, so the record is looked up again
      // before it is summed.
      crec = ItemPtr(c);
      sum += crec[OwnLines] + SubtreeLinesOf(c, crec, items);
    }
  }
  LONG delta = (expand ? sum : 0) - now;
  // Only h is changed here. Each parent sums its children after they return, and the ancestors
  // above the starting item are left to ItemRecountLines.
  if (delta) ItemAddSubtreeLines(h, delta);
  return delta;
}

}  // namespace

BOOL ItemIsLine(HITEM h) {
  BYTE* rec = ItemPtr(h);
  if (!rec) return FALSE;
  if (rec[Flags1] & f1Hidden) return FALSE;
  WORD type = Word(rec, Type);
  if (type == itype::Version || type == itype::DefaultClasses || type == itype::SpinFieldDefs) return FALSE;
  HITEM p = ItemParent(h);
  return !(p && ItemGetType(p) == itype::DefaultClasses);
}

BOOL ItemIsShown(HITEM h) {
  if (!ItemPtr(h)) return FALSE;
  HITEM p = ItemParent(h);
  return !p || ItemSubtreeLines(p) > 0;
}

int ItemOwnLines(HITEM h) {
  BYTE* rec = ItemPtr(h);
  return rec ? rec[OwnLines] : 0;
}

BOOL ItemSetOwnLines(HITEM h, int n) {
  BYTE* rec = ItemPtr(h);
  if (!rec || n < 0 || n > 255) return FALSE;
  // Taken before the byte is overwritten, since the ancestors need the difference from the old
  // value.
  LONG delta = n - rec[OwnLines];
  rec[OwnLines] = static_cast<BYTE>(n);
  AddToShownAncestors(h, delta);
  return TRUE;
}

LONG ItemSubtreeLines(HITEM h) {
  BYTE* rec = ItemPtr(h);
  if (!rec) return 0;
  WORD w = Word(rec, SubtreeLines);
  int slot = HeaderSlotOf(h);
  if (slot < 0) return w;
  if (static_cast<SHORT>(w) == kInHeader) return static_cast<LONG>(tarn::get32(OutlCurrentHeader() + slot));
  return static_cast<SHORT>(w);
}

LONG ItemTotalLines(HITEM h) { return ItemOwnLines(h) + ItemSubtreeLines(h); }

void ItemAddSubtreeLines(HITEM h, LONG delta) {
  BYTE* rec = ItemPtr(h);
  if (!rec || !delta) return;
  int slot = HeaderSlotOf(h);
  if (slot < 0) {
    PutWord(rec, SubtreeLines, static_cast<WORD>(Word(rec, SubtreeLines) + delta));
    return;
  }
  BYTE* hdr = OutlCurrentHeader();
  SHORT held = static_cast<SHORT>(Word(rec, SubtreeLines));
  // Once moved to the header, a count stays there even when it falls below 28767 again. A move
  // looks like this: 28700 held plus 100 puts 28800 in the header and the mark in the record.
  if (held == kInHeader) {
    tarn::put32(hdr + slot, static_cast<DWORD>(static_cast<LONG>(tarn::get32(hdr + slot)) + delta));
  } else if (held + delta >= kHeaderCountFrom) {
    tarn::put32(hdr + slot, static_cast<DWORD>(held + delta));
    PutWord(rec, SubtreeLines, static_cast<WORD>(kInHeader));
  } else {
    PutWord(rec, SubtreeLines, static_cast<WORD>(held + delta));
  }
}

void ItemTakeLinesOut(HITEM h) {
  // Needs h still linked to its parent, as both the test and the walk go up from it.
  if (ItemIsLine(h) && ParentExpanded(h)) AddToShownAncestors(h, -ItemTotalLines(h));
}

void ItemAddLinesUp(HITEM h, LONG delta) {
  if (!delta) return;
  // There is no test for collapsed ancestors: a positive delta gives such an ancestor a count
  // above 0, and it then reads as expanded.
  for (HITEM p = ItemParent(h); p; p = ItemParent(p)) ItemAddSubtreeLines(p, delta);
}

LONG ItemRecountLines(HITEM h, int mode) {
  if (!ItemPtr(h) || mode < kLinesCollapse || mode > kLinesExpandAll) return 0;
  LONG delta = Recount(h, mode, CurrentHeaderItems());
  AddToShownAncestors(h, delta);
  return delta;
}

LONG OutlRecountMarked(int mode) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  LONG sum = 0;
  for (HITEM m = ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop)); m; m = ItemNextMarked(m))
    sum += ItemRecountLines(m, mode);
  return sum;
}

BOOL ItemMakeVisible(HITEM h) {
  if (!ItemPtr(h)) return FALSE;
  if (!ItemIsLine(h) || ItemIsShown(h)) {
    displayChangedAt = h;
    return FALSE;
  }
  HITEM p = ItemParent(h);
  // The ancestors must be opened first. Opening a level collapses the items in it, so working from
  // the bottom up would close p again.
  ItemMakeVisible(p);
  ItemRecountLines(p, kLinesExpandOne);
  return TRUE;
}

HITEM ItemDisplayChangedAt() { return displayChangedAt; }

HITEM ItemAtLine(LONG line, int* offset) {
  if (offset) *offset = 0;
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr || line < 1) return 0;
  HITEM root = tarn::get32(hdr + ohdr::hItemTop);
  if (line > ItemSubtreeLines(root)) return 0;
  LONG c = 1;
  for (HITEM h = ItemFirstLineChild(root); h;) {
    LONG own = ItemOwnLines(h);
    if (line < c + own) {
      if (offset) *offset = static_cast<int>(line - c);
      return h;
    }
    c += own;
    LONG sub = ItemSubtreeLines(h);
    if (line < c + sub) {
      h = ItemFirstLineChild(h);
    } else {
      c += sub;
      h = ItemNextLineSibling(h);
    }
  }
  return 0;
}

LONG ItemLineNumberLong(HITEM h) {
  if (!ItemPtr(h) || !ItemParent(h)) return 0;
  LONG line = 1;
  // Adds the full size of all earlier siblings at each level and the own lines of each ancestor
  // below the root. In the tree above, B gets 1 + 4 = 5, the inverse of ItemAtLine. One collapsed
  // or hidden level on the way makes the answer 0.
  for (HITEM c = h; ItemParent(c); c = ItemParent(c)) {
    if (!ItemIsLine(c) || !ParentExpanded(c)) return 0;
    for (HITEM s = ItemPrevLineSibling(c); s; s = ItemPrevLineSibling(s)) line += ItemTotalLines(s);
    if (c != h) line += ItemOwnLines(c);
  }
  return line;
}

WORD ItemLineNumber(HITEM h) {
  LONG line = ItemLineNumberLong(h);
  // 32766 is the largest line that fits, because 0x7FFF stands for no line.
  return line > 0 && line < kNoLine ? static_cast<WORD>(line) : kNoLine;
}

BOOL ItemLineNumberCalc(HITEM h, WORD* line, WORD* firstShownLine) {
  // Must run first: it changes the line numbers and sets the item that ItemDisplayChangedAt
  // returns.
  BOOL expanded = ItemMakeVisible(h);
  if (firstShownLine) *firstShownLine = expanded ? ItemLineNumber(ItemDisplayChangedAt()) : kNoLine;
  if (line) *line = ItemLineNumber(h);
  return expanded;
}

void OutlResetDisplay(int mode) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return;
  HITEM root = tarn::get32(hdr + ohdr::hItemTop);
  // The other children of the root stay fully expanded; modes 0 and 1 then narrow only the first.
  ItemRecountLines(root, kLinesExpandAll);
  if (mode != kLinesCollapse && mode != kLinesExpandOne) return;
  HITEM first = ItemFirstChild(root);
  if (!first) return;
  ItemRecountLines(first, mode);
  ItemToggleMarkTree(first);
}
