// An application outline made through the insert operation, with helpers
// that add class definitions, their bases and contents, and instances.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "model/class_names.h"
#include "model/data_records.h"
#include "model/item_find.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline_header.h"
#include "model/property_records.h"
#include "model_world.h"
#include "tree_builder.h"

namespace modeltest {

class ClassTree : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(0, OutlCreate(0, TRUE, FALSE));
    app = ItemInsert(Root(), 0, itype::Application, nullptr, TRUE, FALSE, FALSE);
    ASSERT_NE(0u, app);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app);
    classes = ClsClassDefinesSection();
    ASSERT_NE(0u, classes);
  }

  static HITEM Insert(HITEM parent, WORD type) {
    HITEM h = ItemInsert(parent, ItemLastChild(parent), type, nullptr, TRUE, FALSE, FALSE);
    EXPECT_NE(0u, h) << "insert of type " << type;
    return h;
  }
  static void SetText(HITEM h, const char* text) {
    ASSERT_TRUE(ItemStoreAttr(h, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1)));
  }
  static HITEM Section(HITEM h, WORD type) { return ItemFindChildOfType(h, type, FALSE); }

  // A class definition at the end of Class Definitions with its bases.
  HITEM Class(WORD type, const char* name, std::initializer_list<const char*> bases = {}) {
    HITEM c = Insert(classes, type);
    SetText(c, name);
    for (const char* b : bases) AddBase(c, b);
    return c;
  }
  static HITEM AddBase(HITEM cls, const char* name) {
    HITEM ref = Insert(Section(cls, itype::DerivedFrom), itype::BaseClassRef);
    SetText(ref, name);
    return ref;
  }
  // An object in a class's (or any window's) contents; inside a class
  // definition it gets the class's next key.
  static HITEM Object(HITEM window, WORD type, WORD section = itype::FormContents) {
    HITEM s = Section(window, section);
    HITEM h = Insert(s ? s : window, type);
    if (ItemEnclosingClassDefOf(h)) ClsAssignChildKey(h);
    return h;
  }
  static HITEM ItemEnclosingClassDefOf(HITEM h) {
    for (HITEM p = ItemParent(h); p; p = ItemParent(p))
      if (ItemTypeIsClassDef(ItemGetType(p))) return p;
    return 0;
  }
  // A top-level window of the application that is an instance of a class.
  HITEM Instance(WORD type, const char* className) {
    HITEM h = Insert(app, type);
    ItemSetClassRef(h, TRUE);
    SetClassName(h, className);
    return h;
  }
  static void SetClassName(HITEM h, const char* name) {
    EXPECT_TRUE(ItemSetField(h, itype::ClassName, DK_TEXT, name, static_cast<WORD>(std::strlen(name) + 1)));
  }
  static WORD List(HITEM h, WORD prop) {
    WORD v = 0, len = 2;
    ItemGetField(h, prop, DK_LIST, &v, &len);
    return v;
  }
  static void SetList(HITEM h, WORD prop, WORD v) { ASSERT_TRUE(ItemSetField(h, prop, DK_LIST, &v, 2)); }

  HITEM app = 0, classes = 0;
};

}  // namespace modeltest
