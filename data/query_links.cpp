/*
 * Reads, edits and stores the conditions and links kept as text items below a window's
 * ObjectLinks. The load functions turn those items into entries that remember their stored item
 * and original place; the dialog changes the entries, and QryStoreEdits compares the two and
 * writes the difference back. A condition lies below the window it belongs to, while a link lies
 * below the detail table and names the master. Loading has to come before storing, since the store
 * knows existing items only through the handles in the entries.
 */
#include "data/query_links.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "data/query_defs.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/value_text.h"

namespace {

// The order is the numbering: operator n stands at index n - 1. OperatorOf has to return the same
// numbers, as with NOT LIKE at index 9 and 10 there.
const char* const kOperators[kQryOperatorCount] = {"=", "NOT =", ">", "NOT >", "<", "NOT <", ">=", "<=", "LIKE", "NOT LIKE"};
constexpr int kNameBytes = 65;

bool IsQueryTableType(WORD t) { return t == itype::VantorChildTable || t == itype::VantorTableWindow; }

// The statement tokens a condition is made of: names, numbers and the
// punctuation of comparisons.
struct Scanner {
  const char* p;
  void Blanks() {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  // Returns one token and moves p past it; an empty string means the end of the text. A character
  // outside the listed kinds comes back as a token of its own.
  std::string Next() {
    Blanks();
    if (!*p) return "";
    const char* s = p;
    if (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_') {
      while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    } else if ((*p == '<' || *p == '>') && p[1] == '=') {
      // Has to be taken whole: split in two, OperatorOf would see > and the caller would find =
      // where it expects the colon.
      p += 2;
    } else if (*p == '<' && p[1] == '>') {
      // One token that OperatorOf does not know, so a condition using <> is refused.
      p += 2;
    } else {
      ++p;
    }
    return std::string(s, static_cast<size_t>(p - s));
  }
};

// A plain > gives 3 and NOT before it gives 4. NOT is accepted before =, >, < and LIKE; before >=
// or <= the result is 0, as for an unknown token.
int OperatorOf(Scanner* s) {
  std::string t = s->Next();
  bool negated = t == "NOT";
  if (negated) t = s->Next();
  if (t == "=") return negated ? 2 : 1;
  if (t == ">") return negated ? 4 : 3;
  if (t == "<") return negated ? 6 : 5;
  if (t == "LIKE") return negated ? 10 : 9;
  if (negated) return 0;
  if (t == ">=") return 7;
  if (t == "<=") return 8;
  return 0;
}

std::string TextOf(HITEM item) {
  char b[kQryVariableMax + 64] = {};
  ItemTextCopy(item, kOwnTypeProperty, b, sizeof b, FALSE, nullptr);
  return b;
}

// The number an ObjectLinksColumn names, 0 when it names none.
int ColumnNumber(HITEM column) {
  std::string t = TextOf(column);
  char* end = nullptr;
  long n = std::strtol(t.c_str(), &end, 10);
  // The whole text must be the number: "12" gives 12, while "3x", "0" and "40000" (not below
  // 0x8000) give 0.
  return !t.empty() && end && *end == 0 && n > 0 && n < 0x8000 ? static_cast<int>(n) : 0;
}

HITEM LinksOf(HITEM window) { return window ? ItemFindChildOfType(window, itype::ObjectLinks, FALSE) : 0; }

template <typename F>
void ForEachChildOfType(HITEM parent, WORD type, F f) {
  for (HITEM c = parent ? ItemFirstRealChild(parent) : 0; c;) {
    // Read before the callback runs, so that f may remove c without breaking the walk.
    HITEM next = ItemNextRealSibling(c);
    if (ItemGetType(c) == type) f(c);
    c = next;
  }
}

template <typename F>
void ForEachBelow(HITEM root, F f) {
  // Visits an item before its children. The next sibling is read after the callback, so f must
  // leave the item in place.
  for (HITEM c = root ? ItemFirstRealChild(root) : 0; c; c = ItemNextRealSibling(c)) {
    f(c);
    ForEachBelow(c, f);
  }
}

bool HasColumns(HITEM item) {
  QryColumnList list;
  return QryReadColumnList(item, &list) && !list.columns.empty();
}

std::string TitleOf(HITEM window, int column) {
  std::vector<std::string> titles = QryColumnTitles(window);
  return column >= 1 && column <= static_cast<int>(titles.size()) ? titles[static_cast<size_t>(column - 1)] : "";
}

// Builds text that QryParseConditionText reads back: operator 10 and variable s give "NOT LIKE
// :s". An operator number outside 1..10 is written as =.
std::string ConditionText(const QryEditEntry& e) {
  LPCSTR op = QryOperatorText(e.op);
  return std::string(op ? op : "=") + " :" + e.variable;
}

// Master ORDERS and column 2 give "=:ORDERS#2", the form QryParseLinkText expects.
std::string LinkText(HITEM master, int column) { return "=:" + QryWindowName(master) + "#" + std::to_string(column); }

// The stored item no longer says what the entry says in its place.
bool IdentityChanged(const QryEditEntry& e) {
  // The column number lies in the parent item, not in the constraint's text, so rewriting the text
  // alone cannot store a changed column.
  if (e.kind == kQryCondition) return e.column != e.loadedColumn;
  // A link also counts as moved when its item is not inside the chosen detail table, which catches
  // a switch to another detail with the same column number.
  return e.detailColumn != e.loadedDetailColumn || !e.detail || !ItemIsAncestorOf(e.detail, e.stored);
}

HITEM EnsureLinks(HITEM window) {
  HITEM links = LinksOf(window);
  return links ? links : ItemAppendChild(window, itype::ObjectLinks, nullptr);
}

// A parent of 0 gives 0, so a failure in EnsureLinks or in making a column passes through the next
// call and shows up in QryStoreEdits as a 0 result.
HITEM AppendWithText(HITEM parent, WORD type, const std::string& text) {
  HITEM h = parent ? ItemAppendChild(parent, type, nullptr) : 0;
  if (h) ItemSetDataFromText(h, type, text.c_str(), 0, FALSE);
  return h;
}

}  // namespace

LPCSTR QryOperatorText(int op) { return op >= 1 && op <= kQryOperatorCount ? kOperators[op - 1] : nullptr; }

// Everything after the colon is the variable, cut at 300 characters and then stripped of trailing
// blanks. So "=:ORDERS#2" reads as operator 1 with variable ORDERS#2. The outputs are written only
// on success.
BOOL QryParseConditionText(LPCSTR text, int* op, std::string* variable) {
  if (!text) return FALSE;
  Scanner s{text};
  int o = OperatorOf(&s);
  if (!o || s.Next() != ":") return FALSE;
  s.Blanks();
  std::string v(s.p, std::min<size_t>(std::strlen(s.p), kQryVariableMax));
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
  if (v.empty()) return FALSE;
  *op = o;
  *variable = v;
  return TRUE;
}

// Blanks between the tokens are allowed, but nothing may follow the number: for master ORD,
// "=:ORD#2" gives 2 and "=:ORD#2x" gives FALSE.
BOOL QryParseLinkText(LPCSTR text, const std::string& master, int* masterColumn) {
  if (!text || master.empty()) return FALSE;
  Scanner s{text};
  if (s.Next() != "=" || s.Next() != ":" || s.Next() != master || s.Next() != "#") return FALSE;
  std::string n = s.Next();
  if (n.empty() || !std::isdigit(static_cast<unsigned char>(n[0])) || !s.Next().empty()) return FALSE;
  int m = std::atoi(n.c_str());
  if (m < 1) return FALSE;
  *masterColumn = m;
  return TRUE;
}

std::string QryWindowName(HITEM window) {
  char b[kNameBytes] = {};
  if (window) ItemTextCopy(window, kOwnTypeProperty, b, sizeof b, FALSE, nullptr);
  return b;
}

std::vector<std::string> QryColumnTitles(HITEM window) {
  std::vector<std::string> titles;
  QryColumnList list;
  if (window && QryReadColumnList(window, &list))
    for (const QryColumn& c : list.columns) titles.push_back(c.title);
  return titles;
}

int QryFindColumnByTitle(HITEM window, LPCSTR title) {
  std::vector<std::string> titles = QryColumnTitles(window);
  for (size_t i = 0; i < titles.size(); ++i)
    if (title && titles[i] == title) return static_cast<int>(i + 1);
  return 0;
}

// The search area depends on the master: a child table looks through its outermost window, a
// window inside an MDI window through that MDI window, and a top-level one at its siblings without
// descending. In each case offer drops the master itself, items of other types and tables without
// columns.
std::vector<HITEM> QryDetailCandidates(HITEM master) {
  std::vector<HITEM> out;
  if (!master) return out;
  auto offer = [&](HITEM h) {
    if (h != master && IsQueryTableType(ItemGetType(h)) && HasColumns(h)) out.push_back(h);
  };
  if (ItemGetType(master) == itype::VantorChildTable) {
    // Everything inside the outermost window that holds the master.
    HITEM scope = 0;
    // Walks up to the root and overwrites scope at each window it meets, so the last one kept is
    // the outermost.
    for (HITEM p = ItemParent(master); p; p = ItemParent(p)) {
      WORD t = ItemGetType(p);
      if (t == itype::FormWindow || t == itype::TableWindow || t == itype::DialogBox || t == itype::VantorTableWindow)
        scope = p;
    }
    ForEachBelow(scope, offer);
    return out;
  }
  HITEM mdi = 0;
  for (HITEM p = ItemParent(master); p && !mdi; p = ItemParent(p))
    if (ItemGetType(p) == itype::MDIWindow) mdi = p;
  if (mdi) {
    ForEachBelow(mdi, offer);
    return out;
  }
  // A top-level master: the other top-level windows of its application.
  HITEM app = ItemParent(master);
  for (HITEM c = app ? ItemFirstRealChild(app) : 0; c; c = ItemNextRealSibling(c)) offer(c);
  return out;
}

void QryLoadConditions(QryLinkEdits* edits) {
  // Items whose column number or text cannot be read get no entry, and the store, which works
  // through entries, does not rewrite them.
  ForEachChildOfType(LinksOf(edits->window), itype::ObjectLinksColumn, [&](HITEM column) {
    int n = ColumnNumber(column);
    if (!n) return;
    ForEachChildOfType(column, itype::ObjectLinksConstraint, [&](HITEM c) {
      QryEditEntry e;
      if (!QryParseConditionText(TextOf(c).c_str(), &e.op, &e.variable)) return;
      e.stored = c;
      e.kind = kQryCondition;
      // Both start equal; a later difference tells IdentityChanged that the condition was moved to
      // another column.
      e.column = e.loadedColumn = n;
      edits->entries.push_back(e);
    });
  });
}

// The master's own ObjectLinks only names its detail tables, while the links are read from each
// detail's ObjectLinks. The details therefore have to be collected first.
void QryLoadLinks(QryLinkEdits* edits) {
  HITEM master = edits->window;
  std::vector<HITEM> candidates = QryDetailCandidates(master);
  ForEachChildOfType(LinksOf(master), itype::ObjectLinksDetailTable, [&](HITEM d) {
    std::string name = TextOf(d);
    if (name.empty()) return;
    for (HITEM c : candidates)
      if (QryWindowName(c) == name) {
        edits->details.push_back({c, d, false, false});
        return;
      }
  });
  std::string masterName = QryWindowName(master);
  for (const QryDetailEntry& d : edits->details) {
    ForEachChildOfType(LinksOf(d.table), itype::ObjectLinksColumn, [&](HITEM column) {
      int n = ColumnNumber(column);
      if (!n) return;
      ForEachChildOfType(column, itype::ObjectLinksConstraint, [&](HITEM c) {
        int m = 0;
        if (!QryParseLinkText(TextOf(c).c_str(), masterName, &m)) return;
        QryEditEntry e;
        e.stored = c;
        e.kind = kQryLink;
        // The item's text holds the master column and its parent holds the detail column:
        // "=:ORDERS#2" below column 5 gives column 2 and detailColumn 5.
        e.column = m;
        e.detail = d.table;
        e.detailColumn = e.loadedDetailColumn = n;
        edits->entries.push_back(e);
      });
    });
  }
}

std::string QryEntryLine(const QryLinkEdits& edits, const QryEditEntry& e) {
  if (e.kind == kQryLink)
    return TitleOf(edits.window, e.column) + " = " + QryWindowName(e.detail) + "." + TitleOf(e.detail, e.detailColumn);
  LPCSTR op = QryOperatorText(e.op);
  return TitleOf(edits.window, e.column) + " " + (op ? op : "") + " " + e.variable;
}

std::vector<size_t> QryFollowDetailTables(QryLinkEdits* edits) {
  std::vector<size_t> added;
  std::vector<std::string> masterTitles = QryColumnTitles(edits->window);
  for (QryDetailEntry& d : edits->details) {
    if (d.changed && !d.removed) {
      // Takes the first master title the detail also has, then stops: master titles ID, NAME and
      // detail titles NO, ID give one link, from column 1 to detail column 2.
      for (size_t i = 0; i < masterTitles.size(); ++i) {
        int detailColumn = QryFindColumnByTitle(d.table, masterTitles[i].c_str());
        if (!detailColumn) continue;
        QryEditEntry e;
        e.kind = kQryLink;
        e.column = static_cast<int>(i + 1);
        e.detail = d.table;
        e.detailColumn = e.loadedDetailColumn = detailColumn;
        edits->entries.push_back(e);
        added.push_back(edits->entries.size() - 1);
        break;
      }
    } else if (d.removed && !d.changed) {
      // Links are marked, not erased: QryStoreEdits still needs their handles to remove the items,
      // and erasing would shift the indexes collected in added.
      for (QryEditEntry& e : edits->entries)
        if (e.kind == kQryLink && e.detail == d.table) e.deleted = true;
    }
    // Cleared so that a second call does not add the same link again.
    d.changed = false;
  }
  return added;
}

// Three passes in a fixed order: the detail list, removals, then writes. A condition moved from
// column 2 to 5 loses its old item and handle in the second pass, so the third makes it anew below
// a column 5.
BOOL QryStoreEdits(QryLinkEdits* edits, const QryStoreServices& services) {
  auto remove = [&](HITEM h) { return services.deleteItem ? services.deleteItem(h) : ItemDelete(h); };
  // No return may come between beginUpdate and endUpdate, or the two would not stay paired. A
  // failure is kept in ok and the remaining entries are still written.
  if (services.beginUpdate) services.beginUpdate();
  BOOL ok = TRUE;
  if (edits->mode == kQryEditLinks) {
    for (QryDetailEntry& d : edits->details) {
      if (d.removed && d.linkItem) {
        remove(d.linkItem);
        d.linkItem = 0;
      } else if (!d.removed && !d.linkItem) {
        d.linkItem = AppendWithText(EnsureLinks(edits->window), itype::ObjectLinksDetailTable, QryWindowName(d.table));
        if (!d.linkItem) ok = FALSE;
      }
    }
  }
  for (QryEditEntry& e : edits->entries) {
    if (!e.stored || !(e.deleted || IdentityChanged(e))) continue;
    HITEM column = ItemParent(e.stored);
    // A column goes together with its last constraint, so no empty column stays behind. The
    // outline is asked anew for each entry: when both constraints of a column go, the first is
    // removed alone and the second takes the column along.
    bool only = column && ItemGetType(column) == itype::ObjectLinksColumn && ItemFirstRealChild(column) == e.stored &&
                !ItemNextRealSibling(e.stored);
    remove(only ? column : e.stored);
    e.stored = 0;
  }
  for (QryEditEntry& e : edits->entries) {
    if (e.deleted) continue;
    bool link = e.kind == kQryLink;
    std::string text = link ? LinkText(edits->window, e.column) : ConditionText(e);
    if (e.stored) {
      // Rewriting in place covers a new operator, variable or master column and keeps the item
      // itself.
      ItemSetDataFromText(e.stored, itype::ObjectLinksConstraint, text.c_str(), 0, FALSE);
      continue;
    }
    // A new entry gets a column item of its own, also where one for the
    // same column exists.
    HITEM column = AppendWithText(EnsureLinks(link ? e.detail : edits->window), itype::ObjectLinksColumn,
                                  std::to_string(link ? e.detailColumn : e.column));
    e.stored = AppendWithText(column, itype::ObjectLinksConstraint, text);
    if (!e.stored) ok = FALSE;
  }
  if (services.endUpdate) services.endUpdate();
  return ok;
}
