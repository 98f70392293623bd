// An application outline with a form whose contents are fields named by
// letters, made through the insert operation.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/display_lines.h"
#include "model/files/blob_store.h"
#include "model/item_attr.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/model2_lines.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

namespace edctest {

// Stops at the first zero or at the attribute's length, so text stored with or without its
// terminator reads the same. An item without text gives "?".
inline std::string Name(HITEM h) {
  WORD len = 0;
  const char* t = reinterpret_cast<const char*>(ItemFindAttr(h, DK_TEXT, &len));
  return t ? std::string(t, strnlen(t, len)) : "?";
}

// Joins the direct children in sibling order, so a test can compare a whole order with one string
// such as "a b c". No children give an empty string.
inline std::string Names(HITEM h) {
  std::string s;
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) s += (s.empty() ? "" : " ") + Name(c);
  return s;
}

// Looks at direct children only and gives the first of that type, or 0.
inline HITEM Section(HITEM h, WORD type) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

class EditTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ItemPicturesInstall();
    index = OutlCreate(0, TRUE, FALSE);
    // Must come before the root and the header are fetched, as both are taken from the current
    // outline.
    OutlMakeCurrent(index);
    root = modeltest::Root();
    ItemRecountLines(root, kLinesExpandAll);
    app = ItemInsert(root, 0, itype::Application, nullptr, TRUE, FALSE, FALSE);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
    form = Insert(app, itype::FormWindow, "frmMain");
    // Nothing here inserts the contents section; it is expected to come with the form window.
    contents = Section(form, itype::FormContents);
  }
  static HITEM Insert(HITEM parent, WORD type, const std::string& name) {
    // Passing the last child as the position makes repeated calls keep the order in which they
    // were made.
    HITEM h = ItemInsert(parent, ItemLastChild(parent), type, nullptr, TRUE, FALSE, FALSE);
    // A function that returns a value cannot use ASSERT, so a failed insert is reported and 0 is
    // returned.
    EXPECT_NE(0u, h) << "insert of type " << type;
    // The size counts the terminating zero, which is stored too.
    if (h && !name.empty()) ItemSetAttr(h, type, DK_TEXT, name.c_str(), static_cast<WORD>(name.size() + 1));
    return h;
  }
  HITEM Child(HITEM parent, const std::string& name) {
    for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
      if (Name(c) == name) return c;
    ADD_FAILURE() << "no child " << name;
    return 0;
  }
  // One item per letter: "abc" makes three. Child finds the first match, so a repeated letter
  // leaves the later one out of its reach.
  void Fields(const std::string& names, WORD type = itype::Field) {
    for (char n : names) Insert(contents, type, std::string(1, n));
    ItemRecountLines(root, kLinesExpandAll);
  }
  void Mark(const std::string& names) {
    // A failed assertion leaves only this helper; the calling test goes on.
    for (char n : names) ASSERT_TRUE(ItemToggleMarkTree(Child(contents, std::string(1, n)))) << n;
  }
  WORD index = 0;
  HITEM root = 0, app = 0, form = 0, contents = 0;
};

}  // namespace edctest
