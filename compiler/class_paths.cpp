#include "compiler/class_paths.h"

#include "compiler/class_checks.h"
#include "compiler/compile_support.h"
#include "compiler/outline_sections.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kNoMemory = 3301;
constexpr int kMaxLinks = 20;

// The class that a top-level window (or window class) is or is made from.
HITEM ClassOfWindow(HITEM w) {
  if (CmpIsClassDefType(ItemGetType(w))) return w;
  HITEM cls = ClsClassOf(w, FALSE);
  return cls ? cls : ClsClassOf(w, TRUE);
}

// The offset of window's class data within the previous window's.
WORD WindowOffset(HITEM previous, HITEM window) {
  HITEM cls = ClassOfWindow(window);
  WORD off = 0;
  if (!cls) return 0;
  if (CmpIsClassDefType(ItemGetType(previous))) CmpBaseOffset(previous, cls, &off);
  else CmpObjectOffset(previous, cls, &off);
  return off;
}

struct Chain {
  WORD sum = 0;
  HITEM end = 0;
};

Chain Follow(HITEM r) {
  Chain c;
  HITEM top = ItemEnclosingTopWindow(r);
  HITEM link = r;
  for (int i = 0; i < kMaxLinks && ItemIsClassChildRef(link); ++i) {
    HITEM next = ItemGetClassChildRef(link);
    if (!next || next == link) break;
    HITEM nextTop = ItemEnclosingTopWindow(next);
    if (nextTop && top && nextTop != top) c.sum = static_cast<WORD>(c.sum + WindowOffset(top, nextTop));
    top = nextTop;
    link = next;
  }
  c.end = link;
  return c;
}

BOOL StoreBelow(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c)) continue;
    if (ItemIsClassChildRef(c)) {
      Chain chain = Follow(c);
      WORD first = chain.sum;
      if (chain.end && ItemIsClassRef(chain.end) && !ItemIsTopWindowObject(chain.end))
        first = static_cast<WORD>(first + ItemGetVarOffset(chain.end));
      BYTE b[4];
      tarn::put16(b, first);
      tarn::put16(b + 2, chain.sum);
      if (!ItemStoreAttr(c, DK_CLASSCHILDOFFSET, b, 4)) {
        CmpReportError(c, 0, kNoMemory);
        return FALSE;
      }
    }
    if (!StoreBelow(c)) return FALSE;
  }
  return TRUE;
}

}  // namespace

WORD CmpClassPathOffset(HITEM item) { return Follow(item).sum; }

BOOL CmpGetItemPair(HITEM item, WORD* offset1, WORD* offset2) {
  WORD len = 0;
  const BYTE* p = item ? ItemFindAttr(item, DK_CLASSCHILDOFFSET, &len) : nullptr;
  if (!p || len < 4) return FALSE;
  if (offset1) *offset1 = tarn::get16(p);
  if (offset2) *offset2 = tarn::get16(p + 2);
  return TRUE;
}

BOOL CmpStoreClassChildOffsets(HITEM root) { return StoreBelow(root); }
