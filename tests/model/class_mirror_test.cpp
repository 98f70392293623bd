/*
 * Tests how the objects of a class are mirrored into its instances and derived classes. A mirror
 * is a class child reference that holds the class's name and the key of the object it stands for.
 * A merge compares these keys with those in the class, deletes mirrors whose key is gone and
 * creates those still lacking. The first tests merge one form with one class; later ones use the
 * propagate and refresh calls, which carry the result down through several levels. Class objects
 * need their keys before a merge can see them.
 */
#include "model/class_mirror.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/class_inherit.h"
#include "model/class_props.h"
#include "model/item_create.h"
#include "model/item_flags.h"
#include "model/item_record.h"
#include "model/item_walk.h"
#include "platform/kernel/bytes.h"
#include "support/class_tree.h"
#include "support/model2_lines.h"

namespace {

using modeltest::ClassTree;

class ClassMirrorTest : public ClassTree {
 protected:
  // The cast lets a negative key through as 16 bits: -5 is stored as 65531. A failed assertion
  // leaves only this helper, not the test that called it.
  static void SetKey(HITEM h, WORD prop, int key) {
    BYTE v[2];
    tarn::put16(v, static_cast<WORD>(key));
    ASSERT_TRUE(ItemSetField(h, prop, DK_INT, v, 2));
  }
  // A mirror made by hand, as an older merge would have left it.
  HITEM Mirror(HITEM window, const char* className, int key, WORD type = itype::PushButton) {
    // Insert, unlike Object, assigns no class key, so the reference key set below is the only one
    // this mirror carries.
    HITEM h = Insert(Section(window, itype::FormContents), type);
    ItemSetClassChildRef(h, TRUE);
    SetClassName(h, className);
    SetKey(h, itype::ClassChildRefKey, key);
    return h;
  }
  // The class child references in a window's tree, with their keys.
  static std::vector<int> MirrorKeys(HITEM window, const char* className = nullptr) {
    std::vector<int> keys;
    struct W {
      std::vector<int>* keys;
      const char* name;
    } w{&keys, className};
    // The walk takes a plain function pointer, so the lambda cannot capture anything; the vector
    // and the name filter travel through the data pointer instead. A null name lets mirrors of any
    // class through.
    ItemWalkTree(
        window,
        [](HITEM h, LPVOID d) -> BOOL {
          auto* w = static_cast<W*>(d);
          if (ItemIsClassChildRef(h) && (!w->name || ClsClassNameOf(h) == w->name))
            w->keys->push_back(ItemGetClassChildRefKey(h));
          return TRUE;
        },
        TRUE, TRUE, &w);
    return keys;
  }
  // Handles come in outline order, so tests can check positions as well as presence.
  static std::vector<HITEM> Children(HITEM parent) {
    std::vector<HITEM> v;
    for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c)) v.push_back(c);
    return v;
  }
  WORD Index() const { return OutlCurrentIndex(); }
};

TEST_F(ClassMirrorTest, MergeDeletesStaleAndCreatesMissingMirrorsByKey) {
  HITEM cls = Class(itype::ClassFormWindow, "Cls");
  const int classKeys[] = {1, 2, 5};
  std::vector<HITEM> buttons;
  for (int k : classKeys) {
    HITEM b = Object(cls, itype::PushButton);
    SetKey(b, itype::ClassChildKey, k);
    buttons.push_back(b);
  }
  SetText(buttons[1], "btnTwo");
  SetList(buttons[2], itype::BkgdColor, 6);
  HITEM form = Instance(itype::FormWindow, "Cls");
  HITEM kept = Mirror(form, "Cls", 1);
  Mirror(form, "Cls", 3);
  Mirror(form, "Cls", 7);
  HITEM other = Mirror(form, "Other", 3);  // a mirror of another class stays

  // The class has keys 1, 2 and 5, the form has mirrors 1, 3 and 7 of it. So 3 and 7 go, 1 stays,
  // and 2 and 5 are added at the end. The 3 still in the result belongs to "Other": class name and
  // key together identify a mirror.
  EXPECT_TRUE(ClsMergeChildren(Index(), form, cls));
  EXPECT_EQ((std::vector<int>{1, 3, 2, 5}), MirrorKeys(form));
  auto now = Children(Section(form, itype::FormContents));
  ASSERT_EQ(4u, now.size());
  // The same handle as before: a mirror that still matches is left in place, not deleted and made
  // again.
  EXPECT_EQ(kept, now[0]);
  EXPECT_EQ(other, now[1]);
  // New mirrors carry the source's name and take its inherited values.
  EXPECT_EQ("Cls", ClsClassNameOf(now[2]));
  EXPECT_EQ("btnTwo", ClsOwnText(now[2]));
  EXPECT_TRUE(ItemIsClassChildRef(now[3]));
  EXPECT_EQ(6, List(now[3], itype::BkgdColor));
  EXPECT_TRUE(ItemPropIsInherited(now[3], itype::BkgdColor));
  // The display lines stay counted through the creations and deletions.
  modeltest::CheckDisplay(modeltest::Root());
  // In step: a second merge has nothing to do.
  EXPECT_FALSE(ClsMergeChildren(Index(), form, cls));

  // A change of the class's button reaches the mirror.
  BYTE v[2];
  tarn::put16(v, 4);
  EXPECT_TRUE(ItemSetAttrNotify(buttons[2], itype::BkgdColor, DK_LIST, v, 2));
  EXPECT_EQ(4, List(now[3], itype::BkgdColor));
}

