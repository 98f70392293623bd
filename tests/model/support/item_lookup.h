// The first item of the current outline, in outline order, whose label
// and value are these; 0 when none is.
#pragma once

#include <string>

#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace modeltest {

inline HITEM FindItem(const std::string& label, const std::string& value) {
  BYTE* header = OutlCurrentHeader();
  for (HITEM h = header ? tarn::get32(header + ohdr::ApplicationItem) : 0; h; h = ItemNextInTree(h)) {
    int n = 0;
    LPCSTR l = ItemGetLabelText(h, &n, nullptr, nullptr);
    char v[128] = {};
    ItemTextCopy(h, 0xF00, v, sizeof v, FALSE, nullptr);
    if (std::string(l, static_cast<size_t>(n)) == label && value == v) return h;
  }
  return 0;
}

}  // namespace modeltest
