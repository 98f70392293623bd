/*
 * Builds the SELECT, DELETE, INSERT and UPDATE texts of a query table window from its definition,
 * its column list and the conditions stored below it. The fixed wording comes from string
 * resources, and Fill puts names and numbers into it. Columns are tied to the window's cells,
 * written as window#n with n counting from 1. The builders check the names they insert before
 * using them and describe a refused one in QryError. The SELECT and the key condition must agree
 * on the place of the row id: both use the cell after the last column.
 */
#include "data/query_sql.h"

#include <cctype>
#include <cstdlib>

#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

namespace {

// Set when a condition names a column the window does not have; the refusals that carry only a
// text use 0.
constexpr UINT kBadColumn = 2758;
constexpr UINT kAndCondition = 21857, kWhereCondition = 21858, kDelete = 21860, kLastName = 21861,
               kNextName = 21862, kValues = 21863, kLastValue = 21864, kNextValue = 21865, kInsert = 21866,
               kUpdate = 21867, kLastSet = 21868, kNextSet = 21869, kRowid = 21882, kSeparator = 21884,
               kInto = 21885;
constexpr size_t kKeyConditionRoom = 200;
constexpr size_t kConditionRoom = 300;

std::string Str(UINT id) {
  // LoadString cuts the text to fit, at most 255 characters, and an id that is not found leaves
  // the string empty.
  char text[256] = "";
  LoadString(tarn::ProgramInstance(), id, text, sizeof text);
  return text;
}

// The format with its %s and %d filled in order. The formats are this
// program's own, never a text from outside.
struct Arg {
  // The constructors are implicit so that a braced list can mix names and numbers, as in {window,
  // k}.
  Arg(const std::string& s) : text(s) {}
  Arg(const char* s) : text(s) {}
  Arg(int n) : text(std::to_string(n)) {}
  std::string text;
};
// Inserted text is not scanned again, so a %s inside an argument stays as it is. A directive with
// no argument left disappears, and surplus arguments are ignored. " %s %s " with NAME and "= :x"
// gives " NAME = :x ".
std::string Fill(const std::string& format, std::initializer_list<Arg> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
      if (next != args.end()) out += (next++)->text;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// The table name of the FROM text, after its keyword and blanks.
std::string FromTable(const QryTableDesc& d) { return d.from().size() > 6 ? d.from().substr(6) : std::string(); }

// Names become part of the statement's text, so each has to pass QryIsSqlName first. The first
// that fails ends the check and is named in the error.
bool CheckNames(const QryColumnList& columns, const std::string& window, QryError* error) {
  if (!QryIsSqlName(window)) {
    *error = {0, "the window's name " + window};
    return false;
  }
  for (const QryColumn& c : columns.columns)
    if (!QryIsSqlName(c.sqlName)) {
      *error = {0, "the column name " + c.sqlName};
      return false;
    }
  return true;
}

}  // namespace

BOOL QryIsRowidBrand(int b) { return b == kBrandSql || b == kBrandOracle || b == kBrandInformix || b == kBrandOracle7; }

// Identifiers, qualified by dots: T.A, SYSADM.CUSTOMER.NAME.
BOOL QryIsSqlName(const std::string& name) {
  if (name.empty() || name.size() > 128) return FALSE;
  // True wherever a part of the name has to begin. It catches an empty part, as in "T..A", and,
  // being still true at the end, a trailing dot as in "T.".
  bool start = true;
  for (char c : name) {
    if (c == '.') {
      if (start) return FALSE;
      start = true;
      continue;
    }
    // Digits, $ and # may follow but not lead a part: A1 passes, 1A does not.
    if (start && !(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) return FALSE;
    if (!NameChar(c)) return FALSE;
    start = false;
  }
  return !start;
}

BOOL QryIsConditionText(const std::string& text) {
  // The longer operators come before their own beginnings. With > tried first, ">= :x" would match
  // it and then show = where the colon is expected.
  static const char* const kOperators[] = {"NOT LIKE", "NOT =", "NOT >", "NOT <", "LIKE", ">=", "<=", "=", ">", "<"};
  // 310 characters fit NOT LIKE (8), a blank, the colon and a variable of 300.
  if (text.size() > kConditionRoom + 10) return FALSE;
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool matched = false;
  for (const char* op : kOperators) {
    std::string o = op;
    if (text.compare(at, o.size(), o) == 0) {
      at += o.size();
      matched = true;
      break;
    }
  }
  if (!matched) return FALSE;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != ':') return FALSE;
  // The bind variable: a name, perhaps qualified, or a window's cell.
  std::string bind = text.substr(at + 1);
  while (!bind.empty() && bind.back() == ' ') bind.pop_back();
  // QryIsSqlName allows # within a name, but here the first # ends the name and one to five digits
  // must follow: ORDERS#2 passes, A#B does not.
  size_t hash = bind.find('#');
  std::string name = hash == std::string::npos ? bind : bind.substr(0, hash);
  // A blank inside the variable fails here too, so a condition is one operator and one variable
  // with nothing after them.
  if (!QryIsSqlName(name) || name.find('#') != std::string::npos) return FALSE;
  if (hash == std::string::npos) return TRUE;
  std::string number = bind.substr(hash + 1);
  if (number.empty() || number.size() > 5) return FALSE;
  for (char c : number)
    if (!std::isdigit(static_cast<unsigned char>(c))) return FALSE;
  return TRUE;
}

std::vector<QryCondition> QryReadConditions(HITEM windowItem) {
  std::vector<QryCondition> out;
  HITEM links = ItemFindChildOfType(windowItem, itype::ObjectLinks, TRUE);
  for (HITEM col = links ? ItemFirstRealChild(links) : 0; col; col = ItemNextRealSibling(col)) {
    if (ItemGetType(col) != itype::ObjectLinksColumn) continue;
    int len = 0;
    LPCSTR t = ItemGetValueText(col, itype::ObjectLinksColumn, FALSE, &len, nullptr);
    std::string number = t && len > 0 ? std::string(t, static_cast<size_t>(len)) : std::string();
    char* end = nullptr;
    long n = std::strtol(number.c_str(), &end, 10);
    bool whole = !number.empty() && end && *end == 0;
    for (HITEM c = ItemFirstRealChild(col); c; c = ItemNextRealSibling(c)) {
      if (ItemGetType(c) != itype::ObjectLinksConstraint) continue;
      LPCSTR ct = ItemGetValueText(c, itype::ObjectLinksConstraint, FALSE, &len, nullptr);
      // An unusable column number becomes 0 and a missing text becomes empty, instead of the entry
      // being skipped. QryBuildSelect then refuses the statement rather than building it without
      // the condition.
      out.push_back({whole && n > 0 && n < 0x8000 ? static_cast<int>(n) : 0,
                     ct && len > 0 ? std::string(ct, static_cast<size_t>(len)) : std::string()});
    }
  }
  return out;
}

BOOL QryBuildSelect(const QryTableDesc& d, const QryColumnList& columns, const std::string& window, int brand,
                    const std::vector<QryCondition>& conditions, std::string* out, QryError* error) {
  *error = {};
  if (!CheckNames(columns, window, error)) return FALSE;
  int w = static_cast<int>(columns.columns.size());
  std::string c;
  for (const QryCondition& k : conditions) {
    if (k.column < 1 || k.column > w) {
      *error = {kBadColumn, std::to_string(k.column)};
      return FALSE;
    }
    if (!QryIsConditionText(k.text)) {
      *error = {0, "the condition " + k.text};
      return FALSE;
    }
    const std::string& n = columns.columns[k.column - 1].sqlName;
    // The first condition starts the text; each further one is joined to all that has been built
    // so far.
    c = c.empty() ? Fill(" %s %s ", {n, k.text}) : Fill(Str(kAndCondition), {c, n, k.text});
  }
  std::string p;
  // A definition with its own WHERE keeps it in front and has the conditions joined to it as a
  // whole. With neither, p stays empty.
  if (d.flags & kQryOwnWhere) p = c.empty() ? d.where() : Fill(Str(kAndCondition), {d.where(), c, ""});
  else if (!c.empty()) p = Fill(Str(kWhereCondition), {"", "", c});
  bool rowid = QryIsRowidBrand(brand) && !(d.flags & kQryQueryBased);
  // The row id is selected after the columns and takes one more cell: for window T with 3 columns
  // the list runs from :T#1 to :T#4, the last being the row id.
  int into = rowid ? w + 1 : w;
  std::string list = Str(kInto);
  for (int k = 1; k <= into; ++k) list += (k > 1 ? Str(kSeparator) : std::string()) + Fill(":%s#%d", {window, k});
  *out = d.select() + " " + (rowid ? Str(kRowid) : std::string()) + " " + list + " " + d.from() + " " + p + " " +
         d.further();
  return TRUE;
}

BOOL QryBuildKeyCondition(const QryTableDesc& d, const std::string& window, int brand, int w, std::string* out) {
  out->clear();
  size_t k = d.keyColumns.size();
  // No key columns counts as success with an empty condition; the callers decide what that means.
  if (!k) return TRUE;
  // Bounds the length before building: 2 keys and window ORDERS count 2 * (6 + 5) = 22 plus the
  // template, and a sum over 200 is refused.
  if (k * (window.size() + 5) + d.keyTemplate().size() > kKeyConditionRoom) return FALSE;
  bool rowidKey = k == 1 && QryIsRowidBrand(brand) && !(d.flags & kQryQueryBased);
  // Each %s of the template becomes the next key column's cell; the
  // template is the definition's, so nothing else in it is a directive.
  size_t next = 0;
  const std::string& t = d.keyTemplate();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '%' && i + 1 < t.size() && t[i + 1] == 's') {
      // The template asks for more cells than there are keys. The partial text left in out is not
      // used by the callers.
      if (next >= k) return FALSE;
      // With a row id key, w = 3 and window T, the template "K = :%s" becomes "K = :T#4".
      // Otherwise each %s takes the cell of the next key column in turn.
      int column = rowidKey ? w + 1 : d.keyColumns[next];
      *out += window + "#" + std::to_string(column);
      ++next;
      ++i;
    } else {
      *out += t[i];
    }
  }
  return TRUE;
}

