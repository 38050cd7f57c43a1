/*
 * Turns version-block texts into a two-line notice and a packed number.
 */
#include "norvat/VersionText.h"

#include <cstdlib>
#include <cstring>

CString SplitLegalNotice(const char* notice) {
  const CString text(notice ? notice : "");
  int lastDigit = -1;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= '0' && text[i] <= '9') lastDigit = i;
  if (lastDigit < 0) return CString();
  CString rest = text.Mid(lastDigit + 1);
  rest.TrimLeft();
  // "(C) 2019-2021 All rights" breaks after the final 1, giving "(C) 2019-2021" and "All rights".
  return text.Left(lastDigit + 1) + "\n" + rest;
}

DWORD VersionNumberFrom(const char* productVersion) {
  if (!productVersion || !*productVersion) return 0;
  const char* comma = std::strchr(productVersion, ',');
  const long major = std::strtol(productVersion, nullptr, 10);
  const long minor = comma ? std::strtol(comma + 1, nullptr, 10) : 0;
  // "3,12,5" gives 0x0003000C: strtol stops at the next comma, so later fields are ignored.
  return (static_cast<DWORD>(major) << 16) | (static_cast<DWORD>(minor) & 0xFFFF);
}
