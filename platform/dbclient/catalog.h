// Catalog commands, answered from each engine's own catalog:
//   CATALOG TABLE SELECT item, ...            items TBNAME CREATOR TYPE REMARKS COLCOUNT
//   CATALOG COLUMN SELECT item, ... FROM "creator"."table"
//                                             items NAME TBNAME TBCREATOR COLNO COLTYPE
//                                                   LENGTH SCALE NULLS REMARKS
// Names are delimited identifiers (a double quote inside one is doubled);
// they reach the engine only as bind values.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

// A statement whose rows the engine's catalog gives when it executes; null
// with err filled (kErrBadCatalog and the offending offset) when the command
// is not well formed.
std::unique_ptr<Statement> compile_catalog(Connection& conn, const std::string& user, std::string_view text,
                                           EngineError& err);

// The creator that the embedded engine reports for its tables.
std::string embedded_creator(const std::string& user);

}  // namespace tarn::dbclient
