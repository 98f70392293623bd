/*
 * Tests how property values pass from classes to derived classes and instances. A property marked
 * as inherited is filled by ClsResolveInherited from the first base able to supply it, and is then
 * held as a copy that the next level can take over; setting a value locally removes the mark.
 * Tests that resolve therefore keep to one order: create the classes and instances, set the source
 * value and the marks, resolve, then compare. Other tests cover name lists, default classes and
 * the keys of class children.
 */
#include "model/class_inherit.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/compiler.h"
#include "model/class_props.h"
#include "platform/kernel/bytes.h"
#include "support/class_tree.h"

namespace {

using modeltest::ClassTree;

class ClassInheritTest : public ClassTree {
 protected:
  // Base <- Derived <- Deeper, and Own (derived from Base, with its own
  // colour); one form instance of each.
  void MakeChain() {
    base = Class(itype::ClassFormWindow, "Base");
    derived = Class(itype::ClassFormWindow, "Derived", {"Base"});
    deeper = Class(itype::ClassFormWindow, "Deeper", {"Derived"});
    own = Class(itype::ClassFormWindow, "Own", {"Base"});
    SetList(base, itype::BkgdColor, 5);
    for (HITEM c : {derived, deeper}) ItemMarkPropInherited(c, itype::BkgdColor, TRUE);
    SetList(own, itype::BkgdColor, 3);
    // Derived goes first because Deeper takes its value from Derived's copy; in the other order
    // Deeper would meet a base with no copy yet. A property of 0 resolves all marked properties,
    // not just one.
    for (HITEM c : {derived, deeper}) ClsResolveInherited(c, 0, 0);
    for (const char* n : {"Base", "Derived", "Deeper", "Own"}) {
      HITEM f = Instance(itype::FormWindow, n);
      ItemMarkInheritedProps(f, FALSE);
      ClsResolveInherited(f, 0, 0);
      forms.push_back(f);
    }
  }
  // Unlike SetList, this route also hands the change on to the classes and instances that inherit
  // the property. After SetList they keep their old value until something resolves or refreshes
  // them.
  static BOOL SetListNotify(HITEM h, WORD prop, WORD v) {
    BYTE b[2];
    tarn::put16(b, v);
    return ItemSetAttrNotify(h, prop, DK_LIST, b, 2);
  }
  HITEM base = 0, derived = 0, deeper = 0, own = 0;
  // Filled in the order Base, Derived, Deeper, Own, so forms[2] is the instance of Deeper.
  std::vector<HITEM> forms;
};

TEST_F(ClassInheritTest, ClassChainsPassValuesDownAndKeepOwnOnes) {
  MakeChain();
  EXPECT_EQ(5, List(derived, itype::BkgdColor));
  EXPECT_EQ(5, List(deeper, itype::BkgdColor));
  EXPECT_TRUE(ItemPropIsCopied(deeper, itype::BkgdColor));
  const WORD before[] = {5, 5, 5, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], List(forms[i], itype::BkgdColor)) << i;

  // A change of the base is handed on to every class and instance that
  // still inherits it; Own and its instance keep their colour.
  EXPECT_TRUE(SetListNotify(base, itype::BkgdColor, 7));
  EXPECT_EQ(7, List(derived, itype::BkgdColor));
  EXPECT_EQ(7, List(deeper, itype::BkgdColor));
  EXPECT_EQ(3, List(own, itype::BkgdColor));
  const WORD after[] = {7, 7, 7, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], List(forms[i], itype::BkgdColor)) << i;

  // An instance that sets its own value keeps it through later changes.
  EXPECT_TRUE(SetListNotify(forms[2], itype::BkgdColor, 2));
  EXPECT_FALSE(ItemPropIsInherited(forms[2], itype::BkgdColor));
  EXPECT_TRUE(SetListNotify(base, itype::BkgdColor, 9));
  EXPECT_EQ(9, List(forms[1], itype::BkgdColor));
  EXPECT_EQ(2, List(forms[2], itype::BkgdColor));

  // "Class Default" gives the value back to the class.
  EXPECT_TRUE(SetListNotify(forms[2], itype::BkgdColor, kInheritListValue));
  EXPECT_TRUE(ItemPropIsInherited(forms[2], itype::BkgdColor));
  EXPECT_EQ(9, List(forms[2], itype::BkgdColor));
  // The same bytes again change nothing.
  EXPECT_EQ(0, SetListNotify(forms[2], itype::BkgdColor, 9));
}

