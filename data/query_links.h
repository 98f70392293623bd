// The column conditions and master/detail links of query table windows as
// their editing dialogs hold them: entries loaded from the items below a
// window's ObjectLinks, changed in the dialog, and written back in one pass
// when it ends with OK. Works on the current outline.
#pragma once

#include <string>
#include <vector>

#include "model/item.h"

constexpr int kQryVariableMax = 300;
constexpr int kQryOperatorCount = 10;

enum QryEntryKind : int { kQryCondition = 1, kQryLink = 2 };
enum QryEditMode : int { kQryEditConditions = 1, kQryEditLinks = 2 };

// One condition or link of the open dialog.
struct QryEditEntry {
  HITEM stored = 0;  // its ObjectLinksConstraint item, 0 when not stored yet
  bool deleted = false;
  int kind = kQryCondition;
  int column = 0;  // the condition's column, or the link's master column
  // A condition.
  int loadedColumn = 0;
  int op = 1;
  std::string variable;
  // A link.
  HITEM detail = 0;
  int detailColumn = 0;
  int loadedDetailColumn = 0;
};

// One detail table of the master whose links are open.
struct QryDetailEntry {
  HITEM table = 0;
  HITEM linkItem = 0;  // its ObjectLinksDetailTable item, 0 when none yet
  bool removed = false;
  bool changed = false;
};

struct QryLinkEdits {
  HITEM window = 0;  // the window being edited (the master in links mode)
  int mode = kQryEditConditions;
  std::vector<QryDetailEntry> details;
  std::vector<QryEditEntry> entries;
};

// "=" .. "NOT LIKE" for 1..10; null for any other number.
LPCSTR QryOperatorText(int op);
// A condition's operator and variable ("NOT LIKE :s", "LIKE:x"); FALSE when
// the text is no condition.
BOOL QryParseConditionText(LPCSTR text, int* op, std::string* variable);
// The master column of a link text "=:master#n" naming exactly this master.
BOOL QryParseLinkText(LPCSTR text, const std::string& master, int* masterColumn);

// The window item's name (its own text).
std::string QryWindowName(HITEM window);
// The titles of the window's columns in column order (W of them).
std::vector<std::string> QryColumnTitles(HITEM window);
// The first column whose title is exactly the text, 0 when none.
int QryFindColumnByTitle(HITEM window, LPCSTR title);
// The query table windows that may be details of the master.
std::vector<HITEM> QryDetailCandidates(HITEM master);

// The window's conditions (and the links to its masters, as conditions).
void QryLoadConditions(QryLinkEdits* edits);
// The master's detail tables and the links to it.
void QryLoadLinks(QryLinkEdits* edits);
// The line the dialog lists for an entry.
std::string QryEntryLine(const QryLinkEdits& edits, const QryEditEntry& entry);
// The detail tables chose anew: a table added links its first shared
// column title; a table removed takes its links along. The entries' indexes
// that were added.
std::vector<size_t> QryFollowDetailTables(QryLinkEdits* edits);

// What writing the edits asks of the environment: removing an item through
// the shell's change handling, and deferring the views' repaint.
struct QryStoreServices {
  BOOL (*deleteItem)(HITEM item);
  void (*beginUpdate)();
  void (*endUpdate)();
};
// Writes the edits into the outline; FALSE when an item could not be made.
BOOL QryStoreEdits(QryLinkEdits* edits, const QryStoreServices& services);
