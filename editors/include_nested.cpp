// The libraries that a merged library includes itself: handed on to the
// application's Libraries section for the same refresh.
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"

namespace {

struct Selector {
  WORD type;
  std::string text;
};
using Selectors = std::vector<Selector>;

// Reads from the current outline and copies the texts, so the list can still be used after another
// outline is made current.
Selectors SelectorsOf(HITEM selectInclude) {
  Selectors list;
  for (HITEM s = ItemFirstChild(selectInclude); s; s = ItemNextSibling(s))
    list.push_back({ItemGetType(s), inc::Text(s)});
  return list;
}

bool Holds(const Selectors& list, const Selector& s) {
  for (const Selector& t : list)
    if (t.type == s.type && inc::SameText(t.text, s.text)) return true;
  return false;
}

// Adds at the end of parent. The item is returned even when text is empty, in which case no text
// is set on it; 0 means the insertion failed.
HITEM AppendWithText(HITEM parent, WORD type, const std::string& text) {
  WORD line = 0;
  HITEM item = ItemInsert(parent, ItemLastChild(parent), type, &line, TRUE, FALSE, FALSE);
  if (item && !text.empty()) ItemSetDataFromText(item, kOwnTypeProperty, text.c_str(), 1, FALSE);
  return item;
}

// The application's Select From of the file, made at the end of Libraries
// when missing; the selectors given that it lacks are added, and it is
// flagged for the same refresh.
void HandOnSelectors(const std::string& file, const Selectors& selectors) {
  // Leaves before the search, so no Select From without selectors is created for a file that has
  // nothing to offer.
  if (selectors.empty()) return;
  HITEM libraries = inc::Section(itype::Libraries);
  HITEM target = 0;
  for (HITEM h = ItemFirstChild(libraries); h && !target; h = ItemNextSibling(h))
    if (ItemGetType(h) == itype::SelectInclude && inc::SameText(inc::Text(h), file)) target = h;
  if (!target && !(target = AppendWithText(libraries, itype::SelectInclude, file))) return;
  Selectors held = SelectorsOf(target);
  // What is added also goes into held, so a selector that occurs twice in the given list is
  // inserted once. With FormA held and FormA, FormB, FormB given, one FormB is added. A failed
  // insertion is not recorded.
  for (const Selector& s : selectors)
    if (!Holds(held, s) && AppendWithText(target, s.type, s.text)) held.push_back(s);
  // Flagged even when no selector was new, so an existing Select From is refreshed along with the
  // library that led to it.
  inc::SetFlags(target, inc::kFlagNested);
}

bool DbIncluded(const std::string& text) {
  for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h))
    if (ItemGetType(h) == itype::DBInclude && inc::SameText(inc::Text(h), text)) return true;
  return false;
}

}  // namespace

// Expects the application to be current and leaves it so. libLibraries is a handle in libOutline,
// while library is one in the application.
void IncAddNestedLibraries(HITEM library, WORD libOutline, HITEM libLibraries) {
  if (!libLibraries) return;
  WORD app = OutlCurrentIndex();
  const bool whole = ItemGetType(library) != itype::SelectInclude;
  // Stays empty for a whole include, which passes nested libraries on without filtering.
  const Selectors own = whole ? Selectors{} : SelectorsOf(library);
  struct Nested {
    HITEM item;
    WORD type;
    std::string text;
    Selectors selectors;
  };
  // Everything is read while the library is current, because the lookups and insertions in the
  // second loop need the application's outline.
  std::vector<Nested> nested;
  OutlMakeCurrent(libOutline);
  for (HITEM n = ItemFirstChild(libLibraries); n; n = ItemNextSibling(n)) {
    WORD type = ItemGetType(n);
    std::string text = inc::Text(n);
    if (!text.empty() && inc::IsLibraryType(type))
      nested.push_back({n, type, text, type == itype::SelectInclude ? SelectorsOf(n) : Selectors{}});
  }
  OutlMakeCurrent(app);
  HITEM libraries = inc::Section(itype::Libraries);
  for (const Nested& n : nested) {
    if (n.type == itype::DBInclude) {
      // A nested database library is handed on to a whole include alone, and then only if no
      // Database Include with that name exists yet.
      if (!whole || DbIncluded(n.text)) continue;
    } else if (n.type == itype::IncludeFile ? IncFileIsIncluded(n.text.c_str(), nullptr)
                                            : inc::IncludedWhole(n.text)) {
      // The application already has the file's contents through an include of its own, so another
      // entry would bring them in twice.
      continue;
    }
    if (whole && n.type != itype::SelectInclude) {
      // Copied as it stands to the end of Libraries, so its own settings come along and no
      // selectors have to be rebuilt.
      HITEM copy = OutlCopySubtree(app, libraries, ItemLastChild(libraries), OutlHeaderHandle(libOutline), n.item,
                                   TRUE, FALSE, FALSE);
      // The copy's handle belongs to the application, so that outline is selected before the flag
      // is set.
      OutlMakeCurrent(app);
      if (copy) inc::SetFlags(copy, inc::kFlagNested);
    } else if (whole) {
      HandOnSelectors(n.text, n.selectors);
    } else if (n.type == itype::SelectInclude) {
      // The nested library gave its parent only what it selected, so just the overlap can be of
      // use. If the application selects FormA and FormB and the nested entry FormB and FormC, only
      // FormB is handed on.
      Selectors common;
      for (const Selector& s : own)
        if (Holds(n.selectors, s)) common.push_back(s);
      HandOnSelectors(n.text, common);
    } else {
      // The nested file was taken whole, so any of the application's selectors may find its object
      // there and all of them are handed on.
      HandOnSelectors(n.text, own);
    }
  }
}