TEST_F(ClassInheritTest, FirstBaseWithItsOwnOrACopiedValueSupplies) {
  HITEM a = Class(itype::ClassFormWindow, "A");
  HITEM b = Class(itype::ClassFormWindow, "B");
  HITEM c = Class(itype::ClassFormWindow, "C", {"A", "B"});
  SetList(a, itype::BkgdColor, 4);
  SetList(b, itype::BkgdColor, 6);
  ItemMarkPropInherited(c, itype::BkgdColor, TRUE);
  // Bases are asked in the order they are listed, so A's 4 wins over B's 6.
  ClsResolveInherited(c, 0, itype::BkgdColor);
  EXPECT_EQ(4, List(c, itype::BkgdColor));
  // A base that only inherits, without a copy, is passed over.
  ItemMarkPropInherited(a, itype::BkgdColor, TRUE);
  ItemMarkPropCopied(a, itype::BkgdColor, FALSE);
  ClsResolveInherited(c, 0, itype::BkgdColor);
  EXPECT_EQ(6, List(c, itype::BkgdColor));
  // A is still marked as inheriting, but with a copy it counts as a supplier again, and C goes
  // back from 6 to 4.
  ItemMarkPropCopied(a, itype::BkgdColor, TRUE);
  ClsResolveInherited(c, 0, itype::BkgdColor);
  EXPECT_EQ(4, List(c, itype::BkgdColor));
}

TEST_F(ClassInheritTest, MissingOrMismatchedClassResetsToDefaults) {
  HITEM button = Class(itype::ClassPushButton, "Btn");
  SetList(button, itype::BkgdColor, 8);
  // The class "Btn" exists but is a push button class, so the name alone does not make it a match
  // for a form. The form must end up like the orphan, whose class name belongs to no class.
  HITEM form = Instance(itype::FormWindow, "Btn");
  HITEM orphan = Instance(itype::FormWindow, "Nobody");
  for (HITEM f : {form, orphan}) {
    const char title[] = "Mine";
    ItemSetField(f, itype::WindowTitle, DK_TEXT, title, sizeof title);
    SetList(f, itype::BkgdColor, 8);
    ItemMarkInheritedProps(f, FALSE);
    ClsResolveInherited(f, 0, 0);
    EXPECT_EQ("", ItemPropText(f, itype::WindowTitle));
    EXPECT_EQ(ItemTypeDefaultValue(itype::BkgdColor), List(f, itype::BkgdColor));
  }
}

TEST_F(ClassInheritTest, EditableNoTakesTheSizeToo) {
  HITEM cls = Class(itype::ClassFormWindow, "Sized");
  SetList(cls, itype::WindowWidth, 33);
  // With 1 the form takes over only the editable property, and its width stays at the type's
  // default, not inherited. With 0 the width becomes inherited too and takes the class's 33,
  // although only the editable property was marked. Each pass uses a new form, so the first result
  // cannot leak into the second.
  for (WORD editable : {WORD{1}, WORD{0}}) {
    SetList(cls, itype::WindowWidthEditable, editable);
    HITEM f = Instance(itype::FormWindow, "Sized");
    ItemMarkPropInherited(f, itype::WindowWidthEditable, TRUE);
    ClsResolveInherited(f, 0, itype::WindowWidthEditable);
    EXPECT_EQ(editable, List(f, itype::WindowWidthEditable));
    EXPECT_EQ(editable == 0, ItemPropIsInherited(f, itype::WindowWidth) != 0) << editable;
    EXPECT_EQ(editable == 0 ? 33 : ItemTypeDefaultValue(itype::WindowWidth), List(f, itype::WindowWidth)) << editable;
  }
}

TEST_F(ClassInheritTest, DerivationCyclesEndTheHandOn) {
  // X and Y are each other's base. No colours are compared; what counts is that the three calls
  // return at all, and with TRUE, instead of following the bases round and round.
  HITEM x = Class(itype::ClassFormWindow, "X", {"Y"});
  HITEM y = Class(itype::ClassFormWindow, "Y", {"X"});
  HITEM f = Instance(itype::FormWindow, "Y");
  for (HITEM h : {x, y, f}) ItemMarkPropInherited(h, itype::BkgdColor, TRUE);
  SetList(x, itype::BkgdColor, 5);
  EXPECT_TRUE(ClsUpdateInstances(x, 0, 0, itype::BkgdColor));
  EXPECT_TRUE(ClsRefreshAllClasses(0));
  EXPECT_TRUE(ClsResolveInherited(y, 0, 0));
}

