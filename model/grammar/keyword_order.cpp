#include "model/grammar/keyword_order.h"

#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "platform/kernel/strings.h"

namespace {

int ValueKindOrder(WORD a, WORD b) {
  BYTE ka = ItemTypeValueKind(a), kb = ItemTypeValueKind(b);
  if (ka == kb) return 0;
  if (ka == DK_TEXT) return -1;
  if (kb == DK_TEXT) return 1;
  return 0;
}

}  // namespace

int ItemTypeKeywordCompare(WORD a, WORD b, BOOL ignoreCase) {
  const auto* pa = reinterpret_cast<const unsigned char*>(ItemTypeLabel(a));
  const auto* pb = reinterpret_cast<const unsigned char*>(ItemTypeLabel(b));
  for (;; ++pa, ++pb) {
    unsigned char ca = ignoreCase ? tarn::AnsiUpperChar(*pa) : *pa;
    unsigned char cb = ignoreCase ? tarn::AnsiUpperChar(*pb) : *pb;
    if (ca != cb) return ca < cb ? -1 : 1;  // also: the keyword that ends first sorts first
    // Keywords that agree through their end or a "?" or ":" name the same
    // line; the value kind tells the types apart.
    if (ca == 0 || ca == '?' || ca == ':') return ValueKindOrder(a, b);
  }
}