TEST_F(ClassMirrorTest, NewMirrorsFollowTheClassOrderNotTheKeyOrder) {
  HITEM cls = Class(itype::ClassFormWindow, "Order");
  const int keys[] = {9, 2, 5};
  for (int k : keys) SetKey(Object(cls, itype::PushButton), itype::ClassChildKey, k);
  HITEM form = Instance(itype::FormWindow, "Order");
  // Sorting by key would give 2, 5, 9; the expected 9, 2, 5 is the order of the objects in the
  // class.
  EXPECT_TRUE(ClsMergeChildren(Index(), form, cls));
  EXPECT_EQ((std::vector<int>{9, 2, 5}), MirrorKeys(form));
}

TEST_F(ClassMirrorTest, ClassWithoutContentsLosesTheMirrors) {
  HITEM cls = Class(itype::ClassFormWindow, "Empty");
  HITEM form = Instance(itype::FormWindow, "Empty");
  Mirror(form, "Empty", 1);
  Mirror(form, "Empty", 2);
  // The class holds no objects, so both keys are stale. The second merge returns FALSE because
  // nothing is left to delete.
  EXPECT_TRUE(ClsMergeChildren(Index(), form, cls));
  EXPECT_TRUE(MirrorKeys(form).empty());
  EXPECT_FALSE(ClsMergeChildren(Index(), form, cls));
}

TEST_F(ClassMirrorTest, ChildTableColumnsAndToolBarButtons) {
  HITEM cls = Class(itype::ClassFormWindow, "Tab");
  HITEM table = Object(cls, itype::ChildTable);
  HITEM col1 = Object(table, itype::TableColumn, itype::TableContents);
  Object(table, itype::TableColumn, itype::TableContents);
  HITEM bar = Section(cls, itype::FormToolBar);
  HITEM tool = Object(bar, itype::PushButton);
  HITEM form = Instance(itype::FormWindow, "Tab");
  // One merge has to cover three containers: the form's contents, the columns inside the mirrored
  // table, and the contents section inside the tool bar.
  ASSERT_TRUE(ClsMergeChildren(Index(), form, cls));

  HITEM mirrorTable = Children(Section(form, itype::FormContents)).at(0);
  EXPECT_EQ(itype::ChildTable, ItemGetType(mirrorTable));
  auto cols = Children(Section(mirrorTable, itype::TableContents));
  ASSERT_EQ(2u, cols.size());
  EXPECT_EQ(ItemGetClassChildKey(col1), ItemGetClassChildRefKey(cols[0]));
  auto tools = Children(Section(Section(form, itype::FormToolBar), itype::FormContents));
  ASSERT_EQ(1u, tools.size());
  EXPECT_EQ(ItemGetClassChildKey(tool), ItemGetClassChildRefKey(tools[0]));

  // A column added in front in the class goes in front in the mirror.
  HITEM first = ItemInsertAtPosition(Section(table, itype::TableContents), 0, itype::TableColumn, nullptr);
  ASSERT_NE(0u, first);
  // ItemInsertAtPosition does not go through Object, so the column is given its key here; a merge
  // ignores a class child whose key is 0.
  ClsAssignChildKey(first);
  EXPECT_TRUE(ClsMergeChildren(Index(), form, cls));
  cols = Children(Section(mirrorTable, itype::TableContents));
  ASSERT_EQ(3u, cols.size());
  EXPECT_EQ(ItemGetClassChildKey(first), ItemGetClassChildRefKey(cols[0]));

  modeltest::CheckDisplay(modeltest::Root());
  // Deleting the table from the class deletes its mirror once, with the
  // mirrored columns inside it.
  ItemDestroyNew(table);
  EXPECT_TRUE(ClsMergeChildren(Index(), form, cls));
  // The one mirror left is the tool bar's button, which the deletion of the table must not touch.
  EXPECT_EQ(1u, MirrorKeys(form).size());
  EXPECT_TRUE(Children(Section(form, itype::FormContents)).empty());
}

