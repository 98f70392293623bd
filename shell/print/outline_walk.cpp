/*
 * Walks the outline line by line for printing, visiting each item's own line and then its
 * attributes. OedPrintWalkStart sets the first item, OedPrintWalkAdvance moves on until it answers
 * 0, and OedPrintWalkLine gives the text and level of the present position. The position lives in
 * two file-wide variables, so only one walk can run at a time, and the same options should be
 * passed to each call.
 */
#include "shell/print/outline_walk.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "model/display_lines.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_walk.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "model/type_groups.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/local_heap.h"

namespace {

// The default-settings items of the object kinds and the two "Display
// Settings" items: their children are display attributes.
constexpr WORD kDisplaySettingsTypes[] = {36,  44,  47,  51,  67,  101, 102, 120, 122, 125,
                                          148, 150, 169, 170, 179, 185, 187, 221, 272, 374};

HITEM current = 0;
// The place among the attributes of current; with all positions null the walk is on the item's own
// line.
ItemAttrIter attr{};

bool AtAttribute() {
  return std::any_of(std::begin(attr.pos), std::end(attr.pos), [](const BYTE* p) { return p != nullptr; });
}

// The deepest level in use counts, even if a level above it is null.
int AttributeDepth() {
  int depth = 0;
  for (int d = 0; d < kIterDepth; ++d)
    if (attr.pos[d]) depth = d + 1;
  return depth;
}

bool HasStatementBelow(HITEM item) {
  HITEM end = ItemNextSibling(item);
  // The descendant test and the sibling bound both keep the search inside the item's subtree.
  for (HITEM h = ItemFirstChild(item); h && h != end && ItemIsDescendant(item, h); h = ItemNextInTree(h))
    if (RunIsStatementItem(h)) return true;
  return false;
}

bool IsDisplaySettings(HITEM h) {
  WORD type = h ? ItemGetType(h) : 0;
  return std::find(std::begin(kDisplaySettingsTypes), std::end(kDisplaySettingsTypes), type) !=
         std::end(kDisplaySettingsTypes);
}

bool Skipped(const PrintWalkOptions& o) {
  // The end of the outline is not skipped, which is what stops the loop in OedPrintWalkAdvance.
  if (!current) return false;
  WORD type = ItemGetType(current);
  // A heading without code of its own stays when a statement lies below it; remarks and text items
  // stay in any case.
  if (o.codeOnly && !RunIsStatementItem(current) && !HasStatementBelow(current) && type != itype::Remark &&
      type != itype::TextItem)
    return true;
  HITEM parent = ItemParent(current);
  if (!o.displayAttributes && (AtAttribute() || IsDisplaySettings(parent))) return true;
  return !ItemIsLine(current) || (parent && !ItemIsLine(parent));
}

void Step(const PrintWalkOptions& o) {
  if (ItemIterNext(current, &attr)) return;
  // The old positions belong to the item being left and must not carry over to the next.
  attr = {};
  current = o.selectionOnly ? ItemNextInOrder(current) : ItemNextInTree(current);
}

// Takes over the handle: it is unlocked and freed here, so the caller must not use it again.
std::string LocalText(HLOCAL h, int len) {
  std::string text;
  if (const char* p = h ? static_cast<const char*>(LocalLock(h)) : nullptr) text.assign(p, static_cast<size_t>(len));
  if (h) {
    LocalUnlock(h);
    LocalFree(h);
  }
  return text;
}

}  // namespace

HITEM OedPrintWalkStart(const PrintWalkOptions& options) {
  attr = {};
  BYTE* hdr = OutlCurrentHeader();
  HITEM top = hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
  current = options.selectionOnly ? ItemNextMarked(top) : ItemFirstChild(top);
  return current;
}

HITEM OedPrintWalkAdvance(const PrintWalkOptions& options) {
  if (!current) return 0;
  if (options.selectionOnly) {
    // Marks are tested at every step, so unmarked items met on the way are passed over along with
    // their attributes.
    do Step(options);
    while (current && !(ItemIsMarked(current) && !Skipped(options)));
  } else {
    do Step(options);
    while (Skipped(options));
  }
  return current;
}

HITEM OedPrintWalkItem() { return current; }

BOOL OedPrintWalkAtOwnLine() { return current && !AtAttribute(); }

std::string OedPrintWalkLine(int* level) {
  int own = 0, len = 0;
  std::string text;
  if (!current) {
    if (level) *level = 0;
    return text;
  }
  LPCSTR label = ItemGetLabelText(current, &len, &own, nullptr);
  if (!AtAttribute()) {
    text.assign(label ? label : "", static_cast<size_t>(label ? len : 0));
    int n = 0;
    HLOCAL value = ItemDisplayTextDupLocal(current, kOwnTypeProperty, FALSE, &n);
    std::string valueText = LocalText(value, n);
    // The space is added only before a value, so a bare label gets no trailing blank.
    if (!valueText.empty()) text += " " + valueText;
    if (level) *level = own;
    return text;
  }
  WORD type = ItemIterType(&attr);
  const char* name = ItemTypeLabel(type);
  text = name ? name : "";
  int n = 0;
  HLOCAL value = ItemDisplayTextDupLocal(current, type, FALSE, &n);
  text += " " + LocalText(value, n);
  // An attribute is indented below its item: with the item at level 2, a first-level attribute is
  // at 3.
  if (level) *level = own + AttributeDepth();
  return text;
}

void OedPrintWalkReset() {
  current = 0;
  attr = {};
}
