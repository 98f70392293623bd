// The literal and comment syntax of each engine's SQL: where a string,
// quoted identifier or comment that starts at an offset ends, so that the
// rewriting never changes text inside one.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarn::dbclient {

enum class Dialect { Sqlite, Postgres };

// When a string, quoted identifier or comment of the dialect starts at i,
// the offset just past its end (the end of the text when it is not
// closed); else i. `after_word` tells that text[i - 1] ends an identifier
// or number, which rules out the prefixes of E'...' and $tag$...$tag$.
size_t skip_literal(std::string_view text, size_t i, Dialect dialect, bool after_word);

// A character of an unquoted identifier or number.
bool is_word_char(char c);

}  // namespace tarn::dbclient
