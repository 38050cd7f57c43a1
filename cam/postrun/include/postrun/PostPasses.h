// The passes over a finished NC output: look-ahead (a request "<<n>>" takes
// the text after the target line ">>n<<" further down) and renumbering
// (lines "first\format\rest" get the block number by that format), and the
// merge of several files into one. Lines are the output's bytes (the
// suite's 8-bit code page) without their line feeds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CString.h"

class CPPRword;

// The look-ahead targets of a whole output (lines ">>n<<text"), noted line
// by line before the lines are resolved.
class CLookaheadTargets {
 public:
  void Note(const std::string& line, size_t index);
  // The text after the first target `number` on a line below `index`.
  const std::string* Find(int number, size_t index) const;

 private:
  std::unordered_map<int, std::vector<std::pair<size_t, std::string>>> m_targets;
};

// Resolves the requests "<<n>>" of line `index` (a request without a target
// gets " Lookahead failed to find target n "); false when what is left is a
// target line, which the output drops.
bool ResolveLookaheadLine(std::string& line, size_t index, const CLookaheadTargets& targets);

// The look-ahead pass over the lines.
std::vector<std::string> ResolveLookahead(const std::vector<std::string>& lines);

// The renumbering pass, line by line: each line of exactly three parts at
// backslashes is written as first part, BLOCK by the middle part's number
// format, third part, and BLOCK += INCR; other lines stay as they are.
class CLineRenumberer {
 public:
  CLineRenumberer();
  ~CLineRenumberer();
  void Apply(std::string& line);

 private:
  std::string m_format;
  std::unique_ptr<CPPRword> m_word;
};

// The renumbering pass over the lines.
std::vector<std::string> RenumberLines(const std::vector<std::string>& lines);

// Runs the look-ahead and then the renumbering pass over a file, reading it
// line by line and replacing it through a temporary file in its folder,
// renamed over it once complete. False on a failure (cause in *cause), the
// file then as it was.
bool RunOutputPasses(const CString& path, bool lookahead, bool renumber, int* cause = nullptr);