BOOL QryBuildDelete(const QryTableDesc& d, const QryColumnList& columns, const std::string& window, int brand,
                    std::string* out, QryError* error) {
  *error = {};
  std::string key;
  if (!CheckNames(columns, window, error)) return FALSE;
  // An empty key is refused as well, since the DELETE would then have no condition to pick out the
  // row.
  if (!QryBuildKeyCondition(d, window, brand, static_cast<int>(columns.columns.size()), &key) || key.empty()) {
    *error = {0, "the key condition"};
    return FALSE;
  }
  *out = Fill(Str(kDelete), {d.from(), key});
  return TRUE;
}

BOOL QryBuildInsert(const QryTableDesc& d, const QryColumnList& columns, const std::string& window, std::string* out,
                    QryError* error) {
  *error = {};
  int w = static_cast<int>(columns.columns.size());
  // An insert picks out no existing row, so it needs neither key nor brand. A window without
  // columns gives FALSE with the error left blank.
  if (!CheckNames(columns, window, error) || w == 0) return FALSE;
  std::string s = Fill(Str(kInsert), {FromTable(d)});
  // The last column uses a format of its own. This loop and the one for the values run in the same
  // order, so the k-th name is paired with cell k.
  for (int k = 1; k <= w; ++k) s += Fill(Str(k < w ? kNextName : kLastName), {columns.columns[k - 1].sqlName});
  s += Str(kValues);
  for (int k = 1; k <= w; ++k) s += Fill(Str(k < w ? kNextValue : kLastValue), {window, k});
  *out = s;
  return TRUE;
}

BOOL QryBuildUpdate(const QryTableDesc& d, const QryColumnList& columns, const std::string& window, int brand,
                    std::string* out, QryError* error) {
  *error = {};
  int w = static_cast<int>(columns.columns.size());
  std::string key;
  if (!CheckNames(columns, window, error) || w == 0) return FALSE;
  // Passes the same w that the SELECT counted with, so that a row id key points to the cell the
  // row id was fetched into.
  if (!QryBuildKeyCondition(d, window, brand, w, &key) || key.empty()) {
    *error = {0, "the key condition"};
    return FALSE;
  }
  std::string s = Fill(Str(kUpdate), {FromTable(d)});
  // Sets the columns 1 to w, key columns included; a row id in cell w + 1 lies outside the loop
  // and is not written.
  for (int k = 1; k <= w; ++k)
    s += Fill(Str(k < w ? kNextSet : kLastSet), {columns.columns[k - 1].sqlName, window, k});
  *out = s + Fill(" WHERE %s ", {key});
  return TRUE;
}
