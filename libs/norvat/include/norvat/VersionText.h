// The texts the programs build from their version block: the legal
// notice split for the splash window and the packed product version.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

// The two-line form of a legal notice: the text up to and including its
// last digit, a line feed, the rest without leading blanks; empty when the
// text holds no digit.
CString SplitLegalNotice(const char* notice);
// "major,minor,..." as major << 16 | (minor & 0xFFFF); 0 for no text.
DWORD VersionNumberFrom(const char* productVersion);
