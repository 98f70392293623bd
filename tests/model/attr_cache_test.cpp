/*
 * Checks the property cache, which holds the attributes of one item in one outline, against direct
 * reads of the outline. A test sets properties as text, fills the cache for an item and reads
 * through it; the cache is a snapshot, so a later change shows only after another fill. Requests
 * for another item or outline have to fall through to the outline itself. The last test compares
 * window rectangles computed with and without the cache.
 */
#include "model/attr_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/data_records.h"
#include "model/edit_state.h"
#include "model/item_insert.h"
#include "model/property_records.h"
#include "model/value_text.h"
#include "support/model_world.h"
#include "support/tree_builder.h"
#include "windows/windows.h"

namespace {

// The first outline is current when a test starts, and its index is kept because the cache
// functions ask for the outline as well as the item.
class AttrCacheTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_TRUE(EditStateCreate());
    first = Build(&form, &button, &line);
  }
  void TearDown() override {
    // The cache is shared state and not part of the fixture, so it is emptied before the outline
    // it was filled from goes away.
    ItemPropCacheClear();
    EditStateFree();
    ModelTest::TearDown();
  }
  // An outline with a form, a push button and a line in the form.
  WORD Build(HITEM* f, HITEM* b, HITEM* l) {
    WORD index = OutlCreate(0, TRUE, FALSE);
    HITEM root = modeltest::Root();
    HITEM app = ItemInsert(root, 0, itype::Application, nullptr, TRUE, TRUE, FALSE);
    *f = ItemInsert(app, ItemLastChild(app), itype::FormWindow, nullptr, TRUE, TRUE, FALSE);
    HITEM contents = 0;
    // Inserting the form has already created its contents section, so that child is looked up and
    // not inserted a second time.
    for (HITEM c = ItemFirstChild(*f); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == itype::FormContents) contents = c;
    *b = ItemInsert(contents, 0, itype::PushButton, nullptr, TRUE, TRUE, FALSE);
    *l = ItemInsert(contents, *b, itype::Line, nullptr, TRUE, TRUE, FALSE);
    return index;
  }
  // Through the reader's form, so that a font name needs no built list.
  void Set(HITEM h, WORD prop, const char* text) {
    ASSERT_TRUE(ItemSetDataFromTextImported(h, prop, text, 1, FALSE)) << prop;
  }
  WORD first;
  HITEM form, button, line;
};

// Each property is read twice, from the cache and from the outline, and both must give the same
// word, also for a height of Default.
TEST_F(AttrCacheTest, CachedReadsMatchTheOutline) {
  Set(form, itype::WindowLeft, "1.5");
  Set(form, itype::WindowTop, "0.25");
  Set(form, itype::WindowWidth, "4");
  Set(form, itype::WindowHeight, "Default");
  Set(form, itype::BkgdColor, "Maize");
  ItemPropCacheFill(first, form);
  for (WORD prop : {itype::WindowLeft, itype::WindowTop, itype::WindowWidth, itype::WindowHeight, itype::BkgdColor}) {
    EXPECT_EQ(1, ItemPropCacheHas(prop)) << prop;
    EXPECT_EQ(form, ItemPropCacheFindAttr(first, form, prop, TRUE)) << prop;
    WORD cached = ItemAttrCacheGetWord(first, form, prop);
    // Emptied so that the comparison value comes from the outline; the cache is filled again below
    // for the next property.
    ItemPropCacheClear();
    EXPECT_EQ(OutlCall(first, ItemGetListValue, form, prop), cached) << prop;
    ItemPropCacheFill(first, form);
  }
  BYTE coord[4] = {};
  ASSERT_TRUE(ItemAttrCacheGetCoord(first, form, itype::WindowLeft, DK_COORD, coord, 4));
  // Coordinates are kept in thousandths: 1.5 becomes 1500.
  EXPECT_EQ(1500u, tarn::get32(coord));
  // A change after the fill is seen only after the next fill.
  Set(form, itype::WindowLeft, "2");
  ItemAttrCacheGetCoord(first, form, itype::WindowLeft, DK_COORD, coord, 4);
  EXPECT_EQ(1500u, tarn::get32(coord));
  ItemPropCacheFill(first, form);
  ItemAttrCacheGetCoord(first, form, itype::WindowLeft, DK_COORD, coord, 4);
  EXPECT_EQ(2000u, tarn::get32(coord));
  // A title is none of the cached properties, which -1 tells apart from the 0 of a cached property
  // without data.
  EXPECT_EQ(-1, ItemPropCacheHas(itype::WindowTitle));
}

TEST_F(AttrCacheTest, AbsentAndUncachedProperties) {
  // The test needs a property that a push button does not have as a data field, so that the cache
  // finds no data for it.
  ASSERT_FALSE(ItemTypeHasDataField(itype::PushButton, itype::DataLength));
  // This child is what a search would find. It shows whether one took place: the filled cache must
  // answer 0 in spite of it, and the emptied cache must lead to it.
  HITEM stray = modeltest::AppendChild(button, itype::DataLength);
  HITEM title = modeltest::AppendChild(button, itype::Description);
  ItemPropCacheFill(first, button);
  // Held and cached, but without data: 0 at once, no search of children.
  EXPECT_EQ(0, ItemPropCacheHas(itype::DataLength));
  EXPECT_EQ(0u, ItemPropCacheFindAttr(first, button, itype::DataLength, TRUE));
  EXPECT_EQ(0u, ItemPropCacheFindAttr2(button, itype::DataLength));
  // A property that is not cached is searched.
  EXPECT_EQ(title, ItemPropCacheFindAttr(first, button, itype::Description, TRUE));
  // Another object is searched in the outline.
  HITEM lineLength = modeltest::AppendChild(line, itype::DataLength);
  // The cache is still filled for the button, so a request for the line must not get the button's
  // 0.
  EXPECT_EQ(lineLength, ItemPropCacheFindAttr(first, line, itype::DataLength, FALSE));
  ItemPropCacheClear();
  EXPECT_EQ(stray, ItemPropCacheFindAttr(first, button, itype::DataLength, FALSE));
  // Window-defaults entries leave the cache empty.
  HITEM defs = modeltest::AppendChild(modeltest::Root(), itype::FieldDefs);
  ItemPropCacheFill(first, defs);
  EXPECT_EQ(0, ItemPropCacheHas(itype::BkgdColor));
  EXPECT_EQ(0u, ItemPropCacheFindAttr(first, defs, itype::BkgdColor, FALSE));
}

