// Creating a class definition, fresh or from an existing object whose
// attributes, actions, functions, variables and contents it takes over.
#include <algorithm>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "editors/attr_services.h"
#include "editors/class_editor_state.h"
#include "engine/host_shell.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "windows/ctl_libraries.h"
#include "windows/design_sync.h"
#include "windows/windows.h"

namespace {

// Appends a class definition to the application's class section, optionally fills it from an
// existing object, and announces the result to the windows and views. ClsCreateClass runs the
// steps in a fixed order: name, attributes, sections, removal of inherited children, base class,
// sample size, window. A single success flag runs through them, and a step that clears it leads to
// one exit that deletes the partial class, closes the view update and shows the error box. The
// source object is changed only after the class is complete.
constexpr UINT kNoMemory = 2103;
// Written by GiveSampleSize as both width and height of a new top-level class, over a size copied
// from the source object.
constexpr char kSampleSize[] = "2.5\"";

struct SectionPair {
  WORD from, to;
};
// The section looked up in the object, then the one in the class that receives its children. Two
// pairs differ: window functions become class functions, and form variables become instance
// variables. CopySections skips a pair when either side lacks its section.
constexpr SectionPair kSections[] = {
    {itype::OnActions, itype::OnActions},     {itype::WindowFunctions, itype::ClassFunctions},
    {itype::Menu, itype::Menu},               {itype::FormToolBar, itype::FormToolBar},
    {itype::FormVariables, itype::InstanceVars}, {itype::FormContents, itype::FormContents},
    {itype::TableContents, itype::TableContents},
};

// The field list is a block that the caller must free. A type without a list keeps no fields.
bool TypeKeepsField(WORD ownerType, WORD attr) {
  WORD count = 0;
  LPWORD list = ItemTypeFieldList(ownerType, &count);
  if (!list) return false;
  bool found = std::find(list, list + count, attr) != list + count;
  MemFarFree(list);
  return found;
}

void SetText(HITEM item, WORD prop, const std::string& text) {
  ItemSetDataFromText(item, prop, text.c_str(), 1, TRUE);
}

// The object's attribute values that the class keeps as fields, then the
// values of the attribute children the two share by type.
void CopyAttributes(HITEM object, HITEM cls) {
  WORD objectType = ItemGetType(object), classType = ItemGetType(cls);
  WORD count = 0;
  if (LPWORD list = ItemTypeFieldList(objectType, &count)) {
    for (WORD k = 0; k < count; ++k) {
      if (!TypeKeepsField(classType, list[k])) continue;
      int len = 0, lines = 0;
      // The text is cut to len and copied, so the setter gets a terminated string of its own and
      // not the pointer handed out for the source item.
      LPCSTR text = ItemGetValueText(object, list[k], FALSE, &len, &lines);
      if (text && len > 0) SetText(cls, list[k], std::string(text, static_cast<size_t>(len)));
    }
    MemFarFree(list);
  }
  // These two types carry their caption as their own text, while the class takes it in a title
  // child.
  if (objectType == itype::GroupBox || objectType == itype::BkgdText) {
    std::string own = ClsOwnText(object);
    if (HITEM title = ItemFindChildOfType(cls, itype::WindowTitle, TRUE)) SetText(title, kOwnTypeProperty, own);
  }
  for (HITEM c = ItemFirstRealChild(object); c; c = ItemNextRealSibling(c)) {
    HITEM mine = ItemFindChildOfType(cls, ItemGetType(c), TRUE);
    if (!mine) continue;
    std::string text = ClsOwnText(c);
    // An empty text in the object leaves the value the class was created with.
    if (!text.empty()) SetText(mine, kOwnTypeProperty, text);
    if (ItemFirstRealChild(c) && ItemFirstRealChild(mine)) CopyAttributes(c, mine);
  }
}

// Stops at the first failed copy and leaves the earlier ones in place; ClsCreateClass then deletes
// the whole class.
bool CopySections(WORD outline, HITEM object, HITEM cls) {
  HGLOBAL header = OutlCurrentHeaderHandle();
  for (const SectionPair& p : kSections) {
    HITEM from = ItemFindChildOfType(object, p.from, FALSE);
    HITEM to = ItemFindChildOfType(cls, p.to, FALSE);
    if (!from || !to) continue;
    for (HITEM c = ItemFirstRealChild(from); c; c = ItemNextRealSibling(c)) {
      // The last child is asked for again on each pass, because the previous copy has changed it.
      HITEM copy = OutlCopySubtree(outline, to, ItemLastChild(to), header, c, TRUE, FALSE, FALSE);
      if (!copy) return false;
    }
  }
  return true;
}

// Items the object had inherited from its own class have no place in a
// window class made from it; the rest are the class's own children.
bool DropInheritedChildren(HITEM cls) {
  // Works in two passes, since deleting during the walk would remove the item that the next step
  // starts from. The list is deleted from its end, so later items of the walk go before earlier
  // ones. If the list cannot grow, nothing is deleted and the caller gets false.
  OedClassChildList inherited{};
  bool collected = true;
  for (HITEM h = ItemNextInTree(cls); h && collected && ItemIsAncestorOf(cls, h); h = ItemNextInTree(h))
    if (ItemIsWindowItem(h)) collected = OedCollectClassChildren(h, &inherited) != FALSE;
  for (int i = inherited.count - 1; collected && i >= 0; --i) ItemDelete(OedClassChildAt(&inherited, i));
  OedFreeClassChildren(&inherited);
  return collected;
}

// A class that keeps its size in its property record takes it there; the
// class's own text (its name) is never the place.
void GiveSampleSize(HITEM cls) {
  WORD type = ItemGetType(cls);
  HITEM position = 0;
  for (WORD t : {itype::WindowWidth, itype::WindowHeight}) {
    if (TypeKeepsField(type, t)) {
      SetText(cls, t, kSampleSize);
      continue;
    }
    if (!position) position = ItemFindChildOfType(cls, itype::WindowPosition, TRUE);
    HITEM h = position && position != cls ? ItemFindChildOfType(position, t, FALSE) : 0;
    if (h && h != cls) SetText(h, kOwnTypeProperty, kSampleSize);
  }
}

bool IsTopLevelClassType(WORD classType) {
  // Tests the same five object types as IsTopLevelObject in class_editor_sample.cpp, so a change
  // to one list concerns the other.
  WORD o = CmpClassTypeToObjectType(classType);
  return o == itype::FormWindow || o == 2 || o == 19 || o == itype::DialogBox || o == 274;
}

}  // namespace

