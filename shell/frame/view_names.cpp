// The names of items in view titles and list entries, and finding an item
// again by such a name.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/grammar/data_kinds.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "shell/edc/edc.h"
#include "shell/frame/view_dialogs.h"

namespace {

struct FixedName {
  WORD type;
  UINT stringId;
};

// Sections named by a text of the program instead of their empty value.
constexpr FixedName kFixedNames[] = {
    {itype::Application, 5029},  {itype::Constants, 5003},          {itype::ExtFunctions, 5028},
    {itype::IntFunctions, 5027}, {itype::Variables, 5004},          {itype::ClassDefines, 5018},
    {itype::NamedPopupMenuList, 5021}, {itype::Resources, 5030},
};

// Copies at most size - 1 bytes of text, stopping at its end.
int CopyCut(LPSTR buffer, int size, LPCSTR text, int len) {
  // With no room even for the ending zero the buffer is left untouched, so such a caller gets no
  // terminated string back.
  if (size <= 0) return 0;
  int n = 0;
  // Stops at whichever comes first: len bytes, a zero byte in the text or the last place kept free
  // for the ending zero. With size 5, "Customer" becomes "Cust" and 4 is returned, so the result
  // is the length copied and not the length wanted.
  while (n < len && n < size - 1 && text[n]) {
    buffer[n] = text[n];
    ++n;
  }
  buffer[n] = 0;
  return n;
}

// A missing item and an item without value text both give an empty string. The result does not
// tell whether the text was cut.
int ValueText(HITEM item, LPSTR buffer, int size) {
  int len = 0;
  LPCSTR text = item ? ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, nullptr) : nullptr;
  if (!text) len = 0;
  return CopyCut(buffer, size, text ? text : "", len);
}

// Decides which items add a segment to a dotted path. Sections between a class and its function
// fail this test, so the path reads class.function without them.
bool NamesInPath(HITEM h) { return ItemGetType(h) == itype::IntFunName || ItemIsClassDef(h) || ItemIsWindowItem(h); }

// Appends the dotted path down to h: each named ancestor's value text.
void AppendPath(HITEM h, LPSTR buffer, int size) {
  // The recursion ends at the application, so its name never opens a path. The buffer must already
  // hold a terminated string, since its length is the place to go on writing.
  if (!h || ItemGetType(h) == itype::Application) return;
  // The parent goes first, which puts the outermost name at the front.
  AppendPath(ItemParent(h), buffer, size);
  if (!NamesInPath(h)) return;
  int used = static_cast<int>(std::strlen(buffer));
  // A point is written between segments, not in front of the first, and needs a free byte before
  // the ending zero. In a full buffer the value text below gets a size of 1 and writes just the
  // zero.
  if (used && used < size - 1) {
    buffer[used++] = '.';
    buffer[used] = 0;
  }
  ValueText(h, buffer + used, size - used);
}

// These ranges cover the same numbers as the classes lists of kObjectRows in
// shell/icons/icon_table.cpp, so a class type added to one belongs in the other too.
bool IsClassDefType(WORD t) {
  return (t >= 245 && t <= 260) || (t >= 282 && t <= 284) || (t >= 288 && t <= 290) || (t >= 324 && t <= 327);
}

// The first child (of the type, or of any type for 0) whose text is the
// name, byte for byte.
HITEM Named(HITEM parent, WORD type, const std::string& name) {
  if (!parent) return 0;
  // The length passed includes the ending zero: a name of 3 bytes is looked up as 4.
  return ItemFindChildWithAttr(parent, type, DK_TEXT, name.c_str(), static_cast<WORD>(name.size() + 1), FALSE);
}

// Tests just the item that Named finds. If that one is not a window the result is 0, without a
// further search among its siblings.
HITEM WindowNamed(HITEM parent, const std::string& name) {
  HITEM w = Named(parent, 0, name);
  return w && ItemIsWindowItem(w) ? w : 0;
}

// Splits at the first point; FALSE when there is none.
bool Split(const std::string& name, std::string* head, std::string* rest) {
  // "a.b.c" gives "a" and "b.c". The name is read again after *head is written, so head must not
  // point to the same string as name. Without a point neither output is changed.
  size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  *head = name.substr(0, dot);
  *rest = name.substr(dot + 1);
  return true;
}

}  // namespace

// TRUE means that the type has a fixed name, even when size is 0 and nothing could be written.
BOOL OedFixedEntryName(WORD type, LPSTR buffer, int size) {
  for (const FixedName& f : kFixedNames)
    if (f.type == type) {
      if (size > 0) {
        // Cleared first, so that a string that fails to load leaves an empty name.
        buffer[0] = 0;
        LoadString(tarn::ProgramInstance(), f.stringId, buffer, size);
      }
      return TRUE;
    }
  return FALSE;
}

int OedItemValueName(HITEM item, LPSTR buffer, int size, BOOL withLabel) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  int n = 0;
  if (withLabel) {
    ItemGetLabelTextBuf(item, buffer, size, &n);
    // The length is measured in the buffer itself, replacing the one the label call reported,
    // because the value is appended at exactly this place.
    n = static_cast<int>(std::strlen(buffer));
    if (n < size - 1) {
      buffer[n++] = ' ';
      buffer[n] = 0;
    }
  }
  return n + ValueText(item, buffer + n, size - n);
}

