// The browser's tables and columns lists through the client's catalog
// commands. Names picked from a list reach the command only as delimited
// identifiers, so no name can change what the command does.
#include <strings.h>

#include <cstring>

#include "data/client_api.h"
#include "data/db_browser.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/wait_cursor.h"

namespace {

constexpr BYTE kKindString = 2;
constexpr BYTE kTableNameBytes = 64;
constexpr BYTE kColumnNameBytes = 50;
constexpr char kTablesCommand[] = "CATALOG TABLE SELECT TBNAME, CREATOR";

// LB_ADDSTRING places the row itself, so in a listbox with the sort style the rows need not stand
// in fetch order.
void AddRow(HWND dialog, int id, const char* text) {
  SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

// The name a"b comes back as "a""b", and an empty name as a pair of quotes. Nothing is trimmed or
// folded, so the case of the name is kept.
std::string DbQuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// The cut is at the first dot: "SYSADM.ORDERS" gives SYSADM and ORDERS, while plain "ORDERS" takes
// its creator from the user argument.
void DbSplitTableName(const std::string& row, const std::string& user, std::string* creator, std::string* table) {
  size_t dot = row.find('.');
  if (dot == std::string::npos) {
    *creator = user;
    *table = row;
  } else {
    *creator = row.substr(0, dot);
    *table = row.substr(dot + 1);
  }
}

std::string DbColumnNamesCommand(const std::string& creator, const std::string& table) {
  return "CATALOG COLUMN SELECT NAME FROM " + DbQuoteIdentifier(creator) + "." + DbQuoteIdentifier(table);
}

std::string DbColumnDetailsCommand(const std::string& creator, const std::string& table) {
  return "CATALOG COLUMN SELECT NAME, COLTYPE, LENGTH, NULLS, TBCREATOR, REMARKS FROM " +
         DbQuoteIdentifier(creator) + "." + DbQuoteIdentifier(table);
}

// The counterpart of DbSplitTableName: the user's own tables are listed bare, whatever the case of
// the creator, and the split puts the user back as creator.
std::string DbTableRowText(const std::string& creator, const std::string& table, const std::string& user) {
  if (strcasecmp(creator.c_str(), user.c_str()) == 0) return table;
  return creator + "." + table;
}

void DbBrowserListTables(HWND dialog) {
  tarn::WaitCursor wait;
  SendDlgItemMessage(dialog, kDbbTables, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessage(dialog, kDbbColumns, LB_RESETCONTENT, 0, 0);
  DbBrowserState& b = DbBrowser();
  // The lists are cleared before this test, so without a connection they end up empty.
  if (!b.cursor) return;
  // A failing catalog call leaves the lists empty without a message.
  if (DbApi().Compile(b.cursor, kTablesCommand, 0) || DbApi().Execute(b.cursor)) return;
  // One byte more than the fetch may fill, so a name of the full 64 bytes still ends in a zero.
  char name[kTableNameBytes + 1] = {}, creator[kTableNameBytes + 1] = {};
  // The select positions follow the column order in kTablesCommand: 1 is TBNAME, 2 is CREATOR.
  // Change both together.
  DbApi().SetSelectBuffer(b.cursor, 1, kKindString, name, kTableNameBytes, 0, 0, 0, 0, 0);
  DbApi().SetSelectBuffer(b.cursor, 2, kKindString, creator, kTableNameBytes, 0, 0, 0, 0, 0);
  for (;;) {
    // Cleared before each fetch so that a short name cannot keep the tail of a longer one before
    // it.
    std::memset(name, 0, sizeof name);
    std::memset(creator, 0, sizeof creator);
    // Any code but 0 ends the list, the end of the rows and an error alike.
    if (DbApi().Fetch(b.cursor) != 0) break;
    AddRow(dialog, kDbbTables, DbTableRowText(creator, name, b.user).c_str());
  }
  DbApi().Commit(b.cursor);
}

void DbBrowserListColumns(HWND dialog) {
  tarn::WaitCursor wait;
  DbBrowserState& b = DbBrowser();
  HWND tables = GetDlgItem(dialog, kDbbTables);
  // With nothing selected this is LB_ERR (-1), and selectedTable stays empty.
  int row = static_cast<int>(SendMessage(tables, LB_GETCURSEL, 0, 0));
  b.selectedTable.clear();
  if (row >= 0) {
    LRESULT length = SendMessage(tables, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length > 0) {
      // The extra byte takes the terminator that LB_GETTEXT writes; assigning through c_str()
      // below leaves it out of selectedTable.
      std::string text(static_cast<size_t>(length) + 1, '\0');
      SendMessage(tables, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
      b.selectedTable = text.c_str();
    }
  }
  SendDlgItemMessage(dialog, kDbbColumns, LB_RESETCONTENT, 0, 0);
  if (!b.cursor || b.selectedTable.empty()) return;
  std::string creator, table;
  DbSplitTableName(b.selectedTable, b.user, &creator, &table);
  std::string command = DbColumnNamesCommand(creator, table);
  if (DbApi().Compile(b.cursor, command.c_str(), 0) || DbApi().Execute(b.cursor)) return;
  char name[kColumnNameBytes + 1] = {};
  DbApi().SetSelectBuffer(b.cursor, 1, kKindString, name, kColumnNameBytes, 0, 0, 0, 0, 0);
  for (;;) {
    std::memset(name, 0, sizeof name);
    if (DbApi().Fetch(b.cursor) != 0) break;
    AddRow(dialog, kDbbColumns, name);
  }
  DbApi().Commit(b.cursor);
}
