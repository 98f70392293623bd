// A brute-force recount of display lines: the lines the views should show,
// found by walking the whole tree, checked against the kept counts and the
// fast lookups.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/display_lines.h"
#include "model/item_nav.h"
#include "model/outline_order.h"

namespace modeltest {

// Every count that claims expansion equals the sum over the line children.
inline void CheckCounts(HITEM h, std::vector<std::string>& errors) {
  LONG sum = 0;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    if (ItemIsLine(c)) sum += ItemOwnLines(c) + ItemSubtreeLines(c);
    CheckCounts(c, errors);
  }
  LONG held = ItemSubtreeLines(h);
  if (held < 0 || (held > 0 && held != sum))
    errors.push_back("item " + std::to_string(h) + " holds " + std::to_string(held) + ", children give " +
                     std::to_string(sum));
}

// The shown lines below h, one entry per line.
inline void ShownLines(HITEM h, std::vector<HITEM>& lines) {
  if (ItemSubtreeLines(h) <= 0) return;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    if (!ItemIsLine(c)) continue;
    for (int i = 0; i < ItemOwnLines(c); ++i) lines.push_back(c);
    ShownLines(c, lines);
  }
}

// Checks counts, ItemAtLine, ItemLineNumber and the order walks against
// the brute-force listing.
inline void CheckDisplay(HITEM root) {
  std::vector<std::string> errors;
  CheckCounts(root, errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  std::vector<HITEM> lines;
  ShownLines(root, lines);
  ASSERT_EQ(static_cast<LONG>(lines.size()), ItemSubtreeLines(root));
  std::vector<HITEM> order;
  for (size_t i = 0; i < lines.size(); ++i) {
    int offset = -1;
    HITEM at = ItemAtLine(static_cast<LONG>(i + 1), &offset);
    ASSERT_EQ(lines[i], at) << "line " << i + 1;
    bool first = i == 0 || lines[i - 1] != lines[i];
    if (first) {
      order.push_back(at);
      EXPECT_EQ(0, offset);
      EXPECT_EQ(static_cast<LONG>(i + 1), ItemLineNumberLong(at));
    }
  }
  EXPECT_EQ(0u, ItemAtLine(static_cast<LONG>(lines.size() + 1), nullptr));
  EXPECT_EQ(0u, ItemAtLine(0, nullptr));
  std::vector<HITEM> walked;
  for (HITEM h = lines.empty() ? 0 : ItemFirstLineChild(root); h && walked.size() <= order.size(); h = ItemNextInOrder(h))
    walked.push_back(h);
  // Zero-line items have no line yet still take part in the order.
  std::vector<HITEM> withLines;
  for (HITEM h : walked)
    if (ItemOwnLines(h)) withLines.push_back(h);
  EXPECT_EQ(order, withLines);
  if (!walked.empty()) {
    std::vector<HITEM> back;
    for (HITEM h = walked.back(); h && back.size() <= walked.size(); h = ItemPrevInOrder(h)) back.push_back(h);
    EXPECT_EQ(std::vector<HITEM>(walked.rbegin(), walked.rend()), back);
  }
}

}  // namespace modeltest