// Handles are unique only within one outline, so the cache has to compare the outline too.
// Otherwise the second form would get the first one's 1000 instead of its own 3000.
TEST_F(AttrCacheTest, SameHandleInAnotherOutlineIsNotAnswered) {
  HITEM form2, button2, line2;
  WORD second = Build(&form2, &button2, &line2);
  ASSERT_EQ(form, form2);  // the same handle in both outlines
  // Set writes to the current outline, hence the switch before each call.
  OutlMakeCurrent(first);
  Set(form, itype::WindowLeft, "1");
  OutlMakeCurrent(second);
  Set(form2, itype::WindowLeft, "3");
  // The second outline is current here, so the fill has to go by the index it is given.
  ItemPropCacheFill(first, form);
  BYTE coord[4] = {};
  ASSERT_TRUE(ItemAttrCacheGetCoord(second, form2, itype::WindowLeft, DK_COORD, coord, 4));
  EXPECT_EQ(3000u, tarn::get32(coord));
  ASSERT_TRUE(ItemAttrCacheGetCoord(first, form, itype::WindowLeft, DK_COORD, coord, 4));
  EXPECT_EQ(1000u, tarn::get32(coord));
}

TEST_F(AttrCacheTest, TextsAreBounded) {
  Set(button, itype::FontName, "Helvetica Narrow");
  ItemPropCacheFill(first, button);
  char small[5] = "xxxx";
  ItemAttrCacheGetText(first, button, itype::FontName, small, sizeof small);
  // Five bytes hold four characters and the closing 0.
  EXPECT_STREQ("Helv", small);
  char full[kCacheFontNameBytes];
  ItemAttrCacheGetText(first, button, itype::FontName, full, sizeof full);
  EXPECT_STREQ("Helvetica Narrow", full);
  // A name too long for the cache is read from the outline in full.
  std::string longName(40, 'n');
  Set(button, itype::FontName, longName.c_str());
  ItemPropCacheFill(first, button);
  char big[64];
  ItemAttrCacheGetText(first, button, itype::FontName, big, sizeof big);
  EXPECT_EQ(longName, big);
}

TEST_F(AttrCacheTest, WindowRectangles) {
  // Chosen to differ from the start-up metrics of 8 and 16, so that the results show which pair
  // was used.
  const int cw = 7, ch = 15;
  Set(line, itype::BeginX, "1");
  Set(line, itype::BeginY, "0.5");
  Set(line, itype::EndX, "3");
  Set(line, itype::EndY, "1.5");
  ItemRect r{};
  OutlMakeCurrent(first);
  ASSERT_TRUE(ItemWindowRect(line, &r, ch, cw));
  EXPECT_EQ(WndUnitsToPixels(cw, ch, FALSE, 1000), r.left);
  // Both ends are converted to pixels first and then subtracted. Converting the difference of 2000
  // could round to another width.
  EXPECT_EQ(WndUnitsToPixels(cw, ch, FALSE, 3000) - WndUnitsToPixels(cw, ch, FALSE, 1000), r.width);
  EXPECT_EQ(WndUnitsToPixels(cw, ch, TRUE, 1500) - WndUnitsToPixels(cw, ch, TRUE, 500), r.height);
  // A form whose width is Default: 0 through the cache, computed without.
  Set(form, itype::WindowWidth, "2.5");
  // Setting Default after 2.5 marks the width as default but keeps the number, and the rectangle
  // read without the cache still uses it: 2500.
  Set(form, itype::WindowWidth, "Default");
  Set(form, itype::WindowLeft, "1");
  Set(form, itype::WindowTop, "0");
  ASSERT_TRUE(ItemWindowRect(form, &r, ch, cw));
  EXPECT_TRUE(r.sizeDefault);
  EXPECT_FALSE(r.positionDefault);
  EXPECT_EQ(WndUnitsToPixels(8, 16, FALSE, 1000), r.left);  // top-level: start-up metrics
  // Unlike the position, the size of a top-level form follows the character metrics passed in.
  EXPECT_EQ(WndUnitsToPixels(cw, ch, FALSE, 2500), r.width);
  ItemPropCacheFill(first, form);
  ItemRect cached{};
  ASSERT_TRUE(OutlItemWindowRectCached(first, form, &cached, ch, cw));
  // The cached path gives 0 for a Default width, where the direct path gave the width for 2500; a
  // caller must not treat the two as interchangeable.
  EXPECT_EQ(0, cached.width);
  EXPECT_EQ(r.left, cached.left);
  // Items without position properties have no rectangle.
  EXPECT_FALSE(ItemWindowRect(modeltest::Root(), &r, ch, cw));
}

}  // namespace