TEST_F(ClassMirrorTest, PropagationReachesDerivedClassesAndTheirInstances) {
  HITEM base = Class(itype::ClassFormWindow, "Root");
  HITEM mid = Class(itype::ClassFormWindow, "Mid", {"Root"});
  HITEM leaf = Class(itype::ClassFormWindow, "Leaf", {"Mid"});
  // Loop lists itself as its first base. Propagation must not go round on it, yet it still has to
  // get exactly one mirror, the one from Root.
  HITEM loop = Class(itype::ClassFormWindow, "Loop", {"Loop", "Root"});
  HITEM fRoot = Instance(itype::FormWindow, "Root");
  HITEM fLeaf = Instance(itype::FormWindow, "Leaf");
  HITEM button = Object(base, itype::PushButton);
  ASSERT_TRUE(ClsPropagateToDerived(Index(), base));
  for (HITEM h : {mid, leaf, loop, fRoot, fLeaf}) EXPECT_EQ(1u, MirrorKeys(h).size()) << h;
  // Each level mirrors the level above it.
  EXPECT_EQ((std::vector<int>{ItemGetClassChildKey(button)}), MirrorKeys(mid, "Root"));
  // A mirror inside a class is in turn a source for the classes below. It therefore has two keys:
  // a reference key pointing up to Root's button and a class key of its own, which Leaf's mirror
  // refers to.
  HITEM midMirror = Children(Section(mid, itype::FormContents)).at(0);
  EXPECT_EQ((std::vector<int>{ItemGetClassChildKey(midMirror)}), MirrorKeys(leaf, "Mid"));
  HITEM leafMirror = Children(Section(leaf, itype::FormContents)).at(0);
  EXPECT_EQ((std::vector<int>{ItemGetClassChildKey(leafMirror)}), MirrorKeys(fLeaf, "Leaf"));

  // Removing the button from the root removes it everywhere.
  ItemDestroyNew(button);
  // A single call on the base is enough: as each level loses its mirror, the mirrors that referred
  // to it become stale and go too.
  ASSERT_TRUE(ClsPropagateToDerived(Index(), base));
  for (HITEM h : {mid, leaf, loop, fRoot, fLeaf}) EXPECT_TRUE(MirrorKeys(h).empty()) << h;
}

TEST_F(ClassMirrorTest, RefreshingAnObjectDropsMirrorsOfClassesItNoLongerUses) {
  HITEM a = Class(itype::ClassFormWindow, "A");
  Class(itype::ClassFormWindow, "B");
  Object(a, itype::PushButton);
  HITEM form = Instance(itype::FormWindow, "A");
  Mirror(form, "B", 1);        // B exists but is not the form's class
  Mirror(form, "Missing", 1);  // no such class: kept
  ASSERT_TRUE(ClsRefreshObject(Index(), form));
  // The new mirror of A's button has key 1, the same as the two made by hand, so only the class
  // names tell the three apart.
  EXPECT_EQ((std::vector<int>{1}), MirrorKeys(form, "A"));
  EXPECT_TRUE(MirrorKeys(form, "B").empty());
  EXPECT_EQ(1u, MirrorKeys(form, "Missing").size());
}

TEST_F(ClassMirrorTest, InstanceOfAMissingClassKeepsItsMirrors) {
  HITEM cls = Class(itype::ClassFormWindow, "Gone");
  Object(cls, itype::PushButton);
  HITEM form = Instance(itype::FormWindow, "Gone");
  ASSERT_TRUE(ClsMergeChildren(Index(), form, cls));
  SetText(cls, "Renamed");  // the instance's class name now names no class
  HITEM mirror = Children(Section(form, itype::FormContents)).at(0);
  // The mirror gets a colour of its own, no longer marked as inherited. A refresh that deleted and
  // rebuilt mirrors, or reset them because the class cannot be found, would lose the 7.
  SetList(mirror, itype::BkgdColor, 7);
  ItemMarkPropInherited(mirror, itype::BkgdColor, FALSE);
  EXPECT_TRUE(ClsRefreshClassesOfType(Index(), 0));
  ASSERT_EQ(1u, MirrorKeys(form).size());
  EXPECT_EQ(7, List(mirror, itype::BkgdColor));
}

