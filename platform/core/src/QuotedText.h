// Double-quoted text with C-style escapes, as the string-table resources
// and the settings store write it. Internal to the core library.
#pragma once

#include <string>
#include <string_view>

namespace quoted {

// Reads a quoted text starting at s[pos] == '"'; on success pos is past the
// closing quote. Escapes: \n \t \r \\ \" and \xHH. False for a missing
// quote, an unknown escape or an unterminated text.
bool Parse(std::string_view s, size_t& pos, std::string& out);

// Appends text in quotes, escaping backslash, quote and control bytes.
void Append(std::string& out, std::string_view text);

}  // namespace quoted
