/*
 * Rewrites the tree below an item in place by mutual recursion: the loop over the children
 * converts one, which first runs the same loop on its own children.
 */
#include <string>

#include "model/compiled_attrs.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/value_text.h"
#include "platform/kernel/local_heap.h"

using namespace irec;

namespace {

bool KeepsItsForm(WORD type) { return type == itype::Remark || type == itype::TextItem; }

void Convert(HITEM c) {
  ItemConvertToText(c);
  int len = 0;
  // Taken while c still has its old type and data, which the steps below replace.
  HLOCAL text = ItemLineTextDupLocal(c, FALSE, &len);
  const char* p = text ? static_cast<const char*>(LocalLock(text)) : nullptr;
  if (p) {
    std::string line(p, static_cast<size_t>(len > 0 ? len : 0));
    LocalUnlock(text);
    // The size counts the closing zero: a line of 5 characters is stored as 6 bytes, an empty one
    // as 1.
    ItemStoreAttr(c, DK_TEXT, line.c_str(), static_cast<WORD>(line.size() + 1));
  } else {
    ItemStoreAttr(c, DK_TEXT, "", 1);
  }
  if (text) LocalFree(text);
  CmpClearCompiledAttrs(c);
  ItemSetType(c, itype::TextItem);
  if (BYTE* rec = ItemPtr(c)) {
    bool multi = (ModelTypeFlagsA(itype::TextItem) & kTypeAMultiline) != 0;
    // The flag follows the new type, whatever the old one had set.
    rec[Flags1] = static_cast<BYTE>(multi ? rec[Flags1] | f1MultiLine : rec[Flags1] & ~f1MultiLine);
  }
}

}  // namespace

void ItemConvertToText(HITEM h) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (!KeepsItsForm(ItemGetType(c))) Convert(c);
}
