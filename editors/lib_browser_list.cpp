// What the browser lists of a library: its objects by kind, with their
// outline lines, names and descriptions.
#include <cctype>

#include "editors/include_internal.h"
#include "editors/include_services.h"
#include "editors/lib_browser.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline.h"

namespace {

// Turns a loaded library outline into the browser's object records. BrowseListObjects makes the
// outline current, walks the sections of the kinds switched on, and passes each item to a Lister,
// which filters it and appends a record. The records copy all their texts, since the caller
// unloads the outline afterwards. The limit below is the longest outline line, in characters,
// before any prefix is added.
constexpr size_t kRowMax = 200;

// Rows are looked up by kind number, so the table must keep BrowseKind's order. External libraries
// and external functions share one selector.
struct KindRow {
  LPCSTR text;
  WORD selector;
};
// The types list's texts and the selector that includes each kind.
const KindRow kKinds[kBrowseKinds] = {
    {"MDI Window", itype::IncMDIWindow},          {"Form Window", itype::IncFormWindow},
    {"Table Window", itype::IncTableWindow},      {"Dialog Box", itype::IncDialogBox},
    {"Constant", itype::IncConstants},            {"Global Variable", itype::IncVariables},
    {"Ext. Function Lib.", itype::IncExtFunctions}, {"External Function", itype::IncExtFunctions},
    {"Internal Function", itype::IncIntFunction}, {"Class Definition", itype::IncClassDefines},
    {"Resource", itype::IncResources},
};

// Compares the whole text, so a pattern for a word inside a row needs a star on both sides. A star
// tries the rest of the pattern on each remaining tail, the empty one included: for "a*c" and
// "abc" it tries "bc", fails, then matches "c". The inner loop returns in every case, so the code
// below it never sees a star.
bool Match(const char* p, const char* t) {
  for (; *p; ++p, ++t) {
    if (*p == '*') {
      for (const char* s = t;; ++s) {
        if (Match(p + 1, s)) return true;
        if (!*s) return false;
      }
    }
    if (!*t) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*t)))
      return false;
  }
  return *t == 0;
}

// Joins the item's label and text with a space, or gives the label alone when there is no text.
std::string LineOf(HITEM item) {
  char label[128] = "";
  int len = 0;
  ItemGetLabelTextBuf(item, label, sizeof label, &len);
  std::string text = inc::Text(item);
  std::string line = text.empty() ? std::string(label) : std::string(label) + " " + text;
  if (line.size() > kRowMax) line.resize(kRowMax);
  return line;
}

struct Lister {
  BrowseLibrary* library;
  const BrowseSettings& settings;

  // Skips remarks and items that were themselves included from elsewhere. The pattern is tested on
  // the full row, prefix and label as well as name.
  void Add(HITEM item, int kind, const std::string& prefix = "") {
    if (ItemIsIncluded(item) || ItemGetType(item) == itype::Remark) return;
    std::string row = prefix + LineOf(item);
    if (!settings.pattern.empty() && !BrowseMatches(settings.pattern, row)) return;
    const KindRow& k = kKinds[kind];
    // Only these kinds store a name; for the others it stays empty, as BrowseObject requires.
    bool named = k.selector == itype::IncMDIWindow || k.selector == itype::IncFormWindow ||
                 k.selector == itype::IncTableWindow || k.selector == itype::IncDialogBox ||
                 k.selector == itype::IncIntFunction;
    HITEM description = ItemFindChildOfType(item, itype::Description, FALSE);
    // The icon is taken while the library's outline is current.
    POINT cell{0, 0};
    bool withIcon = IncServices().itemIcon && IncServices().itemIcon(item, &cell);
    library->objects.push_back({library, k.selector, ItemGetType(item), cell, withIcon,
                                named ? inc::Text(item) : std::string(), row,
                                description ? inc::Text(description) : std::string()});
  }
  // A section the library does not have gives a null parent and adds nothing.
  void Children(HITEM parent, int kind) {
    for (HITEM c = ItemFirstChild(parent); parent && c; c = ItemNextSibling(c)) Add(c, kind);
  }
};

}  // namespace

LPCSTR BrowseKindText(int kind) { return kind >= 0 && kind < kBrowseKinds ? kKinds[kind].text : ""; }

bool BrowseMatches(const std::string& pattern, const std::string& text) { return Match(pattern.c_str(), text.c_str()); }

void BrowseListObjects(WORD outline, BrowseLibrary* library) {
  // The item functions work on the current outline, so the one in use before is remembered and put
  // back at the end.
  WORD current = OutlCurrentIndex();
  if (!OutlMakeCurrent(outline)) return;
  const BrowseSettings& s = BrowseState();
  Lister l{library, s};
  HITEM app = inc::ApplicationItem();
  HITEM globals = ItemFindChildOfType(app, itype::Globals, FALSE);
  // Indexed by kind, which works because the four window kinds are the first in BrowseKind, from 0
  // to 3.
  const WORD topTypes[4] = {itype::MDIWindow, itype::FormWindow, itype::TableWindow, itype::DialogBox};
  // One pass for each kind groups the objects by kind; within a kind they keep their outline
  // order.
  for (int kind = kBrowseMdi; kind <= kBrowseDialogs; ++kind) {
    if (!s.show[kind]) continue;
    for (HITEM h = ItemFirstChild(app); h; h = ItemNextSibling(h))
      if (ItemGetType(h) == topTypes[kind]) l.Add(h, kind);
  }
  if (s.show[kBrowseConstants])
    l.Children(ItemFindByTypePath(globals, itype::Constants, itype::UserConstants), kBrowseConstants);
  if (s.show[kBrowseGlobals]) l.Children(inc::GlobalsChild(globals, itype::Variables), kBrowseGlobals);
  HITEM ext = inc::GlobalsChild(globals, itype::ExtFunctions);
  if (s.show[kBrowseExtLibs]) l.Children(ext, kBrowseExtLibs);
  if (s.show[kBrowseExtFunctions]) {
    // Functions lie one level below their library, so each row starts with the library's text and
    // a colon to tell equal names apart.
    for (HITEM lib = ItemFirstChild(ext); ext && lib; lib = ItemNextSibling(lib))
      for (HITEM f = ItemFirstChild(lib); f; f = ItemNextSibling(f)) l.Add(f, kBrowseExtFunctions, inc::Text(lib) + ": ");
  }
  if (s.show[kBrowseIntFunctions]) l.Children(inc::GlobalsChild(globals, itype::IntFunctions), kBrowseIntFunctions);
  if (s.show[kBrowseClasses]) l.Children(inc::GlobalsChild(globals, itype::ClassDefines), kBrowseClasses);
  if (s.show[kBrowseResources]) l.Children(inc::GlobalsChild(globals, itype::Resources), kBrowseResources);
  OutlRestoreCurrent(current);
}