TEST_F(ClassMirrorTest, MirrorsInAHiddenContainerAreHidden) {
  HITEM cls = Class(itype::ClassFormWindow, "Hid");
  Object(cls, itype::PushButton);
  HITEM form = Instance(itype::FormWindow, "Hid");
  // The flag is set on the section before the merge, so the mirror does not exist yet and can only
  // get it while being created.
  ItemSetFlag02Tree(Section(form, itype::FormContents), TRUE, TRUE);
  ASSERT_TRUE(ClsMergeChildren(Index(), form, cls));
  HITEM mirror = Children(Section(form, itype::FormContents)).at(0);
  EXPECT_TRUE(ItemIsFlag02(mirror));
}

TEST_F(ClassMirrorTest, KeysOfNoClassItemTakeNoPart) {
  HITEM cls = Class(itype::ClassFormWindow, "Keys");
  HITEM unkeyed = Insert(Section(cls, itype::FormContents), itype::PushButton);  // key 0
  SetKey(Object(cls, itype::PushButton), itype::ClassChildKey, -5);  // a wrapped key
  (void)unkeyed;
  HITEM form = Instance(itype::FormWindow, "Keys");
  HITEM odd = Mirror(form, "Keys", -2);
  // Only positive keys count, on both sides. The class children with keys 0 and -5 create no
  // mirrors, and the mirror with reference key -2 is not deleted as stale, so the merge reports no
  // change.
  EXPECT_FALSE(ClsMergeChildren(Index(), form, cls));
  EXPECT_EQ((std::vector<HITEM>{odd}), Children(Section(form, itype::FormContents)));
}

TEST_F(ClassMirrorTest, RefreshOfALoadedApplicationAndAChangeFollowUp) {
  HITEM base = Class(itype::ClassFormWindow, "Loaded");
  HITEM derived = Class(itype::ClassFormWindow, "Child", {"Loaded"});
  HITEM button = Object(base, itype::PushButton);
  SetList(button, itype::BkgdColor, 6);
  HITEM form = Instance(itype::FormWindow, "Child");
  // One call has to do everything for both levels: Child gets its mirror from Loaded, the form
  // gets its own from Child, and the colour 6 passes through both.
  ASSERT_TRUE(ClsRefreshClassInfo(Index(), 0));
  EXPECT_EQ(1u, MirrorKeys(derived).size());
  ASSERT_EQ(1u, MirrorKeys(form).size());
  HITEM mirror = Children(Section(form, itype::FormContents)).at(0);
  EXPECT_EQ(6, List(mirror, itype::BkgdColor));
  EXPECT_FALSE(ClsNameTableExists());

  HITEM second = Object(base, itype::PushButton);
  // The changed item itself is passed, here a button inside the class, not the class that holds
  // it. The second mirror must then turn up in the derived class and in its instance alike.
  ASSERT_TRUE(ClsPropagateClassChange(Index(), second));
  EXPECT_EQ(2u, MirrorKeys(derived).size());
  EXPECT_EQ(2u, MirrorKeys(form).size());
}

TEST_F(ClassMirrorTest, PropagationLeavesInstancesOfUnchangedClassesAlone) {
  HITEM changed = Class(itype::ClassFormWindow, "Changed");
  Class(itype::ClassFormWindow, "Quiet");
  HITEM fQuiet = Instance(itype::FormWindow, "Quiet");
  // Merging this form with Quiet would delete the mirror, so its survival shows that propagation
  // from Changed never merged the form.
  HITEM stale = Mirror(fQuiet, "Quiet", 4);  // its class has no key 4
  HITEM fChanged = Instance(itype::FormWindow, "Changed");
  Object(changed, itype::PushButton);
  ASSERT_TRUE(ClsPropagateToDerived(Index(), changed));
  EXPECT_EQ(1u, MirrorKeys(fChanged).size());
  EXPECT_EQ((std::vector<HITEM>{stale}), Children(Section(fQuiet, itype::FormContents)));
}

}  // namespace
