// Column type codes from the type names that tables declare.
#pragma once

#include <string_view>

#include "platform/dbclient/engine.h"

namespace tarn::dbclient {

// Type code, length, precision and scale of a declared type such as
// "VARCHAR(30)", "DECIMAL(10,2)" or "LONG VARCHAR". An empty declaration (an
// expression of a select list) reads as VARCHAR(254).
void describe_declared_type(std::string_view decl, ColumnDesc& out);

// The catalog's name of a type code ("INTEGER", "VARCHAR", ...).
const char* column_type_name(BYTE type);

// The client type (ordinal 14) of a type code.
BYTE client_type_of(BYTE type);

// The display length that fills give a column of this description.
int display_length(const ColumnDesc& d);

std::string number_to_text(double d);

}  // namespace tarn::dbclient