HITEM ClsCreateClass(LPCSTR name, WORD classType, HITEM source, BOOL changeObject) {
  // Read before any view or window changes, to serve as the owner of the error box.
  HWND focus = GetFocus();
  const AttrShellServices& shell = AttrServices();
  WORD outline = OutlCurrentIndex();
  OutlClearSelection();
  if (shell.beginViewUpdate) shell.beginViewUpdate();
  HITEM defs = ClsClassDefinesSection();
  HITEM cls = defs ? ItemAppendChild(defs, classType, nullptr) : 0;
  bool made = cls != 0;
  if (made) SetText(cls, kOwnTypeProperty, name ? name : "");
  if (made && source) {
    CopyAttributes(source, cls);
    made = CopySections(outline, source, cls);
    if (made && ItemIsWindowClassDef(cls)) made = DropInheritedChildren(cls);
    std::string base = ClsClassNameOf(source);
    // A source that is already an instance passes its class on as the base: making class B from an
    // object of class A gives B a reference to A. A reference that cannot be added does not fail
    // the creation.
    if (made && !base.empty() && ItemIsClassRef(source)) {
      HITEM derived = ItemFindChildOfType(cls, itype::DerivedFrom, FALSE);
      HITEM ref = derived ? ItemAppendChild(derived, itype::BaseClassRef, nullptr) : 0;
      if (ref) SetText(ref, kOwnTypeProperty, base);
    }
  }
  if (made && IsTopLevelClassType(classType)) GiveSampleSize(cls);
  // The class stays when no library is chosen: one can be named later.
  if (made && classType == itype::ClassCustControl && RunShell().chooseControlLibrary &&
      CtlItemText(outline, cls, itype::DLLName).empty())
    RunShell().chooseControlLibrary(cls);
  // A failed window step counts only for window items; any other class is kept.
  if (made) made = WndOnItemInserted(outline, cls) != FALSE || !ItemIsWindowItem(cls);
  if (!made) {
    if (cls && ItemPtr(cls)) ItemDelete(cls);
    if (shell.endViewUpdate) shell.endViewUpdate(0);
    OedErrorBox(focus, kNoMemory);
    return 0;
  }
  if (shell.invalidateItemViews) shell.invalidateItemViews(defs);
  if (shell.endViewUpdate) shell.endViewUpdate(0);
  const ClassEditorShellServices& sv = OedClassServices();
  if (sv.itemChanged) sv.itemChanged(outline, cls);
  if (source && changeObject) {
    ItemSetClassRef(source, TRUE);
    OutlItemSetClass(outline, source, name);
    WndPropagateItemChange(outline, source);
    if (shell.invalidateItemViews) shell.invalidateItemViews(source);
    if (sv.itemChanged) sv.itemChanged(outline, source);
  }
  if (shell.showItem) shell.showItem(cls);
  OutlSelectItem(cls, TRUE, FALSE, TRUE, 1);
  return cls;
}