int OedItemQualifiedName(HITEM item, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  WORD t = ItemGetType(item);
  WORD parent = ItemGetType(ItemParent(item));
  // A path is built for MDI child windows of three types and for functions of a class or a window.
  // Anything else, such as a global function, goes by its own value text.
  bool qualified = ((t == itype::FormWindow || t == itype::TableWindow || t == itype::VantorTableWindow) &&
                    ItemIsMdiChildWindow(item)) ||
                   (t == itype::IntFunName && (parent == itype::ClassFunctions || parent == itype::WindowFunctions));
  if (!qualified) return ValueText(item, buffer, size);
  AppendPath(item, buffer, size);
  return static_cast<int>(std::strlen(buffer));
}

int OedViewListEntryName(HITEM item, int viewNumber, LPSTR buffer, int size, int flags) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  // A fixed section name wins over the flags; otherwise bit 2 asks for the bare value text instead
  // of the dotted path.
  if (!OedFixedEntryName(ItemGetType(item), buffer, size)) {
    if (flags & 2) ValueText(item, buffer, size);
    else OedItemQualifiedName(item, buffer, size);
  }
  int n = static_cast<int>(std::strlen(buffer));
  // A negative number means no suffix. "frmMain" with number 2 becomes "frmMain-2"; the length is
  // then measured again because snprintf returns the uncut length.
  if (viewNumber >= 0 && n < size - 1) {
    std::snprintf(buffer + n, static_cast<size_t>(size - n), "-%d", viewNumber);
    n = static_cast<int>(std::strlen(buffer));
  }
  return n;
}

// The flags say how the text is split: 1 for a window inside an MDI window, 2 for a window's
// function, 4 for a class's function. Bit 4 is tested before bit 2. A part that is not found gives
// 0.
HITEM OedFindItemByName(LPCSTR text, WORD type, WORD flags) {
  HITEM app = ItemFindByTypePath(0, itype::Application);
  if (!app || !text) return 0;
  std::string name(text), head, rest;
  switch (type) {
    // For the application and the sections below, the type alone decides and the text is not
    // compared.
    case itype::Application: return app;
    case itype::Constants: case itype::ExtFunctions: case itype::IntFunctions: case itype::Variables:
    case itype::ClassDefines: case itype::NamedPopupMenuList: case itype::Resources:
      return ItemFindByTypePath(0, itype::Application, itype::Globals, type);
    case itype::FormWindow: case itype::TableWindow: case itype::MDIWindow: case itype::DialogBox:
    case itype::VantorTableWindow:
      // Without bit 1 the whole text, points included, is looked up directly under the
      // application.
      if (!(flags & 1)) return Named(app, type, name);
      if (type == itype::MDIWindow || type == itype::DialogBox || !Split(name, &head, &rest)) return 0;
      {
        HITEM mdi = Named(app, itype::MDIWindow, head);
        if (!mdi || !ItemIsWindowItem(mdi)) return 0;
        return Named(ItemFindChildOfType(mdi, itype::MDIContents, FALSE), type, rest);
      }
    case itype::IntFunName:
      if (flags & 4) {
        if (!Split(name, &head, &rest)) return 0;
        HITEM cls = Named(ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ClassDefines), 0, head);
        return Named(ItemFindChildOfType(cls, itype::ClassFunctions, FALSE), itype::IntFunName, rest);
      }
      if (flags & 2) {
        if (!Split(name, &head, &rest)) return 0;
        HITEM window = WindowNamed(app, head);
        std::string middle;
        // With flags 3, "mdi.frm.Load" was first split into "mdi" and "frm.Load"; this split gives
        // "frm" and "Load". head can be reused for the function name because its window has
        // already been looked up. With a single point the split fails and the function is sought
        // in the first window itself.
        if ((flags & 1) && Split(rest, &middle, &head)) {
          window = window ? WindowNamed(ItemFindChildOfType(window, itype::MDIContents, FALSE), middle) : 0;
          rest = head;
        }
        if (!window) return 0;
        return Named(ItemFindChildOfType(window, itype::WindowFunctions, FALSE), itype::IntFunName, rest);
      }
      return Named(ItemFindByTypePath(0, itype::Application, itype::Globals, itype::IntFunctions),
                   itype::IntFunName, name);
    default:
      if (IsClassDefType(type))
        return Named(ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ClassDefines), type, name);
      return 0;
  }
}

// Climbs from the item itself, so the nearest item that has a scope of this kind is the root.
HITEM OedViewRootOf(HITEM item, int kind) {
  for (HITEM h = item; h; h = ItemParent(h)) {
    OedScope scope{};
    if (OedViewScopeKind(h, kind, &scope)) return h;
  }
  return 0;
}

int OedItemViewFlags(HITEM item, int kind, WORD* flags) {
  OedScope scope{};
  if (!OedViewScopeKind(item, kind, &scope)) scope = OedScope{0, 0};
  // The bits are added to what the caller already has there, so *flags must be initialised before
  // the call.
  if (flags) *flags |= static_cast<WORD>(scope.flags);
  WORD parent = ItemGetType(ItemParent(item));
  // The test sees the caller's earlier bits as well as the new ones. An item directly under the
  // internal functions or class definitions gets level 0 when no bit is set in either.
  if ((flags ? *flags : scope.flags) == 0 && (parent == itype::IntFunctions || parent == itype::ClassDefines))
    return 0;
  return scope.level;
}