TEST_F(ClassInheritTest, NameListsGrowAndMatchByKey) {
  HITEM a = Class(itype::ClassFormWindow, "A");
  ClsNameList list = ClsNameListNew();
  ASSERT_NE(nullptr, list);
  // The list goes in by address because growing may replace it. The keys run from 100 to 139, so
  // entry 39 must hold 139.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(ClsNameListAdd(&list, a + 0, static_cast<SHORT>(100 + i)));
  EXPECT_EQ(40, ClsNameListCount(list));
  EXPECT_EQ(139, ClsNameListKey(list, 39));
  // A list that cannot grow takes the entry back.
  int added = ClsNameListCount(list);
  bool refused = false;
  modeltest::FailAllocations(1000);
  // Spare room may still take some entries, which added counts; the limit of 400 ends the loop if
  // no add is ever refused. After the refusal the count must equal added, and the next successful
  // add must land at exactly that index.
  for (int i = 0; i < 400 && !refused; ++i)
    if (ClsNameListAdd(&list, a, 7)) ++added;
    else refused = true;
  modeltest::FailAllocations(0);
  EXPECT_TRUE(refused);
  EXPECT_EQ(added, ClsNameListCount(list));
  EXPECT_TRUE(ClsNameListAdd(&list, a, 8));
  EXPECT_EQ(8, ClsNameListKey(list, added));
  ClsNameListClear(list);
  HITEM ref = Instance(itype::FormWindow, "A");
  struct {
    SHORT key;
    int asked;
    bool match;
  } cases[] = {{kNameKeyAll, 0, true},       {kNameKeyAll, 4, true},       {kNameKeyChildRefs, 0, false},
               {kNameKeyChildRefs, 4, true}, {kNameKeyClassRefs, 0, true}, {kNameKeyClassRefs, 4, false},
               {4, 4, true},                 {4, 5, false}};
  // kNameKeyAll matches whatever key is asked for, kNameKeyChildRefs only a non-zero one,
  // kNameKeyClassRefs only 0, and a plain number only itself. The result is the entry's index,
  // here 0 because the list holds one entry, or -1.
  for (auto& c : cases) {
    ClsNameListClear(list);
    ClsNameListAdd(&list, a, c.key);
    EXPECT_EQ(c.match ? 0 : -1, ClsNameListMatch(list, ref, c.asked)) << c.key << " " << c.asked;
  }
  // The entry of the last case is still in the list. This search goes by the name and tells upper
  // from lower case.
  EXPECT_EQ(0, ClsNameListFind(list, "A"));
  EXPECT_EQ(-1, ClsNameListFind(list, "a"));
  ClsNameListFree(list);
}

TEST_F(ClassInheritTest, DefaultClassesAndSettingAClass) {
  HITEM cls = Class(itype::ClassFormWindow, "Dflt");
  SetList(cls, itype::BkgdColor, 6);
  char name[32];
  BOOL none = FALSE;
  ASSERT_TRUE(ClsSetDefaultClassName(itype::FormWindow, "Dflt"));
  EXPECT_TRUE(ClsGetDefaultClassName(itype::FormWindow, name, sizeof name, &none));
  EXPECT_STREQ("Dflt", name);
  EXPECT_EQ(cls, ClsGetDefaultClass(OutlCurrentIndex(), itype::FormWindow));
  EXPECT_EQ(0u, ClsGetDefaultClass(OutlCurrentIndex(), itype::PushButton));
  HITEM form = Insert(app, itype::FormWindow);
  // One call does the whole job: it marks the form as a class reference, stores the class name and
  // resolves the values, so the colour 6 arrives without a separate ClsResolveInherited.
  ASSERT_TRUE(OutlApplyDefaultClass(OutlCurrentIndex(), form));
  EXPECT_TRUE(ItemIsClassRef(form));
  EXPECT_EQ("Dflt", ClsClassNameOf(form));
  EXPECT_EQ(6, List(form, itype::BkgdColor));
  // "Standard" stands for no default class: the lookup below returns FALSE and reports this
  // through none.
  ASSERT_TRUE(ClsSetDefaultClassName(itype::FormWindow, "Standard"));
  EXPECT_EQ("", ClsOwnText(ItemFindChildOfType(ItemFindByTypePath(0, itype::Application, itype::Globals,
                                                                 itype::DefaultClasses),
                                              CmpObjectTypeToDefClass(itype::FormWindow), FALSE)));
  EXPECT_FALSE(ClsGetDefaultClassName(itype::FormWindow, name, sizeof name, &none));
  EXPECT_TRUE(none);
}

