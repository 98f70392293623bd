#include "compiler/class_paths.h"

#include "compiler/class_checks.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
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
constexpr WORD kTableColumn = 13;

// The offset of window's class data within the previous window's.
WORD WindowOffset(HITEM previous, HITEM window) {
  WORD off = 0;
  CmpWindowOffsetIn(window, previous, &off, FALSE);
  return off;
}

struct Chain {
  WORD sum = 0;
  HITEM end = 0;
  HITEM lastChange = 0;  // the last link whose top-level window is another
};

Chain Follow(HITEM r) {
  Chain c;
  HITEM top = ItemEnclosingTopWindow(r);
  HITEM link = r;
  for (int i = 0; i < kMaxLinks && ItemIsClassChildRef(link); ++i) {
    HITEM next = ItemGetClassChildRef(link);
    if (!next || next == link) break;
    HITEM nextTop = ItemEnclosingTopWindow(next);
    if (nextTop && top && nextTop != top) {
      c.sum = static_cast<WORD>(c.sum + WindowOffset(top, nextTop));
      c.lastChange = next;
    }
    top = nextTop;
    link = next;
  }
  c.end = link;
  return c;
}

// A column that a window class defines (a child table class's) reads its
// class's data where the table standing for that class lies, within the
// scope of the last link that changed the top-level window (the reference
// itself when none did).
WORD ColumnClassOffset(const Chain& chain, HITEM reference) {
  if (!chain.end || ItemGetType(chain.end) != kTableColumn) return 0;
  HITEM cls = ItemEnclosingScope(chain.end, FALSE);
  if (!cls || !ItemIsWindowClassDef(cls)) return 0;
  HITEM scope = ItemEnclosingScope(chain.lastChange ? chain.lastChange : reference, FALSE);
  WORD off = 0;
  if (!scope || scope == cls) return 0;
  if (CmpIsClassDefType(ItemGetType(scope))) CmpBaseOffset(scope, cls, &off);
  else CmpObjectOffset(scope, cls, &off);
  return off;
}

BOOL StoreBelow(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c)) continue;
    if (ItemIsClassChildRef(c)) {
      Chain chain = Follow(c);
      WORD first = chain.sum;
      if (chain.end && ItemIsClassRef(chain.end) && !ItemIsTopWindowObject(chain.end))
        first = static_cast<WORD>(first + ItemGetVarOffset(chain.end));
      first = static_cast<WORD>(first + ColumnClassOffset(chain, c));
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
