// The passes over a finished NC output: look-ahead (a request "<<n>>" takes
// the text after the target line ">>n<<" further down) and renumbering
// (lines "first\format\rest" get the block number by that format), and the
// merge of several files into one. Lines are the output's bytes (the
// suite's 8-bit code page) without their line feeds.
#pragma once

#include <string>
#include <vector>

#include "core/CString.h"

// The look-ahead pass over the lines; target lines are dropped and a
// request without a target gets " Lookahead failed to find target n ".
std::vector<std::string> ResolveLookahead(const std::vector<std::string>& lines);

// The renumbering pass: each line of exactly three parts at backslashes is
// written as first part, BLOCK by the middle part's number format, third
// part, and BLOCK += INCR; other lines stay as they are.
std::vector<std::string> RenumberLines(const std::vector<std::string>& lines);

// The lines of a file ('\n' ends a line, a '\r' before it is dropped);
// false when it cannot be read (cause in *cause).
bool ReadTextLines(const CString& path, std::vector<std::string>& lines, int* cause = nullptr);

// Replaces `target` by the given lines through a temporary file in its
// folder, renamed over it once complete. False on a failure (cause in
// *cause), the old file then as it was.
bool ReplaceTextLines(const CString& target, const std::vector<std::string>& lines, int* cause = nullptr);