TEST_F(ClassInheritTest, GroupBoxTakesItsTextFromTheClassTitle) {
  HITEM cls = Class(itype::ClassGroupBox, "Gb");
  const char title[] = "Caption";
  // A class's own text is its name, so a group box cannot take its caption from there; the class's
  // WindowTitle supplies it instead.
  ASSERT_TRUE(ItemSetField(cls, itype::WindowTitle, DK_TEXT, title, sizeof title));
  HITEM form = Insert(app, itype::FormWindow);
  HITEM box = Object(form, itype::GroupBox);
  ItemSetClassRef(box, TRUE);
  SetClassName(box, "Gb");
  ItemMarkInheritedProps(box, FALSE);
  // The own text is marked under ClassName.
  EXPECT_TRUE(ItemTestInheritBit(box, itype::ClassName));
  EXPECT_TRUE(ItemPropIsInherited(box, kOwnTypeProperty));
  ClsResolveInherited(box, 0, 0);
  EXPECT_EQ("Caption", ClsOwnText(box));
  // Setting its own text keeps it local.
  EXPECT_TRUE(ItemSetAttrNotify(box, kOwnTypeProperty, DK_TEXT, "Mine", 5));
  EXPECT_FALSE(ItemPropIsInherited(box, kOwnTypeProperty));
  ClsResolveInherited(box, 0, 0);
  EXPECT_EQ("Mine", ClsOwnText(box));
}

TEST_F(ClassInheritTest, PositionsAreInheritedOnlyByClassChildReferences) {
  HITEM cls = Class(itype::ClassFormWindow, "Pos");
  HITEM form = Instance(itype::FormWindow, "Pos");
  HITEM button = Object(cls, itype::PushButton);
  HITEM mirror = Object(form, itype::PushButton);
  ItemSetClassChildRef(mirror, TRUE);
  for (WORD p : {itype::WindowLeft, itype::BeginX}) {
    if (!ItemHoldsProperty(form, p)) continue;
    EXPECT_FALSE(ItemInheritsProperty(form, p)) << p;
  }
  (void)button;
  // The loop skips positions the push button does not hold; this flag makes sure that it tested at
  // least one.
  bool anyPosition = false;
  for (WORD p : {itype::BeginX, itype::BeginY, itype::EndX, itype::EndY, itype::WindowLeft, itype::WindowTop})
    if (ItemHoldsProperty(mirror, p)) {
      anyPosition = true;
      EXPECT_TRUE(ItemInheritsProperty(mirror, p)) << p;
    }
  EXPECT_TRUE(anyPosition);
}

TEST_F(ClassInheritTest, ResetForClassKeepsTheClassKey) {
  HITEM cls = Class(itype::ClassFormWindow, "Keyed");
  HITEM button = Object(cls, itype::PushButton);
  int key = ItemGetClassChildKey(button);
  ASSERT_GT(key, 0);
  SetList(button, itype::BkgdColor, 4);
  // Mirrors find their source by this key, so a reset that lost it would cut them off from the
  // class.
  ASSERT_TRUE(ItemResetForClass(button));
  EXPECT_EQ(key, ItemGetClassChildKey(button));
  EXPECT_NE(4, List(button, itype::BkgdColor));
}

TEST_F(ClassInheritTest, RefreshOfAllClassesByKind) {
  HITEM base = Class(itype::ClassPushButton, "PBase");
  HITEM derived = Class(itype::ClassPushButton, "PDerived", {"PBase"});
  HITEM formBase = Class(itype::ClassFormWindow, "FBase");
  HITEM formDerived = Class(itype::ClassFormWindow, "FDerived", {"FBase"});
  // SetList does not hand the values on, so only the refresh calls below can move them. Their
  // argument limits a refresh to one kind of class; 0 takes both kinds used here.
  SetList(base, itype::BkgdColor, 5);
  SetList(formBase, itype::BkgdColor, 6);
  for (HITEM c : {derived, formDerived}) ItemMarkPropInherited(c, itype::BkgdColor, TRUE);
  // Window classes only: the control class stays as it was.
  EXPECT_TRUE(ClsRefreshAllClasses(itype::ClassFormWindow));
  EXPECT_EQ(6, List(formDerived, itype::BkgdColor));
  EXPECT_NE(5, List(derived, itype::BkgdColor));
  EXPECT_TRUE(ClsRefreshAllClasses(itype::ClassPushButton));
  EXPECT_EQ(5, List(derived, itype::BkgdColor));
  SetList(base, itype::BkgdColor, 2);
  SetList(formBase, itype::BkgdColor, 3);
  EXPECT_TRUE(ClsRefreshAllClasses(0));
  EXPECT_EQ(2, List(derived, itype::BkgdColor));
  EXPECT_EQ(3, List(formDerived, itype::BkgdColor));
  // No name table may be left over once a refresh has returned.
  EXPECT_FALSE(ClsNameTableExists());
}

}  // namespace
