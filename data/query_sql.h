// The statements a query table window fills itself with and writes its
// edits back with, made from its query definition and column list. Every
// value is a bind variable: a cell of the window (":window#n") or an
// application variable named by a condition; the texts put in are the
// definition's own SQL texts, checked column names, the window's checked
// name and the conditions' operators.
#pragma once

#include <string>
#include <vector>

#include "data/query_defs.h"

// Brands whose tables have a ROWID the SELECT fetches into the hidden column.
constexpr int kBrandSql = 1, kBrandOracle = 4, kBrandInformix = 5, kBrandOracle7 = 28;
BOOL QryIsRowidBrand(int brand);

// A condition of the window's ObjectLinks: column n (from 1) and its text,
// an operator and a bind variable ("= :nCustomer", "=:tblOrders#3").
struct QryCondition {
  int column = 0;
  std::string text;
};

// The failure of a builder: a message id (0 when the statement simply
// cannot be built) and a word on what was refused.
struct QryError {
  UINT id = 0;
  std::string what;
};

// A window or column name that may be put into a statement.
BOOL QryIsSqlName(const std::string& name);
// A condition text that is an operator and a bind variable only.
BOOL QryIsConditionText(const std::string& text);

// The conditions below the window item's ObjectLinks, in outline order.
std::vector<QryCondition> QryReadConditions(HITEM windowItem);

BOOL QryBuildSelect(const QryTableDesc& desc, const QryColumnList& columns, const std::string& window, int brand,
                    const std::vector<QryCondition>& conditions, std::string* out, QryError* error);
// The key condition; FALSE when it is too long for its 200 characters or its
// template names more keys than the definition has. Empty without keys.
BOOL QryBuildKeyCondition(const QryTableDesc& desc, const std::string& window, int brand, int columnCount,
                          std::string* out);
// FALSE (nothing built) without a key condition: a DELETE or UPDATE without
// one would reach every row.
BOOL QryBuildDelete(const QryTableDesc& desc, const QryColumnList& columns, const std::string& window, int brand,
                    std::string* out, QryError* error);
BOOL QryBuildInsert(const QryTableDesc& desc, const QryColumnList& columns, const std::string& window,
                    std::string* out, QryError* error);
BOOL QryBuildUpdate(const QryTableDesc& desc, const QryColumnList& columns, const std::string& window, int brand,
                    std::string* out, QryError* error);
