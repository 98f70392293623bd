// The current outline as text, for tests that compare what a read built.
#pragma once

#include <string>

#include "model/grammar/item_type_grammar.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace modeltest {

inline HITEM RootOf() { return tarn::get32(OutlCurrentHeader()); }

// Items below the root as "depth type value" lines.
inline std::string Listing() {
  std::string out;
  int base = ItemLevel(RootOf()) + 1;
  for (HITEM h = ItemNextInTree(RootOf()); h; h = ItemNextInTree(h)) {
    int len = 0;
    LPCSTR text = ItemGetValueText(h, kOwnTypeProperty, FALSE, &len, nullptr);
    out += std::to_string(ItemLevel(h) - base) + " " + std::to_string(ItemGetType(h));
    if (len) out += " " + std::string(text, len);
    out += "\n";
  }
  return out;
}

}  // namespace modeltest
