// Query table windows with their columns and ObjectLinks, built in the
// test outline and read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_world.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "query_records.h"
#include "tests/model/support/tree_builder.h"

namespace querytest {

class QueryLinksFixture : public datatest::DataTest {
 protected:
  HITEM Child(HITEM parent, WORD type, const char* text) {
    HITEM h = modeltest::AppendChild(parent, type);
    EXPECT_TRUE(ItemSetDataFromText(h, type, text, 0, FALSE));
    return h;
  }
  // A query table window with a name and columns of these titles.
  HITEM Table(HITEM parent, WORD type, const char* name, std::vector<std::string> titles) {
    HITEM t = Child(parent, type, name);
    if (!titles.empty()) {
      std::vector<Col> cols;
      for (const std::string& title : titles) cols.push_back({title, "C", "", 0});
      Bytes list = Columns(cols);
      EXPECT_TRUE(ItemStoreAttr(t, DK_VANTORCOLUMNINFO, list.data(), static_cast<WORD>(list.size())));
    }
    return t;
  }
  HITEM Links(HITEM t) {
    HITEM l = ItemFindChildOfType(t, itype::ObjectLinks, FALSE);
    return l ? l : modeltest::AppendChild(t, itype::ObjectLinks);
  }
  static std::string Text(HITEM h) {
    char b[320] = {};
    ItemTextCopy(h, kOwnTypeProperty, b, sizeof b, FALSE, nullptr);
    return b;
  }
  // The ObjectLinks of a window as "column: text, text; ..." and its detail tables.
  static std::string Outline(HITEM t) {
    std::string out;
    HITEM l = ItemFindChildOfType(t, itype::ObjectLinks, FALSE);
    for (HITEM c = l ? ItemFirstRealChild(l) : 0; c; c = ItemNextRealSibling(c)) {
      if (!out.empty()) out += "; ";
      if (ItemGetType(c) == itype::ObjectLinksDetailTable) {
        out += "detail " + Text(c);
        continue;
      }
      out += Text(c) + ":";
      for (HITEM k = ItemFirstRealChild(c); k; k = ItemNextRealSibling(k)) out += " " + Text(k);
    }
    return out;
  }
};

}  // namespace querytest
