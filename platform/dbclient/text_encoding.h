// The application's text is Windows-1252; both engines keep UTF-8. Text
// crosses between them here, at the engine boundary: statements, text
// binds, text columns, column names and the engines' messages.
//
// Every one of the 256 bytes has a character (the five that Windows-1252
// leaves open are the C1 controls of the same number), so the application's
// text goes to UTF-8 and back unchanged. Coming back, a character that
// Windows-1252 has no byte for becomes '?'; a byte that begins no valid
// UTF-8 sequence (text that an older client wrote unconverted) is taken as
// the Windows-1252 byte that it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarn::dbclient {

constexpr char kUnmappedChar = '?';

bool is_ascii(std::string_view text);
std::string to_engine_text(std::string_view cp1252);
std::string from_engine_text(std::string_view utf8);
// The offset in the application's text of a byte offset in the engine's
// UTF-8 text: one application byte per character before it.
size_t application_offset(std::string_view utf8, size_t byte_offset);

}  // namespace tarn::dbclient
