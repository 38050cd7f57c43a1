// The start of a line of the drawing's listing file: one blank per indent
// level, the keyword, a blank and the name right-aligned in 24 characters.
// The field counts characters, not bytes: a Polish name takes more bytes
// than letters in memory.
#pragma once

#include "core/CString.h"

inline CString ListingLineStart(int indent, const char* keyword, const CString& name) {
  int characters = 0;
  for (const char* p = name.GetString(); *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++characters;
  CString line(' ', indent > 0 ? indent : 0);
  line += keyword;
  line += ' ';
  if (characters < 24) line += CString(' ', 24 - characters);
  line += name;
  return line;
}
