// The roots of outline views: their scope levels, the items that own
// sections, and the titles of section views.
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "shell/edc/edc.h"

#include <cstring>

namespace {

bool is_global_section(WORD type) {
  switch (type) {
    case itype::Variables: case itype::Constants: case itype::ExtFunctions: case itype::IntFunctions:
    case itype::ClassDefines: case itype::NamedPopupMenuList: case itype::Resources:
      return true;
    default:
      return false;
  }
}

bool is_form_like(WORD type) {
  return type == itype::FormWindow || type == itype::TableWindow || type == itype::DialogBox ||
         type == itype::VantorTableWindow;
}

// The sections of the categories: variables (4), functions (8), actions (16).
struct CategorySections {
  int category;
  // A 0 pads a row with fewer than three section types; has_section skips it.
  WORD types[3];
};
const CategorySections kCategorySections[] = {
    {4, {itype::FormVariables, itype::IntLocals, itype::InstanceVars}},
    {8, {itype::WindowFunctions, itype::ClassFunctions, 0}},
    {16, {itype::DoActions, itype::MenuActions, itype::OnActions}},
};

bool has_section(HITEM h, const CategorySections* c) {
  for (WORD type : c->types)
    if (type && ItemFindChildOfType(h, type, FALSE)) return true;
  return false;
}

}  // namespace

// The first test that matches settles the level, so a function of a window is placed by its
// section before the item's own kind is looked at. Flags are cleared at entry, but level is set
// just on the way to a TRUE return, so read it after TRUE alone.
BOOL OedViewScopeKind(HITEM item, int kind, OedScope* scope) {
  scope->flags = 0;
  WORD type = ItemGetType(item);
  HITEM parent = ItemParent(item);
  WORD parentType = parent ? ItemGetType(parent) : 0;
  if (type == itype::Application) {
    *scope = OedScope{0, kScopeSectionRoot};
    return TRUE;
  }
  if (parent && parentType == itype::Globals) {
    if (!is_global_section(type)) return FALSE;
    *scope = OedScope{0, kScopeSectionRoot};
    return TRUE;
  }
  if (parent && (parentType == itype::ClassDefines || parentType == itype::IntFunctions)) {
    scope->level = 1;
    return TRUE;
  }
  if (parent && parentType == itype::WindowFunctions) {
    HITEM window = ItemParent(parent);
    WORD windowType = window ? ItemGetType(window) : 0;
    if (windowType == itype::MDIWindow) {
      scope->level = 1;
      return TRUE;
    }
    if (is_form_like(windowType)) {
      // A function sits one level below its window: an MDI child window is at 1, so its functions
      // are at 2; those of another form-like window are at 1.
      scope->level = ItemIsMdiChildWindow(window) ? 2 : 1;
      return TRUE;
    }
    if (windowType == itype::ChildTable || windowType == itype::VantorChildTable) return FALSE;
  }
  if (parent && parentType == itype::ClassFunctions) {
    scope->level = 2;
    return TRUE;
  }
  if (ItemIsMdiChildWindow(item)) {
    scope->level = 1;
    return TRUE;
  }
  if (ItemIsTopWindow(item) || type == itype::MDIWindow) {
    scope->level = 0;
    return TRUE;
  }
  if (!ItemIsWindowItem(item) || kind != kScopeChildObjects) return FALSE;
  // A child object takes the level of its nearest ancestor that can be a view root, plus one;
  // ancestors that answer FALSE are passed over. Directly in an MDI child window at 1 it gets 2,
  // and an object nested in that one gets 3, because the recursive call accepts child objects too.
  for (HITEM up = parent; up; up = ItemParent(up)) {
    OedScope inner{};
    if (OedViewScopeKind(up, kScopeChildObjects, &inner)) {
      scope->level = static_cast<SHORT>(inner.level + 1);
      return TRUE;
    }
  }
  return FALSE;
}

// Kinds 1, 2 and 3 map to the category values in kCategorySections; another kind gives 0, which
// matches no row there.
int OedKindCategory(int sectionKind) {
  switch (sectionKind) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 16;
    default: return 0;
  }
}

// Climbs from the item itself until one has a section of the category. The Application item ends
// the walk whether or not it has one. A category without a row leaves sections null, so then just
// the Application can be returned; 0 means the chain ended before either.
HITEM OedSectionOwner(HITEM item, int category) {
  const CategorySections* sections = nullptr;
  for (const CategorySections& c : kCategorySections)
    if (c.category == category) sections = &c;
  for (HITEM h = item; h; h = ItemParent(h)) {
    if (ItemGetType(h) == itype::Application) return h;
    if (sections && has_section(h, sections)) return h;
  }
  return 0;
}

// Returns the number of characters put in buffer. A 0 item returns before buffer is touched, so
// the caller terminates it beforehand, as OedViewTitle does.
int OedRootTitleText(HITEM item, LPSTR buffer, int size) {
  if (!item || size <= 0) return 0;
  int n = 0;
  if (ItemGetType(item) == itype::Application) {
    n = LoadString(tarn::ProgramInstance(), 5029, buffer, size);
  } else {
    int len = 0;
    LPCSTR text = ItemGetValueText(item, 0x0F00, FALSE, &len, nullptr);
    if (!text) len = 0;
    // Copies the first line and leaves room for the terminator: "abc", CR, LF, "def" gives "abc"
    // and 3, or "ab" and 2 when size is 3.
    while (n < len && n < size - 1 && text[n] != '\r' && text[n] != '\n' && text[n]) {
      buffer[n] = text[n];
      ++n;
    }
    buffer[n] = 0;
  }
  return n;
}

int OedViewTitle(HITEM item, int category, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  char owner[100];
  owner[0] = 0;
  OedRootTitleText(OedSectionOwner(item, category), owner, sizeof(owner));
  // A missing owner, or one without text, is replaced by string 2002.
  if (!owner[0]) LoadString(tarn::ProgramInstance(), 2002, owner, sizeof(owner));
  char label[200];
  label[0] = 0;
  ItemGetLabelTextBuf(item, label, sizeof(label), nullptr);
  char format[20];
  // String 2923 must take two strings, the label first and the owner second. With the fallback,
  // label "Variables" and owner "frmMain" give "Variables of frmMain".
  if (!LoadString(tarn::ProgramInstance(), 2923, format, sizeof(format))) std::strcpy(format, "%s of %s");
  return FmtToBuffer(buffer, size, format, label, owner);
}
