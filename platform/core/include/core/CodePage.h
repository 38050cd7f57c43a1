// The suite's files keep text in one 8-bit code page, Windows-1250 (one byte
// per character). This is the one place that converts between it and the
// UTF-8 used in memory. A character the code page lacks is written as '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>


namespace codepage {

// UTF-8 text to Windows-1250 bytes.
std::string ToAnsi(std::string_view utf8);
// Windows-1250 bytes to UTF-8 text.
std::string FromAnsi(std::string_view ansi);
// The length of the run of ASCII bytes (below 0x80, the same in both
// encodings) at the start of s, looked at eight bytes at a time.
size_t AsciiRunLength(std::string_view s);
// UTF-16 units (as read from a wide archive string) to UTF-8. Unpaired
// surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view units);
std::u16string ToUtf16(std::string_view utf8);

// Decodes one code point at pos and advances pos; malformed bytes decode as
// U+FFFD one byte at a time, so any input is consumed.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

// Case mapping of ASCII, Latin-1 and Latin Extended-A letters.
char32_t ToLower(char32_t cp);
char32_t ToUpper(char32_t cp);

}  // namespace codepage
